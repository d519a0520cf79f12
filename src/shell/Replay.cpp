/*
 * Records a game as its input per logic step, stores it as a compact checked byte string, and
 * plays it back. ReplayRecorder samples the input in beginStep, holds it for the game until
 * endStep, and adds digests of the game state; finish encodes the result with encodeReplay and
 * writes it. decodeReplay turns such bytes back into ReplayData, or says why it cannot.
 * ReplayPlayer then holds the recorded input in the same beginStep and endStep pairs and compares
 * its own digests with the recorded ones. contentDigest and replayMismatch tell beforehand whether
 * a recording fits the running game.
 */
#include "shell/Replay.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <nettle/sha2.h>
#include <system_error>
#include <zlib.h>

#include "objects/GameObject.h"
#include "objects/Random.h"
#include "platform/files.h"
#include "platform/message.h"
#include "platform/window.h"
#include "shell/FrameTimer.h"
#include "shell/ScoreBoard.h"
#include "state/GameState.h"

namespace {

constexpr char Magic[4] = {'V', 'R', 'P', 'L'};
// 4 bytes of magic, four 16-bit fields (8), the content digest (32) and five 32-bit fields (20).
constexpr size_t HeaderBytes = 64;
// Format 1 lacks the rules, the unused field and the table size: 2 + 2 + 4 bytes fewer.
constexpr size_t FormatOneHeaderBytes = 56;
constexpr size_t CrcBytes = 4;
// The smallest run and digest in the body, to bound the counts before
// anything is allocated for them.
constexpr size_t MinRunBytes = 3;
// Four varints of at least one byte each and four 32-bit hashes: 4 + 16. A run is three varints,
// hence 3.
constexpr size_t MinDigestBytes = 20;

// ---- bytes ----

void put16(std::string& out, uint16_t v) {
    // Low byte first, written by shifts, so the file is the same whatever the machine's byte
    // order.
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}

void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

// Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes AC 02. The
// do loop makes 0 one byte rather than none.
void putVarint(std::string& out, uint64_t v) {
    do {
        uint8_t b = v & 0x7F;
        v >>= 7;
        if (v) b |= 0x80;
        out.push_back(char(b));
    } while (v);
}

uint32_t crcOf(std::string_view bytes) {
    uLong crc = crc32(0, nullptr, 0);
    // zlib takes at most uInt bytes a call.
    for (size_t at = 0; at < bytes.size();) {
        const size_t n = std::min(bytes.size() - at, size_t(1) << 30);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + at), uInt(n));
        at += n;
    }
    return uint32_t(crc);
}

// A cursor over bytes it does not own, so the viewed buffer must outlive it. Each read checks
// left() before touching the data; at_ therefore stays within the view and left() cannot wrap
// below zero.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool u16(uint16_t& v) {
        if (left() < 2) return false;
        v = uint16_t(byte(0) | byte(1) << 8);
        at_ += 2;
        return true;
    }
    bool u32(uint32_t& v) {
        if (left() < 4) return false;
        v = uint32_t(byte(0)) | uint32_t(byte(1)) << 8 | uint32_t(byte(2)) << 16 | uint32_t(byte(3)) << 24;
        at_ += 4;
        return true;
    }
    // Unlike the fixed-size reads, a failed varint may already have moved the cursor, so callers
    // give up rather than retry.
    bool varint(uint64_t& v) {
        v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (left() < 1) return false;
            const uint8_t b = byte(0);
            ++at_;
            // The tenth byte holds bit 63 alone.
            if (shift == 63 && b > 1) return false;
            v |= uint64_t(b & 0x7F) << shift;
            if (!(b & 0x80)) return true;
        }
        return false;
    }
    bool varint32(uint32_t& v) {
        uint64_t w;
        if (!varint(w) || w > UINT32_MAX) return false;
        v = uint32_t(w);
        return true;
    }
    bool bytes(uint8_t* out, size_t n) {
        if (left() < n) return false;
        std::memcpy(out, bytes_.data() + at_, n);
        at_ += n;
        return true;
    }
    size_t left() const { return bytes_.size() - at_; }

