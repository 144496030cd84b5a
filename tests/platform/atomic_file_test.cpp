#include "platform/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <system_error>

#include "support/temp_folder.h"

namespace kavro {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

mode_t modeOf(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// The message of the std::system_error the call throws, "" when it throws none.
std::string errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::system_error& error) {
        return error.code().message();
    }
    return "";
}

// Every entry under the folder with its bytes or link text: equal snapshots before and after a
// failed replacement show nothing changed and no temporary file left behind.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();
        if (entry.is_symlink()) {
            entries[name] = "-> " + fs::read_symlink(entry.path()).string();
        } else {
            entries[name] = entry.is_regular_file() ? readFileBytes(entry.path()) : "<folder>";
        }
    }
    return entries;
}

// Restores the umask at the end of the scope.
class Umask {
  public:
    explicit Umask(mode_t mask) : m_old(::umask(mask)) {}
    ~Umask() { ::umask(m_old); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

  private:
    mode_t m_old;
};

// A chain of `count` relative links in the folder ending at `last`: link0 -> link1 -> ... ->
// link<count-1> -> last. Returns the first.
fs::path linkChain(const fs::path& folder, int count, const fs::path& last) {
    for (int i = 0; i < count; ++i) {
        const fs::path next = i + 1 < count ? fs::path("link" + std::to_string(i + 1)) : last;
        fs::create_symlink(next, folder / ("link" + std::to_string(i)));
    }
    return folder / "link0";
}

// --- Reading -------------------------------------------------------------------------------------

struct ReadCase {
    const char* name;
    // Makes what is to be read in the folder and returns its path.
    std::function<fs::path(const fs::path& folder)> make;
    std::size_t maxBytes;
    std::optional<std::string> bytes;  // nothing: no file there
    std::string error;                 // the reason thrown, or "" for none
};

// A failing case names itself rather than dumping its bytes.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class ReadWholeFileTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadWholeFileTest, TellsAbsentFromUnreadable) {
    const ReadCase& c = GetParam();
    TempFolder folder;
    const fs::path file = c.make(folder.path());
    std::optional<std::string> bytes;
    EXPECT_EQ(errorOf([&] { bytes = readWholeFile(file, c.maxBytes); }), c.error);
    EXPECT_EQ(bytes, c.bytes);
}

constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);
const std::string kBig(200000, 'b');  // more than one read

// "Linux\n", from a file that gives its size as 0.
constexpr char kOsType[] = "/proc/sys/kernel/ostype";

