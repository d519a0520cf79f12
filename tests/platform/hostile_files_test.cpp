// Files that are not what they should be, and writers that meet links,
// devices, full disks and each other: the readers never wait and never read
// without a limit, the one writer never writes through a link it did not
// choose to follow and never leaves a torn file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "TempDir.h"
#include "platform/files.h"
#include "platform/screenshot.h"

namespace fs = std::filesystem;

namespace {

// Files beside name whose names start with its temporary prefix.
size_t leftovers(const std::string& folder = ".") {
    // The match is .tmp anywhere in the name, so planted names count as well and a test that
    // plants two expects 2. Subfolders are not entered.
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().find(".tmp") != std::string::npos) ++n;
    return n;
}

mode_t modeOf(const std::string& path) {
    // The zeroed struct makes the result 0 if stat fails. stat follows links, so this is the mode
    // of the target, and the mask drops the file type: 0100600 becomes 0600.
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// Writes of more than `bytes` fail as on a full disk (EFBIG, the signal
// ignored) while it lives.
class FileSizeLimit {
public:
    // The limit holds for the whole process, test output sent to a file included, so keep the
    // scope short. The signal is ignored before the limit drops, since SIGXFSZ ends the process by
    // default. Just the soft limit is lowered, which lets an ordinary user raise it again.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        previous_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes up before the signal is restored, so there is no moment with a low limit and
    // the default signal that ends the process.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::signal(SIGXFSZ, previous_);
    }

private:
    rlimit old_{};
    sighandler_t previous_;
};

}  // namespace

