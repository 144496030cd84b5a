/*
 * Checks how HotKeyGrabs turns hotkeys into key grabs, against a fake server and a fake hotkey
 * lock. A registration first needs the lock, then finds the keycodes for its virtual key in the
 * keyboard map and grabs each under the combinations of the lock modifiers. Later tests change the
 * map or the active layout and look at which grabs move, let two copies compete on one shared
 * display, and feed key events through to see which hotkeys fire. Most expectations compare the
 * fake server's held grabs, its request count and the complaint lines.
 */
#include "platform/x11/hot_key_grabs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/hotkey_registrar.h"
#include "sample_keyboards.h"

namespace kavro::x11 {

// Lets GoogleTest show grabs readably in a failed comparison. std::dec is put back at the end
// because the grabs of a vector share one stream, and the next keycode would otherwise come out in
// hex.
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

// The server's grabs as one program sees them: its own, and those other
// programs hold or the server refuses.
class FakeGrabber final : public KeyGrabber {
  public:
    // Gives one outcome for each grab, in the order asked. A taken or refused grab does not stop
    // the ones after it, so a caller can end up with part of what it wanted and has to release
    // that itself.
    std::vector<Outcome> grabKeys(const std::vector<KeyGrab>& grabs) override {
        std::vector<Outcome> outcomes;
        for (const KeyGrab& grab : grabs) outcomes.push_back(grabKey(grab));
        return outcomes;
    }
    // Counted like a grab, so an unchanged request count proves that nothing was released either.
    // Erasing removes all equal entries, not just one.
    void ungrabKey(KeyGrab grab) override {
        ++requests;
        std::erase(held, grab);
    }
    // A grab that fails is counted as a request but leaves held as it was. A grab already in held
    // is added a second time, so grabbing twice shows up as a duplicate in the comparisons.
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
    // Counts single keys grabbed or released, not calls: registering Ctrl+F5 on the US map adds 8,
    // one for each lock combination.
    int requests{0};
};

// The display's hotkey lock as the grabber's program sees it: held by this
// copy, by another or refused, whatever it is asked.
class FakeLock final : public HotKeyLock {
  public:
    explicit FakeLock(const FakeGrabber& grabber) : m_grabber(grabber) {}

    // Also guards the order of calls: asking for the lock once the grabber has had a request fails
    // the test at that point, whatever the outcome given back.
    Outcome take() override {
        ++requests;
        if (m_grabber.requests != 0) ADD_FAILURE() << "the hotkey lock was asked for after a grab";
        return outcome;
    }

    // Read at each take(), so a test has to set it before its first registration for it to matter.
    Outcome outcome{Outcome::Held};
    int requests{0};

  private:
    const FakeGrabber& m_grabber;
};

// Orders grabs by keycode, then mask, so that tests do not depend on the order in which grabs are
// made. Duplicates are kept and still make a comparison fail.
std::vector<KeyGrab> sorted(std::vector<KeyGrab> grabs) {
    std::sort(grabs.begin(), grabs.end(), [](KeyGrab a, KeyGrab b) {
        return std::pair(a.key, a.modifiers) < std::pair(b.key, b.modifiers);
    });
    return grabs;
}

// A key with a modifier mask under every combination of Lock, Mod3 and Mod5.
std::vector<KeyGrab> withEveryLock(Keycode key, ModifierMask modifiers) {
    std::vector<KeyGrab> grabs;
    // The "| 0" turns the single masks into int like the combined ones, since the braced list
    // needs one element type. The cast below narrows each value back.
    for (const int locks : {0, kLockMask | 0, kMod3 | 0, kLockMask | kMod3, kMod5 | 0,
                            kLockMask | kMod5, kMod3 | kMod5, kLockMask | kMod3 | kMod5}) {
        grabs.push_back({key, static_cast<ModifierMask>(modifiers | locks)});
    }
    return sorted(grabs);
}
class HotKeyGrabsTest : public testing::Test {
  protected:
    // Runs after all the members are built, so grabs exists by now although it is declared last.
    HotKeyGrabsTest() { grabs.setKeyboardMap(usMap()); }