private:
    // Going through uint8_t stops a char of 0x80 or more from extending its sign over the upper
    // bits. There is no bounds check here: the caller has made it.
    uint32_t byte(size_t i) const { return uint8_t(bytes_[at_ + i]); }
    std::string_view bytes_;
    size_t at_ = 0;
};

// ---- steps ----

// Bits 0-13 and 14-27: both players' inputBits; 28-42 and 43-57: their
// buttons; 58 the Escape key; 59 the pause.
constexpr uint64_t PackedBits = (uint64_t(1) << 60) - 1;

// The masks keep a field from spilling into its neighbour, and the casts widen before the shift.
// Player 2's lowest button, for example, lands on bit 43. unpack must mirror any change here, and
// PackedBits must cover every bit used.
uint64_t pack(const ReplayStep& s) {
    return uint64_t(s.input.bits[0] & 0x3FFF) | uint64_t(s.input.bits[1] & 0x3FFF) << 14 |
           uint64_t(s.input.buttons[0] & 0x7FFF) << 28 | uint64_t(s.input.buttons[1] & 0x7FFF) << 43 |
           uint64_t(s.input.escape) << 58 | uint64_t(s.paused) << 59;
}

// The word after a step's input: its draws (8 bits), F5's banner plus one
// (up to 256, 12 bits), and the key given to a control in it. Replays
// without keys read the same as before.
constexpr uint32_t AfterBannerMask = 0xFFF;
// The draws take 8 bits and the banner 12, so the key starts at bit 20.
constexpr int AfterKeyShift = 20;

// Undoes pack and afterWord. decodeReplay refuses unknown bits and oversized keys first, so the
// narrowing casts here drop nothing.
ReplayStep unpack(uint64_t v, uint32_t after) {
    ReplayStep s;
    s.input.bits[0] = uint16_t(v & 0x3FFF);
    s.input.bits[1] = uint16_t((v >> 14) & 0x3FFF);
    s.input.buttons[0] = uint16_t((v >> 28) & 0x7FFF);
    s.input.buttons[1] = uint16_t((v >> 43) & 0x7FFF);
    s.input.escape = (v >> 58) & 1;
    s.paused = (v >> 59) & 1;
    s.draws = uint8_t(after & 0xFF);
    s.bannerBefore = int16_t(int((after >> 8) & AfterBannerMask) - 1);
    s.input.key = uint8_t(after >> AfterKeyShift);
    return s;
}

// A bannerBefore of -1 is stored as 0. Three draws without banner or key give 3; with the banner
// after two of them, 3 | 3 << 8 = 771.
uint32_t afterWord(const ReplayStep& s) {
    return uint32_t(s.draws) | uint32_t(s.bannerBefore + 1) << 8 | uint32_t(s.input.key) << AfterKeyShift;
}

// ---- state digest ----

struct Fnv {
    // The 32-bit FNV-1a hash. It depends on the order of the values, so the same objects in
    // another list order give another hash.
    uint32_t h = 2166136261u;
    void add(uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 16777619u;
        }
    }
};

// ---- content ----

bool isGameFile(const std::filesystem::path& relative) {
    const std::string first = [&] {
        std::string s = relative.begin()->string();
        for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }();
    if (std::distance(relative.begin(), relative.end()) == 1) return first == "stage1script.txt";
    return first == "cg" || first == "sprite" || first == "sound" || first == "music";
}

}  // namespace

