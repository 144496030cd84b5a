#include "settings/ini_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <optional>
#include <system_error>
#include <utility>

#include "settings/ini_text.h"

namespace kavro {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const fs::path& file, std::string_view reason) {
    throw EIniFileException("Unable to write to " + file.string() + ": " + std::string(reason));
}

[[noreturn]] void FailWithError(const fs::path& file, int error) {
    Fail(file, std::generic_category().message(error));
}

// Reads the whole file into bytes. Returns 0, or the errno of the failure
// (ENOENT when there is no file), leaving bytes empty.
int LoadFile(const fs::path& file, std::string& bytes) {
    bytes.clear();
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = 0;
    char buffer[8192];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count > 0) {
            bytes.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0) {
            break;
        } else if (errno != EINTR) {
            error = errno;
            bytes.clear();
            break;
        }
    }
    ::close(fd);
    return error;
}

// The current content of the file for an edit: a missing file is empty, but
// one that exists and cannot be read must not be replaced by our few keys.
std::string LoadForEdit(const fs::path& file) {
    std::string bytes;
    const int error = LoadFile(file, bytes);
    if (error != 0 && error != ENOENT) FailWithError(file, error);
    return bytes;
}

// The file a settings path stands for. A symbolic link is followed, so that
// the file it points to is replaced and the link itself stays.
fs::path FollowLinks(const fs::path& file) {
    fs::path target = file;
    constexpr int kMaxLinks = 40;  // as many as Linux follows in one path
    for (int links = 0; links < kMaxLinks; ++links) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(target, error))) return target;
        const fs::path link = fs::read_symlink(target, error);
        if (error) Fail(file, error.message());
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    FailWithError(file, ELOOP);
}

// A new file beside the one it will replace, in the same folder so that the
// rename cannot cross file systems. It is removed again unless the rename
// happened, so a failed write leaves nothing behind.
class TempFile {
  public:
    TempFile(const fs::path& file, const fs::path& target) : File(file) {
        static std::atomic<unsigned> serial{0};
        constexpr int kAttempts = 100;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            Path = target.parent_path() /
                   ("." + target.filename().string() + "." + std::to_string(::getpid()) + "-" +
                    std::to_string(serial++) + ".tmp");
            // 0666 lets the umask decide, as for any new file; a replaced
            // file's own mode is set on top of it.
            Fd = ::open(Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (Fd >= 0) return;
            if (errno != EEXIST) FailWithError(File, errno);
        }
        FailWithError(File, EEXIST);
    }
    ~TempFile() {
        if (Fd >= 0) ::close(Fd);
        if (!Renamed) ::unlink(Path.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // Gives the new file the owner and mode of the one it replaces. Only the
    // owner may fail: then the file is ours, as any new file would be.
    void TakeOverAttributes(const struct stat& old) {
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            if (::fchown(Fd, old.st_uid, old.st_gid) != 0) {
                // Not permitted: keep our own owner.
            }
        }
        if (::fchmod(Fd, old.st_mode & 07777) != 0) FailWithError(File, errno);
    }

    // Writes everything and has it on the disk before the rename: otherwise
    // a crash soon after could leave an empty file under the old name.
    void Fill(std::string_view content) {
        while (!content.empty()) {
            const ssize_t count = ::write(Fd, content.data(), content.size());
            if (count > 0) {
                content.remove_prefix(static_cast<std::size_t>(count));
            } else if (count == 0 || errno != EINTR) {
                // A regular file writes nothing only when it cannot grow.
                FailWithError(File, count == 0 ? ENOSPC : errno);
            }
        }
        if (::fsync(Fd) != 0) FailWithError(File, errno);
        const int fd = std::exchange(Fd, -1);
        if (::close(fd) != 0) FailWithError(File, errno);
    }

    void RenameOver(const fs::path& target) {
        if (::rename(Path.c_str(), target.c_str()) != 0) FailWithError(File, errno);
        Renamed = true;
    }

  private:
    const fs::path& File;
    fs::path Path;
    int Fd{-1};
    bool Renamed{false};
};

// Makes the rename itself durable. Failing here changes nothing for the
// caller: the new content is in place either way.
void SyncFolder(const fs::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Replaces the file's content all at once: readers and crashes see either
// the old file or the new one, never a mix of the two.
void ReplaceFile(const fs::path& file, std::string_view content) {
    const fs::path target = FollowLinks(file);
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    TempFile temp(file, target);
    if (replacing) temp.TakeOverAttributes(old);
    temp.Fill(content);
    temp.RenameOver(target);
    SyncFolder(target.parent_path());
}

}  // namespace

IniStore::IniStore(std::filesystem::path file) : FilePath(std::move(file)) {}

std::string IniStore::Read(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const {
    std::string bytes;
    LoadFile(FilePath, bytes);  // on failure bytes stay empty: every read gives the default
    return IniText(bytes).Read(section, key, defaultValue);
}

void IniStore::Write(std::string_view section, std::string_view key, std::string_view value) {
    CheckNames(section, key);
    const std::string old = LoadForEdit(FilePath);
    const std::string updated = IniText(old).Write(section, key, value);
    if (updated != old) ReplaceFile(FilePath, updated);
}

void IniStore::Delete(std::string_view section, std::string_view key) {
    CheckNames(section, key);
    const std::string old = LoadForEdit(FilePath);
    const std::optional<std::string> updated = IniText(old).Delete(section, key);
    if (updated) ReplaceFile(FilePath, *updated);
}

void IniStore::CheckNames(std::string_view section, std::string_view key) const {
    const std::string_view problem = IniNameProblem(section, key);
    if (!problem.empty()) Fail(FilePath, problem);
}

}  // namespace kavro
