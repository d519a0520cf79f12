// Effects checked on what really comes out: the disk driver's file.
#include <gtest/gtest.h>

#include "AudioFixtures.h"

using namespace fixtures;

namespace {

// Plays under the mixing lock and answers the output frame where it starts.
template <typename F>
uint64_t playAt(DiskAudio& audio, F play) {
    // Holding the lock across the play and the reading of the count keeps a block from being mixed
    // between them. Several plays in one call therefore start on the same output frame, and that
    // frame is the one returned.
    platform::MixingLock lock(audio.device());
    play();
    return audio.frames();
}

// A buffer's exact output: its samples (mono 44.1 kHz, duplicated to both
// sides) scaled by the two channels' gains.
std::vector<int16_t> expected(const std::vector<int16_t>& mono, float left, float right) {
    // Rounds to the nearest step, as the comparison is exact: 8000 at gain 0.0208929613 is 167.14
    // and becomes 167. Gains must not exceed 1, or a loud sample could leave the 16-bit range.
    std::vector<int16_t> out;
    for (int16_t v : mono) {
        out.push_back(int16_t(std::lrint(float(v) * left)));
        out.push_back(int16_t(std::lrint(float(v) * right)));
    }
    return out;
}

// Output frames [from, from + n) against the expected interleaved samples.
::testing::AssertionResult matches(const std::vector<int16_t>& out, uint64_t from, const std::vector<int16_t>& want) {
    // The start is counted in frames but the wanted data in single samples, two per frame.
    // Checking the length first keeps every index in the loop inside the output.
    if (out.size() < 2 * from + want.size()) return ::testing::AssertionFailure() << "output too short";
    for (size_t i = 0; i < want.size(); ++i)
        if (out[2 * from + i] != want[i])
            return ::testing::AssertionFailure() << "frame " << i / 2 << " channel " << i % 2 << ": " << out[2 * from + i]
                                                 << " instead of " << want[i];
    return ::testing::AssertionSuccess();
}

// The end frame is not included, and both channels must be exactly 0.
bool silentBetween(const std::vector<int16_t>& out, uint64_t from, uint64_t to) {
    return peak(out, from, to, 0) == 0 && peak(out, from, to, 1) == 0;
}

// It has the device's own rate, so the output can be compared sample for sample, and a peak of
// 8000 leaves room for two copies to add up to 16000 without clipping.
const std::vector<int16_t> tone = sine(44100, 4410, {1000}, 8000);  // 0.1 s

// A real device with the tone loaded as effect 0.
class ToneOnDisk : public ::testing::Test {
protected:
    // The order matters: the device exists only after openSound(), and a silent one would leave no
    // output to check. A failed assertion here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(audio.ok());
        ASSERT_EQ(openSound(), 0);
        ASSERT_FALSE(audio.device().silent());
        TempDir::write("sound/0.wav", wav16(44100, tone));
        std::string error;
        b = loadSound("sound\\0.wav", error);
        ASSERT_NE(b, nullptr) << error;
    }
    void setMode(uint8_t mode) { sound.settings().soundMode = mode; }

    // Declared before the audio so that it is destroyed after it: the device closes while the
    // settings are still alive.
    SoundGame sound;
    DiskAudio audio;
    // Belongs to the sound device, so it must not be used after output(), which closes that
    // device.
    platform::SoundBuffer* b = nullptr;
};

}  // namespace

// Each pixel from the centre at 320 is worth 28, limited to 10000 either way: 677 gives 357 * 28 =
// 9996, while 678 would give 10024 and is cut to 10000.
TEST(PanLaw, ScreenXToPan) {
    const struct { int x; int32_t pan; } cases[] = {
        {320, 0}, {0, -8960}, {321, 28}, {677, 9996}, {678, 10000}, {5000, 10000}, {-37, -9996}, {-38, -10000}, {-5000, -10000},
    };
    for (const auto& c : cases) EXPECT_EQ(panForX(c.x), c.pan) << "x = " << c.x;
}

