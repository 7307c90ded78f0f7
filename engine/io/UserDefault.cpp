/*
 * Typed settings are turned into text and back here, and the text goes to whichever key-value
 * store is current. Accessors reach it through getStore(), which opens the default file when no
 * store is set, so no explicit open is needed first. A getter falls back to the caller's default
 * when the key is absent or its text does not parse, while setters pass on the store's own result.
 */
#include "engine/io/UserDefault.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/MemoryKeyValueStore.h"
#include "engine/platform/PlatformServices.h"

namespace engine {

namespace {
const char* kTag = "store";
UserDefault* g_userDefault = nullptr;

// Accepts the text only when strtoll consumes it to the end: "12" passes, "12abc" stops at 'a' and
// fails. errno is cleared first because strtoll sets it on overflow but does not reset it on
// success.
bool parseLong(const std::string& text, long long& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

// SQLite makes a new database file 0644 (less the umask) and gives its -wal and -shm files the
// database's mode; the player's store is made 0600 once it is open, so later companions follow.
void keepPrivate(const std::string& path) {
    // lstat does not follow links, so a symbolic link fails S_ISREG and is skipped, as is a
    // companion that does not exist. Mode 0644 & 077 leaves 044 and is tightened; 0600 leaves 0.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::string file = path + suffix;
        struct stat st;
        if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0) {
            if (::chmod(file.c_str(), 0600) != 0) ENGINE_LOGW(kTag, "cannot make %s private", file.c_str());
        }
    }
}

bool parseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end && *end == '\0';
}
}  // namespace

UserDefault* UserDefault::getInstance() {
    if (!g_userDefault) g_userDefault = new UserDefault();
    return g_userDefault;
}

void UserDefault::destroyInstance() {
    if (!g_userDefault) return;
    if (g_userDefault->store_) g_userDefault->store_->flush();
    delete g_userDefault;
    g_userDefault = nullptr;
}

bool UserDefault::open(const std::string& path) {
    // The old store is released before the new one opens, so reopening the same path does not put
    // two stores on one file.
    store_.reset();
    std::unique_ptr<KeyValueStore> opened = openPlatformStore(path);
    if (!opened) {
        ENGINE_LOGE(kTag, "no store file could be opened at %s; values are kept in memory for this run",
                    path.c_str());
        store_ = std::make_unique<MemoryKeyValueStore>();
        return false;
    }
    ENGINE_LOGI(kTag, "using %s", path.c_str());
    keepPrivate(path);  // a file only where the store is one; nothing to do otherwise
    store_ = std::move(opened);
    return true;
}

void UserDefault::setStore(std::unique_ptr<KeyValueStore> store) { store_ = std::move(store); }

KeyValueStore* UserDefault::getStore() {
    // The memory fallback also fills store_, so a failed open is not retried on each access. After
    // setStore(nullptr) the next access opens the default file.
    if (!store_) open(FileUtils::getInstance()->getWritablePath() + kFileName);
    return store_.get();
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::optional<std::string> v = getStore()->get(key);
    return v ? *v : defaultValue;
}

bool UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    return getStore()->set(key, value);
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    std::optional<std::string> v = getStore()->get(key);
    if (!v) return defaultValue;
    if (*v == "true" || *v == "1") return true;
    if (*v == "false" || *v == "0") return false;
    return defaultValue;
}

bool UserDefault::setBoolForKey(const std::string& key, bool value) {
    return getStore()->set(key, value ? "true" : "false");
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    std::optional<std::string> v = getStore()->get(key);
    long long n;
    // The order matters: n is only read once parseLong has written it. "2147483648" parses as a
    // long long but exceeds INT_MAX, so the default is returned instead of a wrapped number.
    if (!v || !parseLong(*v, n) || n < INT_MIN || n > INT_MAX) return defaultValue;
    return static_cast<int>(n);
}

bool UserDefault::setIntegerForKey(const std::string& key, int value) {
    return getStore()->set(key, std::to_string(value));
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    double d = getDoubleForKey(key, static_cast<double>(defaultValue));
    return static_cast<float>(d);
}

bool UserDefault::setFloatForKey(const std::string& key, float value) {
    char buf[32];
    // Nine significant digits bring a float back exactly; 0.1f is stored as "0.100000001".
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
    return getStore()->set(key, buf);
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    std::optional<std::string> v = getStore()->get(key);
    double d;
    if (!v || !parseDouble(*v, d)) return defaultValue;
    return d;
}

bool UserDefault::setDoubleForKey(const std::string& key, double value) {
    char buf[40];
    // A double needs seventeen digits for the same round trip.
    std::snprintf(buf, sizeof buf, "%.17g", value);
    return getStore()->set(key, buf);
}

// True even for text that a typed getter would reject in favour of its default.
bool UserDefault::hasKey(const std::string& key) { return getStore()->get(key).has_value(); }

bool UserDefault::deleteValueForKey(const std::string& key) { return getStore()->remove(key); }

std::vector<std::string> UserDefault::getKeys() { return getStore()->keys(); }

bool UserDefault::flush() { return getStore()->flush(); }

}  // namespace engine
