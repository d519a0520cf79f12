/*
 * Checks how game file names with backslashes and loose letter case reach real files on a file
 * system that tells case apart. The tests write small trees into a TempDir, then compare what
 * resolvePath returns or go through writeFileAtomically, openFile and readFile to see that
 * different spellings land on one file. The names already on disk decide the result, so a tree has
 * to be in place before a name is looked up.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TempDir.h"
#include "platform/files.h"

using platform::resolvePath;

TEST(ResolvePath, MapsBackslashesAndMatchesEachComponentIgnoringCase) {
    TempDir dir;
    TempDir::write("cg/Option.bmp", "x");
    TempDir::write("Sprite/Stage1C.TXT", "y");
    struct Case {
        const char* gameName;
        const char* expected;
    } cases[] = {
        {"cg\\Option.bmp", "cg/Option.bmp"},
        {"cg\\option.BMP", "cg/Option.bmp"},
        {"CG\\OPTION.bmp", "cg/Option.bmp"},
        {"sprite\\stage1c.txt", "Sprite/Stage1C.TXT"},
        {"sprite\\missing.spr", "Sprite/missing.spr"},  // known folder, new name
        {"nothing\\here.txt", "nothing/here.txt"},
    };
    for (const Case& c : cases) EXPECT_EQ(resolvePath(c.gameName), c.expected) << c.gameName;
}

TEST(ResolvePath, BothSettingsNamesReachOneFile) {
    TempDir dir;
    ASSERT_TRUE(platform::writeFileAtomically("Rigset.cfg", "1 "));
    ASSERT_TRUE(platform::writeFileAtomically("rigset.cfg", "2 "));
    EXPECT_EQ(TempDir::read("Rigset.cfg"), "2 ");
    // The second write finds Rigset.cfg by its other spelling and replaces it; on a file system
    // that ignores case this check would fail.
    EXPECT_FALSE(std::filesystem::exists("rigset.cfg"));
    std::FILE* f = platform::openFile("RIGSET.CFG", "r");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
}

TEST(ResolvePath, OfSeveralCaseVariantsTheExactNameElseTheFirstInByteOrderWins) {
    TempDir dir;
    for (const char* name : {"rigset.CFG", "Rigset.cfg", "rigSet.cfg", "RIGSET.CFG", "RiGsEt.CfG", "rigset.Cfg"})
        TempDir::write(name, name);
    for (const char* folder : {"cG", "Cg", "CG"}) TempDir::write(std::string(folder) + "/Title.bmp", folder);
    TempDir::write("cG/title.bmp", "exact file in a folder that loses");
    // Folders sort CG, Cg, cG, so cg becomes CG before the file name is looked at, and the exact
    // title.bmp in cG is not considered.
    struct Case {
        const char* gameName;
        const char* expected;
    } cases[] = {
        {"rigset.cfg", "RIGSET.CFG"},      // no exact name: 'I' sorts before 'i'
        {"Rigset.cfg", "Rigset.cfg"},      // the exact name
        {"rigset.Cfg", "rigset.Cfg"},
        {"cg\\title.bmp", "CG/Title.bmp"},  // decided per component
        {"cG\\title.bmp", "cG/title.bmp"},
    };
    for (const Case& c : cases) EXPECT_EQ(resolvePath(c.gameName), c.expected) << c.gameName;

    // Replacing the file changes the directory's order; the name keeps
    // reaching the file that was written.
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(platform::writeFileAtomically("rigset.cfg", std::to_string(i)));
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(platform::readFile("rigset.cfg", bytes, error)) << error;
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::to_string(i));
        EXPECT_EQ(TempDir::read("RIGSET.CFG"), std::to_string(i));
    }
}