    // The order of these members matters: grabs is declared last and so destroyed first, and it
    // still releases its grabs through grabber at that moment. The lock and the list of complaints
    // outlive it too.
    FakeGrabber grabber;
    FakeLock lock{grabber};
    std::vector<std::string> complaints;
    HotKeyGrabs grabs{grabber, lock,
                      [this](const std::string& line) { complaints.push_back(line); }};
};

struct GrabCase {
    unsigned modifiers;
    unsigned virtualKey;
    Keycode key;
    // The mask without any lock modifiers; the test adds those through withEveryLock.
    ModifierMask mask;
};

void PrintTo(const GrabCase& c, std::ostream* out) {
    *out << "modifiers " << c.modifiers << ", key 0x" << std::hex << c.virtualKey;
}

// Adds the parameter with WithParamInterface, because HotKeyGrabsTest already derives from
// testing::Test and TestWithParam would bring in a second one.
class HotKeyGrabsLockTest : public HotKeyGrabsTest, public testing::WithParamInterface<GrabCase> {};

TEST_P(HotKeyGrabsLockTest, GrabsTheKeyUnderEveryCombinationOfTheLocks) {
    const GrabCase& c = GetParam();
    EXPECT_TRUE(grabs.registerHotKey(5, c.modifiers, c.virtualKey));
    // For the first row, Ctrl+F5 gives eight grabs of keycode 71: Control alone, then Control with
    // each combination of Caps Lock, Mod3 and Mod5.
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
    // Only two locks have a modifier in this map, so there are four variants instead of eight, and
    // Alt appears as Mod4 instead of Mod1.
    EXPECT_EQ(sorted(grabber.held), sorted({{71, kMod4},
                                            {71, kMod4 | kLockMask},
                                            {71, kMod4 | kMod2},
                                            {71, kMod4 | kLockMask | kMod2}}));
}

TEST_F(HotKeyGrabsTest, AKeyOnTwoKeysGrabsBoth) {
    EXPECT_TRUE(grabs.registerHotKey(5, HotKeyControl, kMinus));
    // The US map has '-' on keycodes 20 and 82, so a single hotkey makes 16 grabs.
    std::vector<KeyGrab> both = withEveryLock(20, kControlMask);
    for (const KeyGrab grab : withEveryLock(82, kControlMask)) both.push_back(grab);
    EXPECT_EQ(sorted(grabber.held), sorted(both));
}

// The arguments of one registerHotKey call.
struct Attempt {
    int index;
    unsigned modifiers;
    unsigned virtualKey;
};

struct RefusalCase {
    const char* name;
    // Registered while the fake server still grants everything; takenByOthers and refused take
    // effect only afterwards.
    std::vector<Attempt> before{};
    std::vector<KeyGrab> takenByOthers{};
    std::vector<KeyGrab> refused{};
    Attempt attempt;
    const char* complaint;
    // True where only the server can tell that the hotkey is not to be had. Where it is false, the
    // refusal must come from the key table, the keyboard map or the hotkeys already registered,
    // without a single request.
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
    // Taken after the earlier hotkeys are in place, so that the checks below see just what the
    // refused attempt did.
    const std::vector<KeyGrab> heldBefore = sorted(grabber.held);
    const int requestsBefore = grabber.requests;
    grabber.takenByOthers = c.takenByOthers;
    grabber.refused = c.refused;

    EXPECT_FALSE(grabs.registerHotKey(c.attempt.index, c.attempt.modifiers, c.attempt.virtualKey));
    EXPECT_EQ(complaints, std::vector<std::string>{c.complaint});
    // With one variant of the eight taken, the fake server can grant the other seven. They must be
    // gone again, leaving the grabs of the earlier hotkeys as they were.
    EXPECT_EQ(sorted(grabber.held), heldBefore);
    EXPECT_EQ(grabber.requests != requestsBefore, c.asksTheServer);
    // The refused hotkey is not there to unregister.
    if (c.before.empty()) {
        // Checked only without earlier hotkeys, because the attempt may reuse an index that is
        // rightly registered, as in HeldUnderTheSameIndex.
        EXPECT_FALSE(grabs.unregisterHotKey(c.attempt.index));
    }
}

// The last case works through keycodes, not virtual keys: kSubtract and kMinus differ, but '-'
// also sits on the keypad key that kSubtract has grabbed. The attempt is refused without asking
// the server, even though the main keyboard's '-' key is free.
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
    HotKeyLock::Outcome lock;
    const char* complaint;
};

void PrintTo(const HotKeyLockCase& c, std::ostream* out) { *out << c.name; }

