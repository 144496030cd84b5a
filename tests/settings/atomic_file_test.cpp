#include "settings/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>

namespace kavro {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// The message of the std::system_error the call throws, "" when it throws none.
std::string ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::system_error& error) {
        return error.code().message();
    }
    return "";
}

class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "kavro-atomic-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        Path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(Path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    fs::path Path;
};

// Every entry under the folder with its bytes or link text: equal snapshots before and after a
// failed replacement show nothing changed and no temporary file left behind.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();
        if (entry.is_symlink()) {
            entries[name] = "-> " + fs::read_symlink(entry.path()).string();
        } else {
            entries[name] = entry.is_regular_file() ? Bytes(entry.path()) : "<folder>";
        }
    }
    return entries;
}

// Restores the umask at the end of the scope.
class Umask {
  public:
    explicit Umask(mode_t mask) : Old(::umask(mask)) {}
    ~Umask() { ::umask(Old); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

  private:
    mode_t Old;
};

// A chain of `count` relative links in the folder ending at `last`: link0 -> link1 -> ... ->
// link<count-1> -> last. Returns the first.
fs::path LinkChain(const fs::path& folder, int count, const fs::path& last) {
    for (int i = 0; i < count; ++i) {
        const fs::path next = i + 1 < count ? fs::path("link" + std::to_string(i + 1)) : last;
        fs::create_symlink(next, folder / ("link" + std::to_string(i)));
    }
    return folder / "link0";
}

// --- Reading -------------------------------------------------------------------------------------

struct ReadCase {
    // Also becomes part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    // Makes what is to be read in the folder and returns its path.
    std::function<fs::path(const fs::path& folder)> make;
    // Inclusive: a file of exactly this size is read in full, and one byte more is an error.
    std::size_t maxBytes;
    std::optional<std::string> bytes;  // nothing: no file there
    std::string error;                 // the reason thrown, or "" for none
};

// A failing case names itself rather than dumping its bytes.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class ReadWholeFileTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadWholeFileTest, TellsAbsentFromUnreadable) {
    const ReadCase& c = GetParam();
    ScratchFolder folder;
    const fs::path file = c.make(folder.Path);
    std::optional<std::string> bytes;
    EXPECT_EQ(ErrorOf([&] { bytes = ReadWholeFile(file, c.maxBytes); }), c.error);
    EXPECT_EQ(bytes, c.bytes);
}

constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);
const std::string kBig(200000, 'b');  // more than one read

fs::path FileWith(const fs::path& folder, const std::string& bytes) {
    Put(folder / "file", bytes);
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
                 [](const fs::path& f) { return FileWith(f, "x") / "file"; },
                 kNoLimit,
                 {},
                 ""},
        ReadCase{"Empty", [](const fs::path& f) { return FileWith(f, ""); }, kNoLimit, "", ""},
        ReadCase{"EveryByteKept", [](const fs::path& f) { return FileWith(f, "a\0\r\n\xFF\x1a"s); },
                 kNoLimit, "a\0\r\n\xFF\x1a"s, ""},
        ReadCase{"LargerThanOneRead", [](const fs::path& f) { return FileWith(f, kBig); }, kNoLimit,
                 kBig, ""},
        ReadCase{"AtTheLimit", [](const fs::path& f) { return FileWith(f, kBig); }, kBig.size(),
                 kBig, ""},
        ReadCase{"OverTheLimit",
                 [](const fs::path& f) { return FileWith(f, kBig); },
                 kBig.size() - 1,
                 {},
                 "File too large"},
        ReadCase{"ThroughALink",
                 [](const fs::path& f) {
                     FileWith(f, "linked");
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
    ScratchFolder folder;
    Put(folder.Path / "file", "secret");
    fs::permissions(folder.Path / "file", fs::perms::none);
    EXPECT_EQ(ErrorOf([&] { ReadWholeFile(folder.Path / "file"); }), "Permission denied");
}

// --- Replacing -----------------------------------------------------------------------------------

class ReplaceTest : public testing::Test {
  protected:
    // The replacement must fail with the reason and leave everything as it was.
    void ExpectFailure(const fs::path& file, const ReplaceOptions& options,
                       const std::string& reason) {
        const auto before = Snapshot(Folder.Path);
        EXPECT_EQ(ErrorOf([&] { ReplaceFileAtomically(file, "new", options); }), reason);
        EXPECT_EQ(Snapshot(Folder.Path), before);
    }

    ScratchFolder Folder;
    const fs::path File = Folder.Path / "file";
};

TEST_F(ReplaceTest, WritesExactlyTheContent) {
    for (const std::string& content : {"first\r\n\0x"s, ""s, kBig}) {
        ReplaceFileAtomically(File, content);
        EXPECT_EQ(Bytes(File), content);
    }
    EXPECT_EQ(Snapshot(Folder.Path).size(), 1u);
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
        fs::remove(File);
        {
            const Umask mask(c.umask);
            ReplaceFileAtomically(File, "x", {.newFileMode = c.newFileMode, .newFolderMode = {}});
        }
        EXPECT_EQ(ModeOf(File), c.expected);
    }
}

