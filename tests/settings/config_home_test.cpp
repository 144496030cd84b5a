#include "settings/config_home.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "settings/registry_store.h"

namespace kavro {
namespace {

namespace fs = std::filesystem;

// Sets or unsets an environment variable for the scope.
class EnvironmentVariable {
  public:
    EnvironmentVariable(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        set(value);
    }
    ~EnvironmentVariable() { set(m_old ? m_old->c_str() : nullptr); }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

  private:
    void set(const char* value) {
        if (value != nullptr) {
            ::setenv(m_name, value, 1);
        } else {
            ::unsetenv(m_name);
        }
    }
    const char* m_name;
    std::optional<std::string> m_old;
};

// The home folder the user database gives, as the fallback for a missing HOME.
fs::path databaseHome() {
    const passwd* user = ::getpwuid(::getuid());
    return user != nullptr && user->pw_dir != nullptr ? fs::path(user->pw_dir) : fs::path(".");
}

struct HomeCase {
    const char* name;
    const char* xdgConfigHome;  // null: unset
    const char* home;           // null: unset
    fs::path expected;
};

class ConfigHomeTest : public testing::TestWithParam<HomeCase> {};

TEST_P(ConfigHomeTest, FollowsTheXdgRules) {
    const HomeCase& c = GetParam();
    const EnvironmentVariable home("HOME", c.home);
    const EnvironmentVariable xdg("XDG_CONFIG_HOME", c.xdgConfigHome);
    EXPECT_EQ(configHome(), c.expected);
    // The registry store keeps its file there by default.
    EXPECT_EQ(defaultRegistryFile(), c.expected / "kavro" / "registry.reg");
    EXPECT_EQ(RegistryStore().file(), c.expected / "kavro" / "registry.reg");
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConfigHomeTest,
    testing::Values(HomeCase{"XdgAbsolute", "/xdg/config", "/home/user", "/xdg/config"},
                    HomeCase{"XdgUnset", nullptr, "/home/user", "/home/user/.config"},
                    HomeCase{"XdgEmpty", "", "/home/user", "/home/user/.config"},
                    HomeCase{"XdgRelative", "relative/config", "/home/user", "/home/user/.config"},
                    HomeCase{"XdgWithoutHome", "/xdg/config", nullptr, "/xdg/config"},
                    HomeCase{"HomeUnset", nullptr, nullptr, databaseHome() / ".config"},
                    HomeCase{"HomeEmpty", nullptr, "", databaseHome() / ".config"}),
    [](const testing::TestParamInfo<HomeCase>& param) { return param.param.name; });

}  // namespace
}  // namespace kavro