// Writes header, body, score tables and checksum in the order decodeReplay reads them. The body
// comes first because the header needs its size.
std::string encodeReplay(const ReplayData& r) {
    std::string body;
    uint64_t last = 0;
    for (const ReplayRun& run : r.runs) {
        const uint64_t v = pack(run.step);
        putVarint(body, run.length);
        // XOR with the previous run's input leaves just the changed bits. If only bit 0 differs
        // the delta is 1, a single byte, whatever else is held down.
        putVarint(body, v ^ last);
        putVarint(body, afterWord(run.step));
        last = v;
    }
    uint32_t lastStep = 0;
    for (const StateDigest& d : r.digests) {
        // Steps are stored as gaps: digests at steps 60 and 120 are written as 60 and 60. They
        // must be in rising order, as the decoder refuses a gap of 0.
        putVarint(body, d.step - lastStep);
        putVarint(body, d.randCount);
        putVarint(body, d.scene);
        putVarint(body, d.objects);
        for (uint32_t h : {d.kinds, d.positions, d.lives, d.states}) put32(body, h);
        lastStep = d.step;
    }
    std::string out(Magic, sizeof Magic);
    put16(out, r.header.version);
    put16(out, r.header.logicRate);
    put16(out, r.header.rules);
    // Fills the header; the decoder reads it and ignores its value.
    put16(out, 0);
    out.append(reinterpret_cast<const char*>(r.header.content.data()), r.header.content.size());
    put32(out, r.steps);
    put32(out, uint32_t(r.runs.size()));
    put32(out, uint32_t(r.digests.size()));
    put32(out, uint32_t(body.size()));
    put32(out, uint32_t(r.header.scoreTables.size()));
    out += body;
    out += r.header.scoreTables;
    // The checksum is computed before put32 appends it, so it covers everything in front of it.
    put32(out, crcOf(out));
    return out;
}

