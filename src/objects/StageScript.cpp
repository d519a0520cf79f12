#include "objects/StageScript.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "audio_input/MusicPlayer.h"
#include "audio_input/Sound.h"
#include "objects/BossParts.h"
#include "objects/Enemies.h"
#include "objects/EventDispatch.h"
#include "objects/GameObject.h"
#include "objects/PlayerProfile.h"
#include "objects/PlayerShip.h"
#include "objects/Random.h"
#include "platform/files.h"
#include "platform/message.h"
#include "shell/GameState.h"
#include "sprites/SpriteFrame.h"

namespace {

// The longest music name command 1000 takes.
constexpr size_t MusicNameLimit = 59;
// Words longer than this are not kept whole; they are refused anyway.
constexpr size_t WordKeep = 256;

const SpriteFrame* entry(int32_t n) { return sequenceTable[n].get(); }

struct Reader {
    std::string name = StageScriptName;
    int32_t record = 1;
};
Reader reader;

void logLine(const std::string& text) {
    if (!game.logFile) return;
    std::fprintf(game.logFile, "%s\n", text.c_str());
    std::fflush(game.logFile);
}

// Ends the reading for good: the file is closed, so no later step reads
// again, and the log says where.
void stopReading(const char* why) {
    logLine(reader.name + ": record " + std::to_string(reader.record) + ": " + why + "; the script stops here");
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
    if (PlayerProfile* p = playerProfile[0].get()) new PlayerShip1(p, entry(0), entry(3), playerList);
    if (PlayerProfile* p = playerProfile[1].get()) new PlayerShip2(p, entry(1), entry(3), playerList);
}

void endStage() {
    // The ending fades out from the picture on the screen.
    if (game.workSurface && game.primary)
        game.workSurface->bltFast(0, 0, game.primary, nullptr, platform::BltFastNoColorKey | platform::BltFastWait);
    enterScene(Scene::Ending, false);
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
        logLine(reader.name + ": record " + std::to_string(reader.record) + ": music name longer than " +
                std::to_string(MusicNameLimit) + " characters refused");
        return;
    }
    changeMusic(word.c_str());
}

// Reads the command's arguments and carries it out; false when the reader
// stopped on the way.
bool runCommand(int32_t command) {
    int32_t a = 0, b = 0, c = 0;
    switch (command) {
    case 1:
        if (!readNumbers(a, b, c)) return false;
        new Fighter(float(a), float(b), entry(20), playerList, c, enemyList, 15, 2, 2);
        return true;
    case 2:
        if (!readNumbers(a, b)) return false;
        new Dart(float(a), entry(21), playerList, b, enemyList, 12);
        return true;
    case 3:
        if (!readNumbers(a, b, c)) return false;
        new Gunboat(float(a), float(b), entry(22), playerList, c, enemyList);
        return true;
    case 4:
        if (!readNumbers(a, b)) return false;
        new Weaver(float(a), entry(23), enemyList, b);
        return true;
    case 5:
        if (!readNumbers(a, b)) return false;
        new Cruiser(float(a), entry(24), playerList, b, enemyList);
        return true;
    case 6:
        if (!readNumbers(a)) return false;
        new Sniper(float(a), entry(25), enemyList);
        return true;
    case 7:
        if (!readNumbers(a, b, c)) return false;
        new Carrier(float(a), float(b), entry(26), playerList, c, enemyList);
        return true;
    case 98:
        if (!readNumbers(a)) return false;
        playSoundAt(soundTable[17], a);
        new Dropper(float(a), -10, 0, entry(13), enemyList);
        return true;
    case 99:
        if (!readNumbers(a, b, c)) return false;
        // Item 0 is a random one, 1 to 10 the power-ups 53 to 62.
        if (c >= 0 && c <= 10) new ItemCarrier(float(a), c == 0 ? 0 : 52 + c, entry(7), enemyList, b);
        return true;
    case 100: makeBoss(); return true;
    case 200:
        if (!readNumbers(a, b)) return false;
        playSoundAt(soundTable[2], a);
        if (eventHooks.explosion)
            eventHooks.explosion(float(a), float(b), 0, 0, uint16_t(28), entry(9), frontEffectList);
        return true;
    case 900: sendShipsAway(); return true;
    case 901: bothShips(); return true;
    case 902: endStage(); return true;
    case 999:
        if (!readNumbers(a)) return false;
        game.scriptHold = a;
        return true;
    case 1000: stageMusic(); return game.scriptFile != nullptr;
    default: return true;  // unknown commands read no arguments
    }
}

}  // namespace

bool openStageScript(const char* name) {
    if (game.scriptFile) std::fclose(game.scriptFile);
    errno = 0;
    game.scriptFile = platform::openFile(name, "r");
    game.stageTime = 0;
    game.scriptHold = 0;
    game.scriptNextTime = 0;
    reader = Reader{};
    reader.name = name;
    int error = errno;
    if (game.scriptFile) {
        // A file that opens but cannot be read (a folder, say) is no script
        // either; the first character goes back for the reader.
        const int c = std::fgetc(game.scriptFile);
        if (c != EOF || !std::ferror(game.scriptFile)) {
            if (c != EOF) std::ungetc(c, game.scriptFile);
            return true;
        }
        error = errno;
        std::fclose(game.scriptFile);
        game.scriptFile = nullptr;
    }
    const std::string text = std::string("cannot open the stage script ") + name + ": " + std::strerror(error);
    platform::printMessage(text);
    logLine(text);
    return false;
}

void stageClockStep() {
    if (game.scriptHold > 0 && game.sceneFrame % 600 == 0) {
        // The speed is drawn before the carrier draws its height.
        const int32_t speed = varnak::rand() % 4 + 1;
        new ItemCarrier(0, 0, entry(7), enemyList, speed);
    }
    // Any hold, negative ones too, stops the clock.
    if (game.scriptHold == 0) ++game.stageTime;
}

void stageScriptStep() {
    if (!game.scriptFile || game.scriptNextTime > game.stageTime) return;
    for (;;) {
        int32_t command;
        if (!readNumber(command) || !runCommand(command)) return;
        ++reader.record;
        if (!readNumber(game.scriptNextTime)) return;
        if (game.scriptNextTime > game.stageTime) return;
    }
}

int32_t stageScriptRecord() { return reader.record; }
