// File access to a content folder for the checks that read files line by
// line or byte by byte (pictures, the stage script, sounds, music). Sprite
// images, the sequence file and the sprite-info files are read by the
// engine's loaders instead (EnginePass.h).
#pragma once

#include "Formats.h"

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

struct BitmapData {
    Picture picture;
    std::string error;  // empty when it loaded
};

class ContentReader {
public:
    virtual ~ContentReader() = default;
    // The folder on disk, where the engine's loaders run.
    virtual const std::string& folder() const = 0;
    // All paths are the game's names, relative to the content folder.
    virtual bool exists(const std::string& gameName) = 0;
    virtual BitmapData readBitmap(const std::string& gameName) = 0;
    virtual bool readFile(const std::string& gameName, Bytes& out) = 0;
};

// Reads a folder on disk, matching names as the game does.
std::unique_ptr<ContentReader> makeFolderReader(const std::string& dir);

// A picture file through the platform's bitmap loader.
BitmapData readBitmapFile(const std::string& path);

}  // namespace content
