/*
 * Checks a game's content folder and returns its findings as lines of text; an empty list means
 * nothing was found. Pictures, sounds, the stage script and MIDI files are read through a
 * ContentReader and tested on their own, while sprites go through the game's loader once per
 * engine mode, and the checks then read the global surfaceTable and sequenceTable it filled. Those
 * checks therefore have to run while the EngineSession that did the loading is still alive. Beside
 * the pass-or-fail checks there are reports that only measure: stage pacing, loudness figures, and
 * the contrast of sprites against the background layers. checkContent runs the checks in turn and
 * passes the music names found in the script on to the MIDI check.
 */
#include "Checker.h"

#include "EnginePass.h"
#include "Rules.h"
#include "ScriptFormat.h"
#include "SoundFigures.h"

#include "sprites/SequenceFile.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteInfo.h"
#include "sprites/TokenReader.h"
#include "state/GameState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace content {

namespace {

bool isKey(uint32_t rgb) { return rgb == KeyGreen; }

std::string sizeText(int w, int h) { return std::to_string(w) + " x " + std::to_string(h); }

}  // namespace

// Adds messages in the order of pictureNames(). A picture that cannot be read gets only its read
// error, because the later tests need its size and pixels.
std::vector<std::string> checkPictures(ContentReader& reader) {
    std::vector<std::string> p;
    for (const std::string& name : pictureNames()) {
        const BitmapData b = reader.readBitmap(name);
        if (!b.error.empty()) {
            p.push_back(name + ": " + b.error);
            continue;
        }
        const int w = b.picture.width, h = b.picture.height;
        // Each listed name other than these three is held to 640 x 480, so a new smaller picture
        // in pictureNames() has to be excepted here as well.
        const bool fullScreen = name != "cg\\loading.bmp" && name != "cg\\Cursor.bmp" && name != "cg\\Number.bmp";
        if (fullScreen && (w != 640 || h != 480)) p.push_back(name + ": is " + sizeText(w, h) + ", must be 640 x 480");
        // The limits are what is left of a 640 x 480 screen from (195, 90): 640 - 195 = 445
        // columns and 480 - 90 = 390 rows.
        if (name == "cg\\loading.bmp" && (w > 445 || h > 390))
            p.push_back(name + ": is " + sizeText(w, h) + ", at most 445 x 390 fits on screen at (195, 90)");
        if (name == "cg\\Cursor.bmp" && (h > 47 || w > 640 - 185 || h > 480 - 389))
            p.push_back(name + ": is " + sizeText(w, h) + ", at most 47 rows high so entries do not overlap");
        // The size test has to come first: the scans below read up to column 175 and row 61, which
        // a smaller picture does not have.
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
            // Rows 26 to 61, columns 0 to 149, must hold no key pixel. The row in the message
            // counts from 1, so y = 26 prints as 27, while the column counts from 0.
            for (int y = 26; y < 62; ++y)
                for (int x = 0; x < 150; ++x)
                    if (isKey(b.picture.at(x, y))) {
                        p.push_back(name + ":" + std::to_string(y + 1) + ": bar row has a transparent pixel at column " +
                                    std::to_string(x));
                        // Pushing both counters to their limits ends the two loops at once, so a
                        // bad bar gives one message instead of one per pixel.
                        x = 150;
                        y = 62;
                    }
        }
    }
    return p;
}

