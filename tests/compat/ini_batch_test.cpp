#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "compat/ini_store.h"
#include "support/file_events.h"
#include "support/temp_folder.h"

namespace kavro {
namespace {

namespace fs = std::filesystem;

const fs::path kData = KAVRO_INI_TEST_DATA;

// --- One reading, one replacement ------------------------------------------

// The edits of the hand-edited file's golden test, made in one batch: the
// same bytes as one write after the other, from one reading and with one
// replacement, and nothing on the disk before the commit.
TEST(IniBatch, GivesTheBytesOfOneWriteAfterTheOtherWithOneReplacement) {
    TempFolder folder;
    const fs::path file = folder / "kavro.ini";
    fs::copy_file(kData / "hand_edited.ini", file);
    const std::string before = readFileBytes(file);
    FileEvents events(file);
    ASSERT_TRUE(events.isWatching());

    IniBatch batch(file);
    EXPECT_EQ(batch.read("Form\\Form1", "Top", "d"), "10");
    EXPECT_EQ(batch.read("Other Tool", "path", "d"), "C:\\Program Files");
    batch.write("form\\form1", "TOP", "15");
    EXPECT_EQ(batch.read("Form\\Form1", "Top", "d"), "15");  // reads see the edits
    batch.write("Form\\Form1", "Height", "200");
    batch.remove("Form\\Form1", "left");
    batch.write("Other Tool", "New", "x");
    batch.remove("Other Tool", "missing");
    batch.write("Main", "Word", "  spaced ");
    batch.write("Form\\sec1", "Checked", "1");
    EXPECT_EQ(events.opens(), 1u);
    EXPECT_EQ(events.replacements(), 0u);
    EXPECT_EQ(readFileBytes(file), before);

    batch.commit();
    EXPECT_EQ(events.replacements(), 1u);
    EXPECT_EQ(readFileBytes(file), readFileBytes(kData / "hand_edited_expected.ini"));
    batch.commit();  // nothing new since
    EXPECT_EQ(events.replacements(), 1u);
}

TEST(IniBatch, EditsThatEndInTheSameBytesReplaceNothing) {
    TempFolder folder;
    const fs::path file = folder / "kavro.ini";
    writeFileBytes(file, "[s]\r\nk=v\r\n");
    FileEvents events(file);
    IniBatch batch(file);
    batch.write("S", "K", "v");
    batch.remove("s", "absent");
    batch.write("s", "new", "1");
    batch.remove("s", "new");
    EXPECT_FALSE(batch.hasChanges());
    batch.commit();
    EXPECT_EQ(events.replacements(), 0u);

    // Deletes where there is no file make none.
    IniBatch empty(folder / "none.ini");
    empty.remove("s", "k");
    empty.commit();
    EXPECT_FALSE(fs::exists(folder / "none.ini"));
}

// --- Files that cannot be read --------------------------------------------

struct UnreadableCase {
    const char* name;
    // Puts what cannot be read at the path.
    std::function<void(const fs::path& file)> make;
    const char* reason;
};

void PrintTo(const UnreadableCase& c, std::ostream* out) { *out << c.name; }

class UnreadableFileTest : public testing::TestWithParam<UnreadableCase> {};

// What tells a replacement or a write in place: a rename gives a new inode.
struct FileState {
    ino_t inode;
    off_t size;
    blkcnt_t blocks;
    std::int64_t modifiedNs;
    bool operator==(const FileState&) const = default;
};

FileState stateOf(const fs::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return {};
    return {info.st_ino, info.st_size, info.st_blocks,
            std::int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec};
}

// The text of the INI writer's error that the edit raises.
std::string errorOf(const std::function<void()>& edit) {
    try {
        edit();
    } catch (const IniFileError& error) {
        return error.what();
    }
    return "<the edit was accepted>";
}

// The start reads the defaults, and the close, which writes values the file
// lacks, is refused at its first write with the file's name and the reason:
// the file is never replaced, so our few keys cannot take its place.
TEST_P(UnreadableFileTest, ReadsEmptyAndIsNeverReplaced) {
    const UnreadableCase& c = GetParam();
    TempFolder folder;
    const fs::path file = folder / "kavro.ini";
    c.make(file);
    const FileState before = stateOf(file);

    IniBatch batch(file);
    EXPECT_EQ(batch.read("Main", "Word", "d"), "d");
    const std::string expected = "Unable to write to " + file.string() + ": " + c.reason;
    EXPECT_EQ(errorOf([&] { batch.write("Main", "Word", "new"); }), expected);
    EXPECT_EQ(errorOf([&] { batch.remove("Main", "Word"); }), expected);
    EXPECT_FALSE(batch.hasChanges());
    batch.commit();
    EXPECT_EQ(stateOf(file), before);
    EXPECT_EQ(entryNames(folder.path()), std::set<std::string>{"kavro.ini"});
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnreadableFileTest,
    testing::Values(UnreadableCase{"FolderInPlaceOfTheFile",
                                   [](const fs::path& file) { fs::create_directory(file); },
                                   "Is a directory"},
                    // Settings at its start do not make it a settings file: a file over
                    // the limit is not read at all. Sparse, so it costs no disk room.
                    UnreadableCase{"OverTheSizeLimit",
                                   [](const fs::path& file) {
                                       writeFileBytes(file, "[Main]\r\nWord=mine\r\n");
                                       fs::resize_file(file, kIniFileSizeLimit + 1);
                                   },
                                   "File too large"}),
    [](const testing::TestParamInfo<UnreadableCase>& param) { return param.param.name; });

// --- Read-only files and folders, as root and as an ordinary user -----------

enum class Runner { Root, User };

struct ReadOnlyCase {
    const char* name;
    mode_t fileMode;  // 0: no file
    mode_t folderMode;
    bool fileOfAnotherUser;
    bool folderOfAnotherUser;
    const char* rootReason;  // "" where the replacement succeeds
    const char* userReason;
};

class ReadOnlyTest : public testing::TestWithParam<std::tuple<ReadOnlyCase, Runner>> {
  protected:
    void SetUp() override {
        const auto& [c, runner] = GetParam();
        const bool root = ::geteuid() == 0;
        if (runner == Runner::Root && !root) GTEST_SKIP() << "only root can run as root";
        if (root && runner == Runner::User) {
            const passwd* nobody = ::getpwnam("nobody");
            if (nobody == nullptr) GTEST_SKIP() << "there is no user nobody to run as";
            m_user = {nobody->pw_uid, nobody->pw_gid};
        }
        if ((c.fileOfAnotherUser || c.folderOfAnotherUser) && !root)
            GTEST_SKIP() << "only root can hand a file to another user";
        // The ordinary user must reach the folder.
        ::chmod(m_scratch.path().c_str(), 0755);
    }