TEST(PanLaw, OppositeChannelAttenuatedInHundredthsOfDecibels) {
    // A pan is the other channel's attenuation in hundredths of a decibel:
    // gain 10^(-dB / 20), worked out by hand.
    const struct { int32_t pan; float left, right; } cases[] = {
        {0, 1, 1},
        {28, 0.968277856f, 1},         // 0.28 dB, one pixel right of centre
        {-100, 1, 0.891250938f},       // 1.00 dB
        {600, 0.501187234f, 1},        // 6.00 dB: about half
        {-2000, 1, 0.1f},              // 20.00 dB
        {5040, 0.00301995172f, 1},     // 50.40 dB
        {-8960, 1, 3.31131121e-5f},    // 89.60 dB: x = 0
        {9996, 1.00461579e-5f, 1},     // 99.96 dB: the last step before silence
        {-10000, 1, 0},
        {10000, 0, 1},
        {-30000, 1, 0},
    };
    // A positive pan lowers the left channel and a negative one the right. At 10000 and beyond the
    // gain is exactly 0, not the 0.00001 that the formula would give.
    for (const auto& c : cases) {
        const platform::PanGains g = platform::panGains(c.pan);
        EXPECT_FLOAT_EQ(g.left, c.left) << c.pan;
        EXPECT_FLOAT_EQ(g.right, c.right) << c.pan;
    }
}

TEST_F(ToneOnDisk, PannedPlaysFollowThePanLawExactly) {

    // The gains of each x's pan, worked out by hand (10^(-dB / 20)).
    const struct { int x; float left, right; } plays[] = {
        {320, 1, 1},
        {0, 1, 3.31131121e-5f},     // pan -8960: 89.60 dB
        {200, 1, 0.0208929613f},    // pan -3360: 33.60 dB
        {500, 0.00301995172f, 1},   // pan 5040: 50.40 dB
        {678, 0, 1},                // pan 10000
        {-38, 1, 0},                // pan -10000
        {9999, 0, 1},
    };
    // Holds one start frame per row of plays, in the same order, so the fixed indices in the last
    // checks depend on the order of the rows.
    std::vector<uint64_t> starts;
    for (const auto& p : plays) {
        starts.push_back(playAt(audio, [&] { EXPECT_EQ(playSoundAt(b, p.x), 1); }));
        // Lets the tone end and one more block pass before the next play. Without the wait, single
        // mode would cut the tone short, and the silence checked after it would not be there.
        ASSERT_TRUE(audio.waitUntil(starts.back() + tone.size() + Block));
    }
    const auto out = audio.output();
    for (size_t i = 0; i < starts.size(); ++i) {
        const auto& p = plays[i];
        EXPECT_TRUE(matches(out, starts[i], expected(tone, p.left, p.right))) << "x = " << p.x;
        EXPECT_TRUE(silentBetween(out, starts[i] + tone.size(), starts[i] + tone.size() + Block)) << "x = " << p.x;
    }
    // x = 0: left at full level, right 89.6 dB down (about one step).
    EXPECT_GT(rms(out, starts[1], starts[1] + tone.size(), 0), 5000);
    // 8000 * 0.0000331 is about 0.26, less than one step of a 16-bit sample.
    EXPECT_LE(peak(out, starts[1], starts[1] + tone.size(), 1), 1);
    // Fully right and fully left silence the other side.
    EXPECT_EQ(peak(out, starts[4], starts[4] + tone.size(), 0), 0);
    // Row 5 is x = -38, the first pixel on the left whose pan reaches the limit.
    EXPECT_EQ(peak(out, starts[5], starts[5] + tone.size(), 1), 0);
}

