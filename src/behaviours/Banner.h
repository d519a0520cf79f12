// The large text pictures over the play area: the stage-start title and
// the game-over message. They zoom in, hold and fade out.
#pragma once

#include "objects/GameObject.h"

enum : uint16_t {
    KindBannerGameOver = 70,
    KindBannerStageStart = 71,
};

// Modes of a banner's life.
enum : int32_t {
    BannerZoomIn = 0,
    BannerHold = 1,
    BannerFadeOut = 2,
};

class Banner : public GameObject {
public:
    // Kind 70 or 71, centred at (320, 160), showing frame 11 (game over) or
    // 12 (stage start) of its sequence. Joins list at its tail.
    Banner(uint16_t bannerKind, const SpriteFrame* frames, GameObject* list);

    // Zooms in for 32 steps, holds to step 96 (where the game-over banner
    // enters StateDying for its destruction handler) and fades out to 130.
    void update() override;
    void draw(uint16_t* pixels, int32_t pitch) override;

    int32_t keyDelay = 0;
    float zoomWidth = 0;
    float zoomHeight = 0;
};

// The maker the frame events and the stage create banners through.
GameObject* makeBanner(uint16_t bannerKind, const SpriteFrame* frames, GameObject* list);
