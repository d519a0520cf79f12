/*
 * Fills the sequence and surface tables from the records of a sequence file. loadSequenceFile
 * checks the two leading tokens, then hands the records to a SequenceReader that pulls fields from
 * the same token stream, so a record must consume its own fields before the loop can find the next
 * one. Open records load and store images; set records change sequences already in the table, so
 * they must come after the open record for their index. A problem is reported and ends its record,
 * not the load.
 */
#include "sprites/SequenceFile.h"

#include <cstdio>
#include <string>

#include "display/Surfaces.h"
#include "settings/Settings.h"
#include "sprites/SpriteFile.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteInfo.h"
#include "sprites/TokenReader.h"
#include "state/GameState.h"

namespace {

class SequenceReader {
public:
    // The layout is taken once, here; without settings the pixels stay 5-6-5.
    SequenceReader(TokenReader& in, LoadMessages* messages)
        : in_(in), messages_(messages), is555_(game.settings && game.settings->is555) {}

    void openRecord();
    void setRecord();

private:
    void report(const std::string& text) { reportLoadProblem(messages_, text); }
    bool sequenceIndexOk(const RecordFields& fields, int64_t index) {
        // Unread fields are reported first: the index may then still be its initial 0, which would
        // pass the range test.
        if (!fields.ok()) {
            report(fields.problem());
            return false;
        }
        if (index < 0 || index >= SequenceTableSize) {
            report(in_.where("sequence index " + std::to_string(index) + " outside 0-127"));
            return false;
        }
        return true;
    }
    // Reads "label colour [level]" of a treatment. Colours and levels are
    // 16-bit values: both keep their low 16 bits, and a colour that needed
    // cutting is reported. A field that cannot be read is left in fields
    // for the caller's check.
    void treatmentArguments(RecordFields& fields, bool withLevel, SpriteTreatment& t) {
        int64_t colour = 0, level = 0;
        fields.label();
        fields.integer(colour);
        // Noted before the level is read, so that the message gives the reader's line at the
        // colour even if the level stands on a later one.
        const int line = in_.line();
        if (withLevel) fields.integer(level);
        if (!fields.ok()) return;
        // Colour 70000 (0x11170) becomes 0x1170, which the report below shows; a level of -1
        // becomes 65535 without a report.
        t.colour = uint16_t(colour);
        t.level = int32_t(uint16_t(level));
        if (colour < 0 || colour > 0xFFFF) {
            char kept[8];
            std::snprintf(kept, sizeof kept, "0x%04X", unsigned(t.colour));
            report(in_.path() + ": line " + std::to_string(line) + ": colour " + std::to_string(colour) +
                   " outside 0-65535; its low 16 bits " + kept + " are used");
        }
    }
    // Needs a loaded sequence at index. The loop takes its length from frame 0, whose count is the
    // number of frames; the count of a later frame is just its file header word.
    void deriveAll(int32_t index, const SpriteTreatment& t) {
        SpriteFrame* sequence = sequenceTable[index].get();
        for (uint32_t i = 0; i < sequence[0].count; ++i) deriveFrame(sequence[i], t.code, t.colour, t.level, is555_);
    }