namespace {

using Found = std::vector<std::string>;

std::string frameAt(const std::string& file, int frame) { return file + ": frame " + std::to_string(frame) + ": "; }

// Finds the slot by comparing pointers, -1 when no slot holds the surface. The argument must not
// be null, since an empty slot would then match; checkPlacement rules that out beforehand.
int surfaceIndexOf(const platform::Surface* surface) {
    for (int i = 0; i < SurfaceTableSize; ++i)
        if (surfaceTable[i].get() == surface) return i;
    return -1;
}

// What the hardware paths draw for a frame is its rectangle of its surface:
// it must hold the frame's pixels exactly and the key colour elsewhere.
// Direct3D filters linearly, so there the ring around it must be key too.
// False when the frame is not placed at all (the caller reports those
// together).
bool checkPlacement(const SpriteFrame& frame, const std::string& at, bool direct3D, Found& p) {
    if (!frame.surface || !frame.sourceRect) return false;
    // The loader forgets placements on a surface it replaces; this guards
    // against a placement that still points elsewhere.
    const int index = surfaceIndexOf(frame.surface);
    if (index < 0) {
        p.push_back(at + "its surface was replaced by a later newsurface of the same index; its picture is lost");
        return true;
    }
    // Slots 0 to 3 hold the stage pictures; sprite surfaces start at 4, the same border
    // checkSurfaceSizes uses.
    if (index < 4) {
        p.push_back(at + "placed into stage picture surface " + std::to_string(index) +
                    ": bitmap surfaces cannot serve as textures");
        return true;
    }
    platform::Surface& surface = *surfaceTable[index];
    const platform::Rect& r = *frame.sourceRect;
    // The comparison below pairs each image pixel with one surface pixel, which only works when
    // the rectangle has the frame's size. True is returned because the frame is placed, so it must
    // not be counted as unplaced too.
    if (r.width() != frame.width || r.height() != frame.height) return true;  // the loader reported the cut
    const std::string in = " in surface " + std::to_string(index);
    if (!surface.hasColorKey()) {
        p.push_back(at + "surface " + std::to_string(index) + " has no key colour");
        return true;
    }
    const Frame16 image = expandFrame(frame);
    const uint16_t key = surface.colorKey();
    platform::LockedRect lock;
    if (surface.lock(lock) != platform::SurfaceOk) {
        p.push_back(at + "surface " + std::to_string(index) + " cannot be locked");
        return true;
    }
    // The pitch is in bytes and a pixel takes two, so a pitch of 1024 means 512 pixels from one
    // row to the next.
    const int32_t pitch = lock.pitch / 2;
    auto pixel = [&](int x, int y) { return lock.pixels[ptrdiff_t(y) * pitch + x]; };
    auto point = [](int x, int y) { return " (" + std::to_string(x) + ", " + std::to_string(y) + ")"; };
    std::string problem;
    // Both loops stop at the first problem, so a frame yields at most one message however many
    // pixels are wrong.
    for (int y = 0; y < image.height && problem.empty(); ++y)
        for (int x = 0; x < image.width && problem.empty(); ++x) {
            const uint16_t v = pixel(r.left + x, r.top + y);
            // The order of the cases matters. An opaque pixel that has the key's own value is
            // reported as such before the surface is compared, because it would vanish on screen
            // even if it had been copied perfectly.
            if (!image.isOpaque(x, y)) {
                if (v != key) problem = "transparent pixel" + point(x, y) + " shows another picture" + in + ": placements overlap";
            } else if (image.pixel(x, y) == key) {
                problem = "opaque pixel" + point(x, y) + " equals the key colour" + in + " and shows as transparent";
            } else if (v != image.pixel(x, y)) {
                problem = "pixel" + point(x, y) + " is overwritten" + in + ": placements overlap";
            }
        }
    if (problem.empty() && direct3D) {
        // Walks the rectangle grown by one pixel on each side. Right and bottom are exclusive, so
        // a frame with left 10 and right 20 has its ring in columns 9 and 20.
        for (int y = r.top - 1; y <= r.bottom && problem.empty(); ++y)
            for (int x = r.left - 1; x <= r.right && problem.empty(); ++x) {
                const bool ring = y == r.top - 1 || y == r.bottom || x == r.left - 1 || x == r.right;
                // Ring pixels beyond the surface's edge are passed over: no neighbour can lie
                // there, and reading them would leave the locked memory.
                if (ring && x >= 0 && y >= 0 && x < surface.width() && y < surface.height() && pixel(x, y) != key)
                    problem = "no key-colour gap at" + point(x, y) + in + ": linear filtering bleeds the neighbour in";
            }
    }
    // The loops end through their conditions rather than by returning, so this one unlock serves
    // each outcome after a successful lock.
    surface.unlock();
    if (!problem.empty()) p.push_back(at + problem);
    return true;
}

// "file: frame 3: text" or, for a run of frames, "file: frames 3-10: text".
void reportFrames(const std::string& file, const std::vector<int>& frames, const std::string& text, Found& p) {
    // Groups neighbours, so the frames must come in ascending order: 3, 4, 5, 9 gives "frames 3-5"
    // and "frame 9". An empty list writes nothing.
    for (size_t i = 0; i < frames.size();) {
        size_t j = i;
        while (j + 1 < frames.size() && frames[j + 1] == frames[j] + 1) ++j;
        const std::string which = i == j ? "frame " + std::to_string(frames[i])
                                         : "frames " + std::to_string(frames[i]) + "-" + std::to_string(frames[j]);
        p.push_back(file + ": " + which + ": " + text);
        i = j + 1;
    }
}

std::string sizeOf(const platform::Surface& s) { return sizeText(s.width(), s.height()); }

// The four stage pictures as the loader left them in the surface table.
void checkStagePictures(Found& p) {
    const std::string seqFile = SequenceFileName;
    // Returns the surface only when it is loaded and its size fits; otherwise it adds the message
    // itself and returns null. With exact set the size must match, without it a larger surface
    // passes too.
    auto need = [&](int index, int w, int h, bool exact) -> platform::Surface* {
        platform::Surface* s = surfaceTable[index].get();
        const std::string head = seqFile + ": surface " + std::to_string(index);
        if (!s) {
            p.push_back(head + " (stage picture) is not loaded");
            return nullptr;
        }
        if (exact ? (s->width() != w || s->height() != h) : (s->width() < w || s->height() < h)) {
            p.push_back(head + " is " + sizeOf(*s) + (exact ? ", must be " : ", must be at least ") + sizeText(w, h));
            return nullptr;
        }
        return s;
    };
    need(0, 640, 340, false);
    need(1, 640, 480, true);
    need(3, 640, 80, true);
    // Surface 2 is the one whose pixels are examined further. The size has to be confirmed first,
    // because the scan below assumes 640 columns and 480 rows.
    platform::Surface* front = need(2, 640, 480, true);
    platform::LockedRect lock;
    if (!front || front->lock(lock) != platform::SurfaceOk) return;
    const uint16_t key = front->colorKey();
    const int32_t pitch = lock.pitch / 2;
    // The picture is four bands of 120 rows, 4 * 120 = 480. In each band the upper 60 rows should
    // be mostly transparent and the lower 60 fully opaque.
    for (int band = 0; band < 4; ++band) {
        int covered = 0;
        bool reported = false;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 640; ++x) {
                const bool transparent = lock.pixels[ptrdiff_t(band * 120 + y) * pitch + x] == key;
                // Only the first hole in a band's ground is reported, but the scan goes on.
                if (y >= 60 && transparent && !reported) {
                    p.push_back(seqFile + ": surface 2: band " + std::to_string(band) + " row " + std::to_string(y) +
                                " column " + std::to_string(x) + ": transparent pixel in the ground rows 60-119");
                    reported = true;
                } else if (y < 60 && !transparent) {
                    ++covered;
                }
            }
        // The limit is a quarter of the 38400 pixels in the upper half, 9600. Exactly 9600 opaque
        // pixels still pass; 19200 are reported as 50%.
        if (covered > 640 * 60 / 4)
            p.push_back(seqFile + ": surface 2: band " + std::to_string(band) + ": rows 0-59 are " +
                        std::to_string(covered * 100 / (640 * 60)) + "% opaque; keep them mostly transparent");
    }
    front->unlock();
}

