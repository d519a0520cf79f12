// Every file of the generated content spoilt as a player might spoil it,
// one file and one fault at a time: missing, empty, cut to half its length,
// or replaced by a file of another kind. The real program runs headless on
// the spoilt copy from its start through the menu into the stage for a few
// hundred steps. A file the game cannot start without stops it with one
// line naming the file; a stage without its sprites or script goes back to
// the title with one such line; any other file leaves an empty entry (or
// silence) and the game plays on. Never a signal or a sanitizer report.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;

enum class Fault { Missing, Empty, Half, OtherKind };
constexpr Fault faults[] = {Fault::Missing, Fault::Empty, Fault::Half, Fault::OtherKind};
const char* faultName(Fault f) {
    switch (f) {
    case Fault::Missing: return "missing";
    case Fault::Empty: return "empty";
    case Fault::Half: return "cut to half";
    case Fault::OtherKind: return "another kind of file";
    }
    return "";
}

enum class Outcome {
    Stops,        // status 1, one line naming the file
    BackToTitle,  // status 0, one line naming the file, the title after the loading
    Plays,        // status 0, the stage runs all its steps; the first line names the file
};

// Files the run does not read, or reports on in log.txt only: the pieces
// played later than its steps, and the stage script.
bool silentAbout(const std::string& file) {
    return file == "music/boss.mid" || file == "music/ending.mid" || file == "stage1script.txt";
}

// Where the generated content's files fall.
Outcome expected(const std::string& file, Fault fault) {
    static const std::vector<std::string> startFiles = {"cg/loading.bmp", "cg/title.bmp",  "cg/Option.bmp",
                                                        "cg/Select.bmp",  "cg/Sel1.bmp",   "cg/Sel2.bmp",
                                                        "cg/Cursor.bmp",  "cg/Number.bmp", "cg/clear.bmp"};
    if (file.starts_with("sound/") || std::find(startFiles.begin(), startFiles.end(), file) != startFiles.end())
        return Outcome::Stops;
    // Half a sequence file loads its first half; the rest stays empty.
    if (file == "sprite/stage1c.txt") return fault == Fault::Half ? Outcome::Plays : Outcome::BackToTitle;
    // An empty or broken script is read as far as it goes.
    if (file == "stage1script.txt") return fault == Fault::Missing ? Outcome::BackToTitle : Outcome::Plays;
    return Outcome::Plays;
}

// The generated files of one folder whose names end in suffix, every
// shards-th from the shard-th: a group small enough for one test.
struct Group {
    const char* name;
    const char* folder;  // "" for the top of the content folder
    const char* suffix;
    int shard = 0, shards = 1;
};

std::vector<std::string> filesOf(const Group& g) {
    std::vector<std::string> all;
    for (const auto& e : fs::directory_iterator(fs::path(VARNAK_GAME_DIR) / g.folder)) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file() && name.ends_with(g.suffix) && name[0] != '.')
            all.push_back(*g.folder ? std::string(g.folder) + "/" + name : name);
    }
    std::sort(all.begin(), all.end());
    std::vector<std::string> mine;
    for (size_t i = g.shard; i < all.size(); i += size_t(g.shards)) mine.push_back(all[i]);
    return mine;
}