fs::path fileWith(const fs::path& folder, const std::string& bytes) {
    writeFileBytes(folder / "file", bytes);
    return folder / "file";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadWholeFileTest,
    testing::Values(
        ReadCase{"Absent", [](const fs::path& f) { return f / "none"; }, kNoLimit, {}, ""},
        ReadCase{"FolderMissing",
                 [](const fs::path& f) { return f / "none" / "file"; },
                 kNoLimit,
                 {},
                 ""},
        ReadCase{"PathThroughAFile",
                 [](const fs::path& f) { return fileWith(f, "x") / "file"; },
                 kNoLimit,
                 {},
                 ""},
        ReadCase{"Empty", [](const fs::path& f) { return fileWith(f, ""); }, kNoLimit, "", ""},
        ReadCase{"EveryByteKept", [](const fs::path& f) { return fileWith(f, "a\0\r\n\xFF\x1a"s); },
                 kNoLimit, "a\0\r\n\xFF\x1a"s, ""},
        ReadCase{"LargerThanOneRead", [](const fs::path& f) { return fileWith(f, kBig); }, kNoLimit,
                 kBig, ""},
        ReadCase{"AtTheLimit", [](const fs::path& f) { return fileWith(f, kBig); }, kBig.size(),
                 kBig, ""},
        ReadCase{"OverTheLimit",
                 [](const fs::path& f) { return fileWith(f, kBig); },
                 kBig.size() - 1,
                 {},
                 "File too large"},
        // A sparse file: refused by its size, without reading it.
        ReadCase{"SparseFileOverTheLimit",
                 [](const fs::path& f) {
                     fileWith(f, "");
                     fs::resize_file(f / "file", 2ull << 30);
                     return f / "file";
                 },
                 kBig.size(),
                 {},
                 "File too large"},
        // A file in /proc claims a size of 0, so only the reads can tell it is over the limit.
        ReadCase{"SizeOfZeroNotTrusted",
                 [](const fs::path&) { return fs::path(kOsType); },
                 5,
                 {},
                 "File too large"},
        ReadCase{"SizeOfZeroAtTheLimit", [](const fs::path&) { return fs::path(kOsType); }, 6,
                 "Linux\n", ""},
        ReadCase{"ThroughALink",
                 [](const fs::path& f) {
                     fileWith(f, "linked");
                     fs::create_symlink("file", f / "link");
                     return f / "link";
                 },
                 kNoLimit, "linked", ""},
        ReadCase{"DanglingLink",
                 [](const fs::path& f) {
                     fs::create_symlink("none", f / "link");
                     return f / "link";
                 },
                 kNoLimit,
                 {},
                 ""},
        ReadCase{"LinkLoop",
                 [](const fs::path& f) {
                     fs::create_symlink("b", f / "a");
                     fs::create_symlink("a", f / "b");
                     return f / "a";
                 },
                 kNoLimit,
                 {},
                 "Too many levels of symbolic links"},
        ReadCase{"Folder", [](const fs::path& f) { return f; }, kNoLimit, {}, "Is a directory"},
        // Opening a FIFO for reading would wait for a writer; it must not.
        ReadCase{"Fifo",
                 [](const fs::path& f) {
                     if (::mkfifo((f / "fifo").c_str(), 0600) != 0) std::abort();
                     return f / "fifo";
                 },
                 kNoLimit,
                 {},
                 "not a regular file"},
        ReadCase{"Device",
                 [](const fs::path&) { return fs::path("/dev/zero"); },
                 kNoLimit,
                 {},
                 "not a regular file"}),
    [](const testing::TestParamInfo<ReadCase>& param) { return param.param.name; });

TEST(ReadWholeFile, NoPermission) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
    TempFolder folder;
    writeFileBytes(folder.path() / "file", "secret");
    fs::permissions(folder.path() / "file", fs::perms::none);
    EXPECT_EQ(errorOf([&] { readWholeFile(folder.path() / "file"); }), "Permission denied");
}

// --- Replacing -----------------------------------------------------------------------------------

class ReplaceTest : public testing::Test {
  protected:
    // The replacement must fail with the reason and leave everything as it was.
    void expectFailure(const fs::path& file, const ReplaceOptions& options,
                       const std::string& reason) {
        const auto before = snapshot(m_folder.path());
        EXPECT_EQ(errorOf([&] { replaceFileAtomically(file, "new", options); }), reason);
        EXPECT_EQ(snapshot(m_folder.path()), before);
    }

    TempFolder m_folder;
    const fs::path m_file = m_folder.path() / "file";
};

TEST_F(ReplaceTest, WritesExactlyTheContent) {
    for (const std::string& content : {"first\r\n\0x"s, ""s, kBig}) {
        replaceFileAtomically(m_file, content);
        EXPECT_EQ(readFileBytes(m_file), content);
    }
    EXPECT_EQ(snapshot(m_folder.path()).size(), 1u);
}

TEST_F(ReplaceTest, ANewFileHasTheModeLessTheUmask) {
    struct ModeCase {
        mode_t newFileMode;
        mode_t umask;
        mode_t expected;
    };
    const ModeCase cases[] = {
        {0666, 022, 0644},
        {0666, 002, 0664},
        {0600, 022, 0600},
        {0640, 0, 0640},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.newFileMode) + " umask " + std::to_string(c.umask));
        fs::remove(m_file);
        {
            const Umask mask(c.umask);
            replaceFileAtomically(m_file, "x", {.newFileMode = c.newFileMode, .newFolderMode = {}});
        }
        EXPECT_EQ(modeOf(m_file), c.expected);
    }
}

