#include "engine/io/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/engine/io/TempDir.h"

using namespace engine;
using engine::testing::TempDir;

namespace {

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

TEST_F(FileUtilsTest, WholeFilesReadAsBytesAndFailuresComeBackEmpty) {
    std::vector<uint8_t> bytes;
    ASSERT_EQ(files_->readFile("music/menu.wav", bytes), FileStatus::Ok);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{'R', 'I', 'F', 'F', 0, 1, 2}));
    EXPECT_EQ(files_->getStringFromFile("p1.plist"), "root plist");

    bytes = {1, 2, 3};
    EXPECT_EQ(files_->readFile("missing.png", bytes), FileStatus::NotFound);
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(files_->getDataFromFile("missing.png").empty());

    // 300 KiB crosses the read buffer several times.
    std::string big(300 * 1024 + 7, '\0');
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

    FileUtils::destroyInstance();
    ::setenv("XDG_DATA_HOME", data.file("xdg").c_str(), 1);
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), data.file("xdg/berrywick/"));
    EXPECT_TRUE(FileUtils::isDirectoryExist(data.file("xdg/berrywick")));

    FileUtils::destroyInstance();
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", data.file("home").c_str(), 1);
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), data.file("home/.local/share/berrywick/"));
    files_ = FileUtils::getInstance();
}

TEST_F(FileUtilsTest, WriteFileReplacesWholeOrFails) {
    TempDir data;
    std::string path = data.file("record.bin");
    ASSERT_EQ(FileUtils::writeFile(path, "first version", 13), FileStatus::Ok);
    ASSERT_EQ(FileUtils::writeFile(path, "second", 6), FileStatus::Ok);
    EXPECT_EQ(files_->getStringFromFile(path), "second");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_EQ(FileUtils::writeFile(data.file("no/such/folder/x"), "x", 1), FileStatus::WriteError);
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
    EXPECT_EQ(FileUtils::findAssetsFrom(top.file("x/y")), top.file("assets/"));
}
