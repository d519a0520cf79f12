// The desktop icons of the two programs, drawn at the sizes a desktop asks
// for and written as PNG files in the hicolor theme's layout.
#pragma once

#include <string>

namespace content {

// Writes DIR/hicolor/NxN/apps/varnak.png and rigset.png for N = 32, 64,
// 128 and 256, creating the folders; on failure error names the file.
bool writeIcons(const std::string& dir, std::string& error);

}  // namespace content