// The surfaces the surface-info files made, as every Direct3D device takes
// them as textures.
void checkSurfaceSizes(Found& p) {
    // A power of two has a single bit set, so clearing the lowest one leaves zero: 256 & 255 is 0,
    // but 384 & 383 is 256. The test for v > 0 is needed because 0 would pass otherwise.
    auto powerOfTwo = [](int v) { return v > 0 && (v & (v - 1)) == 0; };
    for (int i = 4; i < SurfaceTableSize; ++i)
        if (const platform::Surface* s = surfaceTable[i].get())
            if (!powerOfTwo(s->width()) || !powerOfTwo(s->height()) || s->width() > 512 || s->height() > 512)
                p.push_back(std::string(SequenceFileName) + ": surface " + std::to_string(i) + " is " + sizeOf(*s) +
                            "; use power-of-two sides up to 512 (Direct3D textures)");
}

// The loader passes over a record kind it does not know without a word;
// the tokens after it are then read as further records. It also takes any
// of its anchor words for boxes, but the game's objects read boxes from the
// frame centre.
void checkRecordKinds(const std::string& file, Found& p) {
    // Reads the file a second time as a bare stream of tokens, apart from the loader. It looks for
    // three words and skips over other tokens without checking the grammar around them.
    TokenReader in(file);
    std::string token, kind, label, anchor;
    while (in.next(token)) {
        if (token == "collide") {
            // Only words that anchorFlagsOf knows are reported here; an unknown anchor word gets
            // no message from this test. The label is read just to reach the anchor behind it.
            if (in.next(label) && in.next(anchor) && anchor != "center" && anchorFlagsOf(anchor) >= 0)
                p.push_back(file + ":" + std::to_string(in.line()) + ": collide anchor '" + anchor +
                            "': the game's objects take boxes from the frame centre (use center)");
            continue;
        }
        if (token != "open" && token != "set") continue;
        const bool open = token == "open";
        // A file that ends right after "open" or "set" has no kind to judge, so the scan stops.
        if (!in.next(kind)) break;
        // The two words take different kinds: "bitmap" and "sprite" go with open, "derived" and
        // "info" with set, so "open info" is reported.
        const bool known = open ? kind == "bitmap" || kind == "sprite" : kind == "derived" || kind == "info";
        if (!known)
            p.push_back(file + ":" + std::to_string(in.line()) + ": '" + kind + "' is not a kind of " + token +
                        " record (" + (open ? "bitmap or sprite" : "derived or info") + "): the record loads nothing");
    }
}

