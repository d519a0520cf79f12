#include "platform/files.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <stdio.h>
#include <strings.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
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

const char* fileKindName(unsigned mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a link";
    return "not a regular file";
}

namespace {

// A folder keeps the system's own words, as every other failure to open.
std::string notAFile(mode_t mode) {
    if (S_ISDIR(mode)) return std::strerror(EISDIR);
    return std::string("is ") + fileKindName(mode) + ", not a file";
}

// Opens path with flags, without waiting for a FIFO's writer or a device,
// and keeps it only when it is a regular file; -1 with the reason in error
// and errno otherwise. The descriptor is back in blocking mode.
int openRegular(const std::string& path, int flags, struct stat& st, std::string& error) {
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int e = errno;
        // A FIFO without a reader refuses a writer (ENXIO): say what it is.
        if (e == ELOOP && (flags & O_NOFOLLOW)) error = "is a link, which is not followed";
        else if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
            error = notAFile(st.st_mode);
        else error = std::strerror(e);
        errno = e;
        return -1;
    }
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        error = std::strerror(e);
        ::close(fd);
        errno = e;
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        error = notAFile(st.st_mode);
        ::close(fd);
        errno = S_ISDIR(st.st_mode) ? EISDIR : ENODEV;
        return -1;
    }
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    return fd;
}

std::string tooLarge(size_t maxBytes) { return "larger than " + std::to_string(maxBytes) + " bytes"; }

bool writeAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A name no other writer uses: the process, a counter and random letters.
std::string temporaryName(const std::string& target) {
    static std::atomic<uint32_t> counter{0};
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    uint8_t random[6] = {};
    if (::getrandom(random, sizeof random, GRND_NONBLOCK) != ssize_t(sizeof random)) {
        // The counter and the process keep the name apart anyway.
        const uint64_t t = uint64_t(::time(nullptr)) ^ uint64_t(uintptr_t(&counter));
        for (size_t i = 0; i < sizeof random; ++i) random[i] = uint8_t(t >> (8 * i));
    }
    std::string suffix;
    for (uint8_t r : random) suffix.push_back(letters[r % (sizeof letters - 1)]);
    const std::string folder = folderOf(target);
    return (folder == "." && target.find('/') == std::string::npos ? "" : folder + "/") + "." + baseOf(target) +
           ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + suffix;
}

void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Puts temp at target without replacing anything there; errno EEXIST when
// something is.
bool renameNoReplace(const std::string& temp, const std::string& target) {
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: a hard link never replaces either.
    if (::link(temp.c_str(), target.c_str()) != 0) return false;
    ::unlink(temp.c_str());
    return true;
}

// The stdio stream of a bounded log: what passes the limit is dropped,
// after one line saying so, so a runaway writer cannot fill the disk.
struct BoundedStream {
    int fd = -1;
    size_t left = 0;
    bool cut = false;
    bool inUse = false;
};

// A few streams in static storage: a log left open at the end of the
// process is flushed by the C library after every destructor has run, so
// its state must outlive them all.
BoundedStream boundedStreams[4];
std::mutex boundedStreamsLock;

BoundedStream* takeBoundedStream(int fd, size_t maxBytes) {
    const std::lock_guard<std::mutex> hold(boundedStreamsLock);
    for (BoundedStream& s : boundedStreams)
        if (!s.inUse) {
            s = BoundedStream{fd, maxBytes, false, true};
            return &s;
        }
    return nullptr;
}

void giveBackBoundedStream(BoundedStream* s) {
    const std::lock_guard<std::mutex> hold(boundedStreamsLock);
    s->inUse = false;
}

ssize_t boundedWrite(void* cookie, const char* data, size_t size) {
    auto* s = static_cast<BoundedStream*>(cookie);
    if (s->cut) return ssize_t(size);
    if (size <= s->left) {
        if (!writeAll(s->fd, std::string_view(data, size))) return -1;
        s->left -= size;
        return ssize_t(size);
    }
    // The whole lines that fit, then the note.
    s->cut = true;
    const std::string_view fits(data, s->left);
    const size_t lineEnd = fits.rfind('\n');
    if (lineEnd != std::string_view::npos && !writeAll(s->fd, fits.substr(0, lineEnd + 1))) return -1;
    static constexpr std::string_view note = "(the log is full: nothing more is written)\n";
    writeAll(s->fd, note);
    return ssize_t(size);
}

int boundedClose(void* cookie) {
    auto* s = static_cast<BoundedStream*>(cookie);
    const int result = ::close(s->fd);
    giveBackBoundedStream(s);
    return result;
}

}  // namespace

namespace {

// A regular file of at most maxBytes, open for reading; -1 with the reason.
int openBounded(std::string_view gameName, size_t maxBytes, struct stat& st, std::string& error) {
    const int fd = openRegular(resolvePath(gameName), O_RDONLY, st, error);
    if (fd < 0 || uint64_t(st.st_size) <= maxBytes) return fd;
    ::close(fd);
    error = tooLarge(maxBytes);
    errno = EFBIG;
    return -1;
}

}  // namespace

std::FILE* openForReading(std::string_view gameName, std::string& error, size_t maxBytes) {
    struct stat st;
    const int fd = openBounded(gameName, maxBytes, st, error);
    if (fd < 0) return nullptr;
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        error = std::strerror(errno);
        ::close(fd);
    }
    return f;
}

