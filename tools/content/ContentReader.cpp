/*
 * Reads a content folder's files for the checks, as raw bytes or decoded pictures, and splits
 * script text into numbered tokens. The folder reader joins its directory to a game name and, for
 * existence tests and raw reads, passes the result through the platform's path resolver. Each
 * lookup opens the file afresh, so nothing is cached between calls. Failures come back as false or
 * as error text.
 */
#include "ContentReader.h"

#include "platform/bitmap.h"
#include "platform/files.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace content {

// A token can't contain a newline, so its line is the one it starts on: "a\n\nb" gives a on 1 and
// b on 3.
std::vector<Token> tokenize(const std::string& text) {
    std::vector<Token> out;
    int line = 1;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') ++line;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < text.size() && !(text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                                    text[i] == '\f' || text[i] == '\v'))
            ++i;
        out.push_back({text.substr(start, i - start), line});
    }
    return out;
}

// Accepts one optional sign and then decimal digits only, so "+010" gives 10 while "-" and "5x"
// fail. On failure value keeps its old contents.
bool parseInt(const std::string& text, int& value) {
    if (text.empty()) return false;
    size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (i == text.size()) return false;
    for (size_t k = i; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9') return false;
    errno = 0;
    const long v = std::strtol(text.c_str(), nullptr, 10);
    // errno catches overflow where long has 32 bits, the bounds where it is wider. The range is
    // symmetric, so -2147483648 is refused.
    if (errno != 0 || v < -2147483647L || v > 2147483647L) return false;
    value = int(v);
    return true;
}

BitmapData readBitmapFile(const std::string& path) {
    BitmapData out;
    const std::unique_ptr<platform::Bitmap> bmp = platform::loadBitmapFile(path, out.error);
    if (!bmp) {
        // Callers tell failure by a non-empty error, so a silent loader failure still needs a
        // text.
        if (out.error.empty()) out.error = "cannot be loaded";
        return out;
    }
    out.picture.width = bmp->width();
    out.picture.height = bmp->height();
    out.picture.rgb.resize(size_t(bmp->width()) * size_t(bmp->height()));
    for (int y = 0; y < bmp->height(); ++y)
        for (int x = 0; x < bmp->width(); ++x) out.picture.set(x, y, bmp->rgb(x, y));
    return out;
}

namespace {

class FolderReader : public ContentReader {
public:
    explicit FolderReader(std::string dir) : dir_(std::move(dir)) {}

    std::string path(const std::string& gameName) const { return platform::resolvePath(dir_ + "/" + gameName); }

    bool exists(const std::string& gameName) override {
        // A file that exists but cannot be opened for reading counts as absent.
        std::ifstream in(path(gameName), std::ios::binary);
        return bool(in);
    }

    bool readFile(const std::string& gameName, Bytes& out) override {
        std::ifstream in(path(gameName), std::ios::binary);
        if (!in) return false;
        std::ostringstream s;
        // An empty file inserts nothing and sets the fail bit on s, but str() still yields an
        // empty string and the read succeeds.
        s << in.rdbuf();
        out = s.str();
        return true;
    }

    const std::string& folder() const override { return dir_; }

    BitmapData readBitmap(const std::string& gameName) override {
        if (!exists(gameName)) return {{}, "missing"};
        return readBitmapFile(dir_ + "/" + gameName);
    }

private:
    std::string dir_;
};

}  // namespace

std::unique_ptr<ContentReader> makeFolderReader(const std::string& dir) { return std::make_unique<FolderReader>(dir); }

}  // namespace content