// The loaded tables against what the game objects need of each sequence.
void checkSequences(const std::map<int, SpriteSource>& sources, bool hardware, bool direct3D, Found& p) {
    const std::string seqFile = SequenceFileName;
    // The rules drive the loop, so a loaded sequence that has no rule is not looked at here.
    for (const SequenceRule& rule : sequenceRules()) {
        const std::string head = seqFile + ": sequence " + std::to_string(rule.index) + " (" + rule.name + "): ";
        const SpriteFrame* seq = sequenceTable[rule.index].get();
        if (!seq) {
            p.push_back(head + "not loaded");
            continue;
        }
        const auto source = sources.find(rule.index);
        // Messages about frames name the sprite file the sequence came from, or the sequence file
        // when no source is known for it.
        const std::string file = source == sources.end() ? seqFile : source->second.path;
        // The frame count of the whole sequence is read from its first frame, and it bounds the
        // accesses to seq below.
        const int n = seq[0].count;
        // One message for each absent frame: with 5 frames loaded and 8 needed, frames 5, 6 and 7
        // are named.
        for (int f = n; f < rule.minFrames; ++f)
            p.push_back(frameAt(file, f) + "missing (" + rule.name + " needs " + std::to_string(rule.minFrames) + " frames)");
        if (rule.derived) {
            // When no frame at all has a derived one, a single message for the sequence replaces a
            // message per frame; otherwise the frames that lack one are named singly.
            int without = 0;
            for (int f = 0; f < n; ++f) without += seq[f].derived ? 0 : 1;
            if (without == n) p.push_back(head + "needs derived frames (a derived... modifier or a derived record)");
            else
                for (int f = 0; f < n; ++f)
                    if (!seq[f].derived) p.push_back(frameAt(file, f) + "has no derived frame");
        }
        // A rule may name frames the sequence does not have, so f < n is tested before the frame
        // is touched. The exact sizes below take the same care.
        for (int f : rule.boxed)
            if (f < n && !seq[f].boxes[0]) p.push_back(frameAt(file, f) + "collides but has no box 0");
        for (int f = 0; f < n; ++f)
            for (int b = 0; b < 4; ++b)
                if (const CollisionBox* box = seq[f].boxes[b].get(); box && (box->left >= box->right || box->top >= box->bottom))
                    p.push_back(frameAt(file, f) + "box " + std::to_string(b) + " is empty");
        for (const FrameSize& fs : rule.exactSizes)
            if (fs.frame < n && (seq[fs.frame].width != fs.width || seq[fs.frame].height != fs.height))
                p.push_back(frameAt(file, fs.frame) + "is " + sizeText(seq[fs.frame].width, seq[fs.frame].height) +
                            ", must be exactly " + sizeText(fs.width, fs.height));
        // Placement in surfaces matters only to the hardware paths, so in a software mode the
        // remaining checks are left out for this sequence.
        if (!hardware) continue;
        // Unplaced frames are collected first and reported as runs, since a sequence without any
        // placement would otherwise fill the report. The loop adds them in ascending order, as
        // reportFrames needs.
        std::vector<int> unplaced, derivedUnplaced;
        for (int f = 0; f < n; ++f) {
            if (!checkPlacement(seq[f], frameAt(file, f), direct3D, p)) unplaced.push_back(f);
            if (seq[f].derived && !checkPlacement(*seq[f].derived, frameAt(file, f) + "derived frame: ", direct3D, p))
                derivedUnplaced.push_back(f);
        }
        reportFrames(file, unplaced, "not placed in a surface (the hardware paths draw nothing)", p);
        reportFrames(file, derivedUnplaced, "derived frame not placed in a surface (the hardware paths draw nothing)", p);
    }
}

// Which of the checked modes a message came up in, when not in all.
std::string modesText(const std::vector<bool>& in) {
    // The flags in the argument stand in the same order as engineModes(), one for each mode. A
    // message seen in all modes gets no suffix.
    const std::vector<EngineMode>& modes = engineModes();
    if (std::find(in.begin(), in.end(), false) == in.end()) return {};
    std::vector<std::string> names;
    // Modes are taken two by two. If the flags agree within each pair, one name per pair is
    // enough, cut at its comma: true, true, false, false prints only the first name's leading
    // part. With true, false, false, false the pairs differ inside, and the full name of the first
    // mode is printed.
    bool pairs = true;
    for (size_t i = 0; i + 1 < in.size(); i += 2) pairs = pairs && in[i] == in[i + 1];
    for (size_t i = 0; i < in.size(); i += pairs ? 2 : 1)
        if (in[i]) {
            const std::string name = modes[i].name;
            names.push_back(pairs ? name.substr(0, name.find(',')) : name);
        }
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) text += (i ? "; " : "") + names[i];
    return " (in " + text + ")";
}

}  // namespace

std::vector<std::string> checkSprites(ContentReader& reader) {
    const std::vector<EngineMode>& modes = engineModes();
    std::vector<std::string> order;
    // Merges the modes' findings by their text. The map remembers the modes a text came up in, and
    // order keeps the sequence of first appearance, which the sorted map would lose.
    std::map<std::string, std::vector<bool>> seenIn;
    for (size_t m = 0; m < modes.size(); ++m) {
        Found found;
        {
            // The session lives only within this block, so it is gone before the next mode makes
            // its own. The checks that read the global tables have to stay inside the block.
            const EngineSession session(reader.folder(), modes[m]);
            if (!session.ok()) {
                found.push_back(std::string(SequenceFileName) + ": the game's loaders cannot run: " + session.error());
            } else {
                LoadMessages messages;
                const int opened = loadSequenceFile(SequenceFileName, &messages);
                for (const std::string& text : messages) found.push_back(toolMessage(text));
                if (opened) {
                    checkRecordKinds(SequenceFileName, found);
                    checkStagePictures(found);
                    checkSurfaceSizes(found);
                    // The flags come from the global game state while the session is in force, not
                    // from modes[m].
                    checkSequences(spriteSources(SequenceFileName), !game.softwareSprites, game.direct3DMode != 0, found);
                }
            }
        }
        for (const std::string& text : found) {
            // Only a text that is new gets a place in order, so a repeat in another mode, or in
            // the same one, just sets a flag.
            auto [it, added] = seenIn.try_emplace(text, std::vector<bool>(modes.size(), false));
            if (added) order.push_back(text);
            it->second[m] = true;
        }
    }
    std::vector<std::string> p;
    for (const std::string& text : order) p.push_back(text + modesText(seenIn[text]));
    return p;
}

