/*
 * Holds both players' profiles and the scores kept after them: a score is copied to finalScore
 * before its profile goes, and playerFinalScore prefers the live profile over that copy.
 */
#include "objects/PlayerProfile.h"

std::unique_ptr<PlayerProfile> playerProfile[2];
FinalScore finalScore[2];

void createPlayerProfile(int32_t player, int32_t character) {
    if (player != 1 && player != 2) return;
    auto profile = std::make_unique<PlayerProfile>();
    profile->character = character;
    // The second character fires faster.
    profile->mainInterval = character == 0 ? 6 : 4;
    profile->subInterval = character == 0 ? 36 : 24;
    profile->playerNumber = player;
    finalScore[player - 1] = {0, character, true};
    playerProfile[player - 1] = std::move(profile);
}

void deletePlayerProfiles() {
    // The kept scores are cleared as well, so they must be read before this call.
    for (auto& profile : playerProfile) profile.reset();
    for (auto& f : finalScore) f = FinalScore{};
}

FinalScore playerFinalScore(int index) {
    if (index < 0 || index > 1) return {};
    if (const PlayerProfile* p = playerProfile[index].get()) return {p->score, p->character, true};
    return finalScore[index];
}

void givePlayerUp(int index) {
    if (index < 0 || index > 1 || !playerProfile[index]) return;
    // Copied first, because the reset destroys the record being read.
    finalScore[index] = {playerProfile[index]->score, playerProfile[index]->character, true};
    playerProfile[index].reset();
}
