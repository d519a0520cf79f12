// The desktop icons of the two programs, drawn at the sizes a desktop asks
// for and written as PNG files in the hicolor theme's layout.
#pragma once

#include <string>
#include <vector>

namespace content {

// The sizes written, in pixels (square).
const std::vector<int>& iconSizes();

// Writes DIR/hicolor/NxN/apps/varnak.png and rigset.png for every size,
// creating the folders; on failure error names the file.
bool writeIcons(const std::string& dir, std::string& error);

}  // namespace content
