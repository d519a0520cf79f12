// How the checker and the contact sheet read a content folder: sprite
// image files, the sequence file and the sprite-info files. Kept behind one
// interface so the reading can be switched to the engine's loaders.
#pragma once

#include "Formats.h"
#include "Sprites.h"

#include <memory>
#include <string>
#include <vector>

namespace content {

struct Token {
    std::string text;
    int line;
};
// Whitespace-separated tokens with their line numbers.
std::vector<Token> tokenize(const std::string& text);
bool parseInt(const std::string& text, int& value);

struct SequenceRecord {
    enum Kind { Sprite, Bitmap, Derived, Collide, Surface, Unknown } kind = Unknown;
    int line = 0;
    std::string path;
    int index = -1;
    std::string modifier;  // sprite: modifier word; derived: kind word; collide: anchor word
    int colour = 0, level = 0;
    std::string memory;
};

struct SequenceFileData {
    std::vector<SequenceRecord> records;
    std::vector<std::string> problems;  // "line: message"
};

struct CollideData {
    std::vector<std::vector<Box>> frames;  // boxes in file coordinates (frame top-left)
    std::string error;
};

struct SurfaceBlock {
    int line = 0;
    bool derived = false;
    bool isNew = false;
    int surface = -1, width = 0, height = 0, red = 0, green = 0, blue = 0;
    int x = 0, y = 0, derivedX = 0, derivedY = 0;
};
struct SurfaceData {
    std::vector<SurfaceBlock> frames;
    std::string error;
};

struct BitmapData {
    Picture picture;
    std::string error;  // empty when it loaded
};

class ContentReader {
public:
    virtual ~ContentReader() = default;
    // All paths are the game's names, relative to the content folder.
    virtual bool exists(const std::string& gameName) = 0;
    virtual DecodedSprite readSprite(const std::string& gameName) = 0;
    virtual SequenceFileData readSequenceFile(const std::string& gameName) = 0;
    virtual CollideData readCollideInfo(const std::string& gameName) = 0;
    virtual SurfaceData readSurfaceInfo(const std::string& gameName) = 0;
    virtual BitmapData readBitmap(const std::string& gameName) = 0;
    virtual bool readFile(const std::string& gameName, Bytes& out) = 0;
};

// Reads a folder on disk, matching names as the game does.
std::unique_ptr<ContentReader> makeFolderReader(const std::string& dir);

// The recolour a sequence file asks for, applied as the loader does (5-6-5).
uint16_t treatPixel(uint16_t p, const std::string& kind, int colour, int level);

}  // namespace content
