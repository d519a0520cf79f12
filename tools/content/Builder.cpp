/*
 * Assembles the game's content in memory as a list of named files, then writes that list to disk.
 * buildContent encodes pictures, sprites, sounds, music and the script, and while doing so
 * composes the sequence file whose records open the bitmaps and sprites and attach their info
 * files. One packer is passed through all the sequences, so the sheet positions depend on the
 * order in which they are visited. writeContent takes the finished list and touches only files
 * whose bytes differ.
 */
#include "Builder.h"

#include "Rules.h"
#include "Sprites.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace content {

namespace {

constexpr int SurfaceSize = 256;
constexpr int Gutter = 2;
// Sheets for sprites are numbered from here, while buildContent numbers the stage pictures up from
// 0.
constexpr int FirstSurface = 16;

struct Placement {
    int surface, x, y;
};

// Shelf packing into 256 x 256 surfaces shared across sequences, with a
// gutter between rectangles so filtered drawing never bleeds a neighbour.
class SurfacePacker {
public:
    // Fills a shelf from left to right, then opens a shelf below it, then a new surface; earlier
    // surfaces are never revisited. Expects w and h of at most SurfaceSize. Three 100 x 50 blocks
    // go to x = 0, x = 102 and, as 204 + 100 exceeds 256, to x = 0 on the next shelf at y = 52.
    Placement place(int w, int h) {
        if (surface_ < 0) newSurface();
        if (x_ + w > SurfaceSize) {
            y_ += shelf_ + Gutter;
            x_ = 0;
            shelf_ = 0;
        }
        // Tested after the shelf change, because moving down may be what pushes the block past the
        // bottom.
        if (y_ + h > SurfaceSize) newSurface();
        const Placement p{surface_, x_, y_};
        x_ += w + Gutter;
        // A shelf is as tall as its tallest block, so the next one clears them all.
        shelf_ = std::max(shelf_, h);
        return p;
    }
    // The first block placing into a surface creates it.
    bool claim(int surface) { return created_.insert(surface).second; }

private:
    void newSurface() {
        surface_ = surface_ < 0 ? FirstSurface : surface_ + 1;
        x_ = y_ = shelf_ = 0;
    }
    int surface_ = -1, x_ = 0, y_ = 0, shelf_ = 0;
    // Remembered across sequences: a sheet begun by one sequence is only referred to by those that
    // follow.
    std::set<int> created_;
};

// Pads the index to three digits: 7 with "spr" gives sprite\s007.spr.
std::string seqName(int index, const char* ext) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "sprite\\s%03d.%s", index, ext);
    return buf;
}

std::string collideFile(const SequenceArt& s) {
    std::ostringstream o;
    o << "QXSpriteInfoFile1.0\n#collideinfo\nframes count " << s.frames.size() << "\n";
    for (size_t f = 0; f < s.frames.size(); ++f) {
        const ArtFrame& fr = s.frames[f];
        // Boxes are stored relative to the image centre and written relative to its top left
        // corner. In a frame 33 wide ox is 16, so a left of -5 becomes 11.
        const int ox = fr.image.width / 2, oy = fr.image.height / 2;
        // A frame without boxes still gets its line, with a count of 0, so the frame numbers stay
        // complete.
        o << "frame " << f << " " << fr.boxes.size() << "\n";
        for (const Box& b : fr.boxes)
            o << "box " << b.left + ox << " " << b.top + oy << " " << b.right + ox << " " << b.bottom + oy << "\n";
    }
    o << "#end\n";
    return o.str();
}

// Writes where each frame goes on the shared sheets, advancing the packer as it does. Call it once
// per sequence, in sequence order, or the positions change.
std::string surfaceFile(const SequenceArt& s, SurfacePacker& packer) {
    std::ostringstream o;
    o << "QXSpriteInfoFile1.0\n#surfaceinfo\nframes count " << s.frames.size() << "\n";
    const bool derived = s.hasDerived();
    for (size_t f = 0; f < s.frames.size(); ++f) {
        const int w = s.frames[f].image.width, h = s.frames[f].image.height;
        // frame and derived frame side by side, or stacked when too wide
        const bool sideBySide = !derived || 2 * w + Gutter <= SurfaceSize;
        // A frame and its derived twin are placed as one block, so both end up on the same
        // surface. A width of 127 gives 2 * 127 + 2 = 256 and just fits side by side; 128 would
        // need 258 and is stacked.
        const int bw = derived && sideBySide ? 2 * w + Gutter : w;
        const int bh = derived && !sideBySide ? 2 * h + Gutter : h;
        const Placement p = packer.place(bw, bh);
        o << "frame " << f << " " << (derived ? "true" : "false") << "\n";
        // Only the first block on a surface writes newsurface with size and key; repeating it
        // would create the sheet again.
        if (packer.claim(p.surface))
            o << "newsurface " << p.surface << " size " << SurfaceSize << " " << SurfaceSize << " key 31 0 31\n";
        else
            o << "surface " << p.surface << "\n";
        o << "at " << p.x << " " << p.y << "\n";
        if (derived) {
            if (sideBySide)
                o << "derived " << p.x + w + Gutter << " " << p.y << "\n";
            else
                o << "derived " << p.x << " " << p.y + h + Gutter << "\n";
        }
    }
    o << "#end\n";
    return o.str();
}

}  // namespace