// Records five cases in one run of the device and compares them only after it has closed. Each
// case waits for its last tone and a further block, so that none runs into the next.
TEST_F(ToneOnDisk, SingleModeRestartsAndMultipleModeOverlaps) {
    const uint64_t n = tone.size();
    // 2048 frames is less than the tone's 4410, so the first play is still sounding when the
    // second one comes.
    const uint64_t lag = 2 * Block;

    // Mode 1, two plays in one step: one copy, from its start.
    const uint64_t single = playAt(audio, [&] { playSound(b); playSound(b); });
    ASSERT_TRUE(audio.waitUntil(single + n + Block));
    // Mode 1, the second play later: the first is cut, the second starts over.
    const uint64_t cutFirst = playAt(audio, [&] { playSound(b); });
    ASSERT_TRUE(audio.waitUntil(cutFirst + lag));
    const uint64_t cutSecond = playAt(audio, [&] { playSound(b); });
    ASSERT_TRUE(audio.waitUntil(cutSecond + n + Block));

    // The mode changes while the device is running; the plays from here on use it.
    setMode(SoundMultiple);
    const uint64_t both = playAt(audio, [&] { playSound(b); playSound(b); });
    ASSERT_TRUE(audio.waitUntil(both + n + Block));
    const uint64_t overlapFirst = playAt(audio, [&] { playSound(b); });
    ASSERT_TRUE(audio.waitUntil(overlapFirst + lag));
    const uint64_t overlapSecond = playAt(audio, [&] { playSound(b); });
    ASSERT_TRUE(audio.waitUntil(overlapSecond + n + Block));
    const auto out = audio.output();

    const std::vector<int16_t> once = expected(tone, 1, 1);
    EXPECT_TRUE(matches(out, single, once));
    EXPECT_TRUE(silentBetween(out, single + n, single + n + Block));

    // The real distance between the plays, which is at least the lag and depends on when this
    // thread woke up. The expected output is built from it rather than from the lag.
    const uint64_t played = cutSecond - cutFirst;
    // Had the second play come after the tone's end, nothing would have been cut and the range
    // below would run past the end of the expected samples.
    ASSERT_LT(played, n);
    EXPECT_TRUE(matches(out, cutFirst, std::vector<int16_t>(once.begin(), once.begin() + 2 * played)));
    EXPECT_TRUE(matches(out, cutSecond, once));
    EXPECT_TRUE(silentBetween(out, cutSecond + n, cutSecond + n + Block));

    // Both copies start on the same frame at full gain, so each sample is exactly twice the
    // original.
    std::vector<int16_t> doubled;
    for (int16_t v : once) doubled.push_back(int16_t(2 * v));
    EXPECT_TRUE(matches(out, both, doubled));

    // With d = 2048 the result is 6458 frames long: the first copy alone up to 2048, the sum of
    // both up to 4410, then the second copy alone.
    const uint64_t d = overlapSecond - overlapFirst;
    std::vector<int16_t> overlap(2 * (d + n), 0);
    for (size_t i = 0; i < once.size(); ++i) {
        overlap[i] = int16_t(overlap[i] + once[i]);
        // The offset is 2 * d because the vector holds two samples per frame.
        overlap[2 * d + i] = int16_t(overlap[2 * d + i] + once[i]);
    }
    EXPECT_TRUE(matches(out, overlapFirst, overlap));
}

// With effects off even a null buffer answers 1, whereas it answers 0 in the other two modes, as
// the next test shows.
TEST_F(ToneOnDisk, ModeZeroPlaysNothingAndAnswersOne) {
    setMode(SoundNone);
    const uint64_t start = audio.frames();
    EXPECT_EQ(playSound(b), 1);
    EXPECT_EQ(playSoundAt(b, 100), 1);
    EXPECT_EQ(playSound(nullptr), 1);
    EXPECT_EQ(playSoundAt(nullptr, 100), 1);
    EXPECT_EQ(audio.device().busyVoices(), 0);
    // Waits longer than a whole tone, so that a play wrongly started above would have reached the
    // output.
    ASSERT_TRUE(audio.waitUntil(start + tone.size() + 2 * Block));
    const auto out = audio.output();
    EXPECT_TRUE(silentBetween(out, 0, out.size() / 2));
}

// Each mode gets its own game state and platform, both torn down before the next round.
TEST(SoundOutput, NullBufferAnswersZeroWhileEffectsAreOn) {
    for (uint8_t mode : {SoundSingle, SoundMultiple}) {
        SoundGame sound(mode);
        Headless platform;
        ASSERT_EQ(openSound(), 0);
        EXPECT_EQ(playSound(nullptr), 0);
        EXPECT_EQ(playSoundAt(nullptr, 320), 0);
    }
}

