#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace kavro {

// Permission bits as chmod takes them, such as 0600.
using FileMode = unsigned;

// Whole-file access for the settings stores. Failures throw std::system_error; its code() is an
// errno in std::generic_category(), except for "not a regular file", which has no errno. Each
// store puts code().message() into a message of its own.

// A regular file's bytes, or nothing when there is no file at the path (ENOENT, or ENOTDIR when
// part of the path is a file). Throws when a file is there but cannot be read: no permission, a
// folder (EISDIR), a FIFO or device ("not a regular file"), or more than maxBytes (EFBIG). A FIFO
// does not stall the call. A file whose size is over maxBytes is refused unread, and no more than
// maxBytes + 1 bytes are ever read, also from a file that grows or claims a size of 0.
std::optional<std::string> readWholeFile(
    const std::filesystem::path& file,
    std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

struct ReplaceOptions {
    // The mode a file that did not exist gets, less the umask. A replaced file keeps its own mode,
    // and its owner where we may give it away.
    FileMode newFileMode = 0666;
    // With a mode, missing folders on the way to the file are made with it; without, a missing
    // folder fails the write with ENOENT.
    std::optional<FileMode> newFolderMode;
};

// Replaces the file's content at once: readers and crashes see either the old file or the new
// one whole. A symbolic link stays and the file it points to is replaced, or created when it is
// not there yet. On failure the old file is as it was and no temporary file is left.
//
// A read-only file is never replaced, and nothing is written into a read-only folder: "read-only"
// is a mode without any write bit, which counts for root as well, or whatever the kernel refuses
// our effective user. Such a failure names its reason ("the file is read-only", "its folder is
// read-only", "Permission denied", "Read-only file system").
void replaceFileAtomically(const std::filesystem::path& file, std::string_view content,
                           const ReplaceOptions& options = {});

// Whether replaceFileAtomically may make a new file in the folder: a folder that is there, has a
// write bit and is writable for our effective user, by the same rule as above.
bool isFolderWritable(const std::filesystem::path& folder) noexcept;

// Removes the temporary files that replacements of the file left when their process was killed:
// only files of the replacement's own naming pattern beside the file (beside its target, for a
// link), and only those whose process is gone and whose lock nobody holds, so a copy that is
// writing right now keeps its file. Returns how many it removed; never fails.
std::size_t removeStaleTemporaryFiles(const std::filesystem::path& file) noexcept;

}  // namespace kavro
