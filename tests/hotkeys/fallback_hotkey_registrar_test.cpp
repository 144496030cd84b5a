/*
 * Drives a FallbackHotKeyRegistrar between two fake registrars and checks that the hotkeys follow
 * whichever one is in use. They go to the fallback first, move to the preferred registrar on
 * usePreferred and return on preferredGaveUp, while a single press handler hears from both. The
 * fakes' logs and tables of registered combinations show what each was asked.
 */
#include "platform/fallback_hotkey_registrar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/fake_registrar.h"

namespace kavro {
namespace {

class FallbackHotKeyRegistrarTest : public testing::Test {
  protected:
    // A bare reference to an object that hotKeys owns from the next line on. It must be declared
    // before hotKeys, since members are initialised in that order.
    FakeRegistrar& fallback = *new FakeRegistrar;
    FallbackHotKeyRegistrar hotKeys{std::unique_ptr<HotKeyRegistrar>(&fallback)};
    std::unique_ptr<HotKeyRegistrar> preferredOwned = std::make_unique<FakeRegistrar>();
    // Stays valid after a test moves preferredOwned into hotKeys, because the move hands over the
    // pointer and leaves the object where it is.
    FakeRegistrar& preferred = static_cast<FakeRegistrar&>(*preferredOwned);
    std::vector<int> pressed;
};

TEST_F(FallbackHotKeyRegistrarTest, TheFallbackServesUntilThePreferredOneAndAgainAfterIt) {
    hotKeys.setOnHotKey([&](int index) { pressed.push_back(index); });
    EXPECT_TRUE(hotKeys.registerHotKey(6, HotKeyControl, 0x75));
    EXPECT_TRUE(hotKeys.registerHotKey(5, HotKeyControl, 0x74));
    EXPECT_EQ(fallback.log, (std::vector<std::string>{"register 6", "register 5"}));
    fallback.press(5);

    hotKeys.usePreferred(std::move(preferredOwned));
    EXPECT_TRUE(hotKeys.usesPreferred());
    EXPECT_TRUE(fallback.registered.empty()) << "released before the other binds them";
    // Registered as 6, 5 but handed over as 5, 6: the move goes by index, not by the order of the
    // calls.
    EXPECT_EQ(preferred.log, (std::vector<std::string>{"register 5", "register 6"}));
    preferred.press(6);
    // The Option dialog's Set reaches the one in use.
    EXPECT_TRUE(hotKeys.unregisterHotKey(5));
    EXPECT_TRUE(hotKeys.registerHotKey(5, HotKeyShift, 0x78));
    EXPECT_EQ(preferred.registered.at(5), (std::vector<Combination>{{HotKeyShift, 0x78}}));
    EXPECT_EQ(fallback.log.size(), 4u) << "registered twice, released twice, nothing since";

    hotKeys.preferredGaveUp();
    EXPECT_FALSE(hotKeys.usesPreferred());
    EXPECT_TRUE(preferred.registered.empty());
    EXPECT_EQ(fallback.registered.at(5), (std::vector<Combination>{{HotKeyShift, 0x78}}));
    EXPECT_EQ(fallback.registered.at(6), (std::vector<Combination>{{HotKeyControl, 0x75}}));
    fallback.press(6);
    // The 5 came through the fallback, the first 6 through the preferred registrar and the second
    // 6 through the fallback again, with the handler set just once.
    EXPECT_EQ(pressed, (std::vector<int>{5, 6, 6}));
}

// A desktop may bind what the X server hands to another program, and the
// other way round: each registrar is offered every hotkey asked for.
TEST_F(FallbackHotKeyRegistrarTest, AHotKeyOneRefusesIsOfferedToTheOther) {
    fallback.takenByOthers = {{HotKeyControl, 0x76}};
    EXPECT_FALSE(hotKeys.registerHotKey(7, HotKeyControl, 0x76));
    hotKeys.usePreferred(std::move(preferredOwned));
    EXPECT_EQ(preferred.registered.at(7), (std::vector<Combination>{{HotKeyControl, 0x76}}));

    // Unregistering succeeds because the preferred registrar has the hotkey, although the fallback
    // had refused it.
    EXPECT_TRUE(hotKeys.unregisterHotKey(7));
    hotKeys.preferredGaveUp();
    EXPECT_FALSE(fallback.registered.contains(7)) << "released while the other had it";
}

TEST_F(FallbackHotKeyRegistrarTest, TheFallbackDecidesWhetherThisCopyHoldsTheHotKeysAndKnowsKeys) {
    fallback.holdsTheHotKeys = false;
    fallback.virtualKeys = {{38, 0x41}};
    hotKeys.usePreferred(std::move(preferredOwned));
    EXPECT_FALSE(hotKeys.holdsHotKeys());
    EXPECT_EQ(hotKeys.virtualKeyOfScanCode(38), 0x41u);
}

TEST(FallbackHotKeyRegistrar, EndsTheFindingWhenItGoes) {
    auto alive = std::make_shared<int>(0);
    const std::weak_ptr<int> finder = alive;
    {
        FallbackHotKeyRegistrar hotKeys(std::make_unique<FakeRegistrar>());
        // Moved, not copied: a shared_ptr left in the test would keep the object alive and the
        // last check would fail.
        hotKeys.keepWhileAlive(std::move(alive));
        EXPECT_FALSE(finder.expired());
    }
    EXPECT_TRUE(finder.expired());
}

}  // namespace
}  // namespace kavro