// Plays far faster than the tone can finish, which forces the device to reuse voices, and then
// checks by hand which duplicate it gives up.
TEST_F(ToneOnDisk, EndlessRapidFireKeepsDuplicatesAndVoicesBounded) {
    setMode(SoundMultiple);
    platform::SoundDevice& device = audio.device();
    for (int i = 0; i < 5000; ++i) {
        // Sweeps x over 0 to 639, so the copies are panned differently. Checking the limits after
        // every play stops the test at the first one to exceed them.
        ASSERT_EQ(playSoundAt(b, i % 640), 1);
        ASSERT_LE(device.duplicateCount(), platform::SoundVoices);
        ASSERT_LE(device.busyVoices(), platform::SoundVoices);
    }
    // The tone lasts 0.1 s, and the last plays follow each other so quickly that none of them has
    // ended yet.
    EXPECT_EQ(device.busyVoices(), platform::SoundVoices);
    // The new play always gets a voice; the oldest duplicate is the one cut.
    platform::SoundBuffer* first = device.duplicate(*b);
    // This copy and the SoundVoices - 1 made in the loop fill every voice, which makes this one
    // the oldest when another is requested.
    first->play();
    for (int i = 0; i < platform::SoundVoices - 1; ++i) {
        platform::SoundBuffer* copy = device.duplicate(*b);
        copy->play();
        EXPECT_TRUE(copy->playing());
    }
    EXPECT_TRUE(first->playing());
    // The pointer to the first copy is no longer valid after this call, so the checks below use
    // only the newest copy and the counts.
    platform::SoundBuffer* last = device.duplicate(*b);  // cuts and reclaims `first`
    last->play();
    EXPECT_TRUE(last->playing());
    EXPECT_EQ(device.duplicateCount(), platform::SoundVoices);
    // Once everything has finished, the next duplicate reclaims the rest.
    ASSERT_TRUE(audio.waitUntil(audio.frames() + tone.size() + 2 * Block));
    EXPECT_EQ(device.busyVoices(), 0);
    // Finished copies stay in the count until a new duplicate is requested, so what remains is the
    // new one alone.
    device.duplicate(*b);
    EXPECT_EQ(device.duplicateCount(), 1);
}

namespace {

// One file with the pitch to expect on each side, equal for mono, and the length to expect once it
// is loaded.
struct Variant {
    const char* name;
    std::string file;
    double leftHz, rightHz;
    double seconds;
};

std::vector<Variant> variants() {
    const double s = 0.15;
    // Drops the fraction: 22050 * 0.15 = 3307.5 gives 3307 frames. For ADPCM that means 7 blocks,
    // as six hold only 3030 samples.
    auto frames = [&](uint32_t rate) { return uint32_t(rate * s); };
    return {
        {"8-bit mono 11025 Hz", wav({1, 1, 11025, 8, 0, {}}, pcm8(sine(11025, frames(11025), {440}, 20000))), 440, 440, s},
        {"8-bit stereo 22050 Hz", wav({1, 2, 22050, 8, 0, {}}, pcm8(sine(22050, frames(22050), {440, 660}, 20000))), 440, 660, s},
        {"16-bit mono 8000 Hz", wav16(8000, sine(8000, frames(8000), {440}, 12000)), 440, 440, s},
        {"16-bit mono 22050 Hz", wav16(22050, sine(22050, frames(22050), {440}, 12000)), 440, 440, s},
        {"16-bit stereo 48000 Hz", wav16(48000, sine(48000, frames(48000), {550, 330}, 12000), 2), 550, 330, s},
        // The encoder fills its last block: 7 blocks of 505 samples.
        {"IMA ADPCM mono 22050 Hz", imaAdpcm(22050, sine(22050, frames(22050), {440}, 12000)), 440, 440, 7 * 505 / 22050.0},
    };
}

}  // namespace

