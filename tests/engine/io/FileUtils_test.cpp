/*
 * Checks how file names become paths and how files are read and written, using real folders made
 * for each test. The fixture fills an assets folder, plus one outside it holding a file that names
 * must not reach, and points the FileUtils singleton at the first. Names go through search-path
 * lookup or the stricter lookup for names found inside data files, and the tests compare the
 * resulting path, status and bytes. The singleton keeps its root, search paths and writable folder
 * between calls, so the fixture destroys it after each test.
 */
#include "engine/io/FileUtils.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/engine/io/LogCapture.h"
#include "tests/engine/io/TempDir.h"

using namespace engine;
using engine::testing::TempDir;

namespace {

// Creates missing parent folders first. The stream is a temporary, closed at the end of its
// statement, so the text can be read back once this returns; binary mode keeps zero bytes and line
// ends as given.
void writeText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Restores an environment variable at scope end.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : name_(name) {
        const char* v = std::getenv(name);
        had_ = v != nullptr;
        // The value is copied because a later setenv may invalidate the pointer getenv returned.
        // had_ keeps an unset variable apart from an empty one, so the destructor removes the
        // former and sets the latter.
        if (had_) value_ = v;
    }
    ~EnvGuard() {
        if (had_) {
            ::setenv(name_, value_.c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    bool had_;
    std::string value_;
};

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeText(assets_.file("p1.plist"), "root plist");
        // The explicit length of 7 carries the zero byte and the two after it; built from the bare
        // literal, the string would end after RIFF.
        writeText(assets_.file("music/menu.wav"), std::string("RIFF\0\x01\x02", 7));
        writeText(assets_.file("hd/p1.plist"), "hd plist");
        writeText(outside_.file("secret.txt"), "not yours");
        files_ = FileUtils::getInstance();
        files_->setResourceRoot(assets_.path());
    }
    void TearDown() override { FileUtils::destroyInstance(); }
    TempDir assets_, outside_;
    FileUtils* files_ = nullptr;
};

}  // namespace

TEST_F(FileUtilsTest, NamesResolveThroughTheSearchPathsInOrder) {
    EXPECT_EQ(files_->fullPathForFilename("p1.plist"), assets_.file("p1.plist"));
    EXPECT_EQ(files_->fullPathForFilename("music/menu.wav"), assets_.file("music/menu.wav"));
    EXPECT_EQ(files_->fullPathForFilename("music/none.wav"), "");
    EXPECT_EQ(files_->fullPathForFilename("music"), "") << "folders are not files";
    EXPECT_EQ(files_->fullPathForFilename(""), "");

    // true puts the folder ahead of the root, so hd's p1.plist hides the root's, while
    // music/menu.wav, absent from hd, still falls through to the root.
    files_->addSearchPath("hd", true);
    EXPECT_EQ(files_->fullPathForFilename("p1.plist"), assets_.file("hd/p1.plist"));
    EXPECT_EQ(files_->fullPathForFilename("music/menu.wav"), assets_.file("music/menu.wav"));
    EXPECT_EQ(files_->getSearchPaths(), (std::vector<std::string>{assets_.file("hd/"), assets_.path()}));
    files_->setSearchPaths({});
    EXPECT_EQ(files_->fullPathForFilename("p1.plist"), assets_.file("p1.plist"));

    // Absolute names are taken as they are.
    EXPECT_EQ(files_->fullPathForFilename(outside_.file("secret.txt")), outside_.file("secret.txt"));
    // A new root forgets what the old one found.
    files_->setResourceRoot(outside_.path());
    EXPECT_EQ(files_->fullPathForFilename("p1.plist"), "");
    EXPECT_TRUE(files_->isFileExist("secret.txt"));
}

TEST_F(FileUtilsTest, ARelativeRootResolvesToPathsThatReadBack) {
    // As `--assets assets` gives it: relative to the working folder.
    std::string relative = std::filesystem::relative(assets_.path(), std::filesystem::current_path()).string();
    ASSERT_FALSE(relative.empty());
    ASSERT_NE(relative[0], '/');
    files_->setResourceRoot(relative);
    std::string full = files_->fullPathForFilename("music/menu.wav");
    EXPECT_EQ(full, assets_.file("music/menu.wav"));
    std::vector<uint8_t> bytes;
    EXPECT_EQ(files_->readFile(full, bytes), FileStatus::Ok) << "a resolved path reads back as it is";
    EXPECT_EQ(bytes.size(), 7u);
}