// Returns false with the reason in why; r may then hold parts of the header and is not to be
// played. checkSum false skips just the checksum comparison, while the checks of sizes and
// structure still run.
bool decodeReplay(std::string_view bytes, ReplayData& r, std::string& why, bool checkSum) {
    r = ReplayData{};
    if (bytes.size() < sizeof Magic + 2) {
        why = bytes.empty() ? "empty" : "truncated: " + std::to_string(bytes.size()) + " bytes, not even a header";
        return false;
    }
    if (std::memcmp(bytes.data(), Magic, sizeof Magic) != 0) {
        why = "not a replay file";
        return false;
    }
    Reader in(bytes.substr(sizeof Magic));
    uint32_t runs = 0, digests = 0, bodyBytes = 0, tableBytes = 0;
    // The size check above covers magic and version, so this read cannot fail.
    in.u16(r.header.version);
    // Format 1 is read as far as its header, so that its games are refused
    // for the rules they follow, naming them.
    const bool formatOne = r.header.version == 1;
    if (r.header.version != ReplayFormatVersion && !formatOne) {
        why = "replay format version " + std::to_string(r.header.version) + "; this game reads version " +
              std::to_string(ReplayFormatVersion);
        return false;
    }
    const size_t headerBytes = formatOne ? FormatOneHeaderBytes : HeaderBytes;
    // From here the whole header is known to be present, which is why the results of its reads are
    // not looked at.
    if (bytes.size() < headerBytes + CrcBytes) {
        why = "truncated: " + std::to_string(bytes.size()) + " bytes, shorter than the header";
        return false;
    }
    in.u16(r.header.logicRate);
    // Format 1 has no rules field; its games count as rules 1, for replayMismatch to compare.
    r.header.rules = 1;
    // Held from here on as the format this game writes; its rules say what
    // it was.
    r.header.version = ReplayFormatVersion;
    if (!formatOne) {
        uint16_t unused = 0;
        in.u16(r.header.rules);
        in.u16(unused);
    }
    in.bytes(r.header.content.data(), r.header.content.size());
    in.u32(r.steps);
    in.u32(runs);
    in.u32(digests);
    in.u32(bodyBytes);
    if (!formatOne) in.u32(tableBytes);
    if (r.steps > MaxReplaySteps) {
        why = "too long: " + std::to_string(r.steps) + " steps; the longest replay played is " +
              std::to_string(MaxReplaySteps) + " steps (four hours)";
        return false;
    }
    if (tableBytes > ReplayMaxTableBytes) {
        why = "corrupt: high-score tables of " + std::to_string(tableBytes) + " bytes";
        return false;
    }
    // Added in 64 bits: the body size comes straight from the file, and near 4 GiB a 32-bit sum
    // would wrap and pass the size checks.
    const uint64_t whole = uint64_t(headerBytes) + bodyBytes + tableBytes + CrcBytes;
    if (bytes.size() < whole) {
        why = "truncated: " + std::to_string(bytes.size()) + " of " + std::to_string(whole) + " bytes";
        return false;
    }
    if (bytes.size() > whole) {
        why = "corrupt: " + std::to_string(bytes.size() - whole) + " bytes after the end of the replay";
        return false;
    }
    if (checkSum) {
        Reader crc(bytes.substr(whole - CrcBytes));
        uint32_t stored = 0;
        crc.u32(stored);
        if (stored != crcOf(bytes.substr(0, whole - CrcBytes))) {
            why = "corrupt: its checksum does not match its contents";
            return false;
        }
    }
    // Drops the runs and digests read so far, so a failed decode leaves no half-filled list, and
    // returns false for the caller to pass on.
    auto corrupt = [&](const std::string& what) {
        why = "corrupt: " + what;
        r.runs.clear();
        r.digests.clear();
        return false;
    };
    // Bounds the reserve calls below by the bytes really there. A body of 100 bytes claiming 40
    // runs needs at least 120 and is refused.
    if (uint64_t(runs) * MinRunBytes + uint64_t(digests) * MinDigestBytes > bodyBytes)
        return corrupt("more runs and digests than its body holds");
    r.header.scoreTables.assign(bytes.substr(headerBytes + bodyBytes, tableBytes));
    Reader body(bytes.substr(headerBytes, bodyBytes));
    r.runs.reserve(runs);
    uint64_t last = 0, total = 0;
    for (uint32_t i = 0; i < runs; ++i) {
        uint64_t length = 0, delta = 0, after = 0;
        if (!body.varint(length) || !body.varint(delta) || !body.varint(after))
            return corrupt("run " + std::to_string(i + 1) + " is cut short");
        // Undoes the encoder's XOR: last still holds the previous run's input, and 0 before the
        // first.
        last ^= delta;
        total += length;
        if (length == 0 || total > r.steps) return corrupt("its runs do not add up to its steps");
        if (last & ~PackedBits) return corrupt("step input with unknown bits");
        // The stored banner is one more than the frames before it, so with 2 draws the values 0 to
        // 3 are possible and 4 is not.
        const uint64_t draws = after & 0xFF, banner = (after >> 8) & AfterBannerMask;
        if (banner > draws + 1) return corrupt("a banner after the frames of its step");
        // Also catches any bits above the key, which unpack would otherwise cut off unseen.
        if (after >> AfterKeyShift > 0xFF) return corrupt("a step with an unknown key");
        r.runs.push_back({uint32_t(length), unpack(last, uint32_t(after))});
    }
    if (total != r.steps) return corrupt("its runs do not add up to its steps");
    r.digests.reserve(digests);
    uint32_t lastStep = 0;
    for (uint32_t i = 0; i < digests; ++i) {
        StateDigest d;
        uint32_t gap = 0;
        if (!body.varint32(gap) || !body.varint32(d.randCount) || !body.varint32(d.scene) ||
            !body.varint32(d.objects) || !body.u32(d.kinds) || !body.u32(d.positions) || !body.u32(d.lives) ||
            !body.u32(d.states))
            return corrupt("digest " + std::to_string(i + 1) + " is cut short");
        // Keeps digest steps strictly rising and within the replay. ReplayPlayer::endStep waits
        // for one digest at a time and would stick at a step that never comes.
        if (gap == 0 || uint64_t(lastStep) + gap > r.steps) return corrupt("a digest outside its steps");
        d.step = lastStep += gap;
        r.digests.push_back(d);
    }
    if (body.left() != 0) return corrupt("bytes after its last digest");
    return true;
}

