/*
 * Checks that a hotkey service turns 16-bit shortcut words into registrar calls and key presses
 * into handler calls, with a fake registrar underneath. Calls go down from the service and show up
 * in the registrar's log; presses come back up through the callback the service installs on it.
 * One test lets its handler write to that same log, so a single comparison checks the order across
 * both sides. Parameter tables cover the word format, the outcomes of a replacement and the step
 * from an index to its command.
 */
#include "hotkeys/hook_hot_key.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "hotkeys/hot_key_table.h"
#include "support/fake_registrar.h"

namespace kavro {
namespace {

class HookHotKeyTest : public testing::Test {
  protected:
    // Declared before the service and so destroyed after it: the service still has to clear its
    // callback on the registrar when it goes.
    FakeRegistrar registrar;
    std::vector<std::string> reported;
    THookHotKey service{registrar,
                        [this](const std::exception& error) { reported.push_back(error.what()); }};
};

struct WordCase {
    // The top three bits are modifiers (0x8000 Alt, 0x4000 Ctrl, 0x2000 Shift) and the low
    // thirteen are the key. 0x5F74 is 0x4000 plus 0x1F74, so Ctrl with key 0x1F74.
    std::uint16_t word;
    unsigned key;
    unsigned modifiers;
};

void PrintTo(const WordCase& c, std::ostream* out) { *out << "word 0x" << std::hex << c.word; }

// WithParamInterface rather than TestWithParam, since the fixture already derives from
// testing::Test and a second such base would be ambiguous.
class ShortcutWordTest : public HookHotKeyTest, public testing::WithParamInterface<WordCase> {};

TEST_P(ShortcutWordTest, GoesToTheRegistrarAsKeyAndModifiers) {
    const WordCase& c = GetParam();
    EXPECT_TRUE(service.AddHotKey(5, c.word));
    EXPECT_EQ(registrar.log, std::vector<std::string>{"register 5"});
    EXPECT_EQ(registrar.last.key, c.key);
    EXPECT_EQ(registrar.last.modifiers, c.modifiers);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShortcutWordTest,
    testing::Values(WordCase{0x0000, 0x00, 0},  // no key at all still goes
                    WordCase{0x0074, 0x74, 0}, WordCase{0x4074, 0x74, MOD_CONTROL},
                    WordCase{0x2041, 0x41, MOD_SHIFT}, WordCase{0x8041, 0x41, MOD_ALT},
                    WordCase{0xE074, 0x74, MOD_ALT | MOD_SHIFT | MOD_CONTROL},
                    WordCase{0x6000, 0x00, MOD_SHIFT | MOD_CONTROL},
                    // All thirteen key bits go, not only the low byte.
                    WordCase{0x5F74, 0x1F74, MOD_CONTROL},
                    WordCase{0xFFFF, 0x1FFF, MOD_ALT | MOD_SHIFT | MOD_CONTROL}));

TEST_F(HookHotKeyTest, AddAndRemoveGiveTheRegistrarsAnswer) {
    registrar.takenByOthers = {{MOD_CONTROL, 0x75}};
    // 0x4075 splits into Ctrl and 0x75, the very combination taken above, so index 6 ends up with
    // nothing and its removal fails too.
    EXPECT_FALSE(service.AddHotKey(6, 0x4075));
    EXPECT_FALSE(service.RemoveHotKey(6));
    EXPECT_TRUE(service.AddHotKey(5, 0x4074));
    EXPECT_TRUE(service.RemoveHotKey(5));
    EXPECT_TRUE(registrar.registered.empty());
}

struct ReplaceCase {
    const char* name;
    bool hadHotKey;
    bool newTaken;
    // True only if both steps worked; a new hotkey that registers after a failed removal still
    // gives false.
    bool result;
    std::vector<Combination> holdsAfter;
};

void PrintTo(const ReplaceCase& c, std::ostream* out) { *out << c.name; }

class ReplaceHotKeyTest : public HookHotKeyTest, public testing::WithParamInterface<ReplaceCase> {};

TEST_P(ReplaceHotKeyTest, AlwaysRemovesThenAdds) {
    const ReplaceCase& c = GetParam();
    // Written straight into the fake rather than through AddHotKey, so the log starts empty and
    // shows only what the replacement did.
    if (c.hadHotKey) registrar.registered[5] = {{MOD_CONTROL, 0x74}};
    if (c.newTaken) registrar.takenByOthers = {{MOD_CONTROL, 0x75}};

    EXPECT_EQ(service.ReplaceHotKey(5, 0x4075), c.result);
    // Both calls are expected in every case: a failed removal must not stop the registration. The
    // extra parentheses keep the macro from splitting its arguments at the comma in the braces.
    EXPECT_EQ(registrar.log, (std::vector<std::string>{"unregister 5", "register 5"}));
    const auto holds = registrar.registered.find(5);
    EXPECT_EQ(holds == registrar.registered.end() ? std::vector<Combination>{} : holds->second,
              c.holdsAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReplaceHotKeyTest,
    testing::Values(ReplaceCase{"Replaced", true, false, true, {{MOD_CONTROL, 0x75}}},
                    // The new one is in, but the old one was not there to remove.
                    ReplaceCase{"NothingToRemove", false, false, false, {{MOD_CONTROL, 0x75}}},
                    // The old one is gone and the new one refused: the index has none.
                    ReplaceCase{"NewRefused", true, true, false, {}},
                    ReplaceCase{"NeitherWorked", false, true, false, {}}),
    [](const testing::TestParamInfo<ReplaceCase>& param) { return param.param.name; });

TEST_F(HookHotKeyTest, APressWithoutOnHotKeyDoesNothing) {
    registrar.Press(5);
    // An empty log also means no "forward": without a handler the window stays where it is, though
    // Activate has not been turned off.
    EXPECT_TRUE(registrar.log.empty());
    EXPECT_TRUE(reported.empty());
}

TEST_F(HookHotKeyTest, APressBringsTheWindowForwardBeforeTheEventOnlyWhenActivateIsSet) {
    service.OnHotKey = [this](THookHotKey& sender, std::int32_t index) {
        EXPECT_EQ(&sender, &service);
        registrar.log.push_back("OnHotKey " + std::to_string(index));
    };
    // Index 5 was never added, yet the handler gets it: the service passes on the index it is
    // given without looking for a registration.
    registrar.Press(5);
    EXPECT_EQ(registrar.log, (std::vector<std::string>{"forward", "OnHotKey 5"}));

    registrar.log.clear();
    service.Activate = false;
    registrar.Press(7);
    EXPECT_EQ(registrar.log, std::vector<std::string>{"OnHotKey 7"});
}

TEST_F(HookHotKeyTest, AnErrorInTheCommandIsReportedAndTheNextPressIsServed) {
    std::vector<int> served;
    service.OnHotKey = [&](THookHotKey&, std::int32_t index) {
        served.push_back(index);
        if (index == 1) throw std::runtime_error("The file is locked.");
        // Not a std::exception, so there is no message to pass on and the report falls back to
        // "Unknown error."
        if (index == 2) throw 42;
    };
    registrar.Press(1);
    registrar.Press(2);
    registrar.Press(3);
    EXPECT_EQ(served, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(reported, (std::vector<std::string>{"The file is locked.", "Unknown error."}));
}

TEST_F(HookHotKeyTest, AnOverriddenDoHotKeyGetsThePresses) {
    struct Recording final : THookHotKey {
        using THookHotKey::THookHotKey;
        void DoHotKey(std::int32_t index) override { pressed.push_back(index); }
        std::vector<int> pressed;
    };
    // Built on the registrar the fixture's service already uses; the later object takes over the
    // callback and gets the press.
    Recording recording(registrar, nullptr);
    registrar.Press(4);
    EXPECT_EQ(recording.pressed, std::vector<int>{4});
}

TEST(HookHotKey, LetsGoOfTheRegistrarsCallbackWhenItGoes) {
    FakeRegistrar registrar;
    { THookHotKey service(registrar, nullptr); }
    EXPECT_FALSE(registrar.onHotKey);
}

struct DispatchCase {
    int index;
    // Compared with the names recorded below, so the text must match them exactly.
    const char* command;  // empty: none runs
};

void PrintTo(const DispatchCase& c, std::ostream* out) { *out << "index " << c.index; }

class DispatchHotKeyTest : public testing::TestWithParam<DispatchCase> {};

TEST_P(DispatchHotKeyTest, RunsTheCommandOfTheIndex) {
    std::vector<std::string> ran;
    // Each command keeps its own name and shares ran by reference, so ran shows which commands ran
    // and how often.
    const auto record = [&ran](const char* name) { return [&ran, name] { ran.push_back(name); }; };
    const HotKeyCommands commands{record("Key mode"), record("Help"),  record("Subword mode"),
                                  record("sec mode"), record("start"), record("stop"),
                                  record("restart"),  record("clear")};
    DispatchHotKey(GetParam().index, commands);
    const std::string expected = GetParam().command;
    EXPECT_EQ(ran, expected.empty() ? std::vector<std::string>{} : std::vector{expected});
}

INSTANTIATE_TEST_SUITE_P(Table, DispatchHotKeyTest,
                         testing::Values(DispatchCase{-1, ""}, DispatchCase{0, ""},
                                         DispatchCase{1, "Key mode"}, DispatchCase{2, "Help"},
                                         DispatchCase{3, "Subword mode"},
                                         DispatchCase{4, "sec mode"}, DispatchCase{5, "start"},
                                         DispatchCase{6, "stop"}, DispatchCase{7, "restart"},
                                         DispatchCase{8, "clear"}, DispatchCase{9, ""}));

TEST(DispatchHotKey, AnUnsetCommandDoesNothing) {
    bool started = false;
    HotKeyCommands commands;
    commands.start = [&] { started = true; };
    // Index 6 is stop, which is unset here, and must not fall through to its neighbour start at
    // index 5.
    DispatchHotKey(6, commands);
    EXPECT_FALSE(started);
    DispatchHotKey(5, commands);
    EXPECT_TRUE(started);
}

}  // namespace
}  // namespace kavro