TEST_F(ReplaceTest, AReplacedFileKeepsItsModeAndOwner) {
    writeFileBytes(m_file, "old");
    ::chmod(m_file.c_str(), 0604);
    // Only root may give a file away, so only root can see the owner kept.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(m_file.c_str(), 4321, 4322), 0);
    }
    struct stat before {};
    ::stat(m_file.c_str(), &before);

    replaceFileAtomically(m_file, "new", {.newFileMode = 0600, .newFolderMode = {}});

    struct stat after {};
    ::stat(m_file.c_str(), &after);
    EXPECT_EQ(readFileBytes(m_file), "new");
    EXPECT_NE(after.st_ino, before.st_ino);  // a new file took the old one's place
    EXPECT_EQ(after.st_mode & 07777, 0604u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    if (!root) GTEST_SKIP() << "the owner was our own; only root can test another one";
}

TEST_F(ReplaceTest, LinksStayAndTheirTargetIsReplaced) {
    struct LinkCase {
        const char* name;
        // Makes the links and returns the path to write to.
        std::function<fs::path(const fs::path& folder)> make;
        fs::path written;  // the file that gets the content, relative to the folder
    };
    const LinkCase cases[] = {
        {"RelativeChainAcrossFolders",
         [](const fs::path& f) {
             fs::create_directories(f / "a");
             fs::create_directories(f / "real");
             writeFileBytes(f / "real" / "file", "old");
             fs::create_symlink("../real/file", f / "a" / "b");
             fs::create_symlink("a/b", f / "link");
             return f / "link";
         },
         "real/file"},
        {"Absolute",
         [](const fs::path& f) {
             writeFileBytes(f / "file", "old");
             fs::create_symlink(f / "file", f / "link");
             return f / "link";
         },
         "file"},
        {"ToAFileNotThereYet",
         [](const fs::path& f) {
             fs::create_symlink("file", f / "link");
             return f / "link";
         },
         "file"},
        {"FortyLinks", [](const fs::path& f) { return linkChain(f, 40, "file"); }, "file"},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = m_folder.path() / c.name;
        fs::create_directory(folder);
        const fs::path path = c.make(folder);
        auto expected = snapshot(folder);
        expected[c.written.string()] = "new";

        replaceFileAtomically(path, "new");
        EXPECT_EQ(snapshot(folder), expected);
    }
}

TEST_F(ReplaceTest, TooManyLinksFailTheWrite) {
    fs::create_symlink("b", m_folder.path() / "a");
    fs::create_symlink("a", m_folder.path() / "b");
    expectFailure(m_folder.path() / "a", {}, "Too many levels of symbolic links");
    expectFailure(linkChain(m_folder.path(), 41, "file"), {}, "Too many levels of symbolic links");
}

TEST_F(ReplaceTest, MissingFoldersAreMadeOnlyWhenAsked) {
    const fs::path file = m_folder.path() / "new" / "deeper" / "file";
    expectFailure(file, {}, "No such file or directory");

    const Umask mask(022);
    replaceFileAtomically(file, "new", {.newFileMode = 0600, .newFolderMode = 0750});
    EXPECT_EQ(readFileBytes(file), "new");
    EXPECT_EQ(modeOf(m_folder.path() / "new"), 0750u & ~022u);
    EXPECT_EQ(modeOf(m_folder.path() / "new" / "deeper"), 0750u & ~022u);
    EXPECT_EQ(modeOf(file), 0600u);
}

TEST_F(ReplaceTest, FoldersAreMadeWhereALinkPoints) {
    fs::create_symlink("elsewhere/sub/file", m_file);
    replaceFileAtomically(m_file, "new", {.newFileMode = 0600, .newFolderMode = 0700});
    EXPECT_TRUE(fs::is_symlink(m_file));
    EXPECT_EQ(readFileBytes(m_folder.path() / "elsewhere" / "sub" / "file"), "new");
    EXPECT_EQ(modeOf(m_folder.path() / "elsewhere"), 0700u);
}

TEST_F(ReplaceTest, AFileInTheWayOfAFolderFailsTheWrite) {
    writeFileBytes(m_folder.path() / "blocker", "kept");
    expectFailure(m_folder.path() / "blocker" / "sub" / "file",
                  {.newFileMode = 0600, .newFolderMode = 0700}, "Not a directory");
}

// The stores read the file before they replace it, so only here does the last step fail.
TEST_F(ReplaceTest, AFailedRenameLeavesNoTemporaryFile) {
    fs::create_directory(m_file);
    writeFileBytes(m_file / "inside", "kept");
    expectFailure(m_file, {}, "Is a directory");
}

// --- What killed writers leave ------------------------------------------------