std::vector<OutputFile> buildContent() {
    std::vector<OutputFile> out;
    for (auto& [name, pic] : menuPictures()) out.push_back({name, encodeBmp24(pic)});

    std::ostringstream seq;
    seq << "QXLoadsequenceFile1.0\n#start\n";
    int surface = 0;
    for (auto& [name, pic] : stagePictures()) {
        out.push_back({name, encodeBmp24(pic)});
        seq << "open bitmap " << name << " surface at " << surface++ << " memory systemmemory\n";
    }
    // Lives outside the loop so that sequences share sheets instead of each starting a new one.
    SurfacePacker packer;
    for (const SequenceArt& s : allSequences()) {
        std::vector<Frame16> frames;
        // Becomes true if at least one frame has a box; otherwise neither a collide file nor its
        // record is written.
        bool boxes = false;
        for (const ArtFrame& f : s.frames) {
            frames.push_back(f.image);
            boxes = boxes || !f.boxes.empty();
        }
        out.push_back({seqName(s.index, "spr"), encodeSpriteFile(frames)});
        // The sprite is opened before the info records that refer to its index.
        seq << "open sprite " << seqName(s.index, "spr") << " index " << s.index << " mode " << s.modifier << "\n";
        if (boxes) {
            out.push_back({seqName(s.index, "col"), collideFile(s)});
            seq << "set info " << seqName(s.index, "col") << " seq " << s.index << " collide anchor center\n";
        }
        out.push_back({seqName(s.index, "srf"), surfaceFile(s, packer)});
        seq << "set info " << seqName(s.index, "srf") << " seq " << s.index << " surface\n";
    }
    // The further scenery sets after the sprites, so the records before
    // them keep their lines.
    for (auto& [name, entry, pic] : sceneryPictures()) {
        out.push_back({name, encodeBmp24(pic)});
        seq << "open bitmap " << name << " surface at " << entry << " memory systemmemory\n";
    }
    seq << "#end\n";
    // Added only once the last record and #end are in the stream.
    out.push_back({SequenceFileName, seq.str()});

    const std::vector<std::vector<int16_t>> sounds = soundEffects();
    // A sound's position in the list is its file name, so reordering soundEffects renames the
    // files.
    for (size_t i = 0; i < sounds.size(); ++i)
        out.push_back({"sound\\" + std::to_string(i) + ".wav", encodeWav(sounds[i], SoundRate)});
    out.push_back({StageMusicName, stageMusic()});
    out.push_back({BossMusicName, bossMusic()});
    out.push_back({EndingMusicName, endingMusic()});
    out.push_back({ScriptFileName, stageScript()});
    return out;
}

// Turns the game's backslashes into slashes: sprite\s007.spr under out becomes
// out/sprite/s007.spr.
std::string diskPath(const std::string& dir, const std::string& gameName) {
    std::string rel = gameName;
    for (char& c : rel)
        if (c == '\\') c = '/';
    return dir + "/" + rel;
}

// Stops at the first failure; files written before it stay on disk.
bool writeContent(const std::string& dir, const std::vector<OutputFile>& files, std::string& error) {
    for (const OutputFile& f : files) {
        const std::filesystem::path path = diskPath(dir, f.gameName);
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) {
            error = path.parent_path().string() + ": " + ec.message();
            return false;
        }
        // unchanged files keep their time stamps, so nothing downstream rebuilds
        {
            // Compared in binary mode, byte for byte. A file that does not exist fails to open and
            // falls through to the write.
            std::ifstream in(path, std::ios::binary);
            if (in) {
                std::ostringstream old;
                old << in.rdbuf();
                if (old.str() == f.data) continue;
            }
        }
        std::ofstream o(path, std::ios::binary | std::ios::trunc);
        o.write(f.data.data(), std::streamsize(f.data.size()));
        // Closing flushes the buffer, so the check after it also catches errors that appear only
        // then, such as a full disk.
        o.close();
        if (!o) {
            error = path.string() + ": cannot write";
            return false;
        }
    }
    return true;
}

}  // namespace content