// The copy of the content with the one file spoilt. Links where the file
// system allows, so each run costs no copy of the pictures; the spoilt file
// is always a new file, never a change to a link.
void spoil(const fs::path& dir, const std::string& file, Fault fault) {
    std::error_code ec;
    fs::copy(VARNAK_GAME_DIR, dir, fs::copy_options::recursive | fs::copy_options::create_hard_links, ec);
    if (ec) fs::copy(VARNAK_GAME_DIR, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const fs::path target = dir / file;
    const std::string original = TempDir::read(target.string());
    fs::remove(target);
    switch (fault) {
    case Fault::Missing: break;
    case Fault::Empty: TempDir::write(target.string(), ""); break;
    case Fault::Half: TempDir::write(target.string(), original.substr(0, original.size() / 2)); break;
    case Fault::OtherKind:
        TempDir::write(target.string(),
                       TempDir::read((fs::path(VARNAK_GAME_DIR) / (file.ends_with(".bmp") ? "sound/0.wav" : "cg/Cursor.bmp")).string()));
        break;
    }
}

long long field(const std::string& line, const std::string& name) {
    const std::string key = "\"" + name + "\":";
    const size_t at = line.find(key);
    return at == std::string::npos ? -1 : std::stoll(line.substr(at + key.size()));
}

// Both players into the stage: the menu's two-player game, the first ships.
constexpr const char* IntoTheStage = "10 Enter\n12\n60 Down\n62\n100 Enter\n102\n140 Enter\n142\n";
constexpr int Steps = 450;

class BadContent : public ::testing::TestWithParam<Group> {};

void PrintTo(const Group& g, std::ostream* out) { *out << g.name; }

TEST_P(BadContent, EachFileSpoiltStopsTheGameWithItsNameOrLeavesAWorkingGame) {
    const std::vector<std::string> files = filesOf(GetParam());
    ASSERT_FALSE(files.empty()) << "no generated files for " << GetParam().name;
    for (const std::string& file : files) {
        // The name as the game gives it.
        std::string named = file;
        std::replace(named.begin(), named.end(), '/', '\\');
        for (Fault fault : faults) {
            const std::string what = file + " " + faultName(fault);
            TempDir dir;
            spoil(dir.path(), file, fault);
            TempDir::write("run.keys", IntoTheStage);
            const RunResult r =
                runGame("--headless --steps " + std::to_string(Steps) + " --keys run.keys --trace trace.jsonl", "", true);
            const std::vector<std::string> said = lines(r.output);
            ASSERT_NE(r.status, -1) << what << ": ended by a signal\n" << r.output;
            EXPECT_EQ(r.output.find("Sanitizer"), std::string::npos) << what << "\n" << r.output;
            EXPECT_EQ(r.output.find("runtime error"), std::string::npos) << what << "\n" << r.output;
            const std::vector<std::string> trace = lines(TempDir::read("trace.jsonl"));
            const std::string last = trace.empty() ? "" : trace.back();
            switch (expected(file, fault)) {
            case Outcome::Stops:
                EXPECT_EQ(r.status, 1) << what << "\n" << r.output;
                ASSERT_EQ(said.size(), 1u) << what << "\n" << r.output;
                EXPECT_NE(said[0].find(named), std::string::npos) << what << ": " << said[0];
                break;
            case Outcome::BackToTitle:
                EXPECT_EQ(r.status, 0) << what << "\n" << r.output;
                ASSERT_EQ(said.size(), 1u) << what << "\n" << r.output;
                EXPECT_NE(said[0].find(named), std::string::npos) << what << ": " << said[0];
                EXPECT_EQ(field(last, "step"), Steps) << what;
                EXPECT_EQ(field(last, "scene"), 0) << what << ": the title";
                break;
            case Outcome::Plays:
                EXPECT_EQ(r.status, 0) << what << "\n" << r.output;
                EXPECT_EQ(field(last, "step"), Steps) << what;
                EXPECT_EQ(field(last, "scene"), 5) << what << ": the stage";
                if (!silentAbout(file)) {
                    ASSERT_FALSE(said.empty()) << what << ": nothing said";
                    EXPECT_NE(said[0].find(named), std::string::npos) << what << ": " << said[0];
                }
                break;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BadContent,
                         ::testing::Values(Group{"Pictures", "cg", ".bmp"}, Group{"Sounds", "sound", ".wav"},
                                           Group{"Music", "music", ".mid"}, Group{"Script", "", "script.txt"},
                                           Group{"SequenceFile", "sprite", "stage1c.txt"},
                                           Group{"SpriteImages0", "sprite", ".spr", 0, 3},
                                           Group{"SpriteImages1", "sprite", ".spr", 1, 3},
                                           Group{"SpriteImages2", "sprite", ".spr", 2, 3},
                                           Group{"CollideInfo0", "sprite", ".col", 0, 2},
                                           Group{"CollideInfo1", "sprite", ".col", 1, 2},
                                           Group{"SurfaceInfo0", "sprite", ".srf", 0, 3},
                                           Group{"SurfaceInfo1", "sprite", ".srf", 1, 3},
                                           Group{"SurfaceInfo2", "sprite", ".srf", 2, 3}),
                         [](const ::testing::TestParamInfo<Group>& info) { return std::string(info.param.name); });

}  // namespace
