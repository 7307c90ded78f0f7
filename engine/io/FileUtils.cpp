/*
 * Finds and reads the game's resource files, and picks, creates and writes the player's data
 * folder. A resource name is tried against the search paths in order, with relative ones placed
 * under the resource root, which is looked for on first use. Names given by data files take
 * stricter routes that also follow symbolic links and refuse whatever ends up outside the
 * permitted folder. Lookups by plain name share a cache of hits, cleared whenever the root or the
 * search paths change. Writes go to a temporary file that then replaces the target.
 */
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

// Folders are kept with a trailing '/' so that a name can simply be appended. An empty string
// stays empty rather than becoming "/".
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// True when `path` is `root` or lies below it (both already normalised the same way).
bool isInside(const fs::path& path, const fs::path& root) {
    // Compares whole path components, not characters: against "/a", "/a/b" gives "b" and is
    // inside, while "/ab" gives "../ab" and is not. The result is empty when one path is absolute
    // and the other is not, which counts as outside.
    fs::path rel = path.lexically_relative(root);
    if (rel.empty()) return false;
    auto first = rel.begin();
    return *first != "..";
}

fs::path normalFolder(const std::string& dir) {
    fs::path p = fs::path(dir).lexically_normal();
    if (!p.empty() && p.filename().empty()) p = p.parent_path();  // drop a trailing '/'
    return p;
}

// `isInside`, and still so once symbolic links are followed: a link inside the folder may point
// out of it.
bool staysInside(const fs::path& path, const fs::path& root) {
    if (!isInside(path, root)) return false;
    std::error_code ec1, ec2;
    // weakly_canonical() also accepts a path whose last parts do not exist yet. The root is
    // resolved as well, since it may itself be reached through a link; any error counts as
    // outside.
    fs::path real = fs::weakly_canonical(path, ec1);
    fs::path realRoot = fs::weakly_canonical(root, ec2);
    if (ec1 || ec2) return false;
    return isInside(real, realRoot);
}

bool isRegularFile(const std::string& path) {
    // stat() follows links, so a link to a file counts as a file; a folder does not.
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

// A relative folder is taken from the current one, once: every later lookup (and every name a
// data file gives, taken from that file's own full path) then builds on an absolute path.
std::string FileUtils::absoluteFolder(const std::string& dir) {
    // Empty stays empty, which callers treat as "not set". From "/srv/game/build", "../assets"
    // becomes "/srv/game/assets/".
    if (dir.empty()) return std::string();
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(dir), ec);
    if (ec) return withSlash(dir);
    p = p.lexically_normal();
    // Drops the empty last component that a trailing '/' leaves, except for "/" itself.
    if (!p.empty() && p.filename().empty() && p != p.root_path()) p = p.parent_path();
    return withSlash(p.string());
}

void FileUtils::setResourceRoot(const std::string& dir) {
    resourceRoot_ = absoluteFolder(dir);
    // Set even for an empty folder, so an explicit choice is never replaced by the default search.
    // A folder that does not exist is logged but kept.
    rootResolved_ = true;
    cache_.clear();
    if (!resourceRoot_.empty() && !isDirectoryExist(resourceRoot_)) {
        ENGINE_LOGW(kTag, "resource root %s is not a folder", resourceRoot_.c_str());
    }
}