TEST(SoundOutput, WaveVariantsLoadAndPlayAtTheirPitch) {
    SoundGame sound(SoundSingle);
    DiskAudio audio;
    ASSERT_EQ(openSound(), 0);
    std::vector<uint64_t> starts;
    std::vector<platform::SoundBuffer*> buffers;
    const auto all = variants();
    for (size_t i = 0; i < all.size(); ++i) {
        const std::string name = "sound/v" + std::to_string(i) + ".wav";
        TempDir::write(name, all[i].file);
        std::string error;
        buffers.push_back(loadSound(name.c_str(), error));
        ASSERT_NE(buffers.back(), nullptr) << all[i].name << ": " << error;
        // The length is counted at the device's rate, within 441 frames. ADPCM's 3535 samples
        // become 7070 frames, 455 more than the 6615 of 0.15 s, so its padding has to be part of
        // the expected length.
        EXPECT_NEAR(buffers.back()->frames(), all[i].seconds * Rate, 0.01 * Rate) << all[i].name;
    }
    std::vector<uint32_t> lengths;
    for (platform::SoundBuffer* b : buffers) {
        // The game is in single mode, but each file has its own buffer and is waited for, so every
        // recording stands alone.
        starts.push_back(playAt(audio, [&] { playSound(b); }));
        lengths.push_back(b->frames());
        ASSERT_TRUE(audio.waitUntil(starts.back() + b->frames() + Block));
    }
    const auto out = audio.output();  // releases the buffers
    for (size_t i = 0; i < all.size(); ++i) {
        // Leaves out 200 frames at both ends, where the tone starts and stops. Using 0.15 s for
        // every file also keeps the ADPCM padding out of the measurement.
        const uint64_t from = starts[i] + 200, to = starts[i] + uint64_t(0.15 * Rate) - 200;
        // One period more or less in these 6215 frames would shift the result by about 7 Hz, so a
        // tolerance of 2 Hz still notices it.
        EXPECT_NEAR(pitch(out, from, to, 0), all[i].leftHz, 2.0) << all[i].name;
        EXPECT_NEAR(pitch(out, from, to, 1), all[i].rightHz, 2.0) << all[i].name;
        EXPECT_GT(rms(out, from, to, 0), 3000) << all[i].name;
    }
}

