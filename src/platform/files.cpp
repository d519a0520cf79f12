/*
 * Maps the game's file names onto a case-sensitive file system, and reads and writes files through
 * that mapping. A name is resolved one component at a time from the left, each looked up in the
 * directory matched so far. Nothing is cached, so every call sees the directories as they are at
 * that moment.
 */
#include "platform/files.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace platform {

namespace {

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::string join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// The entry of dir that name stands for: the exact name when it exists,
// else, of the entries equal to it ignoring case, the first in byte order
// (directory order changes when a file is replaced, so it cannot decide),
// else name itself. Both programs and every read and write go through
// here, so they all reach the same file.
std::string matchComponent(const std::string& dir, const std::string& name) {
    if (exists(join(dir, name))) return name;
    // An empty dir stands for the current directory, where relative names start.
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return name;
    std::string found;
    while (const dirent* e = ::readdir(d)) {
        if (::strcasecmp(e->d_name, name.c_str()) == 0 && (found.empty() || std::strcmp(e->d_name, found.c_str()) < 0))
            found = e->d_name;
    }
    ::closedir(d);
    return found.empty() ? name : found;
}

}  // namespace

std::string resolvePath(std::string_view gameName) {
    std::string name(gameName);
    for (char& c : name)
        if (c == '\\') c = '/';
    // A name that exists as written needs no directory scan.
    if (name.empty() || exists(name)) return name;

    std::vector<std::string> parts;
    size_t start = 0;
    // "/cg/a.bmp" gives "", "cg" and "a.bmp". The empty parts of leading or doubled slashes are
    // skipped below, so the root has to be put back as the start of path.
    while (start <= name.size()) {
        const size_t slash = name.find('/', start);
        const size_t end = slash == std::string::npos ? name.size() : slash;
        parts.push_back(name.substr(start, end - start));
        start = end + 1;
        if (slash == std::string::npos) break;
    }
    std::string path = name[0] == '/' ? "/" : "";
    for (const std::string& part : parts) {
        if (part.empty()) continue;
        // Once a component is missing, its directory cannot be opened, so the names after it stay
        // as given too.
        const std::string matched = (part == "." || part == "..") ? part : matchComponent(path, part);
        path = join(path, matched);
    }
    return path;
}

std::FILE* openFile(std::string_view gameName, const char* mode) {
    return std::fopen(resolvePath(gameName).c_str(), mode);
}

bool readFile(std::string_view gameName, std::vector<uint8_t>& out, std::string& error, size_t maxBytes) {
    out.clear();
    std::FILE* f = openFile(gameName, "rb");
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    uint8_t block[65536];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, f)) > 0) {
        // Tested before the block is added, so out never outgrows maxBytes; a file of just that
        // size passes. On failure out keeps the blocks read so far.
        if (out.size() + n > maxBytes) {
            std::fclose(f);
            error = "larger than " + std::to_string(maxBytes) + " bytes";
            return false;
        }
        out.insert(out.end(), block, block + n);
    }
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) error = "read error";
    return !failed;
}

bool writeFileAtomically(std::string_view gameName, std::string_view contents) {
    const std::string target = resolvePath(gameName);
    const std::string temp = target + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(contents.data(), 1, contents.size(), f) == contents.size();
    // ok stands last in each line so that every step runs after a failure too, and the file is
    // closed in any case. The data must reach the disk before the rename, or a crash could leave
    // the target's name on incomplete contents.
    ok = (std::fflush(f) == 0) && ok;
    ok = (::fsync(::fileno(f)) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    // Until the rename succeeds the old target is untouched; on failure only the temporary file is
    // removed.
    if (!ok || std::rename(temp.c_str(), target.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace platform