std::vector<std::string> checkScript(ContentReader& reader, std::vector<std::string>& musicNames) {
    const std::string file = ScriptFileName;
    Bytes text;
    if (!reader.readFile(file, text)) return {file + ": missing or unreadable: the game goes back to the title instead of playing"};
    ScriptReading reading = readStageScript(file, text);
    // Only the problems are moved out of the reading; its records are still needed below.
    std::vector<std::string> p = std::move(reading.problems);
    for (std::string& more : checkScriptRecords(file, reading.records)) p.push_back(std::move(more));
    for (const ScriptRecord& r : reading.records) {
        // Command 1000 is the one that names music. Names longer than 59 characters are not looked
        // up here.
        if (r.command != 1000 || r.name.size() > 59) continue;
        if (!reader.exists(r.name))
            p.push_back(file + ":" + std::to_string(r.line) + ": record " + std::to_string(r.number) + ": music " + r.name +
                        " does not exist");
        else if (std::find(musicNames.begin(), musicNames.end(), r.name) == musicNames.end())
            musicNames.push_back(r.name);
    }
    return p;
}

namespace {

// Commands 99 and 100 are left out on purpose of the counting: stageFigures treats them
// separately, as item carrier and boss.
bool isEnemy(int command) { return (command >= 1 && command <= 7) || command == 98; }

// Minutes and seconds at 60 steps a second, with fractions cut off: 3900 steps are 65 seconds and
// print as "1:05".
std::string clock(int steps) {
    const int seconds = steps / 60;
    std::string s = std::to_string(seconds / 60) + ":";
    if (seconds % 60 < 10) s += "0";
    return s + std::to_string(seconds % 60);
}

// Rounds to the nearest tenth in whole numbers; adding 30 is half the divisor. 100 steps give
// (1000 + 30) / 60 = 17, printed as "1.7 s".
std::string secondsText(int steps) {
    const int tenths = (steps * 10 + 30) / 60;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
}

std::string restText(const Rest& r) {
    return secondsText(r.length()) + " (" + clock(r.from) + "-" + clock(r.to) + ")";
}

}  // namespace

// Goes through the records once, in the order given. Rests are measured from one arrival to the
// next, so the records are taken to be in order of time.
StageFigures stageFigures(const std::vector<ScriptRecord>& records) {
    StageFigures f;
    std::map<int, int> perCommand;
    int lastEnemy = -1;
    bool boss = false;
    for (const ScriptRecord& r : records) {
        // A negative length means that no end has been seen yet, so the first 902 record decides
        // and later ones are ignored.
        if (r.command == 902 && f.length < 0) f.length = r.time;
        if (r.command == 99) ++f.items;
        // Commands 5 and 7 are fights and enemies at once, so they pass through this block and are
        // counted as enemies below as well.
        const bool fight = r.command == 5 || r.command == 7 || r.command == 100;
        if (fight && !boss) {
            // Must be taken before lastEnemy moves on to this record. With no enemy so far, the
            // rest runs from the start of the stage.
            const Rest rest{lastEnemy < 0 ? 0 : lastEnemy, r.time};
            f.fights.push_back({r.command == 100 ? "boss" : scriptCommand(r.command)->what, r.time, rest});
        }
        // Other records, such as item carriers, stop here and do not move lastEnemy, so they do
        // not interrupt a rest.
        if (!isEnemy(r.command) && r.command != 100) continue;
        if (isEnemy(r.command)) ++perCommand[r.command];
        // The totals per command include enemies after the boss record, but the count per minute
        // ends with the boss.
        if (isEnemy(r.command) && !boss) {
            const size_t minute = size_t(r.time / 3600);
            // A minute is 3600 steps, so time 7300 falls into minute 2. Growing the list fills
            // minutes without arrivals with zero.
            if (f.perMinute.size() <= minute) f.perMinute.resize(minute + 1);
            ++f.perMinute[minute];
        }
        // Before the first enemy this holds the -1 mark as its start, which is why both uses below
        // test lastEnemy.
        const Rest rest{lastEnemy, r.time};
        if (!boss && lastEnemy >= 0 && rest.length() > f.longest.length()) f.longest = rest;
        if (!boss && lastEnemy >= 0 && rest.length() >= BreatherSteps) f.breathers.push_back(rest);
        // Set only after the rest leading up to the boss has been counted; set earlier, that last
        // rest would be missing from the figures.
        if (r.command == 100) boss = true;
        lastEnemy = r.time;
    }
    // The map is sorted, so the enemies are listed by ascending command number, not by first
    // appearance.
    for (const auto& [command, n] : perCommand) f.enemies.push_back({scriptCommand(command)->what, n});
    return f;
}

