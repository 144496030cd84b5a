#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <string>

namespace kavro {

// What the kernel reports about one file of a folder while this object
// watches: how often the file was opened, and how often a file was renamed
// into its name (each atomic replacement is one such rename). It watches the
// real file system, so the counts hold whatever code did the accesses.
class FileEvents {
  public:
    explicit FileEvents(const std::filesystem::path& file)
        : m_name(file.filename().string()),
          m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          m_watch(::inotify_add_watch(m_fd, file.parent_path().c_str(),
                                      IN_OPEN | IN_CLOSE | IN_MOVED_TO | IN_CREATE)) {}
    ~FileEvents() { ::close(m_fd); }
    FileEvents(const FileEvents&) = delete;
    FileEvents& operator=(const FileEvents&) = delete;

    bool isWatching() const { return m_watch >= 0; }

    // The counts since the watch began. The kernel queues each event before
    // the system call that caused it returns, so nothing is still on its way.
    // It merges an event into the one before when both are alike, so the
    // closes are watched too: they stand between two opens, and each open
    // counts.
    std::size_t opens() { return collect().opens; }
    std::size_t replacements() { return collect().replacements; }
    // Files created in the folder, temporary files included.
    std::size_t creations() { return collect().creations; }

  private:
    struct Counts {
        std::size_t opens{0};
        std::size_t replacements{0};
        std::size_t creations{0};
    };

    const Counts& collect() {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t size = ::read(m_fd, buffer, sizeof buffer);
            if (size <= 0) return m_counts;
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                const std::string name = event->len > 0 ? event->name : "";
                if ((event->mask & IN_OPEN) != 0 && name == m_name) ++m_counts.opens;
                if ((event->mask & IN_MOVED_TO) != 0 && name == m_name) ++m_counts.replacements;
                if ((event->mask & IN_CREATE) != 0) ++m_counts.creations;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

    std::string m_name;
    int m_fd;
    int m_watch;
    Counts m_counts;
};

}  // namespace kavro
