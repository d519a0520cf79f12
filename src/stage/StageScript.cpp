#include "stage/StageScript.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "audio_input/MusicPlayer.h"
#include "audio_input/Sound.h"
#include "objects/BossParts.h"
#include "objects/Enemies.h"
#include "objects/GameObject.h"
#include "objects/ObjectHelpers.h"
#include "objects/PlayerProfile.h"
#include "objects/PlayerShip.h"
#include "objects/Random.h"
#include "platform/files.h"
#include "platform/message.h"
#include "sprites/SpriteFrame.h"
#include "stage/EventDispatch.h"
#include "state/GameState.h"

namespace {

// The longest music name command 1000 takes.
constexpr size_t MusicNameLimit = 59;
// Words longer than this are not kept whole; they are refused anyway.
constexpr size_t WordKeep = 256;
// The most objects the lists the script fills may hold for a command to
// make more: about five times what they hold at the height of our stage
// (420, most of them explosions' pieces), few enough that a logic step
// stays short.
constexpr int32_t ObjectLimit = 2000;
// The parts makeBoss makes.
constexpr int32_t BossPartCount = 6;
// The wave size indexes a Weaver has.
constexpr int32_t LastWave = 9;
// The most lines one script writes to the log; a file full of faults says
// so once, not a million times.
constexpr int32_t LogLimit = 100;

struct Reader {
    std::string name = StageScriptName;
    int32_t record = 1;
    int32_t logged = 0;
    // The objects in the lists the script fills, counted as the step's
    // records start and raised by what they make.
    int32_t objects = 0;
    // Commands of this step refused because the stage was full.
    int32_t refused = 0;
    // The step's last music command, played once its records have run.
    std::string music;
    bool musicDue = false;
};
Reader reader;

void logLine(const std::string& text) {
    if (!game.logFile) return;
    std::fprintf(game.logFile, "%s\n", text.c_str());
    std::fflush(game.logFile);
}

// A line about the current record, up to the script's share of the log.
void logRecord(const std::string& text) {
    if (reader.logged > LogLimit) return;
    ++reader.logged;
    if (reader.logged > LogLimit) {
        logLine(reader.name + ": more than " + std::to_string(LogLimit) + " problems; the rest are not logged");
        return;
    }
    logLine(reader.name + ": record " + std::to_string(reader.record) + ": " + text);
}

// An argument taken into [low, high], with a line in the log when it was
// outside.
int32_t within(int32_t value, int32_t low, int32_t high, const char* what) {
    const int32_t kept = std::clamp(value, low, high);
    if (kept != value)
        logRecord(std::string(what) + " " + std::to_string(value) + " outside " + std::to_string(low) + "-" +
                  std::to_string(high) + "; taken as " + std::to_string(kept));
    return kept;
}

int32_t objectCount() {
    int32_t n = 0;
    for (GameObject* head : {enemyList, upperEnemyList, frontEffectList, playerList})
        for (GameObject* o = head->next; o != head; o = o->next) ++n;
    return n;
}

// Whether the stage has room for `count` more objects; counts them if so.
bool room(int32_t count) {
    if (reader.objects + count > ObjectLimit) {
        ++reader.refused;
        return false;
    }
    reader.objects += count;
    return true;
}

// Ends the reading for good: the file is closed, so no later step reads
// again, and the log says where.
void stopReading(const char* why) {
    logRecord(std::string(why) + "; the script stops here");
    if (game.scriptFile) std::fclose(game.scriptFile);
    game.scriptFile = nullptr;
}

// The next blank-separated word; false at the end of the file.
bool readWord(std::string& word, size_t& length) {
    word.clear();
    length = 0;
    std::FILE* f = game.scriptFile;
    int c;
    do c = std::fgetc(f);
    while (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f');
    if (c == EOF) return false;
    while (c != EOF && !(c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f')) {
        if (word.size() < WordKeep) word.push_back(char(c));
        ++length;
        c = std::fgetc(f);
    }
    return true;
}

// The next number; false, with the reader stopped, when the file has ended
// or the word is not a whole number that fits.
bool readNumber(int32_t& value) {
    if (!game.scriptFile) return false;
    std::string word;
    size_t length;
    if (!readWord(word, length)) {
        stopReading(std::ferror(game.scriptFile) ? "read error" : "end of file");
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long long n = std::strtoll(word.c_str(), &end, 10);
    if (length != word.size() || end == word.c_str() || *end != '\0' || errno == ERANGE || n < INT32_MIN ||
        n > INT32_MAX) {
        stopReading(("not a number: \"" + word.substr(0, 32) + (word.size() > 32 ? "...\"" : "\"")).c_str());
        return false;
    }
    value = int32_t(n);
    return true;
}

template <class... Ints>
bool readNumbers(Ints&... values) {
    return (readNumber(values) && ...);
}

void sendShipsAway() {
    for (GameObject* o = playerList->next; o != playerList; o = o->next)
        if (o->kind != KindListHead) o->mode = ShipLeaving;
}

// One ship of each class, each from its player's profile; a ship whose
// player has no profile is not made.
void bothShips() {
    if (PlayerProfile* p = playerProfile[0].get())
        new PlayerShip1(p, entry(SequenceShip1), entry(SequenceBurst), playerList);
    if (PlayerProfile* p = playerProfile[1].get())
        new PlayerShip2(p, entry(SequenceShip2), entry(SequenceBurst), playerList);
}

void endStage() {
    requestScene(Scene::Ending);
}

void stageMusic() {
    if (!game.scriptFile) return;
    std::string word;
    size_t length;
    if (!readWord(word, length)) {
        stopReading(std::ferror(game.scriptFile) ? "read error" : "end of file");
        return;
    }
    if (length > MusicNameLimit) {
        // The music stays as it is.
        logRecord("music name longer than " + std::to_string(MusicNameLimit) + " characters refused");
        return;
    }
    // Of the music commands of one step only the last is heard: it alone is
    // played, so a file of them does not open a piece per record.
    reader.music = word;
    reader.musicDue = true;
}

// Reads the command's arguments and carries it out; false when the reader
// stopped on the way. A command that would make objects in a full stage
// reads its arguments and makes nothing.
bool runCommand(int32_t command) {
    int32_t a = 0, b = 0, c = 0;
    switch (command) {
    case 1:
        if (!readNumbers(a, b, c)) return false;
        if (room(1)) new Fighter(float(a), float(b), entry(SequenceFighter), playerList, c, enemyList, 15, 2, 2);
        return true;
    case 2:
        if (!readNumbers(a, b)) return false;
        if (room(1)) new Dart(float(a), entry(SequenceDart), playerList, b, enemyList, 12);
        return true;
    case 3:
        if (!readNumbers(a, b, c)) return false;
        // A gunboat of speed 0 never leaves: it comes from the left at 1.
        if (b == 0) {
            logRecord("gunboat speed 0 outside its range; taken as 1");
            b = 1;
        }
        if (room(1)) new Gunboat(float(a), float(b), entry(SequenceGunboat), playerList, c, enemyList);
        return true;
    case 4:
        if (!readNumbers(a, b)) return false;
        // The wave indexes the Weaver's swing.
        b = within(b, 0, LastWave, "wave");
        if (room(1)) new Weaver(float(a), entry(SequenceWeaver), enemyList, b);
        return true;
    case 5:
        if (!readNumbers(a, b)) return false;
        if (room(1)) new Cruiser(float(a), entry(SequenceCruiser), playerList, b, enemyList);
        return true;
    case 6:
        if (!readNumbers(a)) return false;
        if (room(1)) new Sniper(float(a), entry(SequenceSniper), enemyList);
        return true;
    case 7:
        if (!readNumbers(a, b, c)) return false;
        if (room(1)) new Carrier(float(a), float(b), entry(SequenceCarrier), playerList, c, enemyList);
        return true;
    case 98:
        if (!readNumbers(a)) return false;
        if (!room(1)) return true;
        playSoundAt(soundTable[SoundDropper], a);
        new Dropper(float(a), -10, 0, entry(SequenceEnemyShot), enemyList);
        return true;
    case 99:
        if (!readNumbers(a, b, c)) return false;
        // Item 0 is a random one, 1 to 10 the ten power-ups in the order of their kinds.
        if (c < 0 || c > 10) {
            logRecord("item " + std::to_string(c) + " outside 0-10; no carrier");
            return true;
        }
        // A carrier that does not fly never leaves and cannot be hit.
        b = within(b, 1, INT32_MAX, "item carrier speed");
        if (room(1))
            new ItemCarrier(float(a), c == 0 ? 0 : KindItemRapid - 1 + c, entry(SequenceItemCarrier), enemyList, b);
        return true;
    case 100:
        if (room(BossPartCount)) makeBoss();
        return true;
    case 200:
        if (!readNumbers(a, b)) return false;
        if (!room(1)) return true;
        playSoundAt(soundTable[SoundExplosionLarge], a);
        eventMakers().explosion(float(a), float(b), 0, 0, uint16_t(KindExplosionSmall), entry(SequenceExplosion),
                                frontEffectList);
        return true;
    case 900: sendShipsAway(); return true;
    case 901:
        if (room(2)) bothShips();
        return true;
    case 902: endStage(); return true;
    case 999:
        if (!readNumbers(a)) return false;
        game.scriptHold = a;
        return true;
    case 1000: stageMusic(); return game.scriptFile != nullptr;
    default: return true;  // unknown commands read no arguments
    }
}

// Runs the due records; false when the reader stopped.
void runDueRecords() {
    for (;;) {
        int32_t command;
        if (!readNumber(command) || !runCommand(command)) return;
        ++reader.record;
        if (!readNumber(game.scriptNextTime)) return;
        if (game.scriptNextTime > game.stageTime) return;
    }
}

}  // namespace

bool openStageScript(const char* name) {
    if (game.scriptFile) std::fclose(game.scriptFile);
    std::string why;
    // Our stage's script is about 10 KB; 64 MB of records is no stage.
    game.scriptFile = platform::openForReading(name, why);
    game.stageTime = 0;
    game.scriptHold = 0;
    game.scriptNextTime = 0;
    reader = Reader{};
    reader.name = name;
    if (game.scriptFile) {
        // A file that opens but cannot be read (a folder, say) is no script
        // either; the first character goes back for the reader.
        const int c = std::fgetc(game.scriptFile);
        if (c != EOF || !std::ferror(game.scriptFile)) {
            if (c != EOF) std::ungetc(c, game.scriptFile);
            return true;
        }
        why = std::strerror(errno);
        std::fclose(game.scriptFile);
        game.scriptFile = nullptr;
    }
    const std::string text = std::string("cannot open the stage script ") + name + ": " + why;
    platform::printMessage(text);
    logLine(text);
    return false;
}

void stageClockStep() {
    if (game.scriptHold > 0 && game.sceneFrame % 600 == 0) {
        // The speed is drawn before the carrier draws its height.
        const int32_t speed = varnak::rand() % 4 + 1;
        new ItemCarrier(0, 0, entry(SequenceItemCarrier), enemyList, speed);
    }
    // Any hold, negative ones too, stops the clock.
    if (game.scriptHold == 0) ++game.stageTime;
}

void stageScriptStep() {
    if (!game.scriptFile || game.scriptNextTime > game.stageTime) return;
    reader.objects = objectCount();
    reader.refused = 0;
    reader.musicDue = false;
    runDueRecords();
    if (reader.refused > 0)
        logRecord(std::to_string(reader.refused) + " command" + (reader.refused > 1 ? "s" : "") +
                  " of this step made nothing: the stage holds " + std::to_string(ObjectLimit) + " objects");
    if (reader.musicDue) changeMusic(reader.music.c_str());
}
