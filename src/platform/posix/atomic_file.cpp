#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <memory>
#include <system_error>
#include <utility>

namespace kavro {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void throwErrno(int error) { throw std::system_error(error, std::generic_category()); }

// Reasons that have no errno of their own: a FIFO, socket or device is no settings file, and a
// file or folder that nobody may write is refused although root could write it.
enum class FileProblem { NotRegularFile = 1, ReadOnlyFile, ReadOnlyFolder };

class FileProblemCategory : public std::error_category {
  public:
    const char* name() const noexcept override { return "kavro.file"; }
    std::string message(int problem) const override {
        switch (static_cast<FileProblem>(problem)) {
            case FileProblem::NotRegularFile:
                return "not a regular file";
            case FileProblem::ReadOnlyFile:
                return "the file is read-only";
            case FileProblem::ReadOnlyFolder:
                return "its folder is read-only";
        }
        return "unknown problem";
    }
};

[[noreturn]] void throwProblem(FileProblem problem) {
    // Never destroyed: the settings may still be written from a handler of
    // exit(), which runs after the statics made since it was registered are
    // gone, and an error then must still have its category.
    static const FileProblemCategory& category = *new FileProblemCategory;
    throw std::system_error(static_cast<int>(problem), category);
}

[[noreturn]] void throwNotRegularFile() { throwProblem(FileProblem::NotRegularFile); }

// Whether we may change what is at the path, for a file to be replaced or the folder it lies in.
// The mode bits decide first: where nobody has a write bit, the owner made the entry read-only
// on purpose, and that holds for root too, although the kernel would let root write anyway (an
// access() check alone says yes to root). Then the kernel's own check with our effective ids
// catches a file or folder of someone else's, a read-only mount and the like.
bool hasWriteBit(const struct stat& info) {
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

bool kernelLetsUsWrite(const fs::path& path) {
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

void requireWritable(const fs::path& path, const struct stat& info, FileProblem readOnly) {
    if (!hasWriteBit(info)) throwProblem(readOnly);
    if (!kernelLetsUsWrite(path)) throwErrno(errno);
}

// Temporary files are named ".<file name>.<pid>-<serial>.tmp". The pid tells whose file it is,
// so that a start can tell what a killed copy left from what a running copy is writing.
constexpr std::string_view kTempSuffix = ".tmp";

std::string tempFileName(const fs::path& target, pid_t pid, unsigned serial) {
    return "." + target.filename().string() + "." + std::to_string(pid) + "-" +
           std::to_string(serial) + std::string(kTempSuffix);
}

// The pid in a name of our temporary file pattern for the target, or nothing when the name does
// not follow the pattern exactly.
std::optional<pid_t> tempFileOwner(std::string_view name, const fs::path& target) {
    const std::string prefix = "." + target.filename().string() + ".";
    if (!name.starts_with(prefix) || !name.ends_with(kTempSuffix)) return std::nullopt;
    name.remove_prefix(prefix.size());
    name.remove_suffix(kTempSuffix.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const auto isNumber = [](std::string_view digits) {
        return !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!isNumber(name.substr(0, dash)) || !isNumber(name.substr(dash + 1))) return std::nullopt;
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + dash, pid);
    if (error != std::errc() || pid <= 0) return std::nullopt;
    return pid;
}

// A process of that pid exists, ours or another user's.
bool isRunning(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

class Descriptor {
  public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return m_fd; }

  private:
    int m_fd;
};

// The file a settings path stands for. A symbolic link is followed, so that the file it points to
// is replaced and the link itself stays; a link to a file not there yet names where to create it.
fs::path followLinks(const fs::path& file) {
    fs::path target = file;
    constexpr int kMaxLinks = 40;  // as many as Linux follows in one path
    for (int links = 0; links <= kMaxLinks; ++links) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(target, error))) return target;
        const fs::path link = fs::read_symlink(target, error);
        if (error) throw std::system_error(error);
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    throwErrno(ELOOP);
}

// Makes the folder and its missing parents with the mode.
void makeFolders(const fs::path& folder, mode_t mode) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0) {
        if (!S_ISDIR(info.st_mode)) throwErrno(ENOTDIR);
        return;
    }
    if (errno != ENOENT) throwErrno(errno);
    const fs::path parent = folder.parent_path();
    if (!parent.empty() && parent != folder) makeFolders(parent, mode);
    // Another process may have made it since the stat.
    if (::mkdir(folder.c_str(), mode) != 0 && errno != EEXIST) throwErrno(errno);
}