TEST_F(FileUtilsTest, NamesThatClimbOutOfTheResourceFolderAreRefused) {
    // Names the file in the sibling temp folder, which does exist, so a refusal cannot be mistaken
    // for a missing file. The folder path ends in a slash: parent_path strips that, and filename
    // then gives the folder's own name.
    std::string up = "../" + std::filesystem::path(outside_.path()).parent_path().filename().string() + "/secret.txt";
    struct {
        std::string name;
        bool safe;
    } cases[] = {
        {"../secret.txt", false},
        {"music/../../secret.txt", false},
        {"./../secret.txt", false},
        {up, false},
        {"music/../p1.plist", true},
        {"./p1.plist", true},
        {"music//menu.wav", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Depth decides, not the mere presence of dots: music/../p1.plist goes 1, 0 and stays
        // inside, while music/../../secret.txt goes 1, 0, -1 and leaves. The read and the lookup
        // below must agree with this check.
        EXPECT_EQ(FileUtils::isSafeRelativeName(c.name), c.safe);
        std::vector<uint8_t> bytes;
        FileStatus st = files_->readFile(c.name, bytes);
        if (c.safe) {
            EXPECT_EQ(st, FileStatus::Ok);
            EXPECT_FALSE(bytes.empty());
        } else {
            EXPECT_EQ(st, FileStatus::Unsafe);
            EXPECT_TRUE(bytes.empty());
            EXPECT_EQ(files_->fullPathForFilename(c.name), "");
        }
    }
}

// A relative folder is resolved once, against the folder current when it is given; resolving
// it again per lookup doubled it ("assets/assets/p1.png") for names built from found paths.
TEST_F(FileUtilsTest, RelativeFoldersAreMadeAbsoluteOnce) {
    std::error_code ec;
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(assets_.path()).parent_path().parent_path());
    const std::string rel = std::filesystem::path(assets_.path()).parent_path().filename().string();
    files_->setResourceRoot(rel);
    files_->setWritablePath("./" + rel + "/data/");
    // Leaves that folder before the lookups: a relative path resolved again from here would point
    // somewhere else and the checks below would fail. The error_code form reports failure without
    // throwing.
    std::filesystem::current_path(before, ec);
    EXPECT_EQ(files_->getResourceRoot(), assets_.path());
    const std::string found = files_->fullPathForFilename("p1.plist");
    EXPECT_EQ(found, assets_.file("p1.plist"));
    EXPECT_EQ(files_->fullPathForFilename(found), found) << "a found path is found again as it is";
    EXPECT_EQ(files_->getWritablePath(), assets_.file("data/"));
}

