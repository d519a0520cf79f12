#include "Checker.h"

#include "Rules.h"

#include <algorithm>
#include <map>
#include <set>

namespace content {

namespace {

bool isKey(uint32_t rgb) { return rgb == KeyGreen; }

std::string sizeText(int w, int h) { return std::to_string(w) + " x " + std::to_string(h); }

}  // namespace

std::vector<std::string> checkPictures(ContentReader& reader) {
    std::vector<std::string> p;
    for (const std::string& name : pictureNames()) {
        const BitmapData b = reader.readBitmap(name);
        if (!b.error.empty()) {
            p.push_back(name + ": " + b.error);
            continue;
        }
        const int w = b.picture.width, h = b.picture.height;
        const bool fullScreen = name != "cg\\loading.bmp" && name != "cg\\Cursor.bmp" && name != "cg\\Number.bmp";
        if (fullScreen && (w != 640 || h != 480)) p.push_back(name + ": is " + sizeText(w, h) + ", must be 640 x 480");
        if (name == "cg\\loading.bmp" && (w > 445 || h > 390))
            p.push_back(name + ": is " + sizeText(w, h) + ", at most 445 x 390 fits on screen at (195, 90)");
        if (name == "cg\\Cursor.bmp" && (h > 47 || w > 640 - 185 || h > 480 - 389))
            p.push_back(name + ": is " + sizeText(w, h) + ", at most 47 rows high so entries do not overlap");
        if (name == "cg\\Number.bmp") {
            if (w < 176 || h < 62) {
                p.push_back(name + ": is " + sizeText(w, h) + ", must be at least 176 x 62");
                continue;
            }
            for (int x = 0; x < 176; ++x)
                if (!isKey(b.picture.at(x, 0))) {
                    p.push_back(name + ":1: row 0 of the digits must be transparent (column " + std::to_string(x) + ")");
                    break;
                }
            for (int y = 26; y < 62; ++y)
                for (int x = 0; x < 150; ++x)
                    if (isKey(b.picture.at(x, y))) {
                        p.push_back(name + ":" + std::to_string(y + 1) + ": bar row has a transparent pixel at column " +
                                    std::to_string(x));
                        x = 150;
                        y = 62;
                    }
        }
    }
    return p;
}

namespace {

struct SequenceState {
    std::string file;
    DecodedSprite sprite;
    bool derived = false;
    std::vector<int> boxes;  // box count per frame
    std::vector<bool> placed, derivedPlaced;
};

struct Rect {
    int x0, y0, x1, y1;
    std::string owner;
};

struct SurfaceState {
    int width = 0, height = 0;
    bool fromBitmap = false;
    uint16_t key = 0;
    std::vector<Rect> rects;
};

}  // namespace

std::vector<std::string> checkSprites(ContentReader& reader) {
    std::vector<std::string> p;
    const std::string seqFile = SequenceFileName;
    const SequenceFileData data = reader.readSequenceFile(seqFile);
    for (const std::string& prob : data.problems) p.push_back(seqFile + ":" + prob);
    if (data.records.empty() && !data.problems.empty()) return p;  // nothing loads: one message is enough

    std::map<int, SequenceState> seqs;
    std::map<int, SurfaceState> surfaces;
    std::map<int, Picture> stagePictures;
    auto where = [&](const SequenceRecord& r) { return seqFile + ":" + std::to_string(r.line) + ": "; };

    for (const SequenceRecord& r : data.records) {
        switch (r.kind) {
        case SequenceRecord::Bitmap: {
            if (r.index < 0 || r.index > 255) {
                p.push_back(where(r) + "surface index " + std::to_string(r.index) + " outside 0 to 255");
                break;
            }
            const BitmapData b = reader.readBitmap(r.path);
            if (!b.error.empty()) {
                p.push_back(r.path + ": " + b.error);
                break;
            }
            surfaces[r.index] = {b.picture.width, b.picture.height, true, 0, {}};
            stagePictures[r.index] = b.picture;
            break;
        }
        case SequenceRecord::Sprite: {
            if (r.index < 0 || r.index > 127) {
                p.push_back(where(r) + "sequence index " + std::to_string(r.index) + " outside 0 to 127");
                break;
            }
            if (r.path.size() > 79) p.push_back(where(r) + "path longer than 79 characters");
            SequenceState s;
            s.file = r.path;
            s.sprite = reader.readSprite(r.path);
            if (!s.sprite.error.empty()) {
                p.push_back(r.path + ": " + s.sprite.error);
                break;
            }
            const size_t n = s.sprite.frames.size();
            s.derived = r.modifier.rfind("derived", 0) == 0;
            s.boxes.assign(n, 0);
            s.placed.assign(n, false);
            s.derivedPlaced.assign(n, false);
            for (size_t f = 0; f < n; ++f) {
                const Frame16& img = s.sprite.frames[f].image;
                for (size_t i = 0; i < img.pixels.size(); ++i)
                    if (img.opaque[i] && (img.pixels[i] & 0xFFDF) == 0xF81F) {
                        p.push_back(r.path + ": frame " + std::to_string(f) +
                                    ": opaque pixel equals the magenta surface key (5-6-5 or 5-5-5)");
                        break;
                    }
            }
            seqs[r.index] = std::move(s);
            break;
        }
        case SequenceRecord::Derived:
            if (seqs.count(r.index)) seqs[r.index].derived = true;
            else p.push_back(where(r) + "derived record for sequence " + std::to_string(r.index) + ", which is not loaded");
            break;
        case SequenceRecord::Collide: {
            if (!seqs.count(r.index)) {
                p.push_back(where(r) + "collide info for sequence " + std::to_string(r.index) + ", which is not loaded");
                break;
            }
            if (r.modifier != "center") p.push_back(where(r) + "anchor word '" + r.modifier + "': boxes must use center");
            const CollideData c = reader.readCollideInfo(r.path);
            if (!c.error.empty()) {
                p.push_back(r.path + ":" + c.error);
                break;
            }
            SequenceState& s = seqs[r.index];
            if (c.frames.size() > s.sprite.frames.size())
                p.push_back(r.path + ": lists " + std::to_string(c.frames.size()) + " frames, the sequence has " +
                            std::to_string(s.sprite.frames.size()));
            for (size_t f = 0; f < c.frames.size() && f < s.boxes.size(); ++f) {
                s.boxes[f] = int(c.frames[f].size());
                for (const Box& b : c.frames[f])
                    if (b.left >= b.right || b.top >= b.bottom)
                        p.push_back(r.path + ": frame " + std::to_string(f) + ": empty box");
            }
            break;
        }
        case SequenceRecord::Surface: {
            if (!seqs.count(r.index)) {
                p.push_back(where(r) + "surface info for sequence " + std::to_string(r.index) + ", which is not loaded");
                break;
            }
            const SurfaceData sd = reader.readSurfaceInfo(r.path);
            if (!sd.error.empty()) {
                p.push_back(r.path + ":" + sd.error);
                break;
            }
            SequenceState& s = seqs[r.index];
            if (sd.frames.size() > s.sprite.frames.size())
                p.push_back(r.path + ": lists " + std::to_string(sd.frames.size()) + " frames, the sequence has " +
                            std::to_string(s.sprite.frames.size()));
            for (size_t f = 0; f < sd.frames.size() && f < s.placed.size(); ++f) {
                const SurfaceBlock& b = sd.frames[f];
                const std::string at = r.path + ":" + std::to_string(b.line) + ": frame " + std::to_string(f) + ": ";
                if (b.surface < 0 || b.surface > 255) {
                    p.push_back(at + "surface index " + std::to_string(b.surface) + " outside 0 to 255");
                    continue;
                }
                if (b.isNew) {
                    if (b.surface < 4) p.push_back(at + "new surface " + std::to_string(b.surface) + " would replace a stage picture");
                    if (surfaces.count(b.surface))
                        p.push_back(at + "surface " + std::to_string(b.surface) + " created again: earlier frames on it lose their pictures");
                    if (b.width < 1 || b.height < 1 || b.width > 512 || b.height > 512)
                        p.push_back(at + "surface size " + sizeText(b.width, b.height) + " outside 1 to 512");
                    surfaces[b.surface] = {b.width, b.height, false, uint16_t(b.red << 11 | b.green << 5 | b.blue), {}};
                } else if (!surfaces.count(b.surface)) {
                    p.push_back(at + "surface " + std::to_string(b.surface) + " does not exist yet");
                    continue;
                }
                SurfaceState& surf = surfaces[b.surface];
                if (surf.fromBitmap) p.push_back(at + "placed into stage picture surface " + std::to_string(b.surface));
                const Frame16& img = s.sprite.frames[f].image;
                auto place = [&](int x, int y, const std::string& what) {
                    const int lw = std::min(surf.width, 640), lh = std::min(surf.height, 480);
                    if (x < 0 || y < 0 || x + img.width > lw || y + img.height > lh) {
                        p.push_back(at + what + " at (" + std::to_string(x) + ", " + std::to_string(y) + ") size " +
                                    sizeText(img.width, img.height) + " lies outside its surface (" + sizeText(surf.width, surf.height) + ")");
                        return;
                    }
                    const Rect rect{x, y, x + img.width, y + img.height, what + " of " + r.path + " frame " + std::to_string(f)};
                    for (const Rect& o : surf.rects)
                        if (rect.x0 < o.x1 && o.x0 < rect.x1 && rect.y0 < o.y1 && o.y0 < rect.y1) {
                            p.push_back(at + what + " overlaps " + o.owner + " in surface " + std::to_string(b.surface));
                            break;
                        }
                    surf.rects.push_back({rect.x0 - 1, rect.y0 - 1, rect.x1 + 1, rect.y1 + 1, rect.owner});
                };
                place(b.x, b.y, "frame");
                s.placed[f] = true;
                if (b.derived) {
                    if (!s.derived) p.push_back(at + "places a derived frame the sequence does not have (yet)");
                    else {
                        place(b.derivedX, b.derivedY, "derived frame");
                        s.derivedPlaced[f] = true;
                    }
                }
                for (const DecodedFrame& df : s.sprite.frames)
                    for (size_t i = 0; i < df.image.pixels.size(); ++i)
                        if (df.image.opaque[i] && df.image.pixels[i] == surf.key && b.isNew) {
                            p.push_back(at + "an opaque pixel equals the surface key colour");
                            i = df.image.pixels.size();
                        }
            }
            break;
        }
        case SequenceRecord::Unknown:
            p.push_back(where(r) + "record that loads nothing");
            break;
        }
    }

    // What the game objects need of each sequence.
    for (const SequenceRule& rule : sequenceRules()) {
        const std::string head = seqFile + ": sequence " + std::to_string(rule.index) + " (" + rule.name + "): ";
        auto it = seqs.find(rule.index);
        if (it == seqs.end()) {
            p.push_back(head + "not loaded");
            continue;
        }
        const SequenceState& s = it->second;
        const int n = int(s.sprite.frames.size());
        for (int f = n; f < rule.minFrames; ++f) p.push_back(s.file + ": frame " + std::to_string(f) + ": missing (" + rule.name + " needs " + std::to_string(rule.minFrames) + " frames)");
        if (rule.derived && !s.derived) p.push_back(head + "needs derived frames (a derived... modifier or a derived record)");
        for (int f : rule.boxed)
            if (f < n && s.boxes[size_t(f)] == 0) p.push_back(s.file + ": frame " + std::to_string(f) + ": collides but has no box 0");
        for (const FrameSize& fs : rule.exactSizes)
            if (fs.frame < n) {
                const Frame16& img = s.sprite.frames[size_t(fs.frame)].image;
                if (img.width != fs.width || img.height != fs.height)
                    p.push_back(s.file + ": frame " + std::to_string(fs.frame) + ": is " + sizeText(img.width, img.height) +
                                ", must be exactly " + sizeText(fs.width, fs.height));
            }
        for (int f = 0; f < n; ++f) {
            if (!s.placed[size_t(f)]) p.push_back(s.file + ": frame " + std::to_string(f) + ": not placed in a surface");
            else if (s.derived && !s.derivedPlaced[size_t(f)])
                p.push_back(s.file + ": frame " + std::to_string(f) + ": derived frame not placed in a surface");
        }
    }

    // The stage pictures.
    auto need = [&](int index, int minW, int minH, bool exact) -> const Picture* {
        auto it = stagePictures.find(index);
        if (it == stagePictures.end()) {
            p.push_back(seqFile + ": surface " + std::to_string(index) + " (stage picture) is not loaded");
            return nullptr;
        }
        const Picture& pic = it->second;
        if (exact ? (pic.width != minW || pic.height != minH) : (pic.width < minW || pic.height < minH)) {
            p.push_back(seqFile + ": surface " + std::to_string(index) + " is " + sizeText(pic.width, pic.height) +
                        (exact ? ", must be " : ", must be at least ") + sizeText(minW, minH));
            return nullptr;
        }
        return &pic;
    };
    need(0, 640, 340, false);
    need(1, 640, 480, true);
    need(3, 640, 80, true);
    if (const Picture* front = need(2, 640, 480, true)) {
        for (int band = 0; band < 4; ++band) {
            int covered = 0;
            for (int y = 0; y < 120; ++y)
                for (int x = 0; x < 640; ++x) {
                    const bool key = isKey(front->at(x, band * 120 + y));
                    if (y >= 60 && key) {
                        p.push_back(seqFile + ": surface 2: band " + std::to_string(band) + " row " + std::to_string(y) +
                                    " column " + std::to_string(x) + ": transparent pixel in the ground rows 60-119");
                        x = 640;
                        y = 120;
                    } else if (y < 60 && !key) {
                        ++covered;
                    }
                }
            if (covered > 640 * 60 / 4)
                p.push_back(seqFile + ": surface 2: band " + std::to_string(band) + ": rows 0-59 are " +
                            std::to_string(covered * 100 / (640 * 60)) + "% opaque; keep them mostly transparent");
        }
    }
    return p;
}

std::vector<std::string> checkScript(ContentReader& reader, std::vector<std::string>& musicNames) {
    std::vector<std::string> p;
    const std::string file = ScriptFileName;
    Bytes text;
    if (!reader.readFile(file, text)) return {file + ": cannot be opened"};
    const std::vector<Token> tokens = tokenize(text);
    const std::map<int, int> argCounts = {{1, 3},  {2, 2},  {3, 3},  {4, 2},   {5, 2},   {6, 1},   {7, 3},  {98, 1},
                                          {99, 3}, {100, 0}, {200, 2}, {900, 0}, {901, 0}, {902, 0}, {999, 1}, {1000, 1}};
    size_t i = 0;
    bool first = true;
    int lastTime = 0, time900 = -1;
    bool ended = false, bossSeen = false;
    // Cruisers and Carriers spawned at a time that has not yet been held.
    int pendingCounted = 0, pendingTime = -1, pendingLine = 0;
    int bossTime = -1;
    auto at = [&](int line) { return file + ":" + std::to_string(line) + ": "; };
    auto closePending = [&]() {
        if (pendingCounted > 0)
            p.push_back(at(pendingLine) + "Cruiser or Carrier outside a hold phase (follow it at the same time with 999 1)");
        pendingCounted = 0;
    };
    while (i < tokens.size()) {
        int time = 0;
        if (!first) {
            if (!parseInt(tokens[i].text, time)) {
                p.push_back(at(tokens[i].line) + "'" + tokens[i].text + "' is not a time");
                return p;
            }
            if (time < lastTime) p.push_back(at(tokens[i].line) + "time " + std::to_string(time) + " is earlier than the record before");
            lastTime = time;
            ++i;
            if (i >= tokens.size()) {
                p.push_back(at(tokens[i - 1].line) + "time without a command at the end of the file");
                break;
            }
        }
        int command = 0;
        const int line = tokens[i].line;
        if (!parseInt(tokens[i].text, command)) {
            p.push_back(at(line) + "'" + tokens[i].text + "' is not a command number");
            return p;
        }
        ++i;
        auto found = argCounts.find(command);
        if (found == argCounts.end()) {
            p.push_back(at(line) + "unknown command " + std::to_string(command) + " (its arguments would be read as the next record)");
            first = false;
            continue;
        }
        std::vector<int> a;
        std::string name;
        for (int k = 0; k < found->second; ++k, ++i) {
            if (i >= tokens.size()) {
                p.push_back(at(line) + "command " + std::to_string(command) + " is missing arguments");
                return p;
            }
            if (command == 1000) {
                name = tokens[i].text;
                continue;
            }
            int v = 0;
            if (!parseInt(tokens[i].text, v)) {
                p.push_back(at(tokens[i].line) + "'" + tokens[i].text + "' is not a number");
                return p;
            }
            a.push_back(v);
        }
        if (time != pendingTime) closePending();
        auto yInRange = [&](int y, int hi) {
            if (y < 0 || y > hi) p.push_back(at(line) + "y " + std::to_string(y) + " outside 0 to " + std::to_string(hi));
        };
        auto selector = [&](int s) {
            if (s == 0) p.push_back(at(line) + "selector 0 has no fixed meaning; use -1 or 1");
        };
        switch (command) {
        case 1: yInRange(a[1], 319); selector(a[2]); break;
        case 2: yInRange(a[0], 319); selector(a[1]); break;
        case 3:
            yInRange(a[0], 319);
            if (a[1] == 0) p.push_back(at(line) + "Gunboat with vx 0 parks forever");
            selector(a[2]);
            break;
        case 4:
            yInRange(a[0], 319);
            if (a[1] < 0 || a[1] > 9) p.push_back(at(line) + "Weaver wave " + std::to_string(a[1]) + " outside 0 to 9");
            break;
        case 5:
        case 7:
            if (bossSeen) p.push_back(at(line) + "Cruiser or Carrier after the boss: its death would end the boss hold");
            if (command == 5) selector(a[1]), yInRange(a[0], 319);
            else selector(a[2]), yInRange(a[1], 249);
            if (pendingCounted == 0) pendingLine = line;
            ++pendingCounted;
            pendingTime = time;
            break;
        case 6: yInRange(a[0], 319); break;
        case 99:
            yInRange(a[0], 319);
            if (a[1] < 1) p.push_back(at(line) + "item carrier speed " + std::to_string(a[1]) + " never leaves; use 1 or more");
            if (a[2] < 0 || a[2] > 10) p.push_back(at(line) + "item " + std::to_string(a[2]) + " outside 0 to 10 creates nothing");
            break;
        case 100:
            bossSeen = true;
            bossTime = time;
            break;
        case 900: time900 = time; break;
        case 901: p.push_back(at(line) + "command 901 is for debugging only"); break;
        case 902:
            ended = true;
            if (time900 < 0) p.push_back(at(line) + "902 without 900 before it");
            else if (time - time900 < 130) p.push_back(at(line) + "902 less than 130 steps after 900: the ships cannot leave");
            break;
        case 999:
            if (a[0] < 0) p.push_back(at(line) + "negative hold");
            if (a[0] > 0) {
                const int counted = time == pendingTime ? pendingCounted : 0;
                if (counted == 0 && bossTime != time)
                    p.push_back(at(line) + "hold " + std::to_string(a[0]) + " with no Cruiser, Carrier or boss spawned at the same time: it never releases");
                else if (bossTime != time && a[0] > counted)
                    p.push_back(at(line) + "hold " + std::to_string(a[0]) + " exceeds the " + std::to_string(counted) + " Cruisers and Carriers that can release it");
                pendingCounted = 0;
            }
            break;
        case 1000:
            if (name.size() > 59) p.push_back(at(line) + "music name longer than 59 characters");
            else if (!reader.exists(name)) p.push_back(at(line) + "music " + name + " does not exist");
            else if (std::find(musicNames.begin(), musicNames.end(), name) == musicNames.end()) musicNames.push_back(name);
            break;
        default: break;
        }
        if (first && command != 1000) p.push_back(at(line) + "the first record should choose the music (1000 name)");
        first = false;
    }
    closePending();
    if (!ended) p.push_back(file + ":" + std::to_string(tokens.empty() ? 1 : tokens.back().line) + ": the stage never ends (no 902)");
    return p;
}

std::vector<std::string> checkSounds(ContentReader& reader) {
    std::vector<std::string> p;
    for (int n = 0; n < 20; ++n) {
        const std::string name = "sound\\" + std::to_string(n) + ".wav";
        Bytes b;
        if (!reader.readFile(name, b)) {
            p.push_back(name + ": missing (all twenty effects must exist)");
            continue;
        }
        auto u32 = [&](size_t at) {
            return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
                   uint32_t(uint8_t(b[at + 3])) << 24;
        };
        if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
            p.push_back(name + ": not a RIFF WAVE file");
            continue;
        }
        size_t at = 12;
        bool fmt = false, data = false;
        while (at + 8 <= b.size()) {
            const std::string id = b.substr(at, 4);
            const uint32_t size = u32(at + 4);
            if (at + 8 + size > b.size()) {
                p.push_back(name + ": chunk " + id + " runs past the end of the file");
                break;
            }
            if (id == "fmt ") {
                fmt = true;
                if (size < 18) p.push_back(name + ": fmt chunk has " + std::to_string(size) + " bytes; the game reads 18");
                else {
                    const int format = uint8_t(b[at + 8]) | uint8_t(b[at + 9]) << 8;
                    const int bits = uint8_t(b[at + 22]) | uint8_t(b[at + 23]) << 8;
                    if (format != 1) p.push_back(name + ": not uncompressed PCM");
                    if (bits != 16 && bits != 8) p.push_back(name + ": " + std::to_string(bits) + " bits per sample");
                }
            } else if (id == "data") {
                data = true;
                if (size == 0) p.push_back(name + ": data chunk is empty");
            }
            at += 8 + size + (size & 1);
        }
        if (!fmt) p.push_back(name + ": fmt chunk missing");
        if (!data) p.push_back(name + ": data chunk missing");
    }
    return p;
}