std::vector<std::string> describeStage(const StageFigures& f) {
    const std::string file = ScriptFileName;
    std::vector<std::string> lines;
    lines.push_back(file + ": stage " + (f.length < 0 ? std::string("without an end") : clock(f.length)) +
                    " of stage clock to the end, held fights not counted");
    int total = 0;
    std::string classes;
    for (const auto& [what, n] : f.enemies) {
        total += n;
        classes += (classes.empty() ? "" : ", ") + std::to_string(n) + " " + what;
    }
    lines.push_back(file + ": " + std::to_string(total) + " enemies: " + classes + "; " + std::to_string(f.items) +
                    (f.items == 1 ? " item carrier" : " item carriers"));
    std::string minutes;
    // Each count is labelled with the start of its minute, so an entry "2:00 7" means seven
    // arrivals from 2:00 up to 3:00.
    for (size_t m = 0; m < f.perMinute.size(); ++m)
        minutes += (m ? ", " : "") + clock(int(m) * 3600) + " " + std::to_string(f.perMinute[m]);
    if (!minutes.empty()) lines.push_back(file + ": enemies arriving a minute, up to the boss: " + minutes);
    lines.push_back(file + ": longest rest without a new enemy " + restText(f.longest));
    std::string breathers;
    for (const Rest& r : f.breathers) breathers += (breathers.empty() ? "" : ", ") + restText(r);
    lines.push_back(file + ": rests of " + secondsText(BreatherSteps) + " or more: " +
                    (breathers.empty() ? std::string("none") : breathers));
    std::string before;
    for (const StageFigures::Fight& fight : f.fights)
        before += (before.empty() ? "" : ", ") + fight.what + " at " + clock(fight.time) + " " +
                  secondsText(fight.rest.length());
    if (!before.empty()) lines.push_back(file + ": rest before " + before);
    return lines;
}

// Returns nothing when the script cannot be read, and drops the problems found in reading;
// checkScript is where those are reported.
std::vector<std::string> stageReport(ContentReader& reader) {
    Bytes text;
    if (!reader.readFile(ScriptFileName, text)) return {};
    return describeStage(stageFigures(readStageScript(ScriptFileName, text).records));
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
        // Reads a little-endian number. Each byte goes through uint8_t first so that values from
        // 128 up are not extended with sign bits. The caller must make sure that four bytes are
        // there.
        auto u32 = [&](size_t at) {
            return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
                   uint32_t(uint8_t(b[at + 3])) << 24;
        };
        if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
            p.push_back(name + ": not a RIFF WAVE file");
            continue;
        }
        // The chunks start behind the 12 bytes of "RIFF", size and "WAVE"; each has a name of 4
        // bytes, a size of 4 bytes and then its content.
        size_t at = 12;
        bool fmt = false, data = false;
        while (at + 8 <= b.size()) {
            const std::string id = b.substr(at, 4);
            const uint32_t size = u32(at + 4);
            // Has to come before the content is read: past this point the whole chunk is known to
            // lie inside the file.
            if (at + 8 + size > b.size()) {
                p.push_back(name + ": chunk " + id + " runs past the end of the file");
                break;
            }
            if (id == "fmt ") {
                fmt = true;
                // The fields read below end at byte 16 of the content, so the 18 byte minimum
                // covers them. Content starts at at + 8, which puts the format at its offset 0 and
                // the sample width at its offset 14.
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
            // Chunks are padded to an even length and the size does not count the pad byte: a size
            // of 5 advances by 8 + 5 + 1 = 14.
            at += 8 + size + (size & 1);
        }
        if (!fmt) p.push_back(name + ": fmt chunk missing");
        if (!data) p.push_back(name + ": data chunk missing");
        std::vector<int16_t> samples;
        int rate = 0;
        std::string why;
        // Clipping can only be measured on samples, so it waits until both chunks were seen and
        // the file decodes.
        if (fmt && data && decodeWav16(b, samples, rate, why))
            if (const int clipped = measureSound(samples, rate).clipped; clipped > 0)
                p.push_back(name + ": " + std::to_string(clipped) +
                            " samples at full scale: it clips (leave headroom, many effects play at once)");
    }
    return p;
}