// An empty result means there is no objection. A replay of no steps passes, since it has nothing
// to check.
std::string unverifiableReason(const ReplayData& replay) {
    if (replay.steps == 0) return "";
    if (replay.digests.empty())
        return "it holds no digest of the game state, so nothing in its " + std::to_string(replay.steps) +
               " steps can be checked";
    return "";
}

// One entry per step, the inverse of setSteps.
std::vector<ReplayStep> expandRuns(const ReplayData& replay) {
    std::vector<ReplayStep> out;
    for (const ReplayRun& run : replay.runs) out.insert(out.end(), run.length, run.step);
    return out;
}

// Joins equal neighbours: steps A, A, B become runs of 2 and 1. Header and digests stay as they
// were, so digests taken from other steps no longer match.
void setSteps(ReplayData& replay, const std::vector<ReplayStep>& steps) {
    replay.runs.clear();
    for (const ReplayStep& s : steps) {
        if (!replay.runs.empty() && replay.runs.back().step == s) ++replay.runs.back().length;
        else replay.runs.push_back({1, s});
    }
    replay.steps = uint32_t(steps.size());
}

// Sums up the objects of all lists in list order. Kinds, positions, lives and states are hashed
// apart so that describeDifference can name what went astray.
StateDigest takeStateDigest(uint32_t step) {
    StateDigest d;
    d.step = step;
    d.randCount = varnak::randCallCount();
    d.scene = uint32_t(game.scene);
    Fnv kinds, positions, lives, states;
    for (int i = 0; i < ObjectListCount; ++i) {
        GameObject* head = objectLists[i];
        for (GameObject* o = head->next; o != head; o = o->next) {
            if (o->kind == KindListHead) continue;
            ++d.objects;
            // The list's index sits above the kind, so an object that moves to another list
            // changes the hash even if its kind stays.
            kinds.add(uint32_t(i) << 16 | o->kind);
            // The raw bits are hashed, not a rounded value, so the smallest drift in a coordinate
            // shows.
            positions.add(std::bit_cast<uint32_t>(o->x));
            positions.add(std::bit_cast<uint32_t>(o->y));
            lives.add(uint32_t(o->life));
            states.add(uint32_t(o->state));
        }
    }
    d.kinds = kinds.h;
    d.positions = positions.h;
    d.lives = lives.h;
    d.states = states.h;
    return d;
}

// Expects the recorded digest first and the played one second. The steps are not compared; if
// nothing else differs the result is empty.
std::string describeDifference(const StateDigest& a, const StateDigest& b) {
    std::vector<std::string> parts;
    auto counted = [&](const char* what, uint32_t x, uint32_t y) {
        if (x != y)
            parts.push_back(std::string(what) + " (recorded " + std::to_string(x) + ", played " + std::to_string(y) +
                            ")");
    };
    counted("the scene", a.scene, b.scene);
    counted("the generator's count", a.randCount, b.randCount);
    counted("the number of objects", a.objects, b.objects);
    if (a.kinds != b.kinds) parts.push_back("the objects' kinds");
    if (a.positions != b.positions) parts.push_back("the objects' positions");
    if (a.lives != b.lives) parts.push_back("the objects' lives");
    if (a.states != b.states) parts.push_back("the objects' states");
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? ", " : "") + parts[i];
    return out;
}

