// Loudness and colour of a sound effect, so effects can be compared by
// number as well as by ear: the generator's families are matched on these,
// and `varnak-content sounds` prints them for any folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

struct SoundFigures {
    double seconds = 0;
    double peakDb = -120;     // dBFS of the largest sample
    double rmsDb = -120;      // dBFS over the whole effect
    double loudestDb = -120;  // dBFS of the loudest 50 ms: how loud it strikes
    double centroidHz = 0;    // spectral centroid: low is dark, high is bright
    double lowShare = 0;      // share of the energy below 200 Hz (the thump of a blast)
    int clipped = 0;          // samples at full scale
};

SoundFigures measureSound(const std::vector<int16_t>& samples, int rate);
// RMS of the loudest 50 ms (full scale 1.0), the measure effects are matched on.
double loudestRms(const std::vector<double>& x, int rate);

// The mono 16-bit samples of a WAV file; false with why when it is not one.
bool decodeWav16(const std::string& bytes, std::vector<int16_t>& samples, int& rate, std::string& why);

}  // namespace content