const std::string& FileUtils::getResourceRoot() {
    if (!rootResolved_) {
        // Set before the search, so a failed one is neither repeated nor logged again.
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
    // Where a program cannot name its own file (the web build under node), it looks from the
    // folder it was started in.
    if (ec) return findAssetsFrom(fs::current_path(ec).string());
    // The binary may sit in the source tree's build folder (build/default/app/berrywick), so
    // the search goes up a few levels.
    return findAssetsFrom(exe.parent_path().string());
}

std::string FileUtils::findAssetsFrom(const std::string& start) {
    std::error_code ec;
    fs::path dir = fs::path(start).lexically_normal();
    if (!dir.empty() && dir.filename().empty()) dir = dir.parent_path();  // drop a trailing '/'
    // Level 0 is the start folder itself. From "/src/build/app" it tries "/src/build/app/assets",
    // then "/src/build/assets", and so on upwards; the nearest match wins.
    for (int level = 0; level <= kAssetSearchLevels && !dir.empty(); ++level) {
        fs::path candidate = dir / "assets";
        if (fs::is_directory(candidate, ec)) return withSlash(candidate.string());
        // The parent of "/" is "/" again, so going on would only repeat the same test.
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
        // The first folder that has the file wins, so one put in front can hide a file that the
        // cache already points to; hence the clearing below.
        searchPaths_.insert(searchPaths_.begin(), p);
    } else {
        searchPaths_.push_back(p);
    }
    cache_.clear();
}

std::vector<std::string> FileUtils::getSearchPaths() { return resolvedSearchPaths(); }

std::vector<std::string> FileUtils::resolvedSearchPaths() {
    // With root "/srv/assets/", the entry "fonts/" becomes "/srv/assets/fonts/". Absolute entries
    // are used as they are, and relative ones are left out when there is no root.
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
    // Counts how deep the name is after each part; falling below 0 means it has left the folder.
    // "a/../b" goes 1, 0, 1 and passes; "a/../../b" goes 1, 0, -1 and is refused, wherever it
    // might lead afterwards. Only the text is judged, not links on disk.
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
    // Absolute paths skip the search paths and the cache, and only have to name an existing file.
    if (name[0] == '/') return isRegularFile(name) ? name : std::string();
    auto hit = cache_.find(name);
    // A hit is returned without looking at the disk again. Misses are not cached, so a file that
    // appears later is still found.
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

// Takes `name` relative to the folder of the data file that mentions it, and returns the
// normalised path, or an empty string when refused. It does not check that the file exists.
std::string FileUtils::resolveReferencedName(const std::string& referrer, const std::string& name) {
    if (name.empty()) return std::string();
    if (name[0] == '/') {
        ENGINE_LOGE(kTag, "%s names %s: an absolute path in a data file is refused", referrer.c_str(), name.c_str());
        return std::string();
    }
    const fs::path ref = fs::path(referrer).lexically_normal();
    const fs::path folder = ref.parent_path();
    // The outermost search path that holds the data file bounds what it may name.
    fs::path root;
    for (const std::string& dir : resolvedSearchPaths()) {
        fs::path d = normalFolder(dir);
        // With search paths "/srv/assets/" and "/srv/assets/levels/", a file in levels is bounded
        // by "/srv/assets". It may therefore name "../img/a.png", but "../../a.png" would be
        // "/srv/a.png" and is refused.
        if (isInside(ref, d) && (root.empty() || isInside(root, d))) root = d;
    }
    // A data file outside all search paths may name only what lies in its own folder or below.
    if (root.empty()) root = folder;
    const fs::path candidate = (folder / name).lexically_normal();
    if (!staysInside(candidate, root)) {
        ENGINE_LOGE(kTag, "%s names %s, which lies outside %s; refused", referrer.c_str(), name.c_str(),
                    root.string().c_str());
        return std::string();
    }
    return candidate.string();
}

// Like fullPathForFilename(), but for names that come from data files. It leaves the cache alone
// on purpose: entries there were stored without the link check made below.
std::string FileUtils::fullPathForReferencedName(const std::string& name) {
    if (name.empty()) return std::string();
    if (name[0] == '/') {
        ENGINE_LOGE(kTag, "%s: an absolute path in a data file is refused", name.c_str());
        return std::string();
    }
    if (!isSafeRelativeName(name)) {
        ENGINE_LOGE(kTag, "%s: a name in a data file that leaves the resource folder is refused", name.c_str());
        return std::string();
    }
    for (const std::string& dir : resolvedSearchPaths()) {
        std::string candidate = dir + name;
        if (!isRegularFile(candidate)) continue;
        if (!staysInside(fs::path(candidate).lexically_normal(), normalFolder(dir))) {
            ENGINE_LOGE(kTag, "%s leads out of %s through a link; refused", name.c_str(), dir.c_str());
            // A link that leads out ends the search; later folders are not tried.
            return std::string();
        }
        return candidate;
    }
    return std::string();
}

bool FileUtils::isFileExist(const std::string& name) { return !fullPathForFilename(name).empty(); }

bool FileUtils::isDirectoryExist(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

FileStatus FileUtils::readFile(const std::string& name, std::vector<uint8_t>& out) {
    // Cleared first, so the caller never sees old bytes after a failure.
    out.clear();
    if (name.empty()) return FileStatus::NotFound;
    // Tested here as well because fullPathForFilename() returns an empty string for both cases,
    // and the caller should be able to tell Unsafe from NotFound.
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
    // Sized once from the file's length: growing by doubling would leave fonts and pictures with
    // up to twice the room they need, for as long as they are kept.
    struct stat st;
    // Only a hint: the loop below reads to the end of the file even if its length has changed
    // since.
    if (::fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    // Gives memory back only when more than 64 KiB is spare, as shrinking may copy the whole
    // buffer.
    if (out.capacity() > out.size() + sizeof buf) out.shrink_to_fit();
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        ENGINE_LOGW(kTag, "read error in %s", path.c_str());
        // Part of a file is never handed out.
        out.clear();
        return FileStatus::ReadError;
    }
    return FileStatus::Ok;
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) {
    std::vector<uint8_t> out;
    FileStatus st = readFile(name, out);
    // The other failures were already logged by readFile(). An empty result can also mean an empty
    // file; callers who must know the difference use readFile().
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
    // A relative XDG_DATA_HOME is ignored. "/data" gives "/data/berrywick/".
    if (xdg && xdg[0] == '/') return withSlash(xdg) + "berrywick/";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        // Without HOME, the user's entry in the password database names the home folder.
        struct passwd* pw = ::getpwuid(::getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    if (home && *home) return withSlash(home) + ".local/share/berrywick/";
    return "/tmp/berrywick/";
}

void FileUtils::setWritablePath(const std::string& dir) {
    // Nothing is created yet; the next getWritablePath() does that. An empty folder brings back
    // the default.
    writablePath_ = absoluteFolder(dir);
    writableReady_ = false;
}

std::string FileUtils::getWritablePath() {
    // The folder is checked until one check succeeds. After a failure the path is still returned,
    // and the next call checks and logs again.
    if (writableReady_) return writablePath_;
    const bool isDefault = writablePath_.empty();
    if (isDefault) writablePath_ = defaultWritablePath();
    struct stat st;
    // The path ends in '/', which is cut off for the system calls: "/data/berrywick/" becomes
    // "/data/berrywick".
    const std::string folder = writablePath_.substr(0, writablePath_.size() - 1);
    if (::stat(folder.c_str(), &st) != 0) {
        // Made here: the player's records are nobody else's business.
        std::error_code ec;
        fs::create_directories(fs::path(folder).parent_path(), ec);
        // Only this last folder is made private; its parents get the usual mode. EEXIST is fine,
        // as another process may have made the folder since the stat() above.
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            ENGINE_LOGE(kTag, "cannot create the data folder %s: %s", writablePath_.c_str(), std::strerror(errno));
            return writablePath_;
        }
        ::chmod(folder.c_str(), 0700);
    } else if (!S_ISDIR(st.st_mode)) {
        ENGINE_LOGE(kTag, "the data folder %s is not a folder", writablePath_.c_str());
        return writablePath_;
    } else if ((st.st_mode & 077) != 0) {
        // Only the default folder, and only when this user owns it, has its mode changed. A folder
        // that the caller chose is left as it is, with a warning.
        if (isDefault && st.st_uid == ::getuid()) {
            // Earlier versions made the default folder readable by everyone.
            if (::chmod(folder.c_str(), 0700) == 0) ENGINE_LOGI(kTag, "data folder %s closed to others", folder.c_str());
        } else {
            ENGINE_LOGW(kTag, "the data folder %s is open to other users (mode %03o)", writablePath_.c_str(),
                        static_cast<unsigned>(st.st_mode & 0777));
        }
    }
    writableReady_ = true;
    return writablePath_;
}

bool FileUtils::createDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // Asks the disk rather than the error code, so a folder that was already there counts as
    // success.
    return isDirectoryExist(path);
}

// Replaces the target as a whole: until the rename it keeps its old content, and any failure
// before that leaves it untouched. The folder must exist already. A size of 0 writes an empty
// file.
FileStatus FileUtils::writeFile(const std::string& fullPath, const void* data, size_t size) {
    // In the same folder as the target, because rename() cannot cross file systems.
    std::string tmp = fullPath + ".tmp";
    // Files written here are the player's data: readable by them alone. A stale temporary file
    // from a crash keeps its old mode through O_TRUNC, hence the fchmod.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        ENGINE_LOGW(kTag, "cannot write %s: %s", fullPath.c_str(), std::strerror(errno));
        return FileStatus::WriteError;
    }
    ::fchmod(fd, 0600);
    const char* p = static_cast<const char*>(data);
    size_t left = size;
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        // A signal arrived before anything was written, so the same write is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        // write() may take less than it was given: if 4096 of 10000 bytes go out, the next round
        // starts there with 5904 left.
        p += n;
        left -= static_cast<size_t>(n);
    }
    // The bytes must reach the disk before the rename, or a power cut could leave the new name on
    // an incomplete file.
    if (ok && ::fsync(fd) != 0) ok = false;
    // Closed in every case, also after a failed write, so the descriptor does not leak.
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
