/*
 * engineModes() lists the modes, setupFor() turns one into a HeadlessSetup, and EngineSession
 * starts the game from it and records whether it came up as asked. The remaining functions turn
 * frames, messages and sequence files into plain data for the tool. They hold no results between
 * calls.
 */
#include "EnginePass.h"

#include <regex>

#include "sprites/Blitters.h"
#include "sprites/TokenReader.h"

namespace content {

const std::vector<EngineMode>& engineModes() {
    static const std::vector<EngineMode> modes = {
        {0x1022, false, "software sprites, 5-6-5"}, {0x1022, true, "software sprites, 5-5-5"},
        {0x2012, false, "DirectDraw blits, 5-6-5"}, {0x2012, true, "DirectDraw blits, 5-5-5"},
        {0x8022, false, "Direct3D, 5-6-5"},         {0x8022, true, "Direct3D, 5-5-5"},
    };
    return modes;
}

namespace {

HeadlessSetup setupFor(const std::filesystem::path& folder, const EngineMode& mode) {
    HeadlessSetup setup;
    setup.layout = mode.is555 ? platform::PixelLayout::Rgb555 : platform::PixelLayout::Rgb565;
    setup.flags = mode.flags;
    setup.applySettings = true;
    setup.folder = folder;
    return setup;
}

}  // namespace

EngineSession::EngineSession(const std::filesystem::path& folder, const EngineMode& mode)
    : game_(setupFor(folder, mode)) {
    error_ = game_.error();
    // ok() reads error_, so the start-up's own message has to be stored first. The layouts are
    // compared only after a start without error, which keeps that earlier message.
    if (ok() && bool(game_.settings().is555) != mode.is555) error_ = "the display did not come up in the asked layout";
}

Frame16 expandFrame(const SpriteFrame& frame) {
    Frame16 out;
    out.width = frame.width;
    out.height = frame.height;
    const size_t n = size_t(frame.width) * size_t(frame.height);
    // Drawn over two backgrounds: a pixel that kept both is transparent,
    // as no opaque pixel can equal both.
    std::vector<uint16_t> low(n, 0x0000), high(n, 0xFFFF);
    // The pitch equals the width, so pixel (x, y) lands at y * width + x. Opaque black reads
    // 0x0000 in both buffers and opaque white 0xFFFF in both, so neither is taken for transparent.
    blitCopyInto(0, 0, frame, low.data(), frame.width, frame.width, frame.height);
    blitCopyInto(0, 0, frame, high.data(), frame.width, frame.width, frame.height);
    out.pixels = low;
    out.opaque.resize(n);
    for (size_t i = 0; i < n; ++i) out.opaque[i] = !(low[i] == 0x0000 && high[i] == 0xFFFF);
    return out;
}

std::string toolMessage(const std::string& engineMessage) {
    static const std::regex lineForm(R"(^([^:]+): line ([0-9]+): )");
    return std::regex_replace(engineMessage, lineForm, "$1:$2: ", std::regex_constants::format_first_only);
}

std::map<int, SpriteSource> spriteSources(const std::string& sequenceFile) {
    std::map<int, SpriteSource> sources;
    TokenReader in(sequenceFile);
    std::string token, path, label, index;
    while (in.next(token)) {
        if (token != "sprite") continue;
        const int line = in.line();
        // A record cut short ends the scan and keeps the earlier ones. The label is read only to
        // reach the index.
        if (!in.next(path) || !in.next(label) || !in.next(index)) break;
        int64_t value = 0;
        if (parseInteger(index, value) && value >= 0 && value < SequenceTableSize) sources[int(value)] = {path, line};
    }
    return sources;
}

}  // namespace content