TEST_F(FileUtilsTest, NamesInsideDataFilesStayInsideTheResources) {
    namespace fs = std::filesystem;
    writeText(assets_.file("ui/sheet.plist"), "sheet");
    writeText(assets_.file("ui/sheet.png"), "png");
    writeText(assets_.file("shared/dot.png"), "png");
    writeText(assets_.file("hd/ui/big.plist"), "hd sheet");
    // One link leads out of the resources and the other stays within them. Neither name shows
    // which, so the link has to be followed to tell; the accepted one is returned under its own
    // path, not its target's.
    fs::create_symlink(outside_.file("secret.txt"), assets_.file("ui/link.png"));
    fs::create_symlink(assets_.file("shared/dot.png"), assets_.file("ui/inner-link.png"));
    files_->setSearchPaths({"hd", ""});
    const std::string sheet = assets_.file("ui/sheet.plist");
    // This sheet lies under both hd and the root, which sets how far up its names may climb: from
    // hd/ui, ../../shared/dot.png passes hd and ends at shared/dot.png in the root.
    const std::string hdSheet = assets_.file("hd/ui/big.plist");
    const std::string loose = outside_.file("loose.plist");  // lies in no search path

    // dot.png beside loose.plist is not written by this test, yet its path is expected: a path in
    // return does not mean the file exists. For a sheet outside the search paths its own folder is
    // the limit, so ../dot.png is refused.
    struct {
        std::string referrer, name, expected;  // "" = refused
    } cases[] = {
        {sheet, "sheet.png", assets_.file("ui/sheet.png")},
        {sheet, "./sub/../sheet.png", assets_.file("ui/sheet.png")},
        {sheet, "../shared/dot.png", assets_.file("shared/dot.png")},
        {sheet, "inner-link.png", assets_.file("ui/inner-link.png")},
        // A sheet in a nested search path may reach up to the outermost one that holds it.
        {hdSheet, "../../shared/dot.png", assets_.file("shared/dot.png")},
        {sheet, "../../elsewhere/x.png", ""},
        {sheet, "../../" + fs::path(outside_.path()).parent_path().filename().string() + "/secret.txt", ""},
        {sheet, outside_.file("secret.txt"), ""},
        {sheet, "/etc/passwd", ""},
        {sheet, "link.png", ""},
        {sheet, "", ""},
        {loose, "dot.png", outside_.file("dot.png")},
        {loose, "../dot.png", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.referrer + " names " + c.name);
        engine::testing::LogCapture log("files", LogLevel::Error);
        EXPECT_EQ(files_->resolveReferencedName(c.referrer, c.name), c.expected);
        // A refused name must leave exactly one error line that contains it; an empty name is
        // refused without any.
        if (c.expected.empty() && !c.name.empty()) {
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_NE(log.lines()[0].find(c.name), std::string::npos) << log.lines()[0];
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
    }

    // The same names looked up in the search paths instead.
    struct {
        std::string name, expected;
    } searched[] = {
        {"shared/dot.png", assets_.file("shared/dot.png")},
        {"ui/big.plist", assets_.file("hd/ui/big.plist")},
        {"ui/inner-link.png", assets_.file("ui/inner-link.png")},
        {"missing.png", ""},
        {"ui/link.png", ""},
        {"../secret.txt", ""},
        {outside_.file("secret.txt"), ""},
    };
    for (const auto& c : searched) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files_->fullPathForReferencedName(c.name), c.expected);
    }
}

TEST_F(FileUtilsTest, WholeFilesReadAsBytesAndFailuresComeBackEmpty) {
    std::vector<uint8_t> bytes;
    ASSERT_EQ(files_->readFile("music/menu.wav", bytes), FileStatus::Ok);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{'R', 'I', 'F', 'F', 0, 1, 2}));
    EXPECT_EQ(files_->getStringFromFile("p1.plist"), "root plist");

    // Old contents are put in first to show that a failed read clears the vector rather than
    // leaving it alone.
    bytes = {1, 2, 3};
    EXPECT_EQ(files_->readFile("missing.png", bytes), FileStatus::NotFound);
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(files_->getDataFromFile("missing.png").empty());

    // 300 KiB crosses the read buffer several times.
    std::string big(300 * 1024 + 7, '\0');
    // 31 is odd, so the pattern runs through all 256 byte values, zero included, before repeating;
    // the 7 extra bytes keep the length off a round block size.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31);
    writeText(assets_.file("big.bin"), big);
    EXPECT_EQ(files_->getStringFromFile("big.bin"), big);
}

TEST_F(FileUtilsTest, WritableFolderComesFromTheSetterOrTheEnvironmentAndIsCreated) {
    EnvGuard xdg("XDG_DATA_HOME"), home("HOME");
    TempDir data;
    files_->setWritablePath(data.file("given/deeper"));
    EXPECT_EQ(files_->getWritablePath(), data.file("given/deeper/"));
    EXPECT_TRUE(FileUtils::isDirectoryExist(data.file("given/deeper")));

    // The old instance holds the folder set above; a new one has to work it out from the
    // environment.
    FileUtils::destroyInstance();
    ::setenv("XDG_DATA_HOME", data.file("xdg").c_str(), 1);
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), data.file("xdg/berrywick/"));
    EXPECT_TRUE(FileUtils::isDirectoryExist(data.file("xdg/berrywick")));

    FileUtils::destroyInstance();
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", data.file("home").c_str(), 1);
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), data.file("home/.local/share/berrywick/"));
    // The pointer from SetUp went stale with the first destroyInstance above, so it is fetched
    // again.
    files_ = FileUtils::getInstance();
}

