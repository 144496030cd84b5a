#include "platform/x11/key_grabs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/hotkey_registrar.h"

namespace kavro::x11 {

void PrintTo(const KeyGrab& grab, std::ostream* out) {
    *out << "{key " << int{grab.key} << ", mask 0x" << std::hex << grab.modifiers << std::dec
         << "}";
}

namespace {

constexpr unsigned kF5 = 0x74;
constexpr unsigned kF6 = 0x75;
constexpr unsigned kF11 = 0x7A;
constexpr unsigned kA = 0x41;
constexpr unsigned kQ = 0x51;
constexpr unsigned kMinus = 0xBD;     // the main keyboard's '-'
constexpr unsigned kSubtract = 0x6D;  // the keypad's '-'

constexpr std::uint32_t kF5Keysym = 0xFFC2;
constexpr std::uint32_t kF6Keysym = 0xFFC3;
constexpr std::uint32_t kNumLock = 0xFF7F;
constexpr std::uint32_t kScrollLock = 0xFF14;
constexpr std::uint32_t kCapsLock = 0xFFE5;
constexpr std::uint32_t kShiftL = 0xFFE1;
constexpr std::uint32_t kControlL = 0xFFE3;
constexpr std::uint32_t kAltL = 0xFFE9;
constexpr std::uint32_t kKpHome = 0xFF95;
constexpr std::uint32_t kKp7 = 0xFFB7;
constexpr std::uint32_t kKpSubtract = 0xFFAD;
constexpr std::uint32_t kUdiaeresis = 0x00FC;

constexpr ModifierMask kMod2 = 0x10;
constexpr ModifierMask kMod3 = 0x20;
constexpr ModifierMask kMod4 = 0x40;
constexpr ModifierMask kMod5 = 0x80;

using Keys = std::map<Keycode, std::vector<std::uint32_t>>;
// The keys of Shift, Lock, Control and Mod1 to Mod5, in that order.
using Modifiers = std::vector<std::vector<Keycode>>;

KeyboardMap makeMap(const Keys& keys, const Modifiers& modifiers) {
    KeyboardMap map;
    map.firstKeycode = 8;
    map.keysymsPerKeycode = 4;
    map.keysyms.assign(4 * (256 - 8), 0);
    for (const auto& [key, keysyms] : keys) {
        std::copy(keysyms.begin(), keysyms.end(), map.keysyms.begin() + 4 * (key - 8));
    }
    map.keycodesPerModifier = 2;
    map.modifierKeycodes.assign(16, 0);
    for (std::size_t modifier = 0; modifier < modifiers.size(); ++modifier) {
        std::copy(modifiers[modifier].begin(), modifiers[modifier].end(),
                  map.modifierKeycodes.begin() + static_cast<std::ptrdiff_t>(2 * modifier));
    }
    return map;
}

// The key of a letter on a US keyboard.
Keycode usPlace(char letter) {
    static const std::map<char, Keycode> places = {
        {'q', 24}, {'w', 25}, {'e', 26}, {'r', 27}, {'t', 28}, {'y', 29}, {'u', 30},
        {'i', 31}, {'o', 32}, {'p', 33}, {'a', 38}, {'s', 39}, {'d', 40}, {'f', 41},
        {'g', 42}, {'h', 43}, {'j', 44}, {'k', 45}, {'l', 46}, {'z', 52}, {'x', 53},
        {'c', 54}, {'v', 55}, {'b', 56}, {'n', 57}, {'m', 58}};
    return places.at(letter);
}

// A US keyboard, with Num Lock on Mod3 and Scroll Lock on Mod5 rather than
// the usual Mod2 and none.
const Keys kUsKeys = {
    {24, {'q', 'Q'}},
    {29, {'y', 'Y', 'z', 'Z'}},  // a second group with Y and Z swapped
    {34, {'[', '{', kUdiaeresis, 0x00DC}},
    {37, {kControlL}},
    {38, {'a', 'A'}},
    {20, {'-', '_'}},
    {50, {kShiftL}},
    {52, {'z', 'Z', 'y', 'Y'}},
    {64, {kAltL}},
    {66, {kCapsLock}},
    {71, {kF5Keysym}},
    {72, {kF6Keysym}},
    {77, {kNumLock}},
    {78, {kScrollLock}},
    {79, {kKpHome, kKp7}},
    {82, {kKpSubtract, '-'}},  // a keypad that gives '-' shifted too
};
const Modifiers kUsModifiers = {{50}, {66}, {37}, {64}, {}, {77}, {}, {78}};

KeyboardMap usMap() { return makeMap(kUsKeys, kUsModifiers); }

// The same with the French letters: A and Q change places.
KeyboardMap frenchMap() {
    Keys keys = kUsKeys;
    keys[24] = {'a', 'A'};
    keys[38] = {'q', 'Q'};
    return makeMap(keys, kUsModifiers);
}

// The server's grabs as one program sees them: its own, and those other
// programs hold or the server refuses.
class FakeGrabber final : public KeyGrabber {
  public:
    std::vector<Outcome> grabKeys(const std::vector<KeyGrab>& grabs) override {
        std::vector<Outcome> outcomes;
        for (const KeyGrab& grab : grabs) outcomes.push_back(grabKey(grab));
        return outcomes;
    }
    void ungrabKey(KeyGrab grab) override {
        ++requests;
        std::erase(held, grab);
    }
    Outcome takeHotKeyLock() override {
        ++lockRequests;
        // The lock comes before any grab.
        if (requests != 0) ADD_FAILURE() << "the hotkey lock was asked for after a grab";
        return lock;
    }

