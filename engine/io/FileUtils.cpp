#include "engine/io/FileUtils.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/base/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
const char* kTag = "files";
FileUtils* g_fileUtils = nullptr;

std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
}  // namespace

const char* fileStatusName(FileStatus status) {
    switch (status) {
        case FileStatus::Ok: return "ok";
        case FileStatus::NotFound: return "not found";
        case FileStatus::Unsafe: return "unsafe name";
        case FileStatus::ReadError: return "read error";
        case FileStatus::WriteError: return "write error";
    }
    return "?";
}

FileUtils* FileUtils::getInstance() {
    if (!g_fileUtils) g_fileUtils = new FileUtils();
    return g_fileUtils;
}

void FileUtils::destroyInstance() {
    delete g_fileUtils;
    g_fileUtils = nullptr;
}

// --- resources -------------------------------------------------------------------------------

void FileUtils::setResourceRoot(const std::string& dir) {
    // Kept absolute: a resolved path is handed back to readFile() and the like, which would
    // otherwise resolve a relative one under the root a second time.
    std::error_code ec;
    fs::path absolute = dir.empty() ? fs::path() : fs::absolute(dir, ec).lexically_normal();
    resourceRoot_ = dir.empty() ? std::string() : withSlash(ec ? dir : absolute.string());
    rootResolved_ = true;
    cache_.clear();
    if (!resourceRoot_.empty() && !isDirectoryExist(resourceRoot_)) {
        ENGINE_LOGW(kTag, "resource root %s is not a folder", resourceRoot_.c_str());
    }
}

const std::string& FileUtils::getResourceRoot() {
    if (!rootResolved_) {
        rootResolved_ = true;
        resourceRoot_ = findDefaultResourceRoot();
        if (resourceRoot_.empty()) {
            ENGINE_LOGW(kTag, "no assets/ folder beside the program or above it; resources resolve nowhere");
        } else {
            ENGINE_LOGI(kTag, "resource root %s", resourceRoot_.c_str());
        }
    }
    return resourceRoot_;
}

std::string FileUtils::findDefaultResourceRoot() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return std::string();
    // The binary may sit in the source tree's build folder (build/default/app/berrywick), so
    // the search goes up a few levels.
    return findAssetsFrom(exe.parent_path().string());
}

std::string FileUtils::findAssetsFrom(const std::string& start) {
    std::error_code ec;
    fs::path dir = fs::path(start).lexically_normal();
    if (!dir.empty() && dir.filename().empty()) dir = dir.parent_path();  // drop a trailing '/'
    for (int level = 0; level <= kAssetSearchLevels && !dir.empty(); ++level) {
        fs::path candidate = dir / "assets";
        if (fs::is_directory(candidate, ec)) return withSlash(candidate.string());
        if (dir == dir.root_path()) break;
        dir = dir.parent_path();
    }
    return std::string();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (const std::string& p : paths) searchPaths_.push_back(withSlash(p));
    if (searchPaths_.empty()) searchPaths_.push_back("");
    cache_.clear();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string p = withSlash(path);
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), p);
    } else {
        searchPaths_.push_back(p);
    }
    cache_.clear();
}

std::vector<std::string> FileUtils::getSearchPaths() { return resolvedSearchPaths(); }

std::vector<std::string> FileUtils::resolvedSearchPaths() {
    const std::string& root = getResourceRoot();
    std::vector<std::string> out;
    for (const std::string& p : searchPaths_) {
        if (!p.empty() && p[0] == '/') {
            out.push_back(p);
        } else if (!root.empty()) {
            out.push_back(root + p);
        }
    }
    return out;
}

bool FileUtils::isSafeRelativeName(const std::string& name) {
    if (name.empty() || name[0] == '/') return false;
    int depth = 0;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string part = name.substr(start, end - start);
        if (part == "..") {
            if (--depth < 0) return false;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return true;
}

std::string FileUtils::fullPathForFilename(const std::string& name) {
    if (name.empty()) return std::string();
    if (name[0] == '/') return isRegularFile(name) ? name : std::string();
    auto hit = cache_.find(name);
    if (hit != cache_.end()) return hit->second;
    if (!isSafeRelativeName(name)) {
        ENGINE_LOGW(kTag, "refused %s: it leaves the resource folder", name.c_str());
        return std::string();
    }
    for (const std::string& dir : resolvedSearchPaths()) {
        std::string candidate = dir + name;
        if (isRegularFile(candidate)) {
            cache_[name] = candidate;
            return candidate;
        }
    }
    return std::string();
}

bool FileUtils::isFileExist(const std::string& name) { return !fullPathForFilename(name).empty(); }

bool FileUtils::isDirectoryExist(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

FileStatus FileUtils::readFile(const std::string& name, std::vector<uint8_t>& out) {
    out.clear();
    if (name.empty()) return FileStatus::NotFound;
    if (name[0] != '/' && !isSafeRelativeName(name)) {
        ENGINE_LOGW(kTag, "refused %s: it leaves the resource folder", name.c_str());
        return FileStatus::Unsafe;
    }
    std::string path = fullPathForFilename(name);
    if (path.empty()) return FileStatus::NotFound;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        ENGINE_LOGW(kTag, "cannot open %s: %s", path.c_str(), std::strerror(errno));
        return FileStatus::ReadError;
    }
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        ENGINE_LOGW(kTag, "read error in %s", path.c_str());
        out.clear();
        return FileStatus::ReadError;
    }
    return FileStatus::Ok;
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) {
    std::vector<uint8_t> out;
    FileStatus st = readFile(name, out);
    if (st == FileStatus::NotFound) ENGINE_LOGW(kTag, "not found: %s", name.c_str());
    return out;
}

std::string FileUtils::getStringFromFile(const std::string& name) {
    std::vector<uint8_t> bytes = getDataFromFile(name);
    return std::string(bytes.begin(), bytes.end());
}

// --- writable data -------------------------------------------------------------------------

std::string FileUtils::defaultWritablePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return withSlash(xdg) + "berrywick/";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        struct passwd* pw = ::getpwuid(::getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    if (home && *home) return withSlash(home) + ".local/share/berrywick/";
    return "/tmp/berrywick/";
}

void FileUtils::setWritablePath(const std::string& dir) { writablePath_ = dir.empty() ? std::string() : withSlash(dir); }

std::string FileUtils::getWritablePath() {
    if (writablePath_.empty()) writablePath_ = defaultWritablePath();
    if (!isDirectoryExist(writablePath_) && !createDirectories(writablePath_)) {
        ENGINE_LOGE(kTag, "cannot create the data folder %s", writablePath_.c_str());
    }
    return writablePath_;
}

bool FileUtils::createDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return isDirectoryExist(path);
}

FileStatus FileUtils::writeFile(const std::string& fullPath, const void* data, size_t size) {
    std::string tmp = fullPath + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        ENGINE_LOGW(kTag, "cannot write %s: %s", fullPath.c_str(), std::strerror(errno));
        return FileStatus::WriteError;
    }
    const char* p = static_cast<const char*>(data);
    size_t left = size;
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok && std::rename(tmp.c_str(), fullPath.c_str()) != 0) ok = false;
    if (!ok) {
        ENGINE_LOGW(kTag, "cannot write %s: %s", fullPath.c_str(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return FileStatus::WriteError;
    }
    return FileStatus::Ok;
}

}  // namespace engine