// Hashes the game files below the current directory, so it must be the content folder when this is
// called.
bool contentDigest(ContentDigest& digest, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::string> names;
    for (fs::recursive_directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec)) {
        // Without the leading "." the first component is the folder isGameFile looks at. The
        // generic form writes "/" on every platform, so names hash alike.
        const fs::path relative = it->path().lexically_relative(".");
        if (it->is_regular_file(ec) && isGameFile(relative)) names.push_back(relative.generic_string());
    }
    // A listing that broke off would give the digest of fewer files, so it fails instead.
    if (ec) {
        error = "cannot list the content folder (" + ec.message() + ")";
        return false;
    }
    // One order whatever the folder listing's, so the same files give the
    // same digest everywhere.
    std::sort(names.begin(), names.end());
    sha256_ctx sha;
    sha256_init(&sha);
    std::vector<uint8_t> contents;
    for (const std::string& name : names) {
        std::string why;
        if (!platform::readFile(name, contents, why, size_t(1) << 30)) {
            error = "cannot read the content file " + name + " (" + why + ")";
            return false;
        }
        // Name, zero byte and length go in before the contents. Renaming a file, or moving bytes
        // from the end of one to the start of the next, therefore changes the digest.
        std::string entry = name;
        entry.push_back('\0');
        put32(entry, uint32_t(contents.size()));
        sha256_update(&sha, entry.size(), reinterpret_cast<const uint8_t*>(entry.data()));
        sha256_update(&sha, contents.size(), contents.data());
    }
    sha256_digest(&sha, digest.size(), digest.data());
    return true;
}

// Version and rules keep the defaults of ReplayHeader. The score tables are not set here; the
// recorder fills them in at its first step.
bool currentReplayHeader(ReplayHeader& header, std::string& error) {
    header = ReplayHeader{};
    header.logicRate = uint16_t(frameTimer.logicRate);
    return contentDigest(header.content, error);
}

// Returns an empty string when the recording fits. The score tables are not compared, because
// playback brings its own.
std::string replayMismatch(const ReplayHeader& recorded, const ReplayHeader& here) {
    if (recorded.rules != here.rules)
        return "recorded under the game's rules version " + std::to_string(recorded.rules) +
               "; this game plays by rules version " + std::to_string(here.rules) +
               " (the same input would play another game)";
    if (recorded.logicRate != here.logicRate)
        return "recorded at " + std::to_string(recorded.logicRate) + " logic steps per second; this game runs " +
               std::to_string(here.logicRate);
    if (recorded.content != here.content)
        return "recorded with other content: the game files of this content folder (cg, sprite, sound, music, "
               "stage1script.txt) differ";
    return "";
}

// ---- recording ----

ReplayRecorder::ReplayRecorder(std::string path, const ReplayHeader& header, uint32_t maxSteps)
    : path_(std::move(path)), maxSteps_(std::min(maxSteps, MaxReplaySteps)) {
    // The limit is capped at MaxReplaySteps because decodeReplay refuses anything longer.
    data_.header = header;
}

// A finished step waits in current_ until the next one begins, since frames drawn and a banner
// raised after endStep still belong to it. Only then can it be compared with the last run and
// joined to it.
void ReplayRecorder::pushCurrent() {
    if (!haveCurrent_) return;
    if (!data_.runs.empty() && data_.runs.back().step == current_) ++data_.runs.back().length;
    else data_.runs.push_back({1, current_});
    haveCurrent_ = false;
}

// Call once before each logic step, with endStep after it. paused is only read here, whereas the
// player's beginStep sets it.
void ReplayRecorder::beginStep(bool& paused) {
    if (full_) return;
    // The tables as the game starts with them (start-up has read them).
    if (data_.steps == 0 && !haveCurrent_) data_.header.scoreTables = scoreBoardText();
    // Must come before current_ is overwritten below, or the previous step would be lost.
    pushCurrent();
    if (data_.steps >= maxSteps_) {
        // What is recorded stays a replay that plays and verifies.
        full_ = true;
        platform::printMessage(path_ + ": the recording stops at " + std::to_string(maxSteps_) +
                               " steps, the longest replay; the game goes on unrecorded");
        return;
    }
    current_ = ReplayStep{};
    current_.input = sampleInput();
    current_.paused = paused;
    // The game reads this one sample until endStep, so what it acts on is exactly what is
    // recorded.
    holdInput(&current_.input);
}

