/*
 * Runs timed pictures through zoom, hold and fade, and a continue count-down that one player
 * answers by key. update moves mode along by age and draw chooses the picture from the same mode,
 * so the ages in one must match the fade amounts in the other. Results leave through state:
 * StateDying for game over or an accepted continue, EventContinueRanOut when the digits run out,
 * and StateRemove when the banner is finished.
 */
#include "behaviours/Banner.h"

#include "audio_input/Input.h"
#include "objects/PlayerProfile.h"
#include "sprites/DrawSprite.h"

namespace {

// The controls the count-down answers to.
constexpr uint16_t BannerFire = 0x10;
constexpr uint16_t BannerDash = 0x20;
constexpr uint16_t BannerKeys = 0x70;  // fire, dash and bomb

// The count-down picture; the digits are frames 0 to 9, 100 pixels right.
constexpr int32_t ContinueFrame = 10;

}  // namespace

Banner::Banner(uint16_t bannerKind, const SpriteFrame* frames, GameObject* list) {
    kind = bannerKind;
    this->frames = frames;
    mode = BannerZoomIn;
    age = 0;
    x = 320;
    y = 160;
    zoomWidth = zoomHeight = 0;
    if (bannerKind == KindBannerGameOver) frame = 11;
    else if (bannerKind == KindBannerStageStart) frame = 12;
    linkBefore(list);
}

Banner::Banner(const PlayerProfile& profile, const SpriteFrame* frames, GameObject* list) {
    kind = KindBannerContinue;
    this->frames = frames;
    x = profile.playerNumber == 1 ? 100 : 420;
    y = 30;
    owner = profile.playerNumber;
    frame = 9;
    mode = BannerCountZoomIn;
    zoomWidth = zoomHeight = 0;
    keyDelay = 0;
    linkBefore(list);
}

void Banner::update() {
    ++age;
    // An event stands for one update only and is then cleared, while StateRemove stays once set.
    if (state != StateRemove) state = StateNone;
    switch (mode) {
    case BannerZoomIn:
        zoomWidth = float(age * 8);
        zoomHeight = float(age * 1.5);
        // The last zoomed picture is drawn at age 32, as 256 by 48; age 33 already draws the
        // unscaled one.
        if (age > 32) mode = BannerHold;
        break;
    case BannerHold:
        if (age == 96) {
            // The destruction handler then ends the game.
            if (kind == KindBannerGameOver) state = StateDying;
            mode = BannerFadeOut;
        }
        break;
    case BannerFadeOut:
        if (age == 130) state = StateRemove;
        break;
    case BannerCountZoomIn:
        // Watched during the zoom too, so a release before the digits appear already counts.
        if (!(inputBits(owner, 0xFFFF) & BannerFire)) fireReleased = true;
        zoomWidth = float(age * 3.59375);
        zoomHeight = float(age * 0.78125);
        if (age > 32) mode = BannerCountDown;
        break;
    case BannerCountDown: countDown(); break;
    case BannerCountFadeOut:
        if (age == 66) state = StateRemove;
        break;
    default: break;
    }
}

void Banner::countDown() {
    const uint16_t bits = inputBits(owner, 0xFFFF);
    // Fire held across the loss of the last life is no answer: the player
    // must let go and press again.
    if (!(bits & BannerFire)) fireReleased = true;
    if ((bits & BannerFire) && fireReleased && keyDelay == 0) {
        // The destruction handler then continues the player's game.
        state = StateDying;
        mode = BannerCountFadeOut;
        // The fade-out shares this clock: from 32 it runs to age 66, where the banner is removed.
        age = 32;
        keyDelay = 10;
    } else if ((bits & BannerDash) && keyDelay == 0) {
        // Dash skips to the next digit and gives it a full count. Restarting age also keeps the
        // time-out below from taking a second digit in the same update. Held down, dash steps once
        // every 10 updates, as keyDelay runs from 10 back to 0.
        age = 32;
        --frame;
        keyDelay = 10;
    }
    // Letting go of every key makes the next press count at once.
    if (!(bits & BannerKeys)) keyDelay = 0;
    // From 32 back up to 92 makes 60 updates for a digit.
    if (age == 92) {
        age = 32;
        --frame;
    }
    // Reached after digit 0 by time or by dash; both have just set age to 32, where the fade-out
    // has to begin.
    if (frame < 0) {
        frame = 0;
        mode = BannerCountFadeOut;
        state = EventContinueRanOut;
    }
    if (keyDelay > 0) --keyDelay;
}

void Banner::draw(uint16_t* pixels, int32_t pitch) {
    ++drawCount;
    if (kind == KindBannerContinue) return drawCountDown(pixels, pitch);
    if (kind != KindBannerGameOver && kind != KindBannerStageStart) return;
    const SpriteFrame* f = currentFrame();
    switch (mode) {
    case BannerZoomIn:
        drawSprite(x, y, f, pixels, pitch, DrawCentred | EffectScaled, drawCount, 0, int32_t(zoomWidth),
                   int32_t(zoomHeight));
        return;
    case BannerHold: drawSprite(x, y, f, pixels, pitch, DrawCentred, drawCount, 0, 0, 0); return;
    case BannerFadeOut:
        // The amount falls from 33 at age 96 to 0 at age 129, one update before removal.
        drawSprite(x, y, f, pixels, pitch, DrawCentred | EffectAlpha, drawCount, 129 - age, 0, 0);
        return;
    default: return;
    }
}

void Banner::drawCountDown(uint16_t* pixels, int32_t pitch) {
    const SpriteFrame* word = frames ? &frames[ContinueFrame] : nullptr;
    switch (mode) {
    case BannerCountZoomIn:
        drawSprite(x, y, word, pixels, pitch, DrawCentred | EffectScaled, drawCount, 0, int32_t(zoomWidth),
                   int32_t(zoomHeight));
        return;
    case BannerCountDown:
        drawSprite(x, y, word, pixels, pitch, DrawCentred, drawCount, 0, 0, 0);
        drawSprite(x + 100, y, currentFrame(), pixels, pitch, DrawCentred, drawCount, 0, 0, 0);
        return;
    case BannerCountFadeOut:
        // Starts at 32 when age is 32 and reaches 0 at age 64. The digit is no longer drawn.
        drawSprite(x, y, word, pixels, pitch, DrawCentred | EffectAlpha, drawCount, 64 - age, 0, 0);
        return;
    default: return;
    }
}

GameObject* makeBanner(uint16_t bannerKind, const SpriteFrame* frames, GameObject* list) {
    return new Banner(bannerKind, frames, list);
}