    TokenReader& in_;
    LoadMessages* messages_;
    bool is555_;
};

void SequenceReader::openRecord() {
    RecordFields fields(in_);
    std::string kind, path;
    fields.word(kind);
    fields.word(path);
    if (kind == "bitmap") {
        int64_t index = 0;
        std::string memory;
        fields.label();
        fields.label();
        fields.integer(index);
        fields.label();
        fields.word(memory);
        if (!fields.ok()) return report(fields.problem());
        if (index < 0 || index >= SurfaceTableSize)
            return report(in_.where("surface index " + std::to_string(index) + " outside 0-255"));
        std::string why;
        // Any word other than "systemmemory" selects the video loader.
        auto surface = memory == "systemmemory" ? loadSurfaceBitmap(path, why) : loadVideoBitmap(path, why);
        if (!surface) {
            // The loader's reason may already name the path; it is put in front only when it does
            // not.
            return report(in_.where(why.find(path) == std::string::npos ? path + ": " + why : why));
        }
        storeSurface(int32_t(index), std::move(surface));
        return;
    }
    // Another kind is dropped without a message when both words could be read; the tokens after
    // them go back to the main loop.
    if (kind != "sprite") {
        if (!fields.ok()) report(fields.problem());
        return;
    }

    int64_t index = 0;
    std::string modifier;
    fields.label();
    fields.integer(index);
    fields.label();
    fields.word(modifier);
    // At most one of these gets a code. "fill" sets load, which recolours the frames themselves
    // while they are decoded; "derivedfill" sets derive, which keeps them plain and builds
    // recoloured copies beside them.
    SpriteTreatment load, derive;
    if (modifier == "fill") load.code = TreatFill;
    else if (modifier == "add") load.code = TreatTint;
    else if (modifier == "alpha") load.code = TreatAlpha;
    else if (modifier == "derivedfill") derive.code = TreatFill;
    else if (modifier == "derivedadd") derive.code = TreatTint;
    else if (modifier == "derivedalpha") derive.code = TreatAlpha;
    else if (modifier != "nothing") {
        if (fields.ok()) report(in_.where("unknown sprite modifier \"" + modifier + "\""));
        else report(fields.problem());
        return;
    }
    if (load.code) treatmentArguments(fields, load.code == TreatAlpha, load);
    if (derive.code) treatmentArguments(fields, derive.code == TreatAlpha, derive);
    // Tested after the treatment's arguments, so that a bad index still leaves the reader past
    // them, and before the image file is opened.
    if (!sequenceIndexOk(fields, index)) return;

    std::string error;
    SpriteSequence sequence =
        load.code == TreatAlpha ? loadSpriteAlpha(path, is555_, load.colour, load.level, TreatAlpha, error)
        : load.code             ? loadSpriteColoured(path, is555_, load.colour, load.code, error)
                                : loadSprite(path, is555_, error);
    // A failed load leaves the entry's earlier sequence and its frame count in place.
    if (!sequence) return report(in_.where(error));
    const int32_t i = int32_t(index);
    // Stored before deriving, because deriveAll finds the frames through the table.
    storeSequence(i, std::move(sequence));
    if (derive.code) deriveAll(i, derive);
    frameCountTable[i] = sequenceTable[i][0].count;
}

void SequenceReader::setRecord() {
    RecordFields fields(in_);
    std::string what;
    fields.word(what);
    if (what == "derived") {
        int64_t index = 0;
        std::string kind;
        fields.label();
        fields.integer(index);
        fields.label();
        fields.word(kind);
        SpriteTreatment t;
        if (kind == "fill") t.code = TreatFill;
        else if (kind == "add") t.code = TreatTint;
        else if (kind == "alpha") t.code = TreatAlpha;
        else {
            if (fields.ok()) report(in_.where("unknown derived kind \"" + kind + "\""));
            else report(fields.problem());
            return;
        }
        treatmentArguments(fields, t.code == TreatAlpha, t);
        if (!sequenceIndexOk(fields, index)) return;
        // The index is known to be in range here, so the entry can be looked up; deriveAll would
        // read frame 0 of a null array without this test.
        if (!sequenceTable[index]) return report(in_.where("derived frames for the empty sequence " + std::to_string(index)));
        deriveAll(int32_t(index), t);
        return;
    }
    if (what != "info") {
        if (!fields.ok()) report(fields.problem());
        return;
    }
    std::string path, infoKind, anchor;
    int64_t index = 0;
    fields.word(path);
    fields.label();
    fields.integer(index);
    fields.word(infoKind);
    if (infoKind == "collide") {
        fields.label();
        fields.word(anchor);
    } else if (infoKind != "surface") {
        if (fields.ok()) report(in_.where("unknown info kind \"" + infoKind + "\""));
        else report(fields.problem());
        return;
    }
    // By now a collide record has given up its anchor word too, so a refused index does not leave
    // that word behind for the main loop.
    if (!sequenceIndexOk(fields, index)) return;
    if (!sequenceTable[index]) return report(in_.where("info file for the empty sequence " + std::to_string(index)));
    if (infoKind == "surface") {
        loadSurfaceInfo(path, int32_t(index), messages_);
        return;
    }
    // The known words give positive flags, so a negative answer means an unknown word.
    const int32_t flags = anchorFlagsOf(anchor);
    if (flags < 0) return report(in_.where("unknown anchor word \"" + anchor + "\""));
    loadCollideInfo(path, int32_t(index), flags, messages_);
}

}  // namespace

int loadSequenceFile(std::string_view path, LoadMessages* messages) {
    TokenReader in(path);
    if (!in.isOpen()) {
        reportLoadProblem(messages, std::string(path) + ": cannot be opened (" + in.openError() + ")");
        return 0;
    }
    std::string token;
    if (!in.next(token) || token != SequenceFileMagic) {
        reportLoadProblem(messages, in.path() + ": not a sequence file (first token is not " + SequenceFileMagic + ")");
        return 0;
    }
    if (!in.next(token) || token != "#start") {
        reportLoadProblem(messages, in.where("the second token must be \"#start\""));
        return 0;
    }
    SequenceReader reader(in, messages);
    // Until the first "open" or "set" there is no record kind, and tokens are passed over.
    enum { None, Open, Set } kind = None;
    while (in.next(token)) {
        if (token == "open") kind = Open;
        else if (token == "set") kind = Set;
        else if (token == "#end") break;
        // Any other token stands for the keyword of the last record kind.
        if (kind == Open) reader.openRecord();
        else if (kind == Set) reader.setRecord();
    }
    // Reached through "#end" or by running out of tokens, also when records were refused.
    return 1;
}
