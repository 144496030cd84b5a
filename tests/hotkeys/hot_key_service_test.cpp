#include "hotkeys/hot_key_service.h"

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

class HotKeyServiceTest : public testing::Test {
  protected:
    FakeRegistrar registrar;
    std::vector<std::string> reported;
    // Members are built in order and destroyed in reverse, so the registrar and the list this
    // lambda writes to both outlive the service that uses them.
    HotKeyService service{
        registrar, [this](const std::exception& error) { reported.push_back(error.what()); }};
};

struct WordCase {
    std::uint16_t word;
    // What is left of the word after its modifier bits are cut off: 0x2041 & 0x1FFF gives 0x0041,
    // and the 0x2000 that was removed becomes HotKeyShift.
    unsigned key;
    unsigned modifiers;
};

void PrintTo(const WordCase& c, std::ostream* out) { *out << "word 0x" << std::hex << c.word; }

class ShortcutWordTest : public HotKeyServiceTest, public testing::WithParamInterface<WordCase> {};

TEST_P(ShortcutWordTest, GoesToTheRegistrarAsKeyAndModifiers) {
    const WordCase& c = GetParam();
    EXPECT_TRUE(service.addHotKey(5, c.word));
    // Exactly one entry: adding a hotkey does not first try to unregister the index, as replacing
    // one does.
    EXPECT_EQ(registrar.log, std::vector<std::string>{"register 5"});
    EXPECT_EQ(registrar.last.key, c.key);
    EXPECT_EQ(registrar.last.modifiers, c.modifiers);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShortcutWordTest,
    testing::Values(WordCase{0x0000, 0x00, 0},  // no key at all still goes
                    WordCase{0x0074, 0x74, 0}, WordCase{0x4074, 0x74, HotKeyControl},
                    WordCase{0x2041, 0x41, HotKeyShift}, WordCase{0x8041, 0x41, HotKeyAlt},
                    WordCase{0xE074, 0x74, HotKeyAlt | HotKeyShift | HotKeyControl},
                    WordCase{0x6000, 0x00, HotKeyShift | HotKeyControl},
                    // All thirteen key bits go, not only the low byte.
                    WordCase{0x5F74, 0x1F74, HotKeyControl},
                    WordCase{0xFFFF, 0x1FFF, HotKeyAlt | HotKeyShift | HotKeyControl}));

TEST_F(HotKeyServiceTest, AddAndRemoveGiveTheRegistrarsAnswer) {
    registrar.takenByOthers = {{HotKeyControl, 0x75}};
    EXPECT_FALSE(service.addHotKey(6, 0x4075));
    // The refused registration left nothing behind under index 6, so there is nothing to remove.
    EXPECT_FALSE(service.removeHotKey(6));
    EXPECT_TRUE(service.addHotKey(5, 0x4074));
    EXPECT_TRUE(service.removeHotKey(5));
    EXPECT_TRUE(registrar.registered.empty());
}

struct ReplaceCase {
    // Becomes part of the test's name through the lambda at the end of the table, so it must be
    // unique there and hold only letters, digits and underscores.
    const char* name;
    bool hadHotKey;
    bool newTaken;
    bool result;
    // What index 5 holds at the end, modifiers before key. A refused replacement leaves this
    // empty, because the old combination is not put back.
    std::vector<Combination> holdsAfter;
};

void PrintTo(const ReplaceCase& c, std::ostream* out) { *out << c.name; }

class ReplaceHotKeyTest : public HotKeyServiceTest,
                          public testing::WithParamInterface<ReplaceCase> {};