std::vector<std::string> soundFiguresReport(ContentReader& reader) {
    std::vector<std::string> lines = {"effect    length   peak    RMS  loudest  centroid  <200Hz"};
    for (int n = 0; n < 20; ++n) {
        const std::string name = "sound\\" + std::to_string(n) + ".wav";
        Bytes b;
        std::vector<int16_t> samples;
        int rate = 0;
        // Preset for the case that the read fails, since decodeWav16 is then not called and cannot
        // give a reason of its own.
        std::string why = "missing";
        if (!reader.readFile(name, b) || !decodeWav16(b, samples, rate, why)) {
            lines.push_back(name + ": " + why);
            continue;
        }
        const SoundFigures f = measureSound(samples, rate);
        // The field widths follow the header line above, so the two have to be changed together.
        char line[160];
        std::snprintf(line, sizeof line, "%-8d %5.0f ms %6.1f %6.1f %8.1f %7.0f Hz %6.0f %%", n, f.seconds * 1000, f.peakDb,
                      f.rmsDb, f.loudestDb, f.centroidHz, f.lowShare * 100);
        lines.push_back(line);
    }
    return lines;
}

// Unlike the other checks this one stops at the first problem, because each track is found only
// through the length of the one before it. An empty result means the file passed.
std::vector<std::string> checkMidi(ContentReader& reader, const std::string& name) {
    Bytes b;
    if (!reader.readFile(name, b)) return {name + ": missing"};
    // MIDI files store numbers with the high byte first, the reverse of the WAV reader in
    // checkSounds.
    auto u32be = [&](size_t at) {
        return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
               uint32_t(uint8_t(b[at + 3]));
    };
    if (b.size() < 14 || b.compare(0, 4, "MThd") != 0 || u32be(4) != 6) return {name + ": not a Standard MIDI File"};
    const int format = uint8_t(b[8]) << 8 | uint8_t(b[9]);
    const int tracks = uint8_t(b[10]) << 8 | uint8_t(b[11]);
    if (format > 1) return {name + ": MIDI format " + std::to_string(format) + "; use 0 or 1"};
    // The first track follows the 8 byte chunk head and the 6 bytes of header content that were
    // just confirmed.
    size_t at = 14;
    for (int t = 0; t < tracks; ++t) {
        if (at + 8 > b.size() || b.compare(at, 4, "MTrk") != 0)
            return {name + ": track " + std::to_string(t) + " missing"};
        const uint32_t size = u32be(at + 4);
        if (at + 8 + size > b.size()) return {name + ": track " + std::to_string(t) + " runs past the end of the file"};
        // The end-of-track event is the bytes FF 2F 00. Its length is given explicitly because the
        // zero byte would otherwise end the string after two. Testing size < 3 first keeps the
        // start within the track: at 14 with size 20 the comparison begins at 39.
        if (size < 3 || b.compare(at + 8 + size - 3, 3, std::string("\xFF\x2F\x00", 3)) != 0)
            return {name + ": track " + std::to_string(t) + " does not end with an end-of-track event"};
        at += 8 + size;
    }
    return {};
}

namespace {

// Widens 5 and 6 bit channels to 8 bits by repeating their top bits below, so that full stays
// full: 31 becomes 248 | 7 = 255, and 16 becomes 128 | 4 = 132.
Rgb rgbOf565(uint16_t v) {
    const int r = v >> 11 & 31, g = v >> 5 & 63, b = v & 31;
    return rgb8(r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2);
}

// Undoes the sRGB curve for a channel from 0 to 1. Luminance and Lab are defined on linear light,
// so both go through here.
double linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double luminance(Rgb c) { return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b); }

struct Lab {
    double l, a, b;
};

// Converts by way of XYZ, scaled to the D65 white point, so white gets l = 100 and greys have a
// and b close to 0. Distances in this space roughly follow how different two colours look.
Lab labOf(Rgb c) {
    const double r = linear(c.r), g = linear(c.g), b = linear(c.b);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047, y = 0.2126 * r + 0.7152 * g + 0.0722 * b,
                 z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// Mean colour of a surface's pixels in a row range, key pixels left out.
bool surfaceMean(platform::Surface& s, int top, int bottom, Rgb& mean) {
    platform::LockedRect lock;
    if (s.lock(lock) != platform::SurfaceOk) return false;
    const bool keyed = s.hasColorKey();
    const uint16_t key = s.colorKey();
    double r = 0, g = 0, b = 0;
    long n = 0;
    // A row range that reaches below the surface is cut at its height. Key pixels are skipped
    // since they show what lies behind, not a colour of their own.
    for (int y = top; y < std::min(bottom, s.height()); ++y)
        for (int x = 0; x < s.width(); ++x) {
            const uint16_t v = lock.row(y)[x];
            if (keyed && v == key) continue;
            const Rgb c = rgbOf565(v);
            r += c.r, g += c.g, b += c.b, ++n;
        }
    s.unlock();
    // With no pixel counted there is no mean, and dividing would fail. The caller sees the same
    // false as for a failed lock.
    if (n == 0) return false;
    mean = {r / double(n), g / double(n), b / double(n)};
    return true;
}

}  // namespace

