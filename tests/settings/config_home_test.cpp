#include "settings/config_home.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "platform/atomic_file.h"
#include "support/temp_folder.h"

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
    // The file that stands in for the registry is there.
    EXPECT_EQ(defaultRegistryFile(), c.expected / "kavro" / "registry.reg");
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

// Where the settings file lives, for a copy in a given folder: the folder is
// writable or not, and may already hold a settings file.
struct LocationCase {
    const char* name;
    fs::path executable;
    bool folderWritable;
    bool fileBeside;
    fs::path expected;
};

class SettingsLocationTest : public testing::TestWithParam<LocationCase> {};

TEST_P(SettingsLocationTest, InstalledCopiesUseTheConfigFolder) {
    const LocationCase& c = GetParam();
    TempFolder root;
    const fs::path executable = root.path() / c.executable;
    fs::create_directories(executable.parent_path());
    if (c.fileBeside) std::ofstream(fs::path(executable).replace_extension(".ini")) << "[x]\r\n";
    const fs::path file = settingsFileFor(executable, root.path() / "config",
                                          [&](const fs::path&) { return c.folderWritable; });
    EXPECT_EQ(file, root.path() / c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsLocationTest,
    testing::Values(
        LocationCase{"BuildFolder", "build/release/kavro", true, false, "build/release/kavro.ini"},
        LocationCase{"ExtensionReplaced", "unpacked/kavro.bin", true, false, "unpacked/kavro.ini"},
        LocationCase{"UnwritableFolder", "opt/kavro/kavro", false, false, "config/kavro/kavro.ini"},
        LocationCase{"UnwritableWithFile", "opt/kavro/kavro", false, true, "opt/kavro/kavro.ini"},
        LocationCase{"SystemBin", "usr/bin/kavro", false, false, "config/kavro/kavro.ini"},
        // Root may write /usr/bin, and must not.
        LocationCase{"SystemBinWritable", "usr/bin/kavro", true, false, "config/kavro/kavro.ini"},
        LocationCase{"UserBin", "home/user/.local/bin/kavro", true, true,
                     "config/kavro/kavro.ini"}),
    [](const testing::TestParamInfo<LocationCase>& param) { return param.param.name; });

// The folder test that picks the settings file says yes exactly where the
// writer will write: a copy must not settle beside itself in a folder that
// will refuse its file at close. Without any write bit a folder counts as
// read-only for root too.
TEST(SettingsFolderTest, IsWritableExactlyWhereTheWriterWrites) {
    struct FolderCase {
        const char* name;
        std::optional<fs::perms> mode;  // none: no folder there
    };
    const FolderCase cases[] = {
        {"plain", fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read},
        {"no write bit", fs::perms::owner_read | fs::perms::owner_exec},
        {"missing", std::nullopt},
    };
    for (const FolderCase& c : cases) {
        TempFolder root;
        const fs::path folder = root.path() / "opt";
        if (c.mode) {
            fs::create_directory(folder);
            fs::permissions(folder, *c.mode);
        }
        bool written = true;
        try {
            replaceFileAtomically(folder / "kavro.ini", "[x]\r\n");
        } catch (const std::system_error&) {
            written = false;
        }
        EXPECT_EQ(isFolderWritable(folder), written) << c.name;
        if (c.mode) {
            const fs::path chosen =
                settingsFileFor(folder / "kavro", root.path() / "config", isFolderWritable);
            EXPECT_EQ(chosen.parent_path() == folder, written) << c.name;
            fs::permissions(folder, fs::perms::owner_all);
        }
    }
}

}  // namespace
}  // namespace kavro