    struct Ids {
        uid_t uid;
        gid_t gid;
    };

    // Who runs the write, and who is "another user" for it.
    Ids runnerIds() const { return m_user.value_or(Ids{::geteuid(), ::getegid()}); }
    Ids otherIds() const {
        const passwd* nobody = ::getpwnam("nobody");
        return m_user || nobody == nullptr ? Ids{0, 0} : Ids{nobody->pw_uid, nobody->pw_gid};
    }

    // Sets the key and commits as the runner: in a child that has dropped
    // root for the ordinary user. Gives the error's reason, "" for none.
    std::string writeAsRunner(const fs::path& file) {
        const auto write = [&file]() -> std::string {
            try {
                IniBatch batch(file);
                batch.write("Main", "Word", "new");
                batch.commit();
                return "";
            } catch (const IniFileError& error) {
                const std::string text = error.what();
                const std::string prefix = "Unable to write to " + file.string() + ": ";
                return text.starts_with(prefix) ? text.substr(prefix.size()) : "<" + text + ">";
            }
        };
        if (!m_user) return write();
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) return "<no pipe>";
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeEnds[0]);
            if (::setgroups(0, nullptr) != 0 ||
                ::setresgid(m_user->gid, m_user->gid, m_user->gid) ||
                ::setresuid(m_user->uid, m_user->uid, m_user->uid) != 0)
                std::_Exit(2);
            const std::string reason = write();
            const bool sent =
                ::write(pipeEnds[1], reason.data(), reason.size()) == ssize_t(reason.size());
            std::_Exit(sent ? 0 : 3);
        }
        ::close(pipeEnds[1]);
        std::string reason;
        char buffer[256];
        for (ssize_t count; (count = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
            reason.append(buffer, static_cast<std::size_t>(count));
        ::close(pipeEnds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "<the child failed>";
        return reason;
    }

    TempFolder m_scratch;
    std::optional<Ids> m_user;
};

// A rename needs no write permission on the file it replaces, and root passes
// every permission check: neither may replace a file that is read-only.
TEST_P(ReadOnlyTest, AReadOnlyFileOrFolderIsKept) {
    const auto& [c, runner] = GetParam();
    const fs::path folder = m_scratch / "settings";
    const fs::path file = folder / "kavro.ini";
    const std::string old = "; mine\r\n[Main]\r\nWord=old\r\n";
    fs::create_directory(folder);
    const Ids folderOwner = c.folderOfAnotherUser ? otherIds() : runnerIds();
    ASSERT_EQ(::chown(folder.c_str(), folderOwner.uid, folderOwner.gid), 0);
    if (c.fileMode != 0) {
        writeFileBytes(file, old);
        const Ids fileOwner = c.fileOfAnotherUser ? otherIds() : runnerIds();
        ASSERT_EQ(::chown(file.c_str(), fileOwner.uid, fileOwner.gid), 0);
        ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0);
    }
    ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
    struct stat before {};
    const bool hadFile = ::stat(file.c_str(), &before) == 0;

    const std::string reason = writeAsRunner(file);
    ::chmod(folder.c_str(), 0755);

    const std::string expected = runner == Runner::Root ? c.rootReason : c.userReason;
    EXPECT_EQ(reason, expected);
    struct stat after {};
    const bool hasFile = ::stat(file.c_str(), &after) == 0;
    if (!expected.empty()) {
        EXPECT_EQ(hasFile, hadFile);
        if (hadFile) {
            EXPECT_EQ(readFileBytes(file), old);
        }
        EXPECT_EQ(entryNames(folder).size(), hadFile ? 1u : 0u) << "a temporary file was left";
    } else {
        EXPECT_EQ(readFileBytes(file), "; mine\r\n[Main]\r\nWord=new\r\n");
    }
    if (hadFile && hasFile) {
        EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
        EXPECT_EQ(after.st_uid, before.st_uid);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadOnlyTest,
    testing::Combine(
        testing::Values(
            ReadOnlyCase{"ReadOnlyFile", 0444, 0755, false, false, "the file is read-only",
                         "the file is read-only"},
            ReadOnlyCase{"ReadOnlyFolder", 0644, 0555, false, false, "its folder is read-only",
                         "its folder is read-only"},
            ReadOnlyCase{"ReadOnlyFolderWithoutFile", 0, 0555, false, false,
                         "its folder is read-only", "its folder is read-only"},
            // Write bits for someone else only: root may write, the user not.
            ReadOnlyCase{"AnotherUsersFile", 0644, 0755, true, false, "", "Permission denied"},
            ReadOnlyCase{"AnotherUsersFolder", 0666, 0755, false, true, "", "Permission denied"}),
        testing::Values(Runner::Root, Runner::User)),
    [](const testing::TestParamInfo<std::tuple<ReadOnlyCase, Runner>>& param) {
        return std::string(std::get<0>(param.param).name) +
               (std::get<1>(param.param) == Runner::Root ? "AsRoot" : "AsUser");
    });

}  // namespace
}  // namespace kavro