TEST_F(ReplaceTest, AReplacedFileKeepsItsModeAndOwner) {
    Put(File, "old");
    ::chmod(File.c_str(), 0604);
    // Only root may give a file away, so only root can see the owner kept.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(File.c_str(), 4321, 4322), 0);
    }
    struct stat before {};
    ::stat(File.c_str(), &before);

    ReplaceFileAtomically(File, "new", {.newFileMode = 0600, .newFolderMode = {}});

    struct stat after {};
    ::stat(File.c_str(), &after);
    EXPECT_EQ(Bytes(File), "new");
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
             Put(f / "real" / "file", "old");
             fs::create_symlink("../real/file", f / "a" / "b");
             fs::create_symlink("a/b", f / "link");
             return f / "link";
         },
         "real/file"},
        {"Absolute",
         [](const fs::path& f) {
             Put(f / "file", "old");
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
        {"FortyLinks", [](const fs::path& f) { return LinkChain(f, 40, "file"); }, "file"},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = Folder.Path / c.name;
        fs::create_directory(folder);
        const fs::path path = c.make(folder);
        auto expected = Snapshot(folder);
        expected[c.written.string()] = "new";

        ReplaceFileAtomically(path, "new");
        EXPECT_EQ(Snapshot(folder), expected);
    }
}

TEST_F(ReplaceTest, TooManyLinksFailTheWrite) {
    fs::create_symlink("b", Folder.Path / "a");
    fs::create_symlink("a", Folder.Path / "b");
    ExpectFailure(Folder.Path / "a", {}, "Too many levels of symbolic links");
    ExpectFailure(LinkChain(Folder.Path, 41, "file"), {}, "Too many levels of symbolic links");
}

TEST_F(ReplaceTest, MissingFoldersAreMadeOnlyWhenAsked) {
    const fs::path file = Folder.Path / "new" / "deeper" / "file";
    ExpectFailure(file, {}, "No such file or directory");

    const Umask mask(022);
    ReplaceFileAtomically(file, "new", {.newFileMode = 0600, .newFolderMode = 0750});
    EXPECT_EQ(Bytes(file), "new");
    EXPECT_EQ(ModeOf(Folder.Path / "new"), 0750u & ~022u);
    EXPECT_EQ(ModeOf(Folder.Path / "new" / "deeper"), 0750u & ~022u);
    EXPECT_EQ(ModeOf(file), 0600u);
}

TEST_F(ReplaceTest, FoldersAreMadeWhereALinkPoints) {
    fs::create_symlink("elsewhere/sub/file", File);
    ReplaceFileAtomically(File, "new", {.newFileMode = 0600, .newFolderMode = 0700});
    EXPECT_TRUE(fs::is_symlink(File));
    EXPECT_EQ(Bytes(Folder.Path / "elsewhere" / "sub" / "file"), "new");
    EXPECT_EQ(ModeOf(Folder.Path / "elsewhere"), 0700u);
}

TEST_F(ReplaceTest, AFileInTheWayOfAFolderFailsTheWrite) {
    Put(Folder.Path / "blocker", "kept");
    ExpectFailure(Folder.Path / "blocker" / "sub" / "file",
                  {.newFileMode = 0600, .newFolderMode = 0700}, "Not a directory");
}

// The stores read the file before they replace it, so only here does the last step fail.
TEST_F(ReplaceTest, AFailedRenameLeavesNoTemporaryFile) {
    fs::create_directory(File);
    Put(File / "inside", "kept");
    ExpectFailure(File, {}, "Is a directory");
}

}  // namespace
}  // namespace kavro
