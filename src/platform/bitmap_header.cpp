/*
 * Judges a bitmap by its first bytes and its file's length: the signature, the kind of info
 * header, the sides, then whether the rows fit in the file. The order matters, since the row
 * arithmetic needs positive sides already held to the pixel limit. Fields are put together byte by
 * byte, so neither alignment nor the processor's byte order counts.
 */
#include "platform/bitmap_header.h"

#include "platform/surface.h"

namespace platform {

namespace {

uint32_t le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t le32(const uint8_t* p) { return le16(p) | le16(p + 2) << 16; }

constexpr uint32_t CompressionNone = 0, CompressionBitFields = 3;

}  // namespace

bool checkBitmapHeader(const uint8_t* bytes, size_t count, uint64_t fileSize, std::string& why) {
    if (count < 14 + 12 || bytes[0] != 'B' || bytes[1] != 'M') {
        why = "not a Windows bitmap";
        return false;
    }
    const uint32_t pixelOffset = le32(bytes + 10);
    const uint32_t infoSize = le32(bytes + 14);
    int64_t width = 0, height = 0;
    uint32_t bits = 0, compression = CompressionNone;
    if (infoSize == 12) {
        // The older core header: unsigned 16-bit sides, always bottom-up.
        width = le16(bytes + 18);
        height = le16(bytes + 20);
        bits = le16(bytes + 24);
    } else if (infoSize >= 16 && count >= 14 + 16) {
        width = int32_t(le32(bytes + 18));
        height = int32_t(le32(bytes + 22));  // negative: rows top-down
        bits = le16(bytes + 28);
        // Without this field, in the header or in the bytes read, compression stays
        // CompressionNone and the rows are checked as plain ones.
        if (infoSize >= 20 && count >= 14 + 20) compression = le32(bytes + 30);
    } else {
        why = "bitmap header of " + std::to_string(infoSize) + " bytes is of no known kind";
        return false;
    }
    const int64_t rows = height < 0 ? -height : height;
    const std::string size = std::to_string(width) + " x " + std::to_string(rows);
    if (width <= 0 || rows == 0) {
        why = "the header gives no pixels (" + size + ")";
        return false;
    }
    // Both sides fit in 32 bits, so the 64-bit product cannot overflow.
    if (width * rows > MaxSurfacePixels) {
        why = "the header claims " + size + " pixels, more than a picture may have (" +
              std::to_string(MaxSurfacePixels) + " pixels)";
        return false;
    }
    // Uncompressed rows have a known length: a file too short for them
    // fails to load anyway, but only after the picture's memory is taken.
    const bool plainRows = compression == CompressionNone || compression == CompressionBitFields;
    if (plainRows && (bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32)) {
        const uint64_t rowBits = uint64_t(width) * bits;
        // Rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, so 16 bytes a row. Two
        // such rows from offset 54 need 54 + 16 + 15 = 85 bytes.
        const uint64_t rowBytes = (rowBits + 31) / 32 * 4;
        // An offset of 0 is read as pixels right behind the headers.
        const uint64_t start = pixelOffset ? pixelOffset : 14 + uint64_t(infoSize);
        // The last row's padding may be missing.
        const uint64_t need = start + rowBytes * uint64_t(rows - 1) + (rowBits + 7) / 8;
        if (fileSize < need) {
            why = "the file is " + std::to_string(fileSize) + " bytes, too short for the " + size + " pixels at " +
                  std::to_string(bits) + " bits its header gives (" + std::to_string(need) + " bytes)";
            return false;
        }
    }
    return true;
}

}  // namespace platform