std::vector<std::string> checkMidi(ContentReader& reader, const std::string& name) {
    Bytes b;
    if (!reader.readFile(name, b)) return {name + ": missing"};
    auto u32be = [&](size_t at) {
        return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
               uint32_t(uint8_t(b[at + 3]));
    };
    if (b.size() < 14 || b.compare(0, 4, "MThd") != 0 || u32be(4) != 6) return {name + ": not a Standard MIDI File"};
    const int format = uint8_t(b[8]) << 8 | uint8_t(b[9]);
    const int tracks = uint8_t(b[10]) << 8 | uint8_t(b[11]);
    if (format > 1) return {name + ": MIDI format " + std::to_string(format) + "; use 0 or 1"};
    size_t at = 14;
    for (int t = 0; t < tracks; ++t) {
        if (at + 8 > b.size() || b.compare(at, 4, "MTrk") != 0)
            return {name + ": track " + std::to_string(t) + " missing"};
        const uint32_t size = u32be(at + 4);
        if (at + 8 + size > b.size()) return {name + ": track " + std::to_string(t) + " runs past the end of the file"};
        if (size < 3 || b.compare(at + 8 + size - 3, 3, std::string("\xFF\x2F\x00", 3)) != 0)
            return {name + ": track " + std::to_string(t) + " does not end with an end-of-track event"};
        at += 8 + size;
    }
    return {};
}

std::vector<std::string> checkContent(ContentReader& reader) {
    std::vector<std::string> all;
    auto add = [&](std::vector<std::string> v) { all.insert(all.end(), v.begin(), v.end()); };
    add(checkPictures(reader));
    add(checkSounds(reader));
    add(checkSprites(reader));
    std::vector<std::string> music;
    add(checkScript(reader, music));
    music.push_back(EndingMusicName);
    for (const std::string& m : music) add(checkMidi(reader, m));
    return all;
}

}  // namespace content
