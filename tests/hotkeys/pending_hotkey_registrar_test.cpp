/*
 * Checks a registrar that accepts hot key requests before the one that will serve them is known.
 * Until settle() hands over the choice, requests are held by index and answered from what is held;
 * settling replays what remains, and afterwards calls, answers and presses pass through. The
 * fixture's tests move the fake into the object under test and read the outcome from the fake.
 */
#include "platform/pending_hotkey_registrar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/fake_registrar.h"

namespace kavro {
namespace {

class PendingHotKeyRegistrarTest : public testing::Test {
  protected:
    PendingHotKeyRegistrar pending;
    std::unique_ptr<HotKeyRegistrar> chosen = std::make_unique<FakeRegistrar>();
    // Stays usable after chosen is moved from, since the move passes on ownership without
    // relocating the object. Must be declared after chosen, as members are initialised in that
    // order.
    FakeRegistrar* fake = static_cast<FakeRegistrar*>(chosen.get());
};

TEST_F(PendingHotKeyRegistrarTest, HandsOverWhatIsRegisteredOnceSettled) {
    EXPECT_TRUE(pending.registerHotKey(6, HotKeyControl, 0x75));
    EXPECT_TRUE(pending.registerHotKey(5, HotKeyControl, 0x74));
    EXPECT_TRUE(pending.registerHotKey(7, HotKeyControl, 0x76));
    EXPECT_FALSE(pending.registerHotKey(7, HotKeyAlt, 0x77));  // an index holds one
    EXPECT_TRUE(pending.unregisterHotKey(7));
    EXPECT_FALSE(pending.unregisterHotKey(8));
    // The Option dialog's Set while the answer is awaited: the last word wins.
    EXPECT_TRUE(pending.unregisterHotKey(5));
    EXPECT_TRUE(pending.registerHotKey(5, HotKeyShift, 0x78));
    EXPECT_TRUE(fake->log.empty());

    pending.settle(std::move(chosen));
    // Replayed by ascending index, not in the order of asking: 6 was requested before 5. Index 7
    // was withdrawn in time, so it leaves no entry.
    EXPECT_EQ(fake->log, (std::vector<std::string>{"register 5", "register 6"}));
    EXPECT_EQ(fake->registered[5], (std::vector<Combination>{{HotKeyShift, 0x78}}));
    EXPECT_EQ(fake->registered[6], (std::vector<Combination>{{HotKeyControl, 0x75}}));
}

TEST_F(PendingHotKeyRegistrarTest, PassesEverythingThroughOnceSettled) {
    std::vector<int> pressed;
    pending.setOnHotKey([&](int index) { pressed.push_back(index); });
    fake->takenByOthers = {{HotKeyControl, 0x76}};
    pending.settle(std::move(chosen));

    EXPECT_TRUE(pending.registerHotKey(5, HotKeyControl, 0x74));
    EXPECT_FALSE(pending.registerHotKey(7, HotKeyControl, 0x76));  // the chosen one's answer
    EXPECT_TRUE(pending.unregisterHotKey(5));
    EXPECT_FALSE(pending.unregisterHotKey(5));
    fake->press(6);
    pending.activateOwnerWindow();
    EXPECT_EQ(pressed, std::vector<int>{6});
    EXPECT_EQ(fake->log.back(), "forward");

    // A handler set later reaches the chosen registrar as well.
    pending.setOnHotKey([&](int index) { pressed.push_back(-index); });
    // The minus sign tells the handlers apart: 8 would mean the old one was still attached, -8
    // shows it was replaced.
    fake->press(8);
    EXPECT_EQ(pressed, (std::vector<int>{6, -8}));
}

TEST_F(PendingHotKeyRegistrarTest, OnlyTheFirstChoiceCounts) {
    pending.settle(std::move(chosen));
    pending.settle(std::make_unique<FakeRegistrar>());
    EXPECT_TRUE(pending.registerHotKey(6, HotKeyControl, 0x75));
    EXPECT_EQ(fake->log, std::vector<std::string>{"register 6"});
}

TEST(PendingHotKeyRegistrar, NoChoiceLeavesNoHotKeys) {
    PendingHotKeyRegistrar pending;
    pending.registerHotKey(5, HotKeyControl, 0x74);
    // A null choice still settles the matter: unregistering 5 then fails although it was held, and
    // new requests are refused instead of being kept.
    pending.settle(nullptr);
    EXPECT_FALSE(pending.registerHotKey(6, HotKeyControl, 0x75));
    EXPECT_FALSE(pending.unregisterHotKey(5));
    pending.activateOwnerWindow();  // nothing to bring forward, and no crash
}

TEST(PendingHotKeyRegistrar, EndsTheChoosingWhenItGoes) {
    auto alive = std::make_shared<int>(0);
    const std::weak_ptr<int> chooser = alive;
    {
        PendingHotKeyRegistrar pending;
        // Moved rather than copied, so the test keeps no strong reference and chooser can expire
        // when pending is destroyed.
        pending.keepWhileAlive(std::move(alive));
        EXPECT_FALSE(chooser.expired());
    }
    EXPECT_TRUE(chooser.expired());
}

}  // namespace
}  // namespace kavro
