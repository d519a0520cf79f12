// WAV images through SDL's loader, converted to the mix format at load time
// so nothing is decoded while playing.
#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/sdl/SdlAudio.h"

namespace platform::sdl {

namespace {

struct WaveDeleter { void operator()(Uint8* p) const { SDL_FreeWAV(p); } };

uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// SDL allocates a chunk's stated length before reading it, so a header
// claiming gigabytes in a small file would be an allocation of gigabytes.
// Such a file fails to load anyway; it is refused here before SDL sees it.
// The chunks up to the first data chunk are the ones SDL reads or seeks
// over; later ones are never looked at.
bool chunksFitTheFile(const uint8_t* bytes, size_t size, std::string& error) {
    size_t at = 12;
    while (size - at >= 8) {
        const uint8_t* id = bytes + at;
        const uint32_t length = le32(bytes + at + 4);
        if (length > size - at - 8) {
            error = "chunk \"" + std::string(reinterpret_cast<const char*>(id), 4) + "\" at byte " + std::to_string(at) +
                    " is longer than the file";
            return false;
        }
        if (std::memcmp(id, "data", 4) == 0) break;
        at += 8 + size_t(length) + (length & 1);
        if (at > size) break;
    }
    return true;
}

// Rates outside these are no sound effect, and at a few hertz a small file
// asks for gigabytes once resampled.
constexpr int MinSampleRate = 1000;
constexpr int MaxSampleRate = 384000;
// A sound effect is at most a minute of 44.1 kHz 16-bit stereo once
// converted to the mix format.
constexpr uint64_t MaxDecodedBytes = uint64_t(60) * 44100 * 2 * 2;

std::string sizeInMegabytes(uint64_t bytes) { return std::to_string((bytes + 999999) / 1000000) + " MB"; }

}  // namespace

bool decodeWave(const void* data, size_t size, int rate, uint16_t format, int channels, DecodedWave& out,
                std::string& error) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return false;
    }
    if (size > size_t(INT32_MAX)) {
        error = "file too large";
        return false;
    }
    if (!chunksFitTheFile(bytes, size, error)) return false;
    // A data chunk shorter than its header says is an error, as when the
    // whole chunk cannot be read. Chunks are searched for inside the RIFF
    // chunk's stated size (SDL's default).
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
    SDL_AudioSpec spec;
    Uint8* raw = nullptr;
    Uint32 rawLength = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(data, int(size)), 1, &spec, &raw, &rawLength)) {
        error = SDL_GetError();
        return false;
    }
    std::unique_ptr<Uint8, WaveDeleter> samples(raw);
    if (rawLength == 0) {
        error = "no samples in the data chunk";
        return false;
    }
    if (spec.freq < MinSampleRate || spec.freq > MaxSampleRate) {
        error = "sample rate " + std::to_string(spec.freq) + " Hz outside " + std::to_string(MinSampleRate) + "-" +
                std::to_string(MaxSampleRate) + " Hz";
        return false;
    }
    const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    // The size once converted, worked out before anything is allocated for it.
    const uint64_t rawFrameBytes = uint64_t(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
    const uint64_t rawFrames = rawFrameBytes ? rawLength / rawFrameBytes : 0;
    const uint64_t decodedBytes =
        (rawFrames * uint64_t(rate) + uint64_t(spec.freq) - 1) / uint64_t(spec.freq) * uint64_t(frameBytes);
    if (decodedBytes > MaxDecodedBytes) {
        error = "the samples would take " + sizeInMegabytes(decodedBytes) +
                " once converted, more than a minute of sound (" + sizeInMegabytes(MaxDecodedBytes) + ")";
        return false;
    }
    if (spec.freq == rate && spec.format == format && (spec.channels == channels || (spec.channels == 1 && channels == 2))) {
        // Already in the mix format, or mono of it: copied exactly, since
        // SDL's conversion goes through floats and may move samples by one.
        const int sampleBytes = SDL_AUDIO_BITSIZE(format) / 8;
        const int repeat = channels / spec.channels;
        out.bytes.clear();
        out.bytes.reserve(size_t(rawLength) * size_t(repeat));
        for (Uint32 at = 0; at + Uint32(sampleBytes) <= rawLength; at += Uint32(sampleBytes))
            for (int r = 0; r < repeat; ++r) out.bytes.insert(out.bytes.end(), raw + at, raw + at + sampleBytes);
    } else {
        // One conversion of the whole buffer: an audio stream would keep
        // back its resampler's last few hundred frames.
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, format, Uint8(channels), rate) < 0) {
            error = std::string("cannot convert the samples: ") + SDL_GetError();
            return false;
        }
        out.bytes.assign(raw, raw + rawLength);
        if (cvt.needed) {
            // SDL converts in place in a buffer of len_mult times the input,
            // its length an int.
            const uint64_t working = uint64_t(rawLength) * uint64_t(cvt.len_mult);
            if (working > uint64_t(INT32_MAX)) {
                error = "the samples need " + sizeInMegabytes(working) + " to convert, more than SDL can take";
                return false;
            }
            out.bytes.resize(size_t(rawLength) * size_t(cvt.len_mult));
            cvt.buf = out.bytes.data();
            cvt.len = int(rawLength);
            if (SDL_ConvertAudio(&cvt) != 0) {
                error = std::string("cannot convert the samples: ") + SDL_GetError();
                return false;
            }
            out.bytes.resize(size_t(cvt.len_cvt));
        }
    }
    const int got = int(out.bytes.size());
    if (got < frameBytes) {
        error = "no samples after conversion";
        return false;
    }
    out.bytes.resize(size_t(got - got % frameBytes));
    out.frames = uint32_t(out.bytes.size() / size_t(frameBytes));
    return true;
}

}  // namespace platform::sdl