// A pid that no process has any more.
pid_t endedPid() {
    const pid_t child = ::fork();
    if (child == 0) std::_Exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// Another process that runs until the test ends, holding a lock on one file the
// way a writer holds it on its temporary file.
class RunningWriter {
  public:
    explicit RunningWriter(const fs::path& locked) {
        int ready[2];
        if (::pipe(ready) != 0) std::abort();
        m_pid = ::fork();
        if (m_pid == 0) {
            const int fd = ::open(locked.c_str(), O_RDWR | O_CREAT, 0600);
            const bool held = fd >= 0 && ::flock(fd, LOCK_EX) == 0;
            if (::write(ready[1], held ? "1" : "0", 1) != 1) std::_Exit(1);
            for (;;) ::pause();
        }
        char held = '0';
        if (::read(ready[0], &held, 1) != 1 || held != '1') std::abort();
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~RunningWriter() {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    RunningWriter(const RunningWriter&) = delete;
    RunningWriter& operator=(const RunningWriter&) = delete;

    pid_t pid() const { return m_pid; }

  private:
    pid_t m_pid;
};

TEST(StaleTemporaryFiles, OnlyThoseOfEndedWritersAreRemoved) {
    TempFolder folder;
    const fs::path file = folder.path() / "kavro.ini";
    writeFileBytes(file, "[s]\r\nk=v\r\n");
    const std::string dead = std::to_string(endedPid());
    const std::string deadButLocked = std::to_string(endedPid());
    const std::string stale = ".kavro.ini." + dead;
    const RunningWriter writer(folder.path() / (".kavro.ini." + deadButLocked + "-0.tmp"));
    const std::string running = ".kavro.ini." + std::to_string(writer.pid()) + "-0.tmp";

    const std::set<std::string> kept = {
        "kavro.ini",
        running,                                   // its writer may not have taken its lock yet
        ".kavro.ini." + deadButLocked + "-0.tmp",  // pid of another machine or namespace
        // Other names, however alike
        stale + ".tmp", ".kavro.ini.-0.tmp", stale + "-x.tmp", stale + "-0.tmp~",
        "kavro.ini." + dead + "-0.tmp", ".other.ini." + dead + "-0.tmp", stale + "-0.tmp.bak",
        ".kavro.ini.0-0.tmp",
        // Not regular files
        stale + "-3.tmp", stale + "-4.tmp"};
    for (const std::string& name : kept) {
        if (!fs::exists(folder.path() / name)) writeFileBytes(folder.path() / name, "kept");
    }
    fs::remove(folder.path() / (stale + "-3.tmp"));
    fs::create_directory(folder.path() / (stale + "-3.tmp"));
    fs::remove(folder.path() / (stale + "-4.tmp"));
    fs::create_symlink("kavro.ini", folder.path() / (stale + "-4.tmp"));
    writeFileBytes(folder.path() / (stale + "-0.tmp"), "[s]\r\nk=");  // cut short by the kill
    writeFileBytes(folder.path() / (stale + "-17.tmp"), "[s]\r\nk=w\r\n");

    EXPECT_EQ(removeStaleTemporaryFiles(file), 2u);
    EXPECT_EQ(entryNames(folder.path()), kept);
    EXPECT_EQ(readFileBytes(file), "[s]\r\nk=v\r\n");
}

// A settings file that is a link: the temporary files lie beside its target.
TEST(StaleTemporaryFiles, BesideTheTargetOfALink) {
    TempFolder folder;
    fs::create_directory(folder.path() / "real");
    writeFileBytes(folder.path() / "real" / "kavro.ini", "x");
    fs::create_symlink("real/kavro.ini", folder.path() / "kavro.ini");
    const std::string stale = ".kavro.ini." + std::to_string(endedPid()) + "-0.tmp";
    writeFileBytes(folder.path() / "real" / stale, "x");
    writeFileBytes(folder.path() / stale, "not beside the target");
    EXPECT_EQ(removeStaleTemporaryFiles(folder.path() / "kavro.ini"), 1u);
    EXPECT_EQ(entryNames(folder.path() / "real"), std::set<std::string>{"kavro.ini"});
    EXPECT_TRUE(fs::exists(folder.path() / stale));
}

}  // namespace
}  // namespace kavro
