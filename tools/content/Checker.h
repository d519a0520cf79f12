// Validates a content folder the way the game will use it.
#pragma once

#include "ContentReader.h"

#include <string>
#include <vector>

namespace content {

// Each problem reads "file:line: message" or "file: frame N: message".
std::vector<std::string> checkContent(ContentReader& reader);

std::vector<std::string> checkPictures(ContentReader& reader);
// The game's sequence loader on the folder in every render mode and layout,
// then the tables it filled against the sequence rules.
std::vector<std::string> checkSprites(ContentReader& reader);
std::vector<std::string> checkScript(ContentReader& reader, std::vector<std::string>& musicNames);
std::vector<std::string> checkSounds(ContentReader& reader);
std::vector<std::string> checkMidi(ContentReader& reader, const std::string& name);

}  // namespace content
