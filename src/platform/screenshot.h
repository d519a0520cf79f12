// Pictures of the screen: F12 saves the frame on screen (the 640 x 480
// picture itself, not the scaled window) as a PNG file, and the frame
// captures of scripted runs use the same writer.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "platform/surface.h"

namespace platform {

// Writes a surface as a 24-bit PNG file, whole under a temporary name and
// then renamed (platform::writeFileAtomically); false (with the reason in
// error) when the file cannot be written, and then nothing is left behind.
// An existing file is replaced; a link of that name is replaced, never
// written through.
bool writePng(const std::string& path, const Surface& surface, std::string& error);

// The folders a screenshot may go to, best first; the first that exists or
// can be made takes it. The program sets them once at start.
void setScreenshotFolders(std::vector<std::string> folders);
const std::vector<std::string>& screenshotFolders();

// "varnak-2026-12-18-21-30-05.png", and for the second and later pictures
// of one second "varnak-2026-12-18-21-30-05-2.png", ...
std::string screenshotFileName(const std::tm& localTime, int attempt);

// Saves frame under the local time `when` into the first usable folder (a
// folder that cannot be made or examined gives way to the next), never
// over an existing file or link, written whole and then put in place, and says in one line on standard error where
// it went or why it could not be saved. Answers the path, or "" on failure.
std::string saveScreenshot(const Surface& frame, std::time_t when = std::time(nullptr));

}  // namespace platform