std::FILE* openFile(std::string_view gameName, const char* mode) {
    if (!mode || mode[0] != 'r' || std::strchr(mode, '+')) {
        errno = EINVAL;
        return nullptr;
    }
    std::string error;
    return openForReading(gameName, error);
}

bool readFile(std::string_view gameName, std::vector<uint8_t>& out, std::string& error, size_t maxBytes) {
    out.clear();
    struct stat st;
    const int fd = openBounded(gameName, maxBytes, st, error);
    if (fd < 0) return false;
    out.reserve(size_t(st.st_size));
    uint8_t block[65536];
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
            ::close(fd);
            out.clear();
            return false;
        }
        if (n == 0) break;
        // The file may grow while it is read.
        if (out.size() + size_t(n) > maxBytes) {
            ::close(fd);
            out.clear();
            error = tooLarge(maxBytes);
            return false;
        }
        out.insert(out.end(), block, block + n);
    }
    ::close(fd);
    return true;
}

bool writeFileAtomically(std::string_view gameName, std::string_view contents) {
    std::string error;
    return writeFileAtomically(gameName, contents, error);
}

bool writeFileAtomically(std::string_view gameName, std::string_view contents, std::string& error,
                         const WriteOptions& options) {
    std::string target = resolvePath(gameName);
    auto fail = [&](const std::string& why, int e) {
        error = target + ": " + why;
        errno = e;
        return false;
    };
    if (target.empty()) return fail("no file name", ENOENT);
    struct stat st;
    bool exists = ::lstat(target.c_str(), &st) == 0;
    if (exists && S_ISLNK(st.st_mode) && options.followLink) {
        char* real = ::realpath(target.c_str(), nullptr);
        if (!real) {
            const int e = errno;
            return fail(std::string("is a link that leads nowhere (") + std::strerror(e) + ")", e);
        }
        target = real;
        std::free(real);
        exists = ::lstat(target.c_str(), &st) == 0;
    }
    if (exists && !options.replace) return fail("exists", EEXIST);
    if (exists && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
        return fail(notAFile(st.st_mode), S_ISDIR(st.st_mode) ? EISDIR : ENODEV);

    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = temporaryName(target);
        // O_EXCL refuses any entry of that name, a link too.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        const int e = errno;
        return fail(std::string("cannot create the file (") + std::strerror(e) + ")", e);
    }
    // The settings file a user made private stays private.
    bool ok = !(exists && S_ISREG(st.st_mode)) || ::fchmod(fd, st.st_mode & 07777) == 0;
    ok = ok && writeAll(fd, contents);
    ok = ok && ::fsync(fd) == 0;
    int e = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        e = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return fail(std::string("write failed (") + std::strerror(e) + ")", e);
    }
    ok = options.replace ? ::rename(temp.c_str(), target.c_str()) == 0 : renameNoReplace(temp, target);
    e = errno;
    if (!ok) {
        ::unlink(temp.c_str());
        return fail(e == EEXIST ? std::string("exists") : std::string("cannot replace it (") + std::strerror(e) + ")",
                    e);
    }
    // A replaced file's new contents are made to last a power cut at once;
    // a new file (a frame, a picture) is whole already and its name follows
    // with the system's next sync, which keeps a capture of every frame
    // from paying two syncs a frame.
    if (exists) syncFolder(folderOf(target));
    return true;
}

std::FILE* openStreamedOutput(const std::string& path, std::string& error, size_t maxBytes) {
    struct stat st;
    const int fd = openRegular(path, O_WRONLY | O_CREAT | O_NOFOLLOW, st, error);
    if (fd < 0) return nullptr;
    // Emptied only now that it is known to be a regular file of its own.
    if (::ftruncate(fd, 0) != 0) {
        error = std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    std::FILE* f = nullptr;
    if (maxBytes == 0) {
        f = ::fdopen(fd, "w");
    } else {
        BoundedStream* stream = takeBoundedStream(fd, maxBytes);
        if (!stream) errno = EMFILE;
        else f = ::fopencookie(stream, "w", cookie_io_functions_t{nullptr, boundedWrite, nullptr, boundedClose});
        if (stream && !f) giveBackBoundedStream(stream);
    }
    if (!f) {
        error = std::strerror(errno);
        ::close(fd);
    }
    return f;
}

std::string outputFileProblem(const std::string& path) {
    if (path.empty()) return "no file name";
    struct stat st;
    if (path.back() == '/') return std::strerror(EISDIR);
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return notAFile(st.st_mode);
    const std::string folder = folderOf(path);
    if (::stat(folder.c_str(), &st) != 0)
        return "its folder " + folder + " cannot be used (" + std::strerror(errno) + ")";
    if (!S_ISDIR(st.st_mode)) return "its folder " + folder + " " + notAFile(st.st_mode);
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "its folder " + folder + " cannot be written (" + std::strerror(errno) + ")";
    return "";
}

std::string inputFileProblem(const std::string& path) {
    if (path.empty()) return "no file name";
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return std::strerror(errno);
    if (!S_ISREG(st.st_mode)) return notAFile(st.st_mode);
    return "";
}

}  // namespace platform
