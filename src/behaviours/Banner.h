// The large text pictures over the play area: the stage-start title and
// the game-over message, which zoom in, hold and fade out, and a player's
// continue count-down, which waits for the player's answer.
#pragma once

#include "objects/GameObject.h"

// Modes of a banner's life.
enum : int32_t {
    BannerZoomIn = 0,
    BannerHold = 1,
    BannerFadeOut = 2,
    BannerCountZoomIn = 3,
    BannerCountDown = 4,
    BannerCountFadeOut = 5,
};

struct PlayerProfile;

class Banner : public GameObject {
public:
    // Kind 70 or 71, centred at (320, 160), showing frame 11 (game over) or
    // 12 (stage start) of its sequence. Joins list at its tail.
    Banner(uint16_t bannerKind, const SpriteFrame* frames, GameObject* list);
    // The continue count-down of the profile's player (kind 72), by the
    // player's side of the top edge, starting at 9.
    Banner(const PlayerProfile& profile, const SpriteFrame* frames, GameObject* list);

    // Zooms in for 32 steps, holds to step 96 (where the game-over banner
    // enters StateDying for its destruction handler) and fades out to 130.
    // The count-down zooms in for 32 steps, then shows its digit: a fire
    // press begun since the count-down appeared continues (StateDying, for
    // the destruction handler; fire held from before does not), dash steps the
    // digit at once and then every 10 frames while held, and 60 frames step
    // it by themselves. Below 0 it raises EventContinueRanOut. Either way it
    // fades for 34 frames.
    void update() override;
    void draw(uint16_t* pixels, int32_t pitch) override;

    int32_t keyDelay = 0;
    // True once the owner's fire button has been up since the count-down
    // appeared: only a press begun after that continues.
    bool fireReleased = false;
    float zoomWidth = 0;
    float zoomHeight = 0;

private:
    void countDown();
    void drawCountDown(uint16_t* pixels, int32_t pitch);
};

// The maker the frame events and the stage create banners through.
GameObject* makeBanner(uint16_t bannerKind, const SpriteFrame* frames, GameObject* list);
