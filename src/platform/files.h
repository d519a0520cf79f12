// File names as the game writes them: backslash separators and the
// case-insensitive names of the original platform ("cg\\Option.bmp"), and
// the one way each file is read and written.
//
// Reading: every file is opened without waiting (a FIFO or a device would
// block start-up for good, or never end) and refused unless it is a
// regular file; then it is read up to a stated size. Links are followed:
// content folders and settings files may be links, and reading through a
// link changes nothing on disk.
//
// Writing: every file is written whole to a temporary file created
// exclusively beside its target, flushed to disk and renamed over the
// target, so a crash or a full disk never leaves a torn file and a planted
// link or a second writer never receives the bytes. The streamed outputs
// (the log, a trace) are opened without following a link.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The largest file any reader takes unless it says otherwise: far above
// the biggest content file (the stage bitmaps, about 1 MB), far below what
// would exhaust the memory.
constexpr size_t MaxReadBytes = size_t(64) << 20;

// Maps a game file name to a path of this file system: backslashes become
// '/', and each component that does not exist under its exact name is
// matched case-insensitively; when several entries match, the first in byte
// order wins, so the same name always reaches the same file. A missing
// component keeps the name given, so new files are created under that name.
std::string resolvePath(std::string_view gameName);

// Opens a file through resolvePath for reading ("r" or "rb"; any other mode
// gives null with errno EINVAL), without waiting, and only when it is a
// regular file of at most MaxReadBytes; null with errno set otherwise
// (EISDIR for a folder, ENODEV for a FIFO, device or socket, EFBIG when too
// large).
std::FILE* openFile(std::string_view gameName, const char* mode);

// As openFile, with the reason in error ("is a FIFO, not a file").
std::FILE* openForReading(std::string_view gameName, std::string& error, size_t maxBytes = MaxReadBytes);

// Reads a whole file through resolvePath; false, with the reason in error,
// when it cannot be opened or read, is not a regular file, or is larger
// than maxBytes.
bool readFile(std::string_view gameName, std::vector<uint8_t>& out, std::string& error, size_t maxBytes = MaxReadBytes);

// How writeFileAtomically treats what is already at the target's name.
struct WriteOptions {
    // A link at the target is followed and its target replaced, keeping
    // that file's mode (a settings file kept elsewhere and linked in);
    // false: the link itself is replaced, its target never touched (files
    // the game names itself in a folder, such as captured frames).
    bool followLink = true;
    // False: an existing entry of that name is never replaced; the write
    // fails with errno EEXIST (screenshots, which never overwrite).
    bool replace = true;
};

// Writes contents to a uniquely named temporary file created exclusively
// beside the target, syncs it and renames it over the target, so a crash
// or a full disk never leaves a truncated file. An existing file keeps its
// mode. A target that is a folder, FIFO or device is refused. Answers true
// when the new contents are in place.
bool writeFileAtomically(std::string_view gameName, std::string_view contents);
// The same, with the reason in error ("out.vrp: No space left on device").
bool writeFileAtomically(std::string_view gameName, std::string_view contents, std::string& error,
                         const WriteOptions& options = {});

// Opens a file that is written as it goes (the log, a trace): created when
// missing, emptied when it is a regular file, refused when it is a link, a
// folder, a FIFO or a device. With maxBytes, what is written past that many
// bytes is dropped after one closing line. Null with the reason in error.
std::FILE* openStreamedOutput(const std::string& path, std::string& error, size_t maxBytes = 0);

// Why path cannot be an output file, or "": it must not be a folder, a
// FIFO or a device, and its folder must exist and be writable.
std::string outputFileProblem(const std::string& path);
// Why path cannot be read as a file, or "": it must exist and be a
// regular file.
std::string inputFileProblem(const std::string& path);
// "a folder", "a FIFO", "a device", "a socket": what a path that is not a
// regular file is, for messages.
const char* fileKindName(unsigned mode);

}  // namespace platform