TEST_P(ReplaceHotKeyTest, AlwaysRemovesThenAdds) {
    const ReplaceCase& c = GetParam();
    if (c.hadHotKey) registrar.registered[5] = {{HotKeyControl, 0x74}};
    // The same combination as the word 0x4075 passed below, so the registration step is refused
    // while the removal step is unaffected.
    if (c.newTaken) registrar.takenByOthers = {{HotKeyControl, 0x75}};

    EXPECT_EQ(service.replaceHotKey(5, 0x4075), c.result);
    EXPECT_EQ(registrar.log, (std::vector<std::string>{"unregister 5", "register 5"}));
    // Looked up with find, since operator[] would insert an empty entry for an index that holds
    // nothing.
    const auto holds = registrar.registered.find(5);
    EXPECT_EQ(holds == registrar.registered.end() ? std::vector<Combination>{} : holds->second,
              c.holdsAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReplaceHotKeyTest,
    testing::Values(ReplaceCase{"Replaced", true, false, true, {{HotKeyControl, 0x75}}},
                    // The new one is in, but the old one was not there to remove.
                    ReplaceCase{"NothingToRemove", false, false, false, {{HotKeyControl, 0x75}}},
                    // The old one is gone and the new one refused: the index has none.
                    ReplaceCase{"NewRefused", true, true, false, {}},
                    ReplaceCase{"NeitherWorked", false, true, false, {}}),
    [](const testing::TestParamInfo<ReplaceCase>& param) { return param.param.name; });

TEST_F(HotKeyServiceTest, APressWithoutAHandlerDoesNothing) {
    registrar.press(5);
    EXPECT_TRUE(registrar.log.empty());
    // A missing handler is a normal state, so it is not reported as an error either.
    EXPECT_TRUE(reported.empty());
}

TEST_F(HotKeyServiceTest,
       APressBringsTheWindowForwardBeforeTheHandlerOnlyWhenActivatesWindowIsSet) {
    service.setOnHotKey([this](std::int32_t index) {
        registrar.log.push_back("onHotKey " + std::to_string(index));
    });
    registrar.press(5);
    EXPECT_EQ(registrar.log, (std::vector<std::string>{"forward", "onHotKey 5"}));

    registrar.log.clear();
    service.setActivatesWindow(false);
    registrar.press(7);
    EXPECT_EQ(registrar.log, std::vector<std::string>{"onHotKey 7"});
}

TEST_F(HotKeyServiceTest, AnErrorInTheCommandIsReportedAndTheNextPressIsServed) {
    std::vector<int> served;
    service.setOnHotKey([&](std::int32_t index) {
        served.push_back(index);
        if (index == 1) throw std::runtime_error("The file is locked.");
        if (index == 2) throw 42;
    });
    registrar.press(1);
    registrar.press(2);
    registrar.press(3);
    EXPECT_EQ(served, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(reported, (std::vector<std::string>{"The file is locked.", "Unknown error."}));
}

TEST(HotKeyService, LetsGoOfTheRegistrarsCallbackWhenItGoes) {
    // A registrar outside the fixture, so that the inner block can end the service's life while
    // the registrar is still there to inspect.
    FakeRegistrar registrar;
    { HotKeyService service(registrar, nullptr); }
    EXPECT_FALSE(registrar.onHotKey);
}

struct DispatchCase {
    // Counts from 1 in the order of the HotKeyCommands members: 1 is the first, "Key mode", and 8
    // the last, "clear". The table also tries 0 and 9, just past either end.
    int index;
    const char* command;  // empty: none runs
};

void PrintTo(const DispatchCase& c, std::ostream* out) { *out << "index " << c.index; }

class DispatchHotKeyTest : public testing::TestWithParam<DispatchCase> {};

TEST_P(DispatchHotKeyTest, RunsTheCommandOfTheIndex) {
    std::vector<std::string> ran;
    const auto record = [&ran](const char* name) { return [&ran, name] { ran.push_back(name); }; };
    const HotKeyCommands commands{record("Key mode"), record("Help"),  record("Subword mode"),
                                  record("sec mode"), record("start"), record("stop"),
                                  record("restart"),  record("clear"), record("lap")};
    dispatchHotKey(GetParam().index, commands);
    const std::string expected = GetParam().command;
    EXPECT_EQ(ran, expected.empty() ? std::vector<std::string>{} : std::vector{expected});
}

INSTANTIATE_TEST_SUITE_P(Table, DispatchHotKeyTest,
                         testing::Values(DispatchCase{-1, ""}, DispatchCase{0, ""},
                                         DispatchCase{1, "Key mode"}, DispatchCase{2, "Help"},
                                         DispatchCase{3, "Subword mode"},
                                         DispatchCase{4, "sec mode"}, DispatchCase{5, "start"},
                                         DispatchCase{6, "stop"}, DispatchCase{7, "restart"},
                                         DispatchCase{8, "clear"}, DispatchCase{9, "lap"},
                                         DispatchCase{10, ""}));

TEST(DispatchHotKey, AnUnsetCommandDoesNothing) {
    bool started = false;
    HotKeyCommands commands;
    commands.start = [&] { started = true; };
    dispatchHotKey(6, commands);
    EXPECT_FALSE(started);
    // Shows that start was reachable all along, so its silence above came from the index and not
    // from a broken command.
    dispatchHotKey(5, commands);
    EXPECT_TRUE(started);
}

}  // namespace
}  // namespace kavro
