#include "ContentReader.h"

#include "platform/bitmap.h"
#include "platform/files.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace content {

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

bool parseInt(const std::string& text, int& value) {
    if (text.empty()) return false;
    size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (i == text.size()) return false;
    for (size_t k = i; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9') return false;
    errno = 0;
    const long v = std::strtol(text.c_str(), nullptr, 10);
    if (errno != 0 || v < -2147483647L || v > 2147483647L) return false;
    value = int(v);
    return true;
}

uint16_t treatPixel(uint16_t p, const std::string& kind, int colour, int level) {
    const uint16_t c = uint16_t(colour);
    if (kind.find("fill") != std::string::npos) return c;
    if (kind.find("add") != std::string::npos) return uint16_t(((p >> 1) & 0x7BEF) + ((c >> 1) & 0x7BEF));
    if (kind.find("alpha") != std::string::npos) {
        const int l = level & 0xFFFF;
        if (l > 32) return c;
        if (l == 0) return p;
        auto ch = [&](int shift, int mask) {
            const int a = (p >> shift) & mask, b = (c >> shift) & mask;
            return ((a * (32 - l)) / 32 + (b * l) / 32) << shift;
        };
        return uint16_t(ch(11, 31) | ch(5, 63) | ch(0, 31));
    }
    return p;
}

namespace {

// Token cursor that reports where a file ended too soon.
struct Cursor {
    const std::vector<Token>& t;
    size_t i = 0;
    bool more() const { return i < t.size(); }
    const Token* next() { return i < t.size() ? &t[i++] : nullptr; }
    int line() const { return i < t.size() ? t[i].line : (t.empty() ? 1 : t.back().line); }
    bool number(int& v, std::string& error, const char* what) {
        const Token* tok = next();
        if (!tok) {
            error = std::to_string(line()) + ": file ends where " + what + " was expected";
            return false;
        }
        if (!parseInt(tok->text, v)) {
            error = std::to_string(tok->line) + ": '" + tok->text + "' is not a number (" + what + ")";
            return false;
        }
        return true;
    }
    bool word(std::string& w, std::string& error, const char* what) {
        const Token* tok = next();
        if (!tok) {
            error = std::to_string(line()) + ": file ends where " + what + " was expected";
            return false;
        }
        w = tok->text;
        return true;
    }
};

// Opens the common head of a sprite-info file and returns the frame count.
bool infoHeader(Cursor& c, const std::string& marker, int& frames, std::string& error) {
    const Token* magic = c.next();
    if (!magic || magic->text != "QXSpriteInfoFile1.0") {
        error = "1: first token is not QXSpriteInfoFile1.0";
        return false;
    }
    for (;;) {
        const Token* tok = c.next();
        if (!tok) {
            error = std::to_string(c.line()) + ": section marker " + marker + " missing";
            return false;
        }
        if (tok->text == marker) break;
    }
    std::string label;
    if (!c.word(label, error, "a label") || !c.word(label, error, "a label") || !c.number(frames, error, "the frame count"))
        return false;
    if (frames < 0 || frames > 65535) {
        error = std::to_string(c.line()) + ": frame count " + std::to_string(frames) + " out of range";
        return false;
    }
    return true;
}

class FolderReader : public ContentReader {
public:
    explicit FolderReader(std::string dir) : dir_(std::move(dir)) {}

    std::string path(const std::string& gameName) const { return platform::resolvePath(dir_ + "/" + gameName); }

    bool exists(const std::string& gameName) override {
        std::ifstream in(path(gameName), std::ios::binary);
        return bool(in);
    }

    bool readFile(const std::string& gameName, Bytes& out) override {
        std::ifstream in(path(gameName), std::ios::binary);
        if (!in) return false;
        std::ostringstream s;
        s << in.rdbuf();
        out = s.str();
        return true;
    }

    DecodedSprite readSprite(const std::string& gameName) override {
        Bytes b;
        if (!readFile(gameName, b)) {
            DecodedSprite d;
            d.error = "cannot be opened";
            return d;
        }
        return decodeSpriteFile(b);
    }

    SequenceFileData readSequenceFile(const std::string& gameName) override {
        SequenceFileData out;
        Bytes text;
        if (!readFile(gameName, text)) {
            out.problems.push_back("1: cannot be opened");
            return out;
        }
        const std::vector<Token> tokens = tokenize(text);
        Cursor c{tokens};
        const Token* magic = c.next();
        const Token* start = c.next();
        if (!magic || magic->text != "QXLoadsequenceFile1.0") {
            out.problems.push_back("1: first token is not QXLoadsequenceFile1.0");
            return out;
        }
        if (!start || start->text != "#start") {
            out.problems.push_back(std::to_string(magic->line) + ": second token is not #start");
            return out;
        }
        std::string kind;  // current record kind: open or set
        bool ended = false;
        while (const Token* tok = c.next()) {
            if (tok->text == "#end") {
                ended = true;
                break;
            }
            if (tok->text == "open" || tok->text == "set") {
                kind = tok->text;
            } else {
                out.problems.push_back(std::to_string(tok->line) + ": '" + tok->text +
                                       "' is not a record keyword (open, set or #end)");
                if (kind.empty()) continue;
                --c.i;  // the game reads it as the first field of another record
            }
            std::string error;
            SequenceRecord r;
            r.line = tok->line;
            if (!readRecord(c, kind, r, error)) {
                out.problems.push_back(error);
                return out;
            }
            out.records.push_back(r);
        }
        if (!ended) out.problems.push_back(std::to_string(c.line()) + ": #end missing");
        return out;
    }

    CollideData readCollideInfo(const std::string& gameName) override {
        CollideData out;
        const std::vector<Token> tokens = infoTokens(gameName, out.error);
        Cursor c{tokens};
        int frames = 0;
        if (!out.error.empty() || !infoHeader(c, "#collideinfo", frames, out.error)) return out;
        std::string label;
        for (int f = 0; f < frames; ++f) {
            int count = 0;
            if (!c.word(label, out.error, "a label") || !c.word(label, out.error, "a label") ||
                !c.number(count, out.error, "the box count"))
                return out;
            if (count < 0 || count > 4) {
                out.error = std::to_string(c.t[c.i - 1].line) + ": frame " + std::to_string(f) + " has " +
                            std::to_string(count) + " boxes (0 to 4 allowed)";
                return out;
            }
            std::vector<Box> boxes;
            for (int b = 0; b < count; ++b) {
                Box box{};
                if (!c.word(label, out.error, "a label") || !c.number(box.left, out.error, "left") ||
                    !c.number(box.top, out.error, "top") || !c.number(box.right, out.error, "right") ||
                    !c.number(box.bottom, out.error, "bottom"))
                    return out;
                boxes.push_back(box);
            }
            out.frames.push_back(boxes);
        }
        if (!c.more()) out.error = std::to_string(c.line()) + ": closing token missing";
        return out;
    }

    SurfaceData readSurfaceInfo(const std::string& gameName) override {
        SurfaceData out;
        const std::vector<Token> tokens = infoTokens(gameName, out.error);
        Cursor c{tokens};
        int frames = 0;
        if (!out.error.empty() || !infoHeader(c, "#surfaceinfo", frames, out.error)) return out;
        std::string label, derivedWord, surfaceWord;
        for (int f = 0; f < frames; ++f) {
            SurfaceBlock b;
            b.line = c.line();
            if (!c.word(label, out.error, "a label") || !c.word(label, out.error, "a label") ||
                !c.word(derivedWord, out.error, "the derived word") || !c.word(surfaceWord, out.error, "the surface word"))
                return out;
            b.derived = derivedWord == "true";
            b.isNew = surfaceWord == "newsurface";
            if (!c.number(b.surface, out.error, "the surface index")) return out;
            if (b.isNew && (!c.word(label, out.error, "a label") || !c.number(b.width, out.error, "width") ||
                            !c.number(b.height, out.error, "height") || !c.word(label, out.error, "a label") ||
                            !c.number(b.red, out.error, "red") || !c.number(b.green, out.error, "green") ||
                            !c.number(b.blue, out.error, "blue")))
                return out;
            if (!c.word(label, out.error, "a label") || !c.number(b.x, out.error, "x") || !c.number(b.y, out.error, "y"))
                return out;
            if (b.derived && (!c.word(label, out.error, "a label") || !c.number(b.derivedX, out.error, "derived x") ||
                              !c.number(b.derivedY, out.error, "derived y")))
                return out;
            out.frames.push_back(b);
        }
        if (!c.more()) out.error = std::to_string(c.line()) + ": closing token missing";
        return out;
    }

    BitmapData readBitmap(const std::string& gameName) override {
        BitmapData out;
        if (!exists(gameName)) {
            out.error = "missing";
            return out;
        }
        const std::unique_ptr<platform::Bitmap> bmp = platform::loadBitmapFile(dir_ + "/" + gameName);
        if (!bmp) {
            out.error = platform::lastBitmapError();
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

private:
    std::vector<Token> infoTokens(const std::string& gameName, std::string& error) {
        Bytes text;
        if (!readFile(gameName, text)) {
            error = "1: cannot be opened";
            return {};
        }
        return tokenize(text);
    }

    bool readRecord(Cursor& c, const std::string& kind, SequenceRecord& r, std::string& error) {
        std::string word, label;
        if (!c.word(word, error, "the record kind")) return false;
        if (kind == "open") {
            if (!c.word(r.path, error, "a path")) return false;
            if (word == "bitmap") {
                r.kind = SequenceRecord::Bitmap;
                return c.word(label, error, "a label") && c.word(label, error, "a label") &&
                       c.number(r.index, error, "the surface index") && c.word(label, error, "a label") &&
                       c.word(r.memory, error, "the memory word");
            }
            if (word != "sprite") return true;
            r.kind = SequenceRecord::Sprite;
            if (!c.word(label, error, "a label") || !c.number(r.index, error, "the sequence index") ||
                !c.word(label, error, "a label") || !c.word(r.modifier, error, "the modifier"))
                return false;
            return colourArgs(c, r, error);
        }
        if (word == "derived") {
            r.kind = SequenceRecord::Derived;
            if (!c.word(label, error, "a label") || !c.number(r.index, error, "the sequence index") ||
                !c.word(label, error, "a label") || !c.word(r.modifier, error, "the derived kind"))
                return false;
            return colourArgs(c, r, error);
        }
        if (word != "info") return true;
        std::string infoKind;
        if (!c.word(r.path, error, "a path") || !c.word(label, error, "a label") ||
            !c.number(r.index, error, "the sequence index") || !c.word(infoKind, error, "the info kind"))
            return false;
        if (infoKind == "collide") {
            r.kind = SequenceRecord::Collide;
            return c.word(label, error, "a label") && c.word(r.modifier, error, "the anchor word");
        }
        if (infoKind == "surface") r.kind = SequenceRecord::Surface;
        return true;
    }

    static bool colourArgs(Cursor& c, SequenceRecord& r, std::string& error) {
        std::string label;
        const std::string& m = r.modifier;
        if (m == "nothing") return true;
        const bool known = m == "fill" || m == "add" || m == "alpha" || m == "derivedfill" || m == "derivedadd" ||
                           m == "derivedalpha";
        if (!known) return true;
        if (!c.word(label, error, "a label") || !c.number(r.colour, error, "the colour")) return false;
        if (m.find("alpha") != std::string::npos) return c.number(r.level, error, "the level");
        return true;
    }

    std::string dir_;
};

}  // namespace

std::unique_ptr<ContentReader> makeFolderReader(const std::string& dir) { return std::make_unique<FolderReader>(dir); }

}  // namespace content