    Outcome grabKey(KeyGrab grab) {
        ++requests;
        if (contains(takenByOthers, grab)) return Outcome::Taken;
        if (contains(refused, grab)) return Outcome::Refused;
        held.push_back(grab);
        return Outcome::Grabbed;
    }

    static bool contains(const std::vector<KeyGrab>& grabs, KeyGrab grab) {
        return std::find(grabs.begin(), grabs.end(), grab) != grabs.end();
    }

    std::vector<KeyGrab> held;
    std::vector<KeyGrab> takenByOthers;
    std::vector<KeyGrab> refused;
    int requests{0};
    Outcome lock{Outcome::Grabbed};
    int lockRequests{0};
};

std::vector<KeyGrab> sorted(std::vector<KeyGrab> grabs) {
    std::sort(grabs.begin(), grabs.end(), [](KeyGrab a, KeyGrab b) {
        return std::pair(a.key, a.modifiers) < std::pair(b.key, b.modifiers);
    });
    return grabs;
}

// A key with a modifier mask under every combination of Lock, Mod3 and Mod5.
std::vector<KeyGrab> withEveryLock(Keycode key, ModifierMask modifiers) {
    std::vector<KeyGrab> grabs;
    for (const int locks : {0, kLockMask | 0, kMod3 | 0, kLockMask | kMod3, kMod5 | 0,
                            kLockMask | kMod5, kMod3 | kMod5, kLockMask | kMod3 | kMod5}) {
        grabs.push_back({key, static_cast<ModifierMask>(modifiers | locks)});
    }
    return sorted(grabs);
}

struct KeycodesCase {
    std::uint32_t keysym;
    std::vector<Keycode> keys;
};

void PrintTo(const KeycodesCase& c, std::ostream* out) {
    *out << "keysym 0x" << std::hex << c.keysym;
}

class KeycodesOfTest : public testing::TestWithParam<KeycodesCase> {};

TEST_P(KeycodesOfTest, FindsTheKeysOfTheFirstGroupFirst) {
    EXPECT_EQ(usMap().keycodesOf(GetParam().keysym), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(Table, KeycodesOfTest,
                         testing::Values(KeycodesCase{'a', {38}}, KeycodesCase{'A', {38}},
                                         KeycodesCase{kF5Keysym, {71}},
                                         KeycodesCase{kKp7, {79}},  // shifted
                                         KeycodesCase{'-', {20, 82}},
                                         // Not the other group's Y.
                                         KeycodesCase{'y', {29}},
                                         // Only in the other group.
                                         KeycodesCase{kUdiaeresis, {34}},
                                         KeycodesCase{0xFFC8, {}},  // F11
                                         KeycodesCase{0, {}}));

// The letter keys of a few layouts, each by what it types on the keys of a
// US keyboard's letters and ';' (key 47). Russian has no Latin letter; French
// swaps A with Q and Z with W and puts M at ';'; the last is a Latin layout
// without Q, W or X that types F on Q's key and ç on X's, as Turkish F does.
using LayoutLetters = std::map<Keycode, std::uint32_t>;

constexpr std::uint32_t kCyrillicEf = 0x6C6;   // at A's place
constexpr std::uint32_t kCyrillicZhe = 0x6D6;  // at ';'
constexpr std::uint32_t kCcedilla = 0xE7;

LayoutLetters usLetters() {
    LayoutLetters letters;
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        letters[usPlace(letter)] = static_cast<std::uint32_t>(letter);
    }
    letters[47] = ';';
    return letters;
}

LayoutLetters russianLetters() {
    // Any Cyrillic letters do, so long as they are not Latin ones.
    LayoutLetters letters;
    for (const auto& [key, letter] : usLetters()) letters[key] = 0x6C0u + key % 32u;
    letters[38] = kCyrillicEf;
    letters[47] = kCyrillicZhe;
    return letters;
}

LayoutLetters frenchLetters() {
    LayoutLetters letters = usLetters();
    letters[24] = 'a';
    letters[38] = 'q';
    letters[25] = 'z';
    letters[52] = 'w';
    letters[47] = 'm';
    letters[58] = ',';
    return letters;
}

LayoutLetters withoutQwx() {
    LayoutLetters letters = usLetters();
    letters[24] = 'f';
    letters[41] = 0;
    letters[25] = 0;
    letters[53] = kCcedilla;
    return letters;
}

// A map of the layouts in group order, on the US keys of the other fixtures;
// the core map's first group is the first layout, as the server makes it.
KeyboardMap layoutMap(const std::vector<LayoutLetters>& layouts, unsigned active) {
    Keys keys = kUsKeys;
    for (const auto& [key, keysym] : layouts.front()) keys[key] = {keysym};
    KeyboardMap map = makeMap(keys, kUsModifiers);
    for (const LayoutLetters& letters : layouts) {
        KeyboardLayout layout;
        layout.keysyms.assign(2 * (256 - 8), 0);
        for (const auto& [key, keysyms] : kUsKeys) {
            for (std::size_t level = 0; level < 2 && level < keysyms.size(); ++level) {
                layout.keysyms[2 * (key - 8) + level] = keysyms[level];
            }
        }
        for (const auto& [key, keysym] : letters) {
            const bool latin = keysym >= 'a' && keysym <= 'z';
            layout.keysyms[2 * (key - 8)] = keysym;
            layout.keysyms[2 * (key - 8) + 1] = latin ? keysym - ('a' - 'A') : 0;
        }
        map.layouts.push_back(layout);
    }
    map.activeLayout = active;
    return map;
}

struct LetterCase {
    const char* name;
    std::vector<LayoutLetters> layouts;
    unsigned active;
    char letter;
    std::vector<Keycode> keys;
};

void PrintTo(const LetterCase& c, std::ostream* out) { *out << c.name; }

class KeycodesOfLetterTest : public testing::TestWithParam<LetterCase> {};

TEST_P(KeycodesOfLetterTest, PutsTheLetterOnTheKeyThatTypesItOrAtItsPlace) {
    const LetterCase& c = GetParam();
    const KeyboardMap map = layoutMap(c.layouts, c.active);
    EXPECT_EQ(map.keycodesOfLetter(c.letter), c.keys);
    // Reading the letter back from the key gives the letter, so that what
    // the Option dialog records from a key is grabbed on that very key.
    for (const Keycode key : c.keys) EXPECT_EQ(map.letterOfKeycode(key), c.letter) << int{key};
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeycodesOfLetterTest,
    testing::Values(
        LetterCase{"Us", {usLetters()}, 0, 'A', {38}},
        LetterCase{"French", {frenchLetters()}, 0, 'A', {24}},
        LetterCase{"FrenchM", {frenchLetters()}, 0, 'M', {47}},
        // No Latin letter anywhere: the US place.
        LetterCase{"Russian", {russianLetters()}, 0, 'A', {38}},
        LetterCase{"RussianZ", {russianLetters()}, 0, 'Z', {52}},
        // The Latin layout's key, whichever group is in use.
        LetterCase{"UsRussianWithRussianInUse", {usLetters(), russianLetters()}, 1, 'A', {38}},
        LetterCase{"RussianUsWithRussianInUse", {russianLetters(), usLetters()}, 0, 'K', {45}},
        LetterCase{"FrenchUsWithFrenchInUse", {frenchLetters(), usLetters()}, 0, 'A', {24}},
        LetterCase{"FrenchUsWithUsInUse", {frenchLetters(), usLetters()}, 1, 'A', {38}},
        // The first other layout that has the letter, here the French one.
        LetterCase{
            "RussianFrenchWithRussianInUse", {russianLetters(), frenchLetters()}, 0, 'A', {24}},
        // A Latin layout without Q: Q's place in the other layout and on a US
        // keyboard types F in the layout in use, so Ctrl+Q has no key.
        LetterCase{"WithoutQ", {withoutQwx()}, 0, 'Q', {}},
        LetterCase{"WithoutQBesideUs", {withoutQwx(), usLetters()}, 0, 'Q', {}},
        // X's place types ç there, no letter of A to Z: free for X.
        LetterCase{"WithoutX", {withoutQwx(), usLetters()}, 0, 'X', {53}},
        // W's place types nothing: free, the US place, with no other layout.
        LetterCase{"WithoutW", {withoutQwx()}, 0, 'W', {25}},
        LetterCase{"FOnQsKey", {withoutQwx()}, 0, 'F', {24}},
        LetterCase{"NotALetter", {usLetters()}, 0, '1', {}}),
    [](const testing::TestParamInfo<LetterCase>& param) { return param.param.name; });

TEST(KeyboardMap, AKeyOfNoLetterReadsAsNone) {
    const KeyboardMap russian = layoutMap({russianLetters(), usLetters()}, 0);
    EXPECT_EQ(russian.letterOfKeycode(47), std::nullopt);  // ';' in us, Cyrillic zhe in ru
    EXPECT_EQ(russian.letterOfKeycode(71), std::nullopt);  // F5
    EXPECT_EQ(russian.letterOfKeycode(7), std::nullopt);   // below the first keycode
    EXPECT_EQ(russian.keysymOfKeycode(47), kCyrillicZhe);
    EXPECT_EQ(russian.keysymOfKeycode(71), kF5Keysym);
}

TEST(KeyboardMap, WithoutLayoutsTheCoreMapsFirstGroupIsTheLayout) {
    // A server without XKB: letters as the core map gives them, and no
    // letter of the second group moves a hotkey.
    EXPECT_EQ(usMap().keycodesOfLetter('Y'), std::vector<Keycode>{29});
    EXPECT_EQ(frenchMap().keycodesOfLetter('A'), std::vector<Keycode>{24});
    EXPECT_EQ(frenchMap().letterOfKeycode(38), 'Q');
    EXPECT_EQ(KeyboardMap{}.keycodesOfLetter('A'), std::vector<Keycode>{});
}

TEST(KeyboardMap, ModifiersAreTheBitsTheModifierMapGivesTheirKeys) {
    const KeyboardMap map = usMap();
    EXPECT_EQ(map.modifierOf(kShiftL), kShiftMask);
    EXPECT_EQ(map.modifierOf(kCapsLock), kLockMask);
    EXPECT_EQ(map.modifierOf(kAltL), kMod1Mask);
    EXPECT_EQ(map.modifierOf(kNumLock), kMod3);
    EXPECT_EQ(map.modifierOf(kScrollLock), kMod5);
    EXPECT_EQ(map.modifierOf(kF5Keysym), 0);
    EXPECT_EQ(KeyboardMap{}.modifierOf(kNumLock), 0);
}

class HotKeyGrabsTest : public testing::Test {
  protected:
    HotKeyGrabsTest() { grabs.setKeyboardMap(usMap()); }

    FakeGrabber grabber;
    std::vector<std::string> complaints;
    HotKeyGrabs grabs{grabber, [this](const std::string& line) { complaints.push_back(line); }};
};

struct GrabCase {
    unsigned modifiers;
    unsigned virtualKey;
    Keycode key;
    ModifierMask mask;
};

void PrintTo(const GrabCase& c, std::ostream* out) {
    *out << "modifiers " << c.modifiers << ", key 0x" << std::hex << c.virtualKey;
}

class HotKeyGrabsLockTest : public HotKeyGrabsTest, public testing::WithParamInterface<GrabCase> {};

TEST_P(HotKeyGrabsLockTest, GrabsTheKeyUnderEveryCombinationOfTheLocks) {
    const GrabCase& c = GetParam();
    EXPECT_TRUE(grabs.registerHotKey(5, c.modifiers, c.virtualKey));
    EXPECT_EQ(sorted(grabber.held), withEveryLock(c.key, c.mask));
    EXPECT_TRUE(complaints.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, HotKeyGrabsLockTest,
                         testing::Values(GrabCase{HotKeyControl, kF5, 71, kControlMask},
                                         GrabCase{0, kF6, 72, 0},
                                         GrabCase{HotKeyShift, kA, 38, kShiftMask},
                                         GrabCase{HotKeyAlt, kA, 38, kMod1Mask},
                                         GrabCase{HotKeyShift | HotKeyControl | HotKeyAlt, kF5, 71,
                                                  kShiftMask | kControlMask | kMod1Mask},
                                         // A flag beyond the three is no modifier of X.
                                         GrabCase{HotKeyControl | 8, kF5, 71, kControlMask}));

TEST_F(HotKeyGrabsTest, AltAndTheLocksTakeWhateverBitsTheMapGivesThem) {
    // Alt on Mod4, Num Lock on Mod2, no Scroll Lock.
    grabs.setKeyboardMap(makeMap(kUsKeys, {{50}, {66}, {37}, {}, {77}, {}, {64}, {}}));
    EXPECT_TRUE(grabs.registerHotKey(5, HotKeyAlt, kF5));
    EXPECT_EQ(sorted(grabber.held), sorted({{71, kMod4},
                                            {71, kMod4 | kLockMask},
                                            {71, kMod4 | kMod2},
                                            {71, kMod4 | kLockMask | kMod2}}));
}

TEST_F(HotKeyGrabsTest, AKeyOnTwoKeysGrabsBoth) {
    EXPECT_TRUE(grabs.registerHotKey(5, HotKeyControl, kMinus));
    std::vector<KeyGrab> both = withEveryLock(20, kControlMask);
    for (const KeyGrab grab : withEveryLock(82, kControlMask)) both.push_back(grab);
    EXPECT_EQ(sorted(grabber.held), sorted(both));
}

struct Attempt {
    int index;
    unsigned modifiers;
    unsigned virtualKey;
};

struct RefusalCase {
    const char* name;
    std::vector<Attempt> before{};
    std::vector<KeyGrab> takenByOthers{};
    std::vector<KeyGrab> refused{};
    Attempt attempt;
    const char* complaint;
    bool asksTheServer{false};
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class HotKeyGrabsRefusalTest : public HotKeyGrabsTest,
                               public testing::WithParamInterface<RefusalCase> {};

TEST_P(HotKeyGrabsRefusalTest, RefusesWithOneLineAndLeavesNothingHalfGrabbed) {
    const RefusalCase& c = GetParam();
    for (const Attempt& earlier : c.before) {
        ASSERT_TRUE(grabs.registerHotKey(earlier.index, earlier.modifiers, earlier.virtualKey));
    }
    const std::vector<KeyGrab> heldBefore = sorted(grabber.held);
    const int requestsBefore = grabber.requests;
    grabber.takenByOthers = c.takenByOthers;
    grabber.refused = c.refused;

    EXPECT_FALSE(grabs.registerHotKey(c.attempt.index, c.attempt.modifiers, c.attempt.virtualKey));
    EXPECT_EQ(complaints, std::vector<std::string>{c.complaint});
    EXPECT_EQ(sorted(grabber.held), heldBefore);
    EXPECT_EQ(grabber.requests != requestsBefore, c.asksTheServer);
    // The refused hotkey is not there to unregister.
    if (c.before.empty()) {
        EXPECT_FALSE(grabs.unregisterHotKey(c.attempt.index));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, HotKeyGrabsRefusalTest,
    testing::Values(
        RefusalCase{.name = "NoKeyCode",
                    .attempt = {5, 0, 0},
                    .complaint = "hotkey key 0x00 is not a key Kavro can register"},
        RefusalCase{.name = "NotInTheTable",
                    .attempt = {5, HotKeyControl, 0x5B},
                    .complaint = "hotkey Ctrl+key 0x5B is not a key Kavro can register"},
        RefusalCase{.name = "NotOnTheKeyboard",
                    .attempt = {5, HotKeyControl, kF11},
                    .complaint = "hotkey Ctrl+F11 has no key on this keyboard"},
        // Another program holds the Num Lock variant, which comes after those
        // without and with Caps Lock.
        RefusalCase{.name = "TakenWithNumLock",
                    .takenByOthers = {{71, kControlMask | kMod3}},
                    .attempt = {5, HotKeyControl, kF5},
                    .complaint = "hotkey Ctrl+F5 is taken by another program",
                    .asksTheServer = true},
        RefusalCase{.name = "TakenLast",
                    .takenByOthers = {{71, kControlMask | kLockMask | kMod3 | kMod5}},
                    .attempt = {5, HotKeyControl, kF5},
                    .complaint = "hotkey Ctrl+F5 is taken by another program",
                    .asksTheServer = true},
        RefusalCase{.name = "RefusedByTheServer",
                    .refused = {{71, kControlMask | kMod5}},
                    .attempt = {5, HotKeyControl, kF5},
                    .complaint = "hotkey Ctrl+F5 was refused by the X server",
                    .asksTheServer = true},
        RefusalCase{.name = "HeldUnderAnotherIndex",
                    .before = {{5, HotKeyControl, kF5}},
                    .attempt = {6, HotKeyControl, kF5},
                    .complaint = "hotkey Ctrl+F5 is already used by another hotkey of Kavro"},
        RefusalCase{.name = "HeldUnderTheSameIndex",
                    .before = {{5, HotKeyControl, kF5}},
                    .attempt = {5, HotKeyControl, kF5},
                    .complaint = "hotkey Ctrl+F5 is already registered"},
        // The keypad's '-' key gives the main keyboard's '-' too.
        RefusalCase{.name = "SharesAKeyWithAnother",
                    .before = {{5, HotKeyControl, kSubtract}},
                    .attempt = {6, HotKeyControl, kMinus},
                    .complaint = "hotkey Ctrl+- is already used by another hotkey of Kavro"}),
    [](const testing::TestParamInfo<RefusalCase>& param) { return param.param.name; });

struct HotKeyLockCase {
    const char* name;
    KeyGrabber::Outcome lock;
    const char* complaint;
};

void PrintTo(const HotKeyLockCase& c, std::ostream* out) { *out << c.name; }

class HotKeyGrabsWithoutTheLockTest : public HotKeyGrabsTest,
                                      public testing::WithParamInterface<HotKeyLockCase> {};

TEST_P(HotKeyGrabsWithoutTheLockTest, GrabsNothingAndSaysSoOnce) {
    grabber.lock = GetParam().lock;
    // Free keys, a key this copy could never have and a layout change: none
    // of them gets near the server, and nothing adds a line.
    EXPECT_FALSE(grabs.registerHotKey(5, HotKeyControl, kF5));
    EXPECT_FALSE(grabs.registerHotKey(6, HotKeyControl, kF6));
    EXPECT_FALSE(grabs.registerHotKey(7, HotKeyControl, kF11));
    EXPECT_FALSE(grabs.unregisterHotKey(5));
    grabs.setKeyboardMap(frenchMap());
    // What the Option dialog does with a new key: remove, then register.
    EXPECT_FALSE(grabs.unregisterHotKey(5));
    EXPECT_FALSE(grabs.registerHotKey(5, HotKeyControl, kA));

    EXPECT_EQ(complaints, std::vector<std::string>{GetParam().complaint});
    EXPECT_EQ(grabber.requests, 0);
    // Asked once: a copy that started without the hotkeys keeps running
    // without them, even once the holder has gone, so that it never comes to
    // hold a few of them beside another copy.
    EXPECT_EQ(grabber.lockRequests, 1);
    EXPECT_EQ(grabs.keyPressed(71, kControlMask, 100), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HotKeyGrabsWithoutTheLockTest,
    testing::Values(
        HotKeyLockCase{"HeldByAnotherCopy", KeyGrabber::Outcome::Taken,
                       "another copy of Kavro holds the hotkeys on this display; this one runs "
                       "without them"},
        HotKeyLockCase{"RefusedByTheServer", KeyGrabber::Outcome::Refused,
                       "the X server refused the hotkey lock; this copy runs without hotkeys"}),
    [](const testing::TestParamInfo<HotKeyLockCase>& param) { return param.param.name; });

TEST_F(HotKeyGrabsTest, TheHolderOfTheLockAsksForItOnceAndKeepsItWithoutHotKeys) {
    EXPECT_EQ(grabber.lockRequests, 0);  // not before the first registration
    ASSERT_TRUE(grabs.registerHotKey(5, HotKeyControl, kF5));
    ASSERT_TRUE(grabs.unregisterHotKey(5));
    // Nothing registered, and the lock is still this copy's: the Option
    // dialog's new key is had at once.
    EXPECT_TRUE(grabs.registerHotKey(5, HotKeyControl, kF6));
    EXPECT_EQ(grabber.lockRequests, 1);
    EXPECT_TRUE(complaints.empty());
}

TEST_F(HotKeyGrabsTest, UnregisterReleasesEveryGrabOfTheIndexAndOnlyThose) {
    ASSERT_TRUE(grabs.registerHotKey(5, HotKeyControl, kF5));
    ASSERT_TRUE(grabs.registerHotKey(5, HotKeyControl, kA));  // a second combination of one index
    ASSERT_TRUE(grabs.registerHotKey(6, HotKeyControl, kF6));

    EXPECT_TRUE(grabs.unregisterHotKey(5));
    EXPECT_EQ(sorted(grabber.held), withEveryLock(72, kControlMask));
    EXPECT_FALSE(grabs.unregisterHotKey(5));
    EXPECT_FALSE(grabs.unregisterHotKey(7));
    // Free again for any index.
    EXPECT_TRUE(grabs.registerHotKey(8, HotKeyControl, kF5));
    EXPECT_TRUE(complaints.empty());
}

TEST(HotKeyGrabs, ReleasesEveryGrabWhenItGoes) {
    FakeGrabber grabber;
    {
        HotKeyGrabs grabs(grabber, nullptr);
        grabs.setKeyboardMap(usMap());
        ASSERT_TRUE(grabs.registerHotKey(5, HotKeyControl, kF5));
        ASSERT_TRUE(grabs.registerHotKey(6, HotKeyControl, kF6));
        ASSERT_FALSE(grabber.held.empty());
    }
    EXPECT_TRUE(grabber.held.empty());
}

TEST_F(HotKeyGrabsTest, ANewLayoutMovesTheHotKeysToTheKeysOfTheirLetters) {
    ASSERT_TRUE(grabs.registerHotKey(1, HotKeyControl, kA));
    ASSERT_TRUE(grabs.registerHotKey(2, HotKeyControl, kQ));
    ASSERT_TRUE(grabs.registerHotKey(5, HotKeyControl, kF5));

    // A and Q change keys; the grabs change places without either hotkey
    // finding its new key still held by the other.
    grabs.setKeyboardMap(frenchMap());
    std::vector<KeyGrab> expected = withEveryLock(24, kControlMask);
    for (const Keycode key : {Keycode{38}, Keycode{71}}) {
        for (const KeyGrab grab : withEveryLock(key, kControlMask)) expected.push_back(grab);
    }
    EXPECT_EQ(sorted(grabber.held), sorted(expected));
    EXPECT_TRUE(complaints.empty());
    EXPECT_EQ(grabs.keyPressed(24, kControlMask, 100), 1);
    EXPECT_EQ(grabs.keyPressed(38, kControlMask, 200), 2);

    // The same map again changes nothing at the server.
    const int requests = grabber.requests;
    grabs.setKeyboardMap(frenchMap());
    EXPECT_EQ(grabber.requests, requests);
}

TEST_F(HotKeyGrabsTest, UnderALayoutWithoutLatinLettersTheLetterHotKeysSitAtTheirUsPlaces) {
    grabs.setKeyboardMap(layoutMap({russianLetters()}, 0));
    // Ctrl+K, Ctrl+H, Ctrl+B and Ctrl+A, as the main window registers them.
    const std::vector<std::pair<unsigned, Keycode>> letters = {
        {'K', 45}, {'H', 43}, {'B', 56}, {'A', 38}};
    std::vector<KeyGrab> expected;
    for (const auto& [letter, key] : letters) {
        EXPECT_TRUE(grabs.registerHotKey(static_cast<int>(letter), HotKeyControl, letter));
        for (const KeyGrab grab : withEveryLock(key, kControlMask)) expected.push_back(grab);
    }
    EXPECT_EQ(sorted(grabber.held), sorted(expected));
    EXPECT_TRUE(complaints.empty());
    EXPECT_EQ(grabs.keyPressed(38, kControlMask, 100), 'A');
}

TEST_F(HotKeyGrabsTest, AGroupSwitchMovesTheLetterHotKeysAndLeavesTheOthers) {
    grabs.setKeyboardMap(layoutMap({frenchLetters(), usLetters()}, 0));
    ASSERT_TRUE(grabs.registerHotKey(4, HotKeyControl, kA));
    ASSERT_TRUE(grabs.registerHotKey(5, HotKeyControl, kF5));
    const auto heldNow = [this] { return sorted(grabber.held); };
    const auto withF5 = [](Keycode a) {
        std::vector<KeyGrab> both = withEveryLock(a, kControlMask);
        for (const KeyGrab grab : withEveryLock(71, kControlMask)) both.push_back(grab);
        return sorted(both);
    };
    EXPECT_EQ(heldNow(), withF5(24));

    grabs.setActiveLayout(1);
    EXPECT_EQ(heldNow(), withF5(38));
    EXPECT_EQ(grabs.keyPressed(38, kControlMask, 100), 4);
    EXPECT_EQ(grabs.keyPressed(24, kControlMask, 200), std::nullopt);

    // The same layout again asks nothing of the server.
    const int requests = grabber.requests;
    grabs.setActiveLayout(1);
    EXPECT_EQ(grabber.requests, requests);
    grabs.setActiveLayout(0);
    EXPECT_EQ(heldNow(), withF5(24));
    EXPECT_TRUE(complaints.empty());
}

TEST_F(HotKeyGrabsTest, SwitchingToALayoutWithoutLatinLettersKeepsTheLatinLayoutsKeys) {
    grabs.setKeyboardMap(layoutMap({usLetters(), russianLetters()}, 0));
    ASSERT_TRUE(grabs.registerHotKey(4, HotKeyControl, kA));
    const int requests = grabber.requests;
    grabs.setActiveLayout(1);
    EXPECT_EQ(grabber.requests, requests);
    EXPECT_EQ(sorted(grabber.held), withEveryLock(38, kControlMask));
}

TEST_F(HotKeyGrabsTest, ANewModifierMapMovesTheLockVariants) {
    ASSERT_TRUE(grabs.registerHotKey(5, HotKeyControl, kF5));
    // Num Lock moves to Mod2; Scroll Lock goes.
    grabs.setKeyboardMap(makeMap(kUsKeys, {{50}, {66}, {37}, {64}, {77}, {}, {}, {}}));
    EXPECT_EQ(sorted(grabber.held), sorted({{71, kControlMask},
                                            {71, kControlMask | kLockMask},
                                            {71, kControlMask | kMod2},
                                            {71, kControlMask | kLockMask | kMod2}}));
}

TEST_F(HotKeyGrabsTest, AHotKeyThatLosesItsKeyStaysRegisteredAndComesBackWithIt) {
    ASSERT_TRUE(grabs.registerHotKey(5, HotKeyControl, kF5));
    Keys withoutF5 = kUsKeys;
    withoutF5.erase(71);
    grabs.setKeyboardMap(makeMap(withoutF5, kUsModifiers));
    EXPECT_TRUE(grabber.held.empty());
    EXPECT_EQ(complaints, std::vector<std::string>{"hotkey Ctrl+F5 has no key on this keyboard"});

    grabs.setKeyboardMap(usMap());
    EXPECT_EQ(sorted(grabber.held), withEveryLock(71, kControlMask));
    EXPECT_EQ(complaints.size(), 1u);
    EXPECT_TRUE(grabs.unregisterHotKey(5));
}

TEST_F(HotKeyGrabsTest, ANewKeyThatAnotherProgramHoldsIsReportedAndTheRestKept) {
    ASSERT_TRUE(grabs.registerHotKey(1, HotKeyControl, kA));
    ASSERT_TRUE(grabs.registerHotKey(5, HotKeyControl, kF5));
    grabber.takenByOthers = {{24, kControlMask | kLockMask}};
    grabs.setKeyboardMap(frenchMap());

    EXPECT_EQ(complaints, std::vector<std::string>{"hotkey Ctrl+A is taken by another program"});
    std::vector<KeyGrab> expected = withEveryLock(24, kControlMask);
    std::erase(expected, KeyGrab{24, kControlMask | kLockMask});
    for (const KeyGrab grab : withEveryLock(71, kControlMask)) expected.push_back(grab);
    EXPECT_EQ(sorted(grabber.held), sorted(expected));
    EXPECT_EQ(grabs.keyPressed(24, kControlMask, 100), 1);
}

struct KeyEvent {
    bool press;
    Keycode key;
    ModifierMask state;
    std::uint32_t time;
};

KeyEvent press(Keycode key, std::uint32_t time, ModifierMask state = kControlMask) {
    return {true, key, state, time};
}
KeyEvent release(Keycode key, std::uint32_t time) { return {false, key, kControlMask, time}; }

struct PressCase {
    const char* name;
    std::vector<KeyEvent> events;
    std::vector<int> fired;
};

void PrintTo(const PressCase& c, std::ostream* out) { *out << c.name; }

class HotKeyGrabsPressTest : public HotKeyGrabsTest,
                             public testing::WithParamInterface<PressCase> {};

TEST_P(HotKeyGrabsPressTest, OnePressOneHotKey) {
    ASSERT_TRUE(grabs.registerHotKey(5, HotKeyControl, kF5));
    ASSERT_TRUE(grabs.registerHotKey(6, HotKeyControl, kF6));
    std::vector<int> fired;
    for (const KeyEvent& event : GetParam().events) {
        if (!event.press) {
            grabs.keyReleased(event.key, event.time);
        } else if (const std::optional<int> index =
                       grabs.keyPressed(event.key, event.state, event.time)) {
            fired.push_back(*index);
        }
    }
    EXPECT_EQ(fired, GetParam().fired);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HotKeyGrabsPressTest,
    testing::Values(
        PressCase{"OnePress", {press(71, 100), release(71, 180)}, {5}},
        PressCase{
            "WithEveryLockOn", {press(71, 100, kControlMask | kLockMask | kMod3 | kMod5)}, {5}},
        PressCase{"OtherModifiers",
                  {press(71, 100, 0), press(71, 200, kControlMask | kShiftMask),
                   press(71, 300, kControlMask | kMod4)},
                  {}},
        PressCase{"NotAHotKey", {press(38, 100)}, {}},
        PressCase{"HeldAndRepeating",
                  {press(71, 100), release(71, 760), press(71, 760), release(71, 800),
                   press(71, 800), release(71, 840), press(71, 841), release(71, 900)},
                  {5}},
        PressCase{"PressedTwice",
                  {press(71, 100), release(71, 180), press(71, 300), release(71, 380)},
                  {5, 5}},
        PressCase{
            "PressedAgainQuickly", {press(71, 100), release(71, 180), press(71, 182)}, {5, 5}},
        // Presses without releases between are two presses, since a
        // repeat comes as a release and a press.
        PressCase{"ReleaseNotSeen", {press(71, 100), press(71, 500)}, {5, 5}},
        PressCase{
            "AnotherKeyRepeatingMeanwhile",
            {press(71, 100), release(72, 300), press(72, 300), release(71, 400), press(71, 500)},
            {5, 5}},
        PressCase{"TwoHotKeys", {press(71, 100), release(71, 150), press(72, 150)}, {5, 6}},
        // Time runs over 2^32 ms back to 0.
        PressCase{"RepeatAcrossTheWrap",
                  {press(71, 0xFFFFFF00u), release(71, 0xFFFFFFFFu), press(71, 0)},
                  {5}}),
    [](const testing::TestParamInfo<PressCase>& param) { return param.param.name; });

}  // namespace
}  // namespace kavro::x11
