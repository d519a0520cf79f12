// The in-memory frame record every game object draws from, its collision
// boxes, and the three tables the sequence file fills.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/surface.h"

// Pixels, relative to the sprite's anchor point.
struct RunSpanList;

struct CollisionBox {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

class SpriteFrame {
public:
    SpriteFrame() = default;
    // A derived frame starts with its base frame's sizes and nothing else.
    static std::unique_ptr<SpriteFrame> derivedFrom(const SpriteFrame& base);
    virtual ~SpriteFrame() = default;
    SpriteFrame(const SpriteFrame&) = delete;
    SpriteFrame& operator=(const SpriteFrame&) = delete;

    // First frame of a sequence: the number of frames; others: the header
    // word of their file block.
    uint16_t count = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint32_t wordCount = 0;
    std::unique_ptr<uint16_t[]> runs;            // run data in the display's layout
    platform::Surface* surface = nullptr;        // owned by surfaceTable
    std::unique_ptr<platform::Rect> sourceRect;  // the image inside surface
    std::unique_ptr<SpriteFrame> derived;        // recoloured copy for flashes
    // A derived frame shares its base frame's boxes, so they are shared.
    std::shared_ptr<CollisionBox> boxes[4];
    // The blitters' flat list of the opaque runs, made from runs on the
    // first draw (see RunSpans.h); not part of the frame's data.
    mutable std::shared_ptr<const RunSpanList> runSpans;
};

// A loaded sequence: one array of frames, its length kept with it.
using SpriteSequence = std::unique_ptr<SpriteFrame[]>;

constexpr int32_t SequenceTableSize = 128;
constexpr int32_t SurfaceTableSize = 256;

// Objects take their sequences from here by fixed index:
// sequenceTable[i].get() is the first frame.
extern SpriteSequence sequenceTable[SequenceTableSize];
extern int32_t frameCountTable[SequenceTableSize];
extern std::unique_ptr<platform::Surface> surfaceTable[SurfaceTableSize];

// The entries of sequenceTable the game draws from; no other is loaded.
enum SequenceEntry : int32_t {
    SequenceShip1 = 0,
    SequenceShip2 = 1,
    SequenceRapidShot = 2,
    SequenceBurst = 3,
    SequenceHomingMissile = 5,
    SequenceExhaust = 6,
    SequenceItemCarrier = 7,
    SequenceFlare = 8,
    SequenceExplosion = 9,
    SequenceMissileExplosion = 10,
    SequenceSmoke = 11,
    SequenceBomb = 12,
    SequenceEnemyShot = 13,
    SequenceEnergyBolt = 14,
    SequenceEnemyMissile = 15,
    SequenceBlast = 16,
    SequenceLaser = 17,
    SequenceSpreadShot = 18,
    SequenceItem = 19,
    SequenceFighter = 20,
    SequenceDart = 21,
    SequenceGunboat = 22,
    SequenceWeaver = 23,
    SequenceCruiser = 24,
    SequenceSniper = 25,
    SequenceCarrier = 26,
    SequenceBossCore = 48,
    SequenceBossGuns = 49,
    SequenceBossJoint = 50,
    SequenceBossArm = 51,
    SequenceBossHead = 52,
    SequenceMote = 60,
    SequenceBanner = 127,
};

// Frees the frame's runs, rectangle, derived frame and boxes. The surface
// belongs to surfaceTable and stays.
void releaseFrame(SpriteFrame& frame);

// Empties all three tables, releasing every surface and sequence.
void clearSpriteTables();
// clearSpriteTables, and frameCountTable back to zeros: the tables as at
// process start.
void resetSpriteTables();

// Puts a sequence or surface into its table, releasing the earlier occupant.
// The index must be in range (callers check and report).
void storeSequence(int32_t index, SpriteSequence sequence);
void storeSurface(int32_t index, std::unique_ptr<platform::Surface> surface);

// Treatment codes shared by the loaders and the derived-frame builder.
enum : int32_t {
    TreatTint = 4,
    TreatFill = 8,
    TreatAlpha = 16,
};

// Builds frame.derived: a copy of the frame's runs with the treatment applied
// to every opaque pixel in the display's layout (colour given in 5-6-5), and
// the frame's boxes shared. An earlier derived frame is replaced.
void deriveFrame(SpriteFrame& frame, int32_t code, uint16_t colour, int32_t level, bool is555);