// Gives an empty list when the sprites do not load or a layer has no mean colour, since each entry
// is a comparison against all the layers.
std::vector<Contrast> measureContrast(ContentReader& reader) {
    // The first engine mode is enough for measuring colours. The session is kept to the end of the
    // function because the tables read below belong to what was loaded under it.
    const EngineSession session(reader.folder(), engineModes().front());
    LoadMessages messages;
    if (!session.ok() || !loadSequenceFile(SequenceFileName, &messages)) return {};
    struct Band {
        const char* name;
        int surface, top, bottom;
    };
    // what lies behind a flying sprite: the far layer, the middle layer and
    // the trees over it (the front layer is drawn over the sprites)
    const Band bands[] = {{"sky", 0, 0, 180}, {"hills", 0, 180, 340}, {"trees", 1, 0, 480}};
    // The names are string literals, so the pointers copied from here into the results stay valid
    // after this list is gone.
    std::vector<std::pair<const char*, Rgb>> layers;
    for (const Band& band : bands) {
        Rgb mean{};
        platform::Surface* s = surfaceTable[band.surface].get();
        if (!s || !surfaceMean(*s, band.top, band.bottom, mean)) return {};
        layers.push_back({band.name, mean});
    }
    std::vector<Contrast> out;
    for (const int index : {7, 13, 14, 15, 19, 20, 21, 22, 23, 24, 25, 26, 48, 49, 51, 52}) {
        const SequenceRule* rule = ruleFor(index);
        const SpriteFrame* seq = sequenceTable[index].get();
        if (!rule || !seq) continue;
        // the frames that collide are the ones seen flying; their body is
        // what lies inside the one-pixel edge (the outline)
        double r = 0, g = 0, b = 0;
        long n = 0;
        // Pixels of all these frames go into one sum, so a frame with a larger body weighs more in
        // the mean.
        for (int f : rule->boxed) {
            if (f >= seq[0].count) continue;
            const Frame16 image = expandFrame(seq[f]);
            // A position outside the image counts as transparent, so pixels on the image's border
            // are treated as outline too.
            auto in = [&](int x, int y) { return x >= 0 && y >= 0 && x < image.width && y < image.height && image.isOpaque(x, y); };
            // A pixel counts only if it and its four direct neighbours are opaque. A solid block
            // of 10 x 10 thus contributes its inner 8 x 8, 64 pixels.
            for (int y = 0; y < image.height; ++y)
                for (int x = 0; x < image.width; ++x)
                    if (in(x, y) && in(x - 1, y) && in(x + 1, y) && in(x, y - 1) && in(x, y + 1)) {
                        const Rgb c = rgbOf565(image.pixel(x, y));
                        r += c.r, g += c.g, b += c.b, ++n;
                    }
        }
        // Sprites too thin to have an inside are left out of the result rather than shown with a
        // made-up colour.
        if (n == 0) continue;
        Contrast c{index, rule->name, {r / double(n), g / double(n), b / double(n)}, {}};
        const Lab mine = labOf(c.mean);
        const double lum = luminance(c.mean);
        for (const auto& [name, colour] : layers) {
            const double other = luminance(colour);
            const Lab lab = labOf(colour);
            // The first figure is the WCAG contrast ratio, lighter over darker, from 1 for equal
            // luminance to 1.05 / 0.05 = 21 for white on black. The second is the plain distance
            // in Lab, which also catches a difference in hue at equal brightness.
            c.layers.push_back({name, (std::max(lum, other) + 0.05) / (std::min(lum, other) + 0.05),
                                std::hypot(mine.l - lab.l, mine.a - lab.a, mine.b - lab.b)});
        }
        out.push_back(std::move(c));
    }
    return out;
}

std::string contrastLine(const Contrast& c) {
    char head[96];
    // The mean is held as 0 to 1 per channel and printed as 0 to 255. snprintf cuts a long name to
    // fit the buffer instead of writing past it.
    std::snprintf(head, sizeof head, "sequence %d (%s): mean %d %d %d:", c.index, c.name.c_str(), int(std::lround(c.mean.r * 255)),
                  int(std::lround(c.mean.g * 255)), int(std::lround(c.mean.b * 255)));
    std::string line = head;
    for (size_t i = 0; i < c.layers.size(); ++i) {
        char part[64];
        std::snprintf(part, sizeof part, "%s %s %.1f:1 dE %.0f", i ? "," : "", c.layers[i].name, c.layers[i].ratio,
                      c.layers[i].deltaE);
        line += part;
    }
    return line;
}

std::vector<std::string> checkContent(ContentReader& reader) {
    std::vector<std::string> all;
    auto add = [&](std::vector<std::string> v) { all.insert(all.end(), v.begin(), v.end()); };
    add(checkPictures(reader));
    add(checkSounds(reader));
    add(checkSprites(reader));
    // Filled by checkScript with the music files that exist, so the script has to be checked
    // before the MIDI loop below. If the script cannot be read, only the ending music is left to
    // check.
    std::vector<std::string> music;
    add(checkScript(reader, music));
    music.push_back(EndingMusicName);
    for (const std::string& m : music) add(checkMidi(reader, m));
    return all;
}

}  // namespace content