TEST(SoundLoading, MissingOrMalformedFilesGiveNull) {
    // Valid sample data, so the cases that use it are refused for their headers and not for their
    // contents.
    const std::string good = pcm16(sine(22050, 200, {440}, 1000));
    std::string truncated = wav16(22050, sine(22050, 200, {440}, 1000));
    // The header still states the full length, so the data chunk claims 100 bytes more than the
    // file has.
    truncated.resize(truncated.size() - 100);
    // Chunks are looked for inside the RIFF chunk only.
    std::string shortRiff = wav16(22050, sine(22050, 200, {440}, 1000));
    // Sets the little-endian RIFF size to 28: 4 bytes for the form and 24 for the fmt chunk. It
    // ends exactly where the data chunk begins.
    shortRiff[4] = '\x1C';
    shortRiff[5] = shortRiff[6] = shortRiff[7] = '\0';
    // Lengths far past the end of a small file are refused from the header,
    // before memory of that length is set aside for the chunk.
    std::string huge, hugeFmt;
    // This length is negative when read as a signed 32-bit number.
    put32(huge, 0x80000010u);
    // Added to the chunk's contents offset of 20, this wraps round to 4 in 32 bits, so a careless
    // bounds check would let it pass.
    put32(hugeFmt, 0xFFFFFFF0u);
    // Where says is empty, only the null result and the file name in the message are checked. The
    // byte positions in the messages count from the start of the file: 12 is the first chunk, and
    // 36 follows a 24-byte fmt chunk.
    const struct { const char* what; std::string contents; std::string says = {}; } cases[] = {
        {"empty file", ""},
        {"text", "this is not a sound\n"},
        {"RIFF of another form", chunk("RIFF", "AVI " + chunk("data", good))},
        {"no fmt chunk", riff(chunk("data", good))},
        {"no data chunk", riff(fmtChunk({1, 1, 22050, 16, 0, {}}))},
        {"data chunk cut short", truncated},
        {"RIFF chunk ends before the data chunk", shortRiff},
        {"empty data chunk", wav16(22050, {})},
        {"unknown encoding", wav({0x55, 1, 22050, 16, 0, {}}, good)},
        {"zero channels", wav({1, 0, 22050, 16, 2, {}}, good)},
        {"12-bit samples", wav({1, 1, 22050, 12, 2, {}}, good)},
        {"data chunk claiming 2 GiB", riff(fmtChunk({1, 1, 22050, 16, 0, {}}) + "data" + huge + pcm16({0, 1000, -1000})),
         "chunk \"data\" at byte 36 is longer than the file"},
        {"fmt chunk claiming 4 GiB", riff("fmt " + hugeFmt + std::string(16, '\0')),
         "chunk \"fmt \" at byte 12 is longer than the file"},
        {"chunk before the data claiming 2 GiB", riff(fmtChunk({1, 1, 22050, 16, 0, {}}) + "LIST" + huge + pcm16({0, 1})),
         "chunk \"LIST\" at byte 36 is longer than the file"},
        // At a few hertz a small file would be gigabytes once resampled.
        {"8-bit mono at 1 Hz", wav({1, 1, 1, 8, 0, {}}, std::string(3100, '\x80')), "sample rate 1 Hz outside 1000-384000 Hz"},
        {"8-bit mono at 999 Hz", wav({1, 1, 999, 8, 0, {}}, std::string(100, '\x80')), "sample rate 999 Hz outside"},
        {"16-bit mono at 384001 Hz", wav({1, 1, 384001, 16, 0, {}}, good), "sample rate 384001 Hz outside"},
        {"61 seconds at 1000 Hz", wav({1, 1, 1000, 8, 0, {}}, std::string(61000, '\x80')), "more than a minute of sound"},
    };
    SoundGame sound;
    Headless platform;
    TempDir dir;
    ASSERT_EQ(openSound(), 0);
    for (const auto& c : cases) {
        // Every case overwrites the same file, so one expected prefix serves them all.
        TempDir::write("sound/bad.wav", c.contents);
        std::string error;
        EXPECT_EQ(loadSound("sound\\bad.wav", error), nullptr) << c.what;
        // Finding the text at position 0 means that the message begins with the path as it was
        // passed in, backslash included.
        EXPECT_EQ(error.rfind("sound\\bad.wav: ", 0), 0u) << c.what << ": " << error;
        if (!c.says.empty()) {
            EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
        }
    }
    std::string error;
    EXPECT_EQ(loadSound("sound\\missing.wav", error), nullptr);
    EXPECT_NE(error.find("sound\\missing.wav"), std::string::npos);
    TempDir::write("sound/good.wav", wav16(22050, sine(22050, 200, {440}, 1000)));
    error.clear();
    EXPECT_NE(loadSound("sound\\good.wav", error), nullptr) << error;
    // The limits themselves are accepted: a minute at the lowest rate.
    TempDir::write("sound/minute.wav", wav({1, 1, 1000, 8, 0, {}}, std::string(60000, '\x80')));
    // 60000 one-byte samples at 1000 Hz are exactly 60 s; the 61000 in the table above are
    // refused.
    EXPECT_NE(loadSound("sound\\minute.wav", error), nullptr) << error;
    TempDir::write("sound/fast.wav", wav({1, 1, 384000, 16, 0, {}}, good));
    // One hertz more is refused in the table above.
    EXPECT_NE(loadSound("sound\\fast.wav", error), nullptr) << error;
}