// A new file beside the one it will replace, in the same folder so that the rename cannot cross
// file systems. It is removed again unless the rename happened, so a failed write leaves nothing
// behind; only a kill can leave it, and the next start removes it (removeStaleTemporaryFiles).
// The file stays open and locked until it has its final name, so that a start of another copy
// never takes it for a left-over, also where the pid in its name says nothing (another machine
// on a shared folder, another pid namespace).
class TempFile {
  public:
    TempFile(const fs::path& target, mode_t mode) {
        static std::atomic<unsigned> serial{0};
        constexpr int kAttempts = 100;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            m_path = target.parent_path() / tempFileName(target, ::getpid(), serial++);
            // The umask applies, as for any new file; a replaced file's own mode is set on top.
            m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (m_fd >= 0) {
                // A file system without locks still has the pid to go by.
                ::flock(m_fd, LOCK_EX | LOCK_NB);
                return;
            }
            if (errno != EEXIST) throwErrno(errno);
        }
        throwErrno(EEXIST);
    }
    ~TempFile() {
        if (m_fd >= 0) ::close(m_fd);
        if (!m_renamed) ::unlink(m_path.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // Gives the new file the owner and mode of the one it replaces. Only the owner may fail: then
    // the file is ours, as any new file would be.
    void takeOverAttributes(const struct stat& old) {
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            if (::fchown(m_fd, old.st_uid, old.st_gid) != 0) {
                // Not permitted: keep our own owner.
            }
        }
        if (::fchmod(m_fd, old.st_mode & 07777) != 0) throwErrno(errno);
    }

    // Writes everything and has it on the disk before the rename: otherwise a crash soon after
    // could leave an empty file under the old name.
    void fill(std::string_view content) {
        while (!content.empty()) {
            const ssize_t count = ::write(m_fd, content.data(), content.size());
            if (count > 0) {
                content.remove_prefix(static_cast<std::size_t>(count));
            } else if (count == 0 || errno != EINTR) {
                // A regular file writes nothing only when it cannot grow.
                throwErrno(count == 0 ? ENOSPC : errno);
            }
        }
        if (::fsync(m_fd) != 0) throwErrno(errno);
    }

    // The descriptor, and with it the lock, goes only after the rename. Closing cannot lose data
    // any more: the fsync above has it on the disk.
    void renameOver(const fs::path& target) {
        if (::rename(m_path.c_str(), target.c_str()) != 0) throwErrno(errno);
        m_renamed = true;
        ::close(std::exchange(m_fd, -1));
    }

  private:
    fs::path m_path;
    int m_fd{-1};
    bool m_renamed{false};
};

// Makes the rename itself durable. Failing here changes nothing for the caller: the new content
// is in place either way.
void syncFolder(const fs::path& folder) {
    const Descriptor fd(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) ::fsync(fd.get());
}

}  // namespace

std::optional<std::string> readWholeFile(const fs::path& file, std::size_t maxBytes) {
    // Non-blocking, so that a FIFO at the path cannot stall the open.
    const Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        throwErrno(errno);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) throwErrno(errno);
    if (S_ISDIR(info.st_mode)) throwErrno(EISDIR);
    if (!S_ISREG(info.st_mode)) throwNotRegularFile();
    // The cap keeps a wrong path (a huge file, a sparse disk image) from eating memory or time:
    // the size refuses such a file before a byte of it is read.
    const auto size = static_cast<std::uintmax_t>(std::max<off_t>(info.st_size, 0));
    if (size > maxBytes) throwErrno(EFBIG);
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(size));
    char buffer[65536];
    for (;;) {
        // The size is not trusted either: a file may grow while it is read, and one in /proc
        // says 0. So the reads ask for one byte past the cap at most, which tells a file over it.
        const std::size_t room = maxBytes - bytes.size();
        const std::size_t wanted = room < sizeof buffer ? room + 1 : sizeof buffer;
        const ssize_t count = ::read(fd.get(), buffer, wanted);
        if (count < 0) {
            if (errno == EINTR) continue;
            throwErrno(errno);
        }
        if (count == 0) break;
        if (static_cast<std::size_t>(count) > room) throwErrno(EFBIG);
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    return bytes;
}

void replaceFileAtomically(const fs::path& file, std::string_view content,
                           const ReplaceOptions& options) {
    const fs::path target = followLinks(file);
    const fs::path folder = target.parent_path();
    if (options.newFolderMode && !folder.empty()) makeFolders(folder, *options.newFolderMode);
    // A read-only file is kept, whatever the folder allows: a rename needs no write permission
    // on the file it replaces, so without this check a read-only file would be replaced
    // silently. A read-only folder keeps its files the same way, also from root.
    struct stat folderInfo {};
    const fs::path folderPath = folder.empty() ? fs::path(".") : folder;
    if (::stat(folderPath.c_str(), &folderInfo) == 0)
        requireWritable(folderPath, folderInfo, FileProblem::ReadOnlyFolder);
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    if (replacing && !S_ISDIR(old.st_mode)) requireWritable(target, old, FileProblem::ReadOnlyFile);
    TempFile temp(target, options.newFileMode);
    if (replacing) temp.takeOverAttributes(old);
    temp.fill(content);
    temp.renameOver(target);
    syncFolder(folder);
}

bool isFolderWritable(const fs::path& folder) noexcept {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    return hasWriteBit(info) && kernelLetsUsWrite(folder);
}

std::size_t removeStaleTemporaryFiles(const fs::path& file) noexcept {
    std::size_t removed = 0;
    try {
        const fs::path target = followLinks(file);
        const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
        const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
        if (!listing) return 0;
        const int folderFd = ::dirfd(listing.get());
        while (const dirent* entry = ::readdir(listing.get())) {
            const std::optional<pid_t> owner = tempFileOwner(entry->d_name, target);
            if (!owner || isRunning(*owner)) continue;
            // Only a regular file of ours, never what a link points to.
            const Descriptor fd(
                ::openat(folderFd, entry->d_name,
                         O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
            struct stat info {};
            if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
            // A lock still held means a writer that the pid did not show.
            if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) continue;
            if (::unlinkat(folderFd, entry->d_name, 0) == 0) ++removed;
        }
    } catch (...) {
        // Left-overs cost only room; a start must never fail over them.
    }
    return removed;
}

}  // namespace kavro
