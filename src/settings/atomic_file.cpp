#include "settings/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>
#include <utility>

namespace kavro {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void throwErrno(int error) { throw std::system_error(error, std::generic_category()); }

// A FIFO, socket or device has no errno of its own to say why it is no settings file.
class NotRegularFileCategory : public std::error_category {
  public:
    const char* name() const noexcept override { return "kavro.file"; }
    std::string message(int) const override { return "not a regular file"; }
};

[[noreturn]] void throwNotRegularFile() {
    static const NotRegularFileCategory category;
    throw std::system_error(1, category);
}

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
// behind.
class TempFile {
  public:
    TempFile(const fs::path& target, mode_t mode) {
        static std::atomic<unsigned> serial{0};
        constexpr int kAttempts = 100;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            m_path = target.parent_path() /
                     ("." + target.filename().string() + "." + std::to_string(::getpid()) + "-" +
                      std::to_string(serial++) + ".tmp");
            // The umask applies, as for any new file; a replaced file's own mode is set on top.
            m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (m_fd >= 0) return;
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
        const int fd = std::exchange(m_fd, -1);
        if (::close(fd) != 0) throwErrno(errno);
    }

    void renameOver(const fs::path& target) {
        if (::rename(m_path.c_str(), target.c_str()) != 0) throwErrno(errno);
        m_renamed = true;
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
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) continue;
            throwErrno(errno);
        }
        if (count == 0) break;
        // The cap keeps a wrong path (a huge or growing file) from eating memory or time.
        if (static_cast<std::size_t>(count) > maxBytes - bytes.size()) throwErrno(EFBIG);
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    return bytes;
}

void replaceFileAtomically(const fs::path& file, std::string_view content,
                           const ReplaceOptions& options) {
    const fs::path target = followLinks(file);
    const fs::path folder = target.parent_path();
    if (options.newFolderMode && !folder.empty()) makeFolders(folder, *options.newFolderMode);
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    TempFile temp(target, options.newFileMode);
    if (replacing) temp.takeOverAttributes(old);
    temp.fill(content);
    temp.renameOver(target);
    syncFolder(folder);
}

}  // namespace kavro