TEST(SoundLoading, TableStopsAtTheFirstMissingEffect) {
    SoundGame sound;
    Headless platform;
    TempDir dir;
    ASSERT_EQ(openSound(), 0);
    const std::string file = wav16(22050, sine(22050, 300, {440}, 1000));
    // Leaves two gaps, to show that loading stops at 7 and never reports 12. Effect 3 has an
    // upper-case extension on disk and must be found all the same.
    for (int n = 0; n < SoundEffectCount; ++n)
        if (n != 7 && n != 12) TempDir::write(n == 3 ? "sound/3.WAV" : "sound/" + std::to_string(n) + ".wav", file);
    std::string failed;
    EXPECT_EQ(loadSoundTable(failed), -1);
    EXPECT_EQ(failed.rfind("sound\\7.wav: ", 0), 0u) << failed;
    // The effects before the gap stay loaded after the failure, number 3 among them.
    for (int n = 0; n < 7; ++n) EXPECT_NE(soundTable[n], nullptr) << n;

    TempDir::write("sound/7.wav", file);
    TempDir::write("sound/12.wav", file);
    failed.clear();
    // The second call runs on the partly filled table and must now fill all of it.
    EXPECT_EQ(loadSoundTable(failed), 0);
    EXPECT_TRUE(failed.empty());
    for (auto* b : soundTable) EXPECT_NE(b, nullptr);
}

TEST(SoundDevice, HeadlessIsSilentWithoutAMessage) {
    SoundGame sound;
    Headless platform;
    ::testing::internal::CaptureStderr();
    // Capturing starts after the platform is up, so only what openSound() prints is tested.
    ASSERT_EQ(openSound(), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(game.directSound->silent());
    // A silent device still counts as available sound.
    EXPECT_EQ(game.soundAvailable, 1);
}

TEST(SoundDevice, NoAudioDeviceFallsBackToSilenceAndSaysSoOnce) {
    SoundGame sound;
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Created after the variables are set, because SDL chooses its drivers when it starts. The
    // session must come up even though the audio driver does not exist.
    platform::PlatformOptions options;
    options.fullscreen = false;
    platform::PlatformSession session(options);
    ASSERT_TRUE(session.ok());
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(openSound(), 0);
    // Opening again must succeed too, without a second message.
    ASSERT_EQ(openSound(), 0);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(game.directSound->silent());
    // This has to be checked first: the comparison below also holds when the text is missing
    // altogether. If it is there, equal first and last positions mean that it was printed once.
    EXPECT_NE(said.find("no audio device"), std::string::npos) << said;
    EXPECT_EQ(said.find("no audio device"), said.rfind("no audio device")) << said;
    // The game still loads and "plays" its effects.
    TempDir dir;
    TempDir::write("sound/0.wav", wav16(44100, tone));
    std::string error;
    platform::SoundBuffer* b = loadSound("sound\\0.wav", error);
    ASSERT_NE(b, nullptr) << error;
    EXPECT_EQ(playSoundAt(b, 10), 1);
}

// The options menu's effects volume: every voice, duplicates too, at the
// level's gain, and silence at 0.
TEST_F(ToneOnDisk, TheEffectsVolumeScalesEveryVoiceAtOnce) {
    setMode(2);
    const uint64_t full = playAt(audio, [&] { EXPECT_EQ(playSound(b), 1); });
    ASSERT_TRUE(audio.waitUntil(full + tone.size() + Block));
    // Set only after the previous tone has ended, since the volume applies to the whole device and
    // would change a voice still playing.
    audio.device().setVolume(0.1778f);  // level 5: 15 dB down
    const uint64_t quiet = playAt(audio, [&] { EXPECT_EQ(playSound(b), 1); });
    ASSERT_TRUE(audio.waitUntil(quiet + tone.size() + Block));
    audio.device().setVolume(0);
    const uint64_t silent = playAt(audio, [&] { EXPECT_EQ(playSound(b), 1); });
    ASSERT_TRUE(audio.waitUntil(silent + tone.size() + Block));
    audio.device().setVolume(1);
    const auto out = audio.output();
    const double loud = rms(out, full, full + tone.size(), 0);
    EXPECT_GT(loud, 5000);
    // The expected gain is a whole number of 128ths: 0.1778 * 128 = 22.8, rounded to 23. The
    // tolerance of 0.005 is less than one such step (0.0078), so 22 or 24 would fail.
    for (int side = 0; side < 2; ++side)
        EXPECT_NEAR(rms(out, quiet, quiet + tone.size(), side) / loud, 23.0 / 128, 0.005) << side;
    EXPECT_TRUE(silentBetween(out, silent, silent + tone.size()));
}
