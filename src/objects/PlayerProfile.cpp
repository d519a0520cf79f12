/*
 * Owns the record of each player, which ships and pickups read and write through plain pointers.
 */
#include "objects/PlayerProfile.h"

std::unique_ptr<PlayerProfile> playerProfile[2];

void createPlayerProfile(int32_t player, int32_t character) {
    if (player != 1 && player != 2) return;
    auto profile = std::make_unique<PlayerProfile>();
    profile->character = character;
    // The second character fires faster.
    profile->mainInterval = character == 0 ? 6 : 4;
    profile->subInterval = character == 0 ? 36 : 24;
    profile->playerNumber = player;
    // The move deletes any earlier record, so no ship may still be using it.
    playerProfile[player - 1] = std::move(profile);
}

void deletePlayerProfiles() {
    for (auto& profile : playerProfile) profile.reset();
}