TEST(HostileReads, AFifoADeviceOrAFolderIsRefusedAtOnceWithWhatItIs) {
    TempDir dir;
    // Opening a FIFO to read normally waits for a writer, and there is none here, so a reader that
    // waits would hang this test instead of failing it.
    ASSERT_EQ(::mkfifo("fifo", 0600), 0);
    // /dev/zero has no end; a reader that did not check for it could go on until memory runs out.
    fs::create_symlink("/dev/zero", "zero");
    fs::create_symlink("fifo", "link-to-fifo");
    fs::create_directory("folder");
    struct Case {
        const char* name;
        const char* said;
    } cases[] = {
        {"fifo", "is a FIFO, not a file"},
        {"link-to-fifo", "is a FIFO, not a file"},
        {"zero", "is a device, not a file"},
        {"folder", "Is a directory"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_FALSE(platform::readFile(c.name, bytes, error)) << c.name;
        EXPECT_EQ(error, c.said) << c.name;
        std::string streamError;
        std::FILE* f = platform::openForReading(c.name, streamError);
        EXPECT_EQ(f, nullptr) << c.name;
        if (f) std::fclose(f);
        EXPECT_EQ(streamError, c.said) << c.name;
        f = platform::openFile(c.name, "r");
        EXPECT_EQ(f, nullptr) << c.name;
        if (f) std::fclose(f);
    }
}

TEST(HostileReads, AFileLargerThanItsLimitIsRefusedBeforeItIsRead) {
    TempDir dir;
    TempDir::write("big", std::string(5000, 'x'));
    TempDir::write("small", std::string(4096, 'x'));
    std::vector<uint8_t> bytes;
    std::string error;
    // The limit itself is allowed: 4096 bytes pass a limit of 4096, 5000 do not, and the refusal
    // leaves bytes empty.
    EXPECT_FALSE(platform::readFile("big", bytes, error, 4096));
    EXPECT_EQ(error, "larger than 4096 bytes");
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(platform::readFile("small", bytes, error, 4096)) << error;
    EXPECT_EQ(bytes.size(), 4096u);
    std::FILE* f = platform::openForReading("big", error, 4096);
    EXPECT_EQ(f, nullptr);
    if (f) std::fclose(f);
    // A link to a file is a file: content folders may be links.
    fs::create_symlink("small", "linked");
    EXPECT_TRUE(platform::readFile("linked", bytes, error, 4096)) << error;
}

TEST(AtomicWriter, NeverTouchesAPlantedTemporaryNameOrItsLinkTarget) {
    TempDir dir;
    TempDir::write("victim", "the player's own file");
    TempDir::write("rigset.cfg", "4130 1 1 0 0 ");
    // The names an earlier writer used for its temporary file.
    fs::create_symlink("victim", "rigset.cfg.tmp");
    TempDir::write("out.vrp.tmp", "another writer's file in progress");
    // A writer that opened rigset.cfg.tmp would write through the link into victim, and one that
    // reused out.vrp.tmp would spoil the other file.
    EXPECT_TRUE(platform::writeFileAtomically("rigset.cfg", "32770 2 0 6 1 "));
    EXPECT_TRUE(platform::writeFileAtomically("out.vrp", "replay"));
    EXPECT_EQ(TempDir::read("rigset.cfg"), "32770 2 0 6 1 ");
    EXPECT_EQ(TempDir::read("out.vrp"), "replay");
    EXPECT_EQ(TempDir::read("victim"), "the player's own file");
    EXPECT_TRUE(fs::is_symlink("rigset.cfg.tmp"));
    EXPECT_EQ(TempDir::read("out.vrp.tmp"), "another writer's file in progress");
    EXPECT_EQ(leftovers(), 2u) << "only the planted two";
}

TEST(AtomicWriter, TwoWritersAtOnceBothSucceedAndTheFileIsAlwaysWhole) {
    TempDir dir;
    constexpr int Rounds = 300;
    int failures[2] = {0, 0};
    std::vector<std::thread> writers;
    for (int w = 0; w < 2; ++w)
        writers.emplace_back([w, &failures] {
            // The texts are 13 and 14 bytes long, so a mix of the two or a cut one matches
            // neither.
            const std::string text = w == 0 ? "4130 1 1 0 0 " : "32770 2 0 6 1 ";
            // Each thread adds to its own element, and the main thread reads them after join, so
            // no lock is needed.
            for (int i = 0; i < Rounds; ++i) failures[w] += !platform::writeFileAtomically("rigset.cfg", text);
        });
    for (std::thread& t : writers) t.join();
    EXPECT_EQ(failures[0], 0);
    EXPECT_EQ(failures[1], 0);
    const std::string left = TempDir::read("rigset.cfg");
    EXPECT_TRUE(left == "4130 1 1 0 0 " || left == "32770 2 0 6 1 ") << left;
    EXPECT_EQ(leftovers(), 0u);
}

TEST(AtomicWriter, ALinkedSettingsFileIsUpdatedAtItsTargetKeepingItsMode) {
    TempDir dir;
    fs::create_directory("dotfiles");
    TempDir::write("dotfiles/rigset.cfg", "4130 1 1 0 0 ");
    // 0600 is stricter than a new file usually gets, so the mode check below fails if the mode is
    // not carried over from the old file.
    ASSERT_EQ(::chmod("dotfiles/rigset.cfg", 0600), 0);
    fs::create_symlink("dotfiles/rigset.cfg", "rigset.cfg");
    std::string error;
    // A rename onto rigset.cfg itself would replace the link, so the writer has to work on the
    // target's path.
    ASSERT_TRUE(platform::writeFileAtomically("rigset.cfg", "32770 2 0 6 1 ", error)) << error;
    EXPECT_TRUE(fs::is_symlink("rigset.cfg")) << "the link stays a link";
    EXPECT_EQ(TempDir::read("dotfiles/rigset.cfg"), "32770 2 0 6 1 ");
    EXPECT_EQ(modeOf("dotfiles/rigset.cfg"), 0600u);
    EXPECT_EQ(leftovers("dotfiles"), 0u);

    // A plain file keeps its mode too.
    TempDir::write("plain.cfg", "x");
    ASSERT_EQ(::chmod("plain.cfg", 0640), 0);
    ASSERT_TRUE(platform::writeFileAtomically("plain.cfg", "y", error)) << error;
    EXPECT_EQ(modeOf("plain.cfg"), 0640u);

    // A link that leads nowhere is the user's to mend: refused.
    fs::create_symlink("nowhere/rigset.cfg", "dangling.cfg");
    EXPECT_FALSE(platform::writeFileAtomically("dangling.cfg", "z", error));
    EXPECT_NE(error.find("is a link that leads nowhere"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_symlink("dangling.cfg"));
}

TEST(AtomicWriter, AFolderFifoOrDeviceAtTheTargetIsRefusedNeverReplaced) {
    TempDir dir;
    ASSERT_EQ(::mkfifo("fifo.vrp", 0600), 0);
    fs::create_directory("folder.vrp");
    struct Case {
        const char* target;
        const char* said;
    } cases[] = {
        {"fifo.vrp", "fifo.vrp: is a FIFO, not a file"},
        {"folder.vrp", "folder.vrp: Is a directory"},
        // As root a rename would put the replay in place of the device node.
        {"/dev/full", "/dev/full: is a device, not a file"},
        {"/dev/null", "/dev/null: is a device, not a file"},
    };
    for (const Case& c : cases) {
        std::string error;
        // A rename onto a FIFO or a device node can succeed and put a plain file in its place, so
        // the type has to be found out first.
        EXPECT_FALSE(platform::writeFileAtomically(c.target, "replay", error)) << c.target;
        // The writer's messages begin with the target's name; those of the readers above leave it
        // to the caller.
        EXPECT_EQ(error, c.said);
    }
    EXPECT_TRUE(fs::is_fifo("fifo.vrp"));
    EXPECT_TRUE(fs::is_directory("folder.vrp"));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(leftovers(), 0u);
}

// Was LeavesTheOldFileWhenTheTargetCannotBeReplaced, which blocked the one
// fixed temporary name with a folder: names are unique now, so the disk
// fills instead.
TEST(WriteFileAtomically, LeavesTheOldFileWhenTheTargetCannotBeReplaced) {
    TempDir dir;
    TempDir::write("keep.txt", "old");
    std::string error;
    {
        // Of the 1000 bytes 16 fit, so the failure comes in the middle of the write. The inner
        // scope lifts the limit before the files are checked.
        const FileSizeLimit full(16);
        EXPECT_FALSE(platform::writeFileAtomically("keep.txt", std::string(1000, 'n'), error));
    }
    EXPECT_EQ(error.rfind("keep.txt: write failed (", 0), 0u) << error;
    EXPECT_EQ(TempDir::read("keep.txt"), "old");
    EXPECT_EQ(leftovers(), 0u) << "the torn temporary file is removed";
}

TEST(AtomicWriter, WithoutReplacingAnExistingNameOrLinkIsLeftAsItIs) {
    TempDir dir;
    TempDir::write("victim", "v");
    fs::create_symlink("victim", "taken.png");
    TempDir::write("file.png", "f");
    // With both options off a name that is taken stays taken, even by a link whose target could be
    // written.
    platform::WriteOptions once;
    once.replace = false;
    once.followLink = false;
    for (const char* name : {"taken.png", "file.png"}) {
        std::string error;
        // Cleared so that EEXIST below must come from this call. It has to outlast the writer's
        // cleanup, since it lets a caller tell a taken name from another failure.
        errno = 0;
        EXPECT_FALSE(platform::writeFileAtomically(name, "new", error, once)) << name;
        EXPECT_EQ(errno, EEXIST) << name;
    }
    EXPECT_EQ(TempDir::read("victim"), "v");
    EXPECT_EQ(TempDir::read("file.png"), "f");
    std::string error;
    EXPECT_TRUE(platform::writeFileAtomically("free.png", "new", error, once)) << error;
    EXPECT_EQ(TempDir::read("free.png"), "new");
    EXPECT_EQ(leftovers(), 0u);
}

TEST(StreamedOutput, ALinkIsNotFollowedAndAFifoOrDeviceIsRefused) {
    TempDir dir;
    TempDir::write("victim", "the player's own file");
    fs::create_symlink("victim", "log.txt");
    ASSERT_EQ(::mkfifo("fifo.txt", 0600), 0);
    // The link is judged and not what it leads to, so this is reported as a link although
    // /dev/null is a device.
    fs::create_symlink("/dev/null", "null.txt");
    struct Case {
        const char* name;
        const char* said;
    } cases[] = {
        {"log.txt", "is a link, which is not followed"},
        {"fifo.txt", "is a FIFO, not a file"},
        {"null.txt", "is a link, which is not followed"},
        {"/dev/full", "is a device, not a file"},
    };
    for (const Case& c : cases) {
        std::string error;
        std::FILE* f = platform::openStreamedOutput(c.name, error);
        EXPECT_EQ(f, nullptr) << c.name;
        if (f) std::fclose(f);
        EXPECT_EQ(error, c.said) << c.name;
    }
    EXPECT_EQ(TempDir::read("victim"), "the player's own file");
    EXPECT_TRUE(fs::is_fifo("fifo.txt"));
}

TEST(StreamedOutput, ABoundedLogStopsAtItsLimitWithOneLineSayingSo) {
    TempDir dir;
    TempDir::write("log.txt", "an old log, emptied");
    std::string error;
    std::FILE* f = platform::openStreamedOutput("log.txt", error, 100);
    ASSERT_NE(f, nullptr) << error;
    // The lines come to 8890 bytes against a limit of 100, yet fprintf must go on reporting
    // success, so code that logs need not deal with a full log.
    for (int i = 0; i < 1000; ++i) EXPECT_GE(std::fprintf(f, "line %d\n", i), 0);
    EXPECT_EQ(std::fclose(f), 0);
    const std::string log = TempDir::read("log.txt");
    EXPECT_EQ(log.rfind("line 0\n", 0), 0u);
    // 100 bytes and the closing note of 43 make about 143, so 200 leaves some room.
    EXPECT_LT(log.size(), 200u);
    EXPECT_NE(log.find("(the log is full: nothing more is written)\n"), std::string::npos) << log;
}

TEST(ScreenshotFolders, AFolderThatCannotBeExaminedGivesWayToTheNext) {
    TempDir dir;
    // A link to itself cannot be resolved (ELOOP), and a component of 300 bytes is over the 255
    // that Linux file systems usually allow. Both fail when the folder is looked at, which is a
    // different answer from a folder that is just missing.
    fs::create_symlink("loop", "loop");
    const auto frame = std::make_unique<platform::Surface>(640, 480, platform::PixelLayout::Rgb565,
                                                           platform::SurfaceKind::SystemMemory);
    struct Case {
        const char* what;
        std::string folder;
    } cases[] = {
        {"a name over 255 bytes", std::string(300, 'n') + "/Varnak"},
        {"a link loop", "loop/Varnak"},
    };
    for (const Case& c : cases) {
        platform::setScreenshotFolders({c.folder, "good"});
        testing::internal::CaptureStderr();
        const std::string path = platform::saveScreenshot(*frame);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(path.rfind("good/varnak-", 0), 0u) << c.what << ": " << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        if (!path.empty()) fs::remove(path);
    }
    // The folder list outlives the test, so it is emptied for the tests that follow.
    platform::setScreenshotFolders({});
}

TEST(CaptureFrames, APlantedFrameLinkIsReplacedAndItsTargetLeftAlone) {
    TempDir dir;
    TempDir::write("victim", "the player's own file");
    fs::create_directory("frames");
    // A relative link target counts from the link's own folder, so this leads from frames up to
    // victim.
    fs::create_symlink("../victim", "frames/frame-000001.png");
    const auto frame = std::make_unique<platform::Surface>(640, 480, platform::PixelLayout::Rgb565,
                                                           platform::SurfaceKind::SystemMemory);
    std::string error;
    ASSERT_TRUE(platform::writePng("frames/frame-000001.png", *frame, error)) << error;
    EXPECT_EQ(TempDir::read("victim"), "the player's own file");
    EXPECT_FALSE(fs::is_symlink("frames/frame-000001.png"));
    // A PNG file starts with the byte 0x89 followed by the letters PNG, hence the offset of 1.
    EXPECT_EQ(TempDir::read("frames/frame-000001.png").substr(1, 3), "PNG");
}

TEST(CaptureFrames, AFrameThatCannotBeWrittenLeavesNothingBehind) {
    TempDir dir;
    const auto frame = std::make_unique<platform::Surface>(640, 480, platform::PixelLayout::Rgb565,
                                                           platform::SurfaceKind::SystemMemory);
    std::string error;
    {
        // Even without pixels a PNG takes 57 bytes: 8 of signature, 25 for IHDR, 12 around IDAT
        // and 12 for IEND. The 7 left under 64 cannot hold a 640 by 480 picture, so the write
        // breaks off.
        const FileSizeLimit full(64);
        EXPECT_FALSE(platform::writePng("frame-000001.png", *frame, error));
    }
    EXPECT_EQ(error.rfind("frame-000001.png: write failed (", 0), 0u) << error;
    EXPECT_FALSE(fs::exists("frame-000001.png")) << "no empty or torn frame";
    EXPECT_EQ(leftovers(), 0u);
}