void ReplayRecorder::endStep() {
    if (full_) return;
    holdInput(nullptr);
    haveCurrent_ = true;
    ++data_.steps;
    // Taken at every step, not just the stored ones, because finish may need the state of
    // whichever step turns out to be the last. Steps count from 1 here.
    lastStepState_ = takeStateDigest(data_.steps);
    if (data_.steps % ReplayDigestEvery == 0) data_.digests.push_back(lastStepState_);
}

// haveCurrent_ is set only between endStep and the next beginStep, so frames before the first step
// are not counted.
void ReplayRecorder::frameDrawn() {
    if (full_) return;
    // More than 255 frames between two steps would need a stopped clock.
    if (haveCurrent_ && current_.draws < 255) ++current_.draws;
}

void ReplayRecorder::debugBannerRaised() {
    if (full_) return;
    // Notes how many frames of this step came before the banner: raised after the second, it
    // stores 2. A second banner in the same step replaces the first.
    if (haveCurrent_) current_.bannerBefore = current_.draws;
}

bool ReplayRecorder::finish(std::string& error) {
    // The last step is still waiting in current_; without this the runs would be one short of
    // steps and decodeReplay would refuse the file.
    pushCurrent();
    // The last step's state too, so a replay verifies to its very end.
    if (data_.steps % ReplayDigestEvery != 0) data_.digests.push_back(lastStepState_);
    std::string why;
    if (!platform::writeFileAtomically(path_, encodeReplay(data_), why)) {
        error = "cannot write the replay " + why;
        return false;
    }
    return true;
}

// ---- playing ----

ReplayPlayer::ReplayPlayer(ReplayData data, bool verify) : data_(std::move(data)), verify_(verify) {}

// Asks the keyboard directly, as the held input carries the recorded keys. The state flips on the
// press alone, so keeping Escape down does not toggle it again.
void ReplayPlayer::viewerKeys() {
    const bool down = platform::asyncKeyDown(platform::VirtualKey::Escape);
    if (down && !escapeWasDown_) viewerHeld_ = !viewerHeld_;
    escapeWasDown_ = down;
}

void ReplayPlayer::beginStep(bool& paused) {
    // True before the first step only. played_ is tested too because a replay without runs never
    // moves the other two.
    if (played_ == 0 && run_ == 0 && usedOfRun_ == 0) playAgainstScoreTables(data_.header.scoreTables);
    // Moves on once a run is used up: with lengths 2 and 1, steps 1 and 2 come from the first run
    // and step 3 from the second.
    while (run_ < data_.runs.size() && usedOfRun_ >= data_.runs[run_].length) {
        ++run_;
        usedOfRun_ = 0;
    }
    if (run_ < data_.runs.size()) {
        current_ = data_.runs[run_].step;
        ++usedOfRun_;
    } else {
        // Past the recording's end the game gets a default step instead of the last input held on.
        current_ = ReplayStep{};
    }
    paused = current_.paused;
    holdInput(&current_.input);
}

void ReplayPlayer::endStep() {
    holdInput(nullptr);
    ++played_;
    // Tested after played_ has gone up, matching the recorder, which also counts the step before
    // taking its digest.
    if (nextDigest_ < data_.digests.size() && data_.digests[nextDigest_].step == played_) {
        const StateDigest& recorded = data_.digests[nextDigest_++];
        const StateDigest here = takeStateDigest(played_);
        // Only the first difference is kept, as later ones may merely follow from it.
        if (!(here == recorded) && difference_.empty())
            difference_ = "step " + std::to_string(played_) + ": " + describeDifference(recorded, here);
    }
}