TEST_F(FileUtilsTest, WriteFileReplacesWholeOrFails) {
    TempDir data;
    std::string path = data.file("record.bin");
    ASSERT_EQ(FileUtils::writeFile(path, "first version", 13), FileStatus::Ok);
    ASSERT_EQ(FileUtils::writeFile(path, "second", 6), FileStatus::Ok);
    // An overwrite in place would read back as secondversion, with the tail of the 13-byte first
    // text.
    EXPECT_EQ(files_->getStringFromFile(path), "second");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_EQ(FileUtils::writeFile(data.file("no/such/folder/x"), "x", 1), FileStatus::WriteError);
}

// The player's records are theirs alone: the data folder is 0700 and what is written in it 0600,
// whatever the umask lets through.
TEST_F(FileUtilsTest, TheDataFolderAndItsFilesAreThePlayersAlone) {
    namespace fs = std::filesystem;
    EnvGuard xdg("XDG_DATA_HOME");
    // Pins the umask to 022, under which a plain mkdir for 0777 gives 0755 and a new file asked
    // for as 0666 gets 0644, so the tighter modes below cannot come from the umask.
    const mode_t previous = ::umask(022);
    auto modeOf = [](const std::string& path) { return fs::status(path).permissions() & fs::perms::all; };
    TempDir data;

    files_->setWritablePath(data.file("given/deeper"));
    ASSERT_EQ(files_->getWritablePath(), data.file("given/deeper/"));
    EXPECT_EQ(modeOf(data.file("given/deeper")), fs::perms::owner_all);
    ASSERT_EQ(FileUtils::writeFile(data.file("given/deeper/record.dat"), "x", 1), FileStatus::Ok);
    EXPECT_EQ(modeOf(data.file("given/deeper/record.dat")), fs::perms::owner_read | fs::perms::owner_write);

    // A folder the player named and made is left as they made it.
    fs::create_directories(data.file("shared"));
    fs::permissions(data.file("shared"), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    files_->setWritablePath(data.file("shared"));
    // Called for its effect on the folder, not its result: the mode 0750 must survive it.
    files_->getWritablePath();
    EXPECT_EQ(modeOf(data.file("shared")), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);

    // The default folder, as earlier versions left it open to others, is closed.
    fs::create_directories(data.file("xdg/berrywick"));
    fs::permissions(data.file("xdg/berrywick"), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    ::setenv("XDG_DATA_HOME", data.file("xdg").c_str(), 1);
    FileUtils::destroyInstance();
    files_ = FileUtils::getInstance();
    EXPECT_EQ(files_->getWritablePath(), data.file("xdg/berrywick/"));
    EXPECT_EQ(modeOf(data.file("xdg/berrywick")), fs::perms::owner_all);
    ::umask(previous);
}

TEST(FileUtilsAssets, TheAssetsFolderIsFoundBesideOrAboveTheStartingFolder) {
    TempDir top;
    std::filesystem::create_directories(top.file("build/default/app"));
    EXPECT_EQ(FileUtils::findAssetsFrom(top.file("build/default/app")), "") << "no assets anywhere yet";
    std::filesystem::create_directories(top.file("assets"));
    EXPECT_EQ(FileUtils::findAssetsFrom(top.file("build/default/app/")), top.file("assets/"));
    std::filesystem::create_directories(top.file("build/default/app/assets"));
    EXPECT_EQ(FileUtils::findAssetsFrom(top.file("build/default/app")), top.file("build/default/app/assets/"))
        << "the nearest wins";
    // A plain file named assets is no folder.
    std::filesystem::create_directories(top.file("x/y"));
    std::ofstream(top.file("x/y/assets")) << "not a folder";
    // From x/y the plain file is passed over, x has no assets, and the climb ends at top.
    EXPECT_EQ(FileUtils::findAssetsFrom(top.file("x/y")), top.file("assets/"));
}
