#pragma once
// Where the program's files live: the read-only resource root (the shipped `assets/` folder) with
// its search paths, and the writable data folder (the key-value store, files the game writes).
// A process-wide singleton; destroyInstance() drops it and the next getInstance() starts afresh.
//
// Names are resolved against the search paths in order. A relative name that climbs out of its
// search path with ".." (as a name read from a data file might) is refused, logged, and treated
// as not found. Failures return an empty result and a status; nothing throws.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

enum class FileStatus { Ok, NotFound, Unsafe, ReadError, WriteError };
const char* fileStatusName(FileStatus status);

class FileUtils {
public:
    static FileUtils* getInstance();
    static void destroyInstance();

    // --- resources -----------------------------------------------------------------------
    // The resource root. Until set, the first `assets/` folder found beside the executable or
    // in one of the folders above it; empty (with one warning) when there is none. A relative
    // folder is made absolute against the current folder when it is set.
    void setResourceRoot(const std::string& dir);
    const std::string& getResourceRoot();

    // Search paths: relative entries are taken relative to the resource root, absolute ones as
    // they are. The default is the root itself. Every path is stored with a trailing '/'.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    std::vector<std::string> getSearchPaths();

    // The full path of the first regular file that `name` names in the search paths, or "" when
    // there is none (or the name is unsafe). An absolute name is returned when the file exists.
    std::string fullPathForFilename(const std::string& name);
    bool isFileExist(const std::string& name);

    // The path of a file that the data file at `referrer` (its full path, as resolved above)
    // names as `name`: a texture of a sheet, a font page, a particle picture. Only relative
    // names, taken from the referrer's folder, and the result must stay inside the search path
    // that holds the referrer (the referrer's own folder when it lies in none), symbolic links
    // followed. Anything else gives "" and an error line naming both.
    std::string resolveReferencedName(const std::string& referrer, const std::string& name);
    // A name from a data file looked up in the search paths, as fullPathForFilename does, but
    // never absolute and never through a link that leads out of the search path; refusals are
    // logged. "" when refused or not found.
    std::string fullPathForReferencedName(const std::string& name);
    static bool isDirectoryExist(const std::string& path);

    // Reads a whole file (resolved as above) into `out`; on failure `out` is empty.
    FileStatus readFile(const std::string& name, std::vector<uint8_t>& out);
    // Convenience forms: empty on failure (the failure is logged).
    std::vector<uint8_t> getDataFromFile(const std::string& name);
    std::string getStringFromFile(const std::string& name);

    // --- writable data ---------------------------------------------------------------------
    // The data folder, with a trailing '/' (a relative one made absolute when set): set by the
    // program's --data-dir, else $XDG_DATA_HOME/berrywick/, else ~/.local/share/berrywick/.
    // Created 0700 when missing; the default folder is closed to others when it was left open,
    // a folder the player named only draws a warning.
    void setWritablePath(const std::string& dir);
    std::string getWritablePath();

    // Writes bytes to `fullPath` through a temporary file and a rename, so that a crash leaves
    // either the old or the new file, never half of one. The file is made 0600.
    static FileStatus writeFile(const std::string& fullPath, const void* data, size_t size);

    // Creates a folder and its parents; true when it exists afterwards.
    static bool createDirectories(const std::string& path);

    // True when `name` is relative and stays inside its folder: no ".." that climbs above it.
    static bool isSafeRelativeName(const std::string& name);

    // The first `assets/` folder in `dir` or in up to kAssetSearchLevels folders above it, with
    // a trailing '/'; "" when there is none. The default root starts from the executable's folder.
    static constexpr int kAssetSearchLevels = 5;
    static std::string findAssetsFrom(const std::string& dir);

private:
    FileUtils() = default;
    static std::string findDefaultResourceRoot();
    static std::string defaultWritablePath();
    static std::string absoluteFolder(const std::string& dir);
    std::vector<std::string> resolvedSearchPaths();

    std::string resourceRoot_;
    bool rootResolved_ = false;
    std::vector<std::string> searchPaths_{""};
    std::string writablePath_;
    bool writableReady_ = false;  // the folder exists (made or checked) for writablePath_
    std::unordered_map<std::string, std::string> cache_;  // name -> full path (hits only)
};

}  // namespace engine
