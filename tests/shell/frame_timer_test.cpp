/*
 * Checks the frame timer on a virtual clock moved by hand, so due times are exact to the
 * millisecond. The fixture starts a headless game without a display; a test then sets the time,
 * builds a timer, which counts from that moment, and polls it for logic steps and frames. Polling
 * has side effects: a yes restarts that interval, and asking for a frame can also close the FPS
 * window. The clock is shared, so it has to be set before a timer is built.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/clock.h"
#include "platform/headless.h"
#include "shell/FrameTimer.h"
#include "shell/HeadlessGame.h"

using platform::headless::setTime;

class FrameTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessSetup setup;
        setup.display = HeadlessSetup::Display::None;
        headless_ = std::make_unique<HeadlessGame>(setup);
        // A fatal failure here makes GoogleTest skip the test body, but TearDown still runs.
        ASSERT_TRUE(headless_->ok()) << headless_->error();
    }
    void TearDown() override { headless_.reset(); }
    std::unique_ptr<HeadlessGame> headless_;
};

TEST_F(FrameTimerTest, LogicStepNeedsMoreThanTheIntervalAcrossTheClockWrap) {
    // At 60 a second the interval is 1000 / 60 = 16 whole milliseconds and must be exceeded, so
    // the step comes at 17. From 0xFFFFFFF8 the clock has wrapped to 9 by then, and only an
    // unsigned difference still gives 17.
    for (uint32_t start : {0u, 5000u, 0xFFFFFFF8u}) {
        setTime(start);
        FrameTimer t(60, 60, 0, 0, 1);
        setTime(start + 16);
        EXPECT_EQ(t.logicDue(), 0) << start;
        setTime(start + 17);
        EXPECT_EQ(t.logicDue(), 1) << start;
        EXPECT_EQ(t.logicDue(), 0) << "no second step at the same time";
        setTime(start + 17 + 16);
        EXPECT_EQ(t.drawDue(), 1) << "drawing counts from its own last answer";
    }
}

TEST_F(FrameTimerTest, NoBurstAfterALongPause) {
    setTime(1000);
    FrameTimer t(60, 60, 0, 0, 1);
    // A late yes restarts the interval from the present time, so the missed intervals are dropped
    // and ten polls at one time share a single step and frame.
    setTime(1000 + 10000);
    int steps = 0, frames = 0;
    for (int i = 0; i < 10; ++i) {
        steps += t.logicDue();
        frames += t.drawDue();
    }
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(frames, 1);
}

TEST_F(FrameTimerTest, FpsChangesOnlyAfterAWindowOfMoreThanOneSecond) {
    setTime(0);
    FrameTimer t(60, 15, 0, 0, 1);
    uint32_t now = 0;
    uint32_t fpsBefore = 99;
    for (; now <= 1000; now += 1) {
        setTime(now);
        t.drawDue();
        if (now == 1000) fpsBefore = t.fps;
    }
    EXPECT_EQ(fpsBefore, 0u) << "a window of exactly 1000 ms has not ended";
    setTime(1001);
    t.drawDue();
    EXPECT_GT(t.fps, 0u);
    for (now = 1002; now <= 5000; ++now) {
        setTime(now);
        t.drawDue();
    }
    // A frame comes every 67 ms (1000 / 15 = 66, exceeded), about 14.9 a second, so a window may
    // count 14 or 15.
    EXPECT_GE(t.fps, 14u);
    EXPECT_LE(t.fps, 15u);
}

TEST_F(FrameTimerTest, DrawingRateThirtyHalvesFramesNotSteps) {
    auto run = [](uint32_t drawRate, int& steps, int& frames) {
        setTime(0);
        FrameTimer t(60, 60, 0, 0, 1);
        t.setDrawRate(drawRate);
        steps = frames = 0;
        for (uint32_t now = 1; now <= 6000; ++now) {
            setTime(now);
            steps += t.logicDue();
            frames += t.drawDue();
        }
    };
    int steps60, frames60, steps30, frames30;
    run(60, steps60, frames60);
    run(30, steps30, frames30);
    EXPECT_EQ(steps60, steps30);
    // Polled every millisecond, steps fall on multiples of 17, 352 of them in 6000 ms. At 30 a
    // second the interval is 33, so frames fall on multiples of 34, 176 in all.
    EXPECT_EQ(steps60, 6000 / 17);
    EXPECT_EQ(frames60, 6000 / 17);
    EXPECT_EQ(frames30, 6000 / 34);
}

TEST_F(FrameTimerTest, OverlayIsOpaqueWhiteOnBlackAtTheTopLeft) {
    setTime(0);
    FrameTimer t(60, 60, 0, 0, 1);
    t.fps = 58;
    platform::Surface s(640, 480, platform::PixelLayout::Rgb565, platform::SurfaceKind::Video);
    // The fill is neither white nor black, so a pixel the text leaves unpainted breaks the sum
    // below.
    s.colorFill(nullptr, 0x1234);
    t.drawOverlay(&s);
    int white = 0, black = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x) {
            white += s.pixel(x, y) == 0xFFFF;
            black += s.pixel(x, y) == 0x0000;
        }
    EXPECT_GT(white, 40);
    EXPECT_EQ(white + black, 64 * 16) << "\"FPS : 58\" fills 8 cells opaquely";
    EXPECT_EQ(s.pixel(64, 0), 0x1234);
    EXPECT_EQ(s.pixel(0, 16), 0x1234);

    // Without a device context (a locked surface) the text is skipped.
    platform::LockedRect lr;
    ASSERT_EQ(s.lock(lr), 0);
    // The first overlay painted this pixel; restoring the fill colour lets the check show whether
    // the second call drew.
    s.pixels()[0] = 0x1234;
    t.drawOverlay(&s);
    EXPECT_EQ(s.pixel(0, 0), 0x1234);
    s.unlock();
}

TEST_F(FrameTimerTest, BusyWaitEndsOnTheVirtualClock) {
    setTime(100);
    // Nothing else moves the clock here: the wait ends because its own repeated reads push the
    // time on.
    busyWait(500);
    EXPECT_GE(platform::headless::currentTime() - 100, 500u);
}

// The loop sleeps until just before nextDue(): no step, frame or FPS window
// may fall due earlier, and one must fall due then. Timers whose steps,
// frames and FPS window have drifted apart, across the clock's wrap.
TEST_F(FrameTimerTest, NextDueIsTheFirstMillisecondAnythingFallsDue) {
    for (uint32_t start : {0u, 0xFFFFFE00u})
        for (uint32_t drawRate : {60u, 30u, 15u})
            for (uint32_t ran : {5u, 17u, 500u, 999u, 1003u, 2500u}) {
                SCOPED_TRACE(testing::Message()
                             << "start " << start << ", draw rate " << drawRate << ", after " << ran);
                setTime(start);
                FrameTimer t(60, drawRate, 0, 0, 1);
                // The loop asks for a frame only every third millisecond.
                uint32_t now = start;
                for (uint32_t ms = 1; ms <= ran; ++ms) {
                    setTime(now = start + ms);
                    t.logicDue();
                    if (ms % 3 == 0) t.drawDue();
                }
                const uint32_t due = t.nextDue();
                // Asks a copy, since a yes would change t. Both polls run before the || so that
                // neither is skipped and a closed FPS window shows.
                auto anythingDue = [&](uint32_t at) {
                    FrameTimer probe = t;
                    setTime(at);
                    const bool step = probe.logicDue(), frame = probe.drawDue();
                    return step || frame || probe.fpsWindowStart != t.fpsWindowStart;
                };
                // The signed difference holds across the wrap. After 17 ms at draw rate 60 a frame
                // is due, but 17 is not a multiple of 3, so it was not asked for.
                if (int32_t(due - now) <= 0) {
                    // A frame left unasked for: due already.
                    EXPECT_TRUE(anythingDue(now));
                    continue;
                }
                // An FPS window ends after 1001 ms at the latest, which also bounds the loop
                // below. After 999 ms that end, at 1001, comes before the next step at 1003.
                ASSERT_LT(due - now, 1002u) << "due " << due << " at " << now;
                // Compares with != because due may lie past the wrap and be the smaller number.
                for (uint32_t at = now + 1; at != due; ++at) ASSERT_FALSE(anythingDue(at)) << "at " << at;
                EXPECT_TRUE(anythingDue(due)) << "at " << due;
            }
}

// Headless, time moves only when told: a sleep neither waits nor counts as
// a read of the clock (reads past SpinReads move it on).
TEST_F(FrameTimerTest, HeadlessSleepLeavesTheVirtualClockAlone) {
    // The target is still ahead, so a sleep that waited or read the clock would show as a time
    // other than 100.
    setTime(100);
    for (int i = 0; i < 10 * platform::headless::SpinReads; ++i) platform::sleepUntil(150);
    EXPECT_EQ(platform::headless::currentTime(), 100u);
    busyWait(50);
    EXPECT_EQ(platform::headless::currentTime() - 100, 50u) << "the spin after it ends on the virtual clock";
}
