// A player's persistent values for one game: score, weapons, dash gauge,
// lives, bombs and continues. Created at the ship selection; a ship reads
// and writes its player's record, which outlives the ship.
#pragma once

#include <cstdint>
#include <memory>

struct PlayerProfile {
    int32_t score = 0;
    int32_t character = 0;  // 0 or 1: the ship class
    int32_t weapon = 0;
    int32_t optionCode = 4;
    int32_t mainInterval = 6;  // frames between main-weapon shots
    int32_t subInterval = 36;  // frames between sub-weapon shots
    int32_t gauge = 100;       // dash energy
    int32_t lossMark = 0;
    int32_t lives = 2;
    int32_t bombs = 3;
    int32_t continues = 4;
    int32_t gaugeMax = 100;
    int32_t power = 0;
    int32_t optionPower = 0;
    int32_t playerNumber = 1;  // 1 or 2
};

// Entry 0 belongs to player 1, entry 1 to player 2; null when that player
// has no profile.
extern std::unique_ptr<PlayerProfile> playerProfile[2];

// A new profile with the creation values for player (1 or 2) and character
// (0 or 1), replacing the player's earlier record. A player number other
// than 1 or 2 creates nothing.
void createPlayerProfile(int32_t player, int32_t character);
// Deletes both profiles.
void deletePlayerProfiles();

// Each player's score as it stood when their game ended: kept when the
// count-down gives a player's profile up, so that the game-over banner,
// the ending and the high-score table still have it. Entry 0 is player 1.
struct FinalScore {
    int32_t score = 0;
    int32_t character = 0;
    bool played = false;  // the player took part in the game
};
extern FinalScore finalScore[2];
// The score of player index (0 or 1): the profile's while it exists, else
// the one kept when it was given up.
FinalScore playerFinalScore(int index);
// Keeps the profile's score and deletes the profile (the count-down ran out).
void givePlayerUp(int index);
