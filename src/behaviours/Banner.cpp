#include "behaviours/Banner.h"

#include "sprites/DrawSprite.h"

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

void Banner::update() {
    ++age;
    if (state != StateRemove) state = StateNone;
    switch (mode) {
    case BannerZoomIn:
        zoomWidth = float(age * 8);
        zoomHeight = float(age * 1.5);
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
    default: break;
    }
}

void Banner::draw(uint16_t* pixels, int32_t pitch) {
    ++drawCount;
    if (kind != KindBannerGameOver && kind != KindBannerStageStart) return;
    const SpriteFrame* f = currentFrame();
    switch (mode) {
    case BannerZoomIn:
        drawSprite(x, y, f, pixels, pitch, DrawCentred | EffectScaled, drawCount, 0, int32_t(zoomWidth),
                   int32_t(zoomHeight));
        return;
    case BannerHold: drawSprite(x, y, f, pixels, pitch, DrawCentred, drawCount, 0, 0, 0); return;
    case BannerFadeOut:
        drawSprite(x, y, f, pixels, pitch, DrawCentred | EffectAlpha, drawCount, 129 - age, 0, 0);
        return;
    default: return;
    }
}

GameObject* makeBanner(uint16_t bannerKind, const SpriteFrame* frames, GameObject* list) {
    return new Banner(bannerKind, frames, list);
}