class HotKeyGrabsWithoutTheLockTest : public HotKeyGrabsTest,
                                      public testing::WithParamInterface<HotKeyLockCase> {};

TEST_P(HotKeyGrabsWithoutTheLockTest, GrabsNothingAndSaysSoOnce) {
    // Set before the first registration, which is when the lock is asked for.
    lock.outcome = GetParam().lock;
    // Free keys, a key this copy could never have and a layout change: none
    // of them gets near the server, and nothing adds a line.
    EXPECT_FALSE(grabs.registerHotKey(5, HotKeyControl, kF5));
    EXPECT_FALSE(grabs.registerHotKey(6, HotKeyControl, kF6));
    // With the lock held, F11 would bring its own complaint that the keyboard has no such key.
    // Here the missing lock is found first, so that line must not appear.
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
    EXPECT_EQ(lock.requests, 1);
    // A press with the very key and modifiers asked for gives no index, since the refused
    // registration left nothing behind.
    EXPECT_EQ(grabs.keyPressed(71, kControlMask, 100), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HotKeyGrabsWithoutTheLockTest,
    testing::Values(
        HotKeyLockCase{"HeldByAnotherCopy", HotKeyLock::Outcome::TakenByAnotherCopy,
                       "another copy of Kavro holds the hotkeys on this display; this one runs "
                       "without them"},
        HotKeyLockCase{"RefusedByTheServer", HotKeyLock::Outcome::Refused,
                       "the X server refused the hotkey lock; this copy runs without hotkeys"}),
    [](const testing::TestParamInfo<HotKeyLockCase>& param) { return param.param.name; });

TEST_F(HotKeyGrabsTest, TheHolderOfTheLockAsksForItOnceAndKeepsItWithoutHotKeys) {
    EXPECT_EQ(lock.requests, 0);  // not before the first registration
    ASSERT_TRUE(grabs.registerHotKey(5, HotKeyControl, kF5));
    ASSERT_TRUE(grabs.unregisterHotKey(5));
    // Nothing registered, and the lock is still this copy's: the Option
    // dialog's new key is had at once.
    EXPECT_TRUE(grabs.registerHotKey(5, HotKeyControl, kF6));
    // A second request would also fail inside FakeLock, because the grabber has had requests by
    // now.
    EXPECT_EQ(lock.requests, 1);
    EXPECT_TRUE(complaints.empty());
}

// One display that two copies of the program share: the passive grabs, each
// with the copy that holds it, and the copy that holds the hotkey lock.
struct SharedDisplay {
    // The int is the number of the copy that made the grab.
    std::vector<std::pair<KeyGrab, int>> grabs;
    // Empty until a copy is answered. Nothing here clears it, so the first copy answered keeps the
    // lock for the whole test.
    std::optional<int> lockHolder;
};

// The grabs of one copy on the shared display; those of the other copy are
// taken for it.
class CopysGrabber final : public KeyGrabber {
  public:
    CopysGrabber(SharedDisplay& display, int copy) : m_display(display), m_copy(copy) {}

    std::vector<Outcome> grabKeys(const std::vector<KeyGrab>& grabs) override {
        std::vector<Outcome> outcomes;
        for (const KeyGrab& grab : grabs) {
            // Looks at the grab alone and not at who made it, so a copy that asks again for its
            // own grab is told Taken as well.
            const bool held = std::any_of(m_display.grabs.begin(), m_display.grabs.end(),
                                          [&](const auto& made) { return made.first == grab; });
            if (!held) m_display.grabs.emplace_back(grab, m_copy);
            outcomes.push_back(held ? Outcome::Taken : Outcome::Grabbed);
        }
        return outcomes;
    }
    // Matches the copy number along with the grab, so one copy cannot release what the other
    // holds.
    void ungrabKey(KeyGrab grab) override { std::erase(m_display.grabs, std::pair(grab, m_copy)); }

  private:
    SharedDisplay& m_display;
    int m_copy;
};

// The hotkey lock of one copy on the shared display. While its question is
// on its way, the other copy may ask too (whileAsking); the server answers
// one of the two first, and the first answered gets the lock.
class CopysLock final : public HotKeyLock {
  public:
    CopysLock(SharedDisplay& display, int copy) : m_display(display), m_copy(copy) {}

    // Plays both orders of a race in one thread. With answeredFirst, copy 1 becomes the holder and
    // the other copy then finds the lock taken. Without it, the other copy asks and wins inside
    // this call, and copy 1 then finds holder 2 and gets TakenByAnotherCopy.
    Outcome take() override {
        // Cleared before it is run, so the other copy gets its turn once, however often the lock
        // is asked for.
        const std::function<void()> otherAsks = std::exchange(whileAsking, nullptr);
        if (!answeredFirst && otherAsks) otherAsks();
        if (!m_display.lockHolder) m_display.lockHolder = m_copy;
        // Settled before the other copy's turn below, as the answer to this copy is already given
        // by then.
        const Outcome outcome =
            m_display.lockHolder == m_copy ? Outcome::Held : Outcome::TakenByAnotherCopy;
        if (answeredFirst && otherAsks) otherAsks();
        return outcome;
    }

    std::function<void()> whileAsking;
    // Makes a difference only while whileAsking is set; without it the lock simply goes to whoever
    // calls take() first.
    bool answeredFirst{true};

  private:
    SharedDisplay& m_display;
    int m_copy;
};

// One copy of the program, as far as its hotkeys go.
struct Copy {
    // A Copy has to stay where it was built: its grabs use the grabber and lock beside them, and
    // the callback that fills lines captures this.
    Copy(SharedDisplay& display, int copy, const KeyboardMap& map)
        : grabber(display, copy), lock(display, copy) {
        grabs.setKeyboardMap(map);
    }

    CopysGrabber grabber;
    CopysLock lock;
    std::vector<std::string> lines;
    HotKeyGrabs grabs{grabber, lock, [this](const std::string& line) { lines.push_back(line); }};
    // Counts the registrations that succeeded, as added up by the test.
    int registered{0};
};

struct RaceCase {
    const char* name;
    bool firstAnsweredFirst;
};

void PrintTo(const RaceCase& c, std::ostream* out) { *out << c.name; }

class TwoCopiesRaceTest : public testing::TestWithParam<RaceCase> {};

TEST_P(TwoCopiesRaceTest, TheCopyAnsweredFirstHoldsEveryHotKeyAndTheOtherNone) {
    // The main window's eight, on a keyboard that has keys for them all.
    const std::vector<unsigned> eight = {kF5, kF6, 0x76, 0x77, kA, 0x4B, 0x42, 0x48};
    Keys keys = kUsKeys;
    keys[73] = {0xFFC4};  // F7
    keys[74] = {0xFFC5};  // F8
    keys[43] = {'h', 'H'};
    keys[45] = {'k', 'K'};
    keys[56] = {'b', 'B'};
    const KeyboardMap map = makeMap(keys, kUsModifiers);

    SharedDisplay display;
    Copy first(display, 1, map);
    Copy second(display, 2, map);
    // Registers the key at one position under the index one above it, so the hotkeys are numbered
    // 1 to 8.
    const auto registerOne = [&eight](Copy& copy, std::size_t at) {
        if (copy.grabs.registerHotKey(static_cast<int>(at + 1), HotKeyControl, eight[at])) {
            ++copy.registered;
        }
    };
    // Both ask for the lock at once: the second copy's first registration
    // asks while the first copy's question is on its way. Then the two
    // register key by key in turn, the order in which, without the lock,
    // each would win some of the keys.
    first.lock.answeredFirst = GetParam().firstAnsweredFirst;
    // Both copies' first registrations happen inside the next call, which is why the loop after it
    // starts at 1.
    first.lock.whileAsking = [&] { registerOne(second, 0); };
    registerOne(first, 0);
    for (std::size_t at = 1; at < eight.size(); ++at) {
        registerOne(first, at);
        registerOne(second, at);
    }

    const Copy& holder = GetParam().firstAnsweredFirst ? first : second;
    const Copy& other = GetParam().firstAnsweredFirst ? second : first;
    EXPECT_EQ(holder.registered, 8);
    EXPECT_EQ(other.registered, 0);
    EXPECT_TRUE(holder.lines.empty());
    // One line for eight refused registrations.
    EXPECT_EQ(other.lines,
              std::vector<std::string>{"another copy of Kavro holds the hotkeys on this display; "
                                       "this one runs without them"});
    const int holderNumber = GetParam().firstAnsweredFirst ? 1 : 2;
    // Eight hotkeys, each on one key with eight lock variants, make 64 grabs. More would mean that
    // the losing copy got some, fewer that the holder missed some.
    EXPECT_EQ(display.grabs.size(), 8u * 8u);
    EXPECT_TRUE(std::all_of(display.grabs.begin(), display.grabs.end(),
                            [&](const auto& made) { return made.second == holderNumber; }));
}

INSTANTIATE_TEST_SUITE_P(Table, TwoCopiesRaceTest,
                         testing::Values(RaceCase{"FirstCopyAnsweredFirst", true},
                                         RaceCase{"SecondCopyAnsweredFirst", false}),
                         [](const testing::TestParamInfo<RaceCase>& param) {
                             return param.param.name;
                         });

TEST_F(HotKeyGrabsTest, UnregisterReleasesEveryGrabOfTheIndexAndOnlyThose) {
    ASSERT_TRUE(grabs.registerHotKey(5, HotKeyControl, kF5));
    // Allowed because the combination differs; an index is refused only when it repeats a
    // combination it already has.
    ASSERT_TRUE(grabs.registerHotKey(5, HotKeyControl, kA));  // a second combination of one index
    ASSERT_TRUE(grabs.registerHotKey(6, HotKeyControl, kF6));

    EXPECT_TRUE(grabs.unregisterHotKey(5));
    // Both combinations of index 5 are released by one call, 16 grabs in all, and the eight for F6
    // on keycode 72 remain.
    EXPECT_EQ(sorted(grabber.held), withEveryLock(72, kControlMask));
    EXPECT_FALSE(grabs.unregisterHotKey(5));
    EXPECT_FALSE(grabs.unregisterHotKey(7));
    // Free again for any index.
    EXPECT_TRUE(grabs.registerHotKey(8, HotKeyControl, kF5));
    EXPECT_TRUE(complaints.empty());
}

// The inner block ends HotKeyGrabs while the fakes still live, so that what it released can be
// looked at afterwards.
TEST(HotKeyGrabs, ReleasesEveryGrabWhenItGoes) {
    FakeGrabber grabber;
    FakeLock lock(grabber);
    {
        HotKeyGrabs grabs(grabber, lock, nullptr);
        grabs.setKeyboardMap(usMap());
        ASSERT_TRUE(grabs.registerHotKey(5, HotKeyControl, kF5));
        ASSERT_TRUE(grabs.registerHotKey(6, HotKeyControl, kF6));
        // Makes sure there was something to release; otherwise the last check would pass with no
        // grabs made at all.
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
    // From the US to the French map A goes from keycode 38 to 24 and Q from 24 to 38, while F5
    // stays on 71. The old grabs have to be released before the new ones are made: the fake erases
    // all equal entries, so releasing Q's old key after A had grabbed it would lose A's grab.
    std::vector<KeyGrab> expected = withEveryLock(24, kControlMask);
    for (const Keycode key : {Keycode{38}, Keycode{71}}) {
        for (const KeyGrab grab : withEveryLock(key, kControlMask)) expected.push_back(grab);
    }
    EXPECT_EQ(sorted(grabber.held), sorted(expected));
    EXPECT_TRUE(complaints.empty());
    // The indexes travel with the letters: 1 is still A, now on keycode 24, and 2 is still Q, now
    // on 38.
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
        // The letter serves as both index and virtual key, 'A' being 0x41 like kA, so the press at
        // the end gives back the letter itself.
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
    // Includes the grabs of F5 in each expectation, to show that the switch leaves them in place
    // while A moves.
    const auto withF5 = [](Keycode a) {
        std::vector<KeyGrab> both = withEveryLock(a, kControlMask);
        for (const KeyGrab grab : withEveryLock(71, kControlMask)) both.push_back(grab);
        return sorted(both);
    };
    EXPECT_EQ(heldNow(), withF5(24));

    grabs.setActiveLayout(1);
    // Layout 0 is French, with A on keycode 24; layout 1 is US, with A on 38. The old key must
    // stop firing, which the second press below checks.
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
    // The Russian layout has no A of its own, so the hotkey stays on keycode 38 from the US
    // layout. An equal request count shows that it was not even released and grabbed again.
    EXPECT_EQ(grabber.requests, requests);
    EXPECT_EQ(sorted(grabber.held), withEveryLock(38, kControlMask));
}

TEST_F(HotKeyGrabsTest, ANewModifierMapMovesTheLockVariants) {
    ASSERT_TRUE(grabs.registerHotKey(5, HotKeyControl, kF5));
    // Num Lock moves to Mod2; Scroll Lock goes.
    grabs.setKeyboardMap(makeMap(kUsKeys, {{50}, {66}, {37}, {64}, {77}, {}, {}, {}}));
    // Eight variants become four: those with Mod3 or Mod5 are gone, and Num Lock now counts as
    // Mod2.
    EXPECT_EQ(sorted(grabber.held), sorted({{71, kControlMask},
                                            {71, kControlMask | kLockMask},
                                            {71, kControlMask | kMod2},
                                            {71, kControlMask | kLockMask | kMod2}}));
}

TEST_F(HotKeyGrabsTest, AHotKeyThatLosesItsKeyStaysRegisteredAndComesBackWithIt) {
    ASSERT_TRUE(grabs.registerHotKey(5, HotKeyControl, kF5));
    Keys withoutF5 = kUsKeys;
    // Keycode 71 is the key that carries F5 in the US map.
    withoutF5.erase(71);
    grabs.setKeyboardMap(makeMap(withoutF5, kUsModifiers));
    EXPECT_TRUE(grabber.held.empty());
    EXPECT_EQ(complaints, std::vector<std::string>{"hotkey Ctrl+F5 has no key on this keyboard"});

    grabs.setKeyboardMap(usMap());
    EXPECT_EQ(sorted(grabber.held), withEveryLock(71, kControlMask));
    // Still the one line from before: getting the key back is not reported.
    EXPECT_EQ(complaints.size(), 1u);
    // Succeeds because losing the key took away the grabs but not the registration.
    EXPECT_TRUE(grabs.unregisterHotKey(5));
}

TEST_F(HotKeyGrabsTest, ANewKeyThatAnotherProgramHoldsIsReportedAndTheRestKept) {
    ASSERT_TRUE(grabs.registerHotKey(1, HotKeyControl, kA));
    ASSERT_TRUE(grabs.registerHotKey(5, HotKeyControl, kF5));
    grabber.takenByOthers = {{24, kControlMask | kLockMask}};
    grabs.setKeyboardMap(frenchMap());

    EXPECT_EQ(complaints, std::vector<std::string>{"hotkey Ctrl+A is taken by another program"});
    std::vector<KeyGrab> expected = withEveryLock(24, kControlMask);
    // Unlike a new registration, which is undone as a whole, a move keeps the seven variants it
    // could get. Ctrl+A then fails only while Caps Lock alone is on.
    std::erase(expected, KeyGrab{24, kControlMask | kLockMask});
    for (const KeyGrab grab : withEveryLock(71, kControlMask)) expected.push_back(grab);
    EXPECT_EQ(sorted(grabber.held), sorted(expected));
    EXPECT_EQ(grabs.keyPressed(24, kControlMask, 100), 1);
}

struct KeyEvent {
    bool press;
    Keycode key;
    // The modifiers at the time of the event. Only presses use them; keyReleased is given just the
    // key and the time.
    ModifierMask state;
    // In milliseconds, in 32 bits, so it runs over to 0.
    std::uint32_t time;
};

KeyEvent press(Keycode key, std::uint32_t time, ModifierMask state = kControlMask) {
    return {true, key, state, time};
}
KeyEvent release(Keycode key, std::uint32_t time) { return {false, key, kControlMask, time}; }

struct PressCase {
    const char* name;
    std::vector<KeyEvent> events;
    // The indexes expected to fire, in order; a press that fires nothing leaves no entry.
    std::vector<int> fired;
};

void PrintTo(const PressCase& c, std::ostream* out) { *out << c.name; }

class HotKeyGrabsPressTest : public HotKeyGrabsTest,
                             public testing::WithParamInterface<PressCase> {};

// Plays each case's events in order with Ctrl+F5 as hotkey 5 on keycode 71 and Ctrl+F6 as hotkey 6
// on 72, and collects the indexes that keyPressed returns.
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

// The cases pin down what counts as a repeat: a press of the same key at most 1 ms after its
// release, as with 840 and 841, fires nothing, while 2 ms, as with 180 and 182, is a new press.
// The gap from 0xFFFFFFFF to 0 is 1 ms in unsigned arithmetic, so it is still a repeat. In
// OtherModifiers, Mod4 is not one of the locks, so Control with Mod4 does not fire Ctrl+F5.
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
