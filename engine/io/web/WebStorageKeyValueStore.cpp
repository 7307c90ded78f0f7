/*
 * Keeps string values by key in the browser's localStorage, or under node in a JSON file next to
 * the given path. open() installs a script object that hides the difference behind one storage
 * interface, and the other methods find their storage through it by path, so open() comes first.
 * Item names carry a prefix made from the path, which lets several stores share one localStorage.
 * Results come back as malloc'd blocks with a length, which the C++ side copies and frees.
 */
#include "engine/io/web/WebStorageKeyValueStore.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>

#include "engine/base/Log.h"

namespace engine {

namespace {
const char* kTag = "store";

// Strings cross into JavaScript as bytes, one character per byte, so that any value comes back
// exactly as it went in (local storage holds text, not bytes).
EM_JS(int, web_storage_open, (const char* path, int pathLen), {
    if (!Module.engineStorage) {
        // Converts in slices of 8192 because apply passes each byte as an argument and engines
        // limit how many a call may have. A length of 20000 takes slices of 8192, 8192 and 3616.
        var bytesToText = function(ptr, len) {
            var s = "";
            for (var i = 0; i < len; i += 8192)
                s += String.fromCharCode.apply(null, HEAPU8.subarray(ptr + i, ptr + Math.min(len, i + 8192)));
            return s;
        };
        var stores = {};
        Module.engineStorage = {
            text: bytesToText,
            forget: function(path) { delete stores[path]; },
            // The storage that keeps the items of the store at `path`.
            area: function(path) {
                // Merely touching localStorage can throw where the browser blocks storage;
                // web_storage_open catches that and reports failure.
                if (typeof localStorage !== 'undefined' && localStorage) return localStorage;
                if (typeof process === 'object' && typeof require === 'function') {
                    // Later calls reuse the area made at opening, so they all work on the same
                    // items in memory.
                    if (stores[path]) return stores[path];
                    var fs = require('fs');
                    // A file of its own beside where the desktop keeps its database.
                    var file = path + '.json';
                    var items = {};
                    var lost = false;
                    try {
                        // latin1 maps each byte to one character, matching the write below, so
                        // values keep their bytes.
                        items = JSON.parse(fs.readFileSync(file, 'latin1'));
                    } catch (e) {
                        // ENOENT means a new store. A parse error carries no code, so an empty or
                        // malformed file lands in this branch too.
                        if (e.code !== 'ENOENT') {
                            // An emptied or damaged file had values once: they are lost, not new.
                            lost = true;
                            // A damaged file is kept aside, as the desktop store does, and a fresh one starts.
                            try { fs.renameSync(file, file + '.corrupt-' + Date.now()); } catch (e2) {}
                            err('store: ' + file + ' is damaged; moved aside, starting afresh');
                        }
                        items = {};
                    }
                    var write = function() {
                        // The data is written and synced under another name and then renamed over
                        // the file, so a crash midway leaves the earlier file whole.
                        var tmp = file + '.tmp';
                        var fd = fs.openSync(tmp, 'w');
                        try {
                            fs.writeSync(fd, Buffer.from(JSON.stringify(items), 'latin1'));
                            fs.fsyncSync(fd);
                        } finally {
                            fs.closeSync(fd);
                        }
                        fs.renameSync(tmp, file);
                    };
                    // A store that cannot be written is no store: find out now, not at the first save.
                    if (!fs.existsSync(file)) {
                        try {
                            // One folder at a time: node's recursive mkdir never returns on some
                            // special file systems (/proc).
                            var parts = require('path').dirname(file).split('/');
                            // For /data/save/x.json this creates /data and then /data/save; a
                            // relative save/x.json gives ./save. Empty parts, such as the one
                            // before a leading slash, are skipped.
                            var at = file.charAt(0) === '/' ? "" : '.';
                            for (var i = 0; i < parts.length; ++i) {
                                if (!parts[i]) continue;
                                at += '/' + parts[i];
                                if (!fs.existsSync(at)) fs.mkdirSync(at);
                            }
                            write();
                        } catch (e) {
                            err('store: cannot create ' + file + ': ' + e.message);
                            // With no area, web_storage_open returns 0 and open() gives a null
                            // store.
                            return null;
                        }
                    }
                    var area = {
                        getItem: function(k) { return Object.prototype.hasOwnProperty.call(items, k) ? items[k] : null; },
                        setItem: function(k, v) {
                            var had = Object.prototype.hasOwnProperty.call(items, k), old = items[k];
                            items[k] = String(v);
                            // A failed write puts the old state back, so memory does not run ahead
                            // of the file, and rethrows so that web_storage_set can report it.
                            try { write(); } catch (e) { if (had) items[k] = old; else delete items[k]; throw e; }
                        },
                        removeItem: function(k) {
                            // Removing an absent item succeeds without writing the file.
                            if (!Object.prototype.hasOwnProperty.call(items, k)) return;
                            var old = items[k];
                            delete items[k];
                            try { write(); } catch (e) { items[k] = old; throw e; }
                        },
                        key: function(i) { return Object.keys(items)[i] || null; },
                        get length() { return Object.keys(items).length; }
                    };
                    area.lostEarlierValues = lost;
                    stores[path] = area;
                    return area;
                }
                return null;
            },
            // A malloc'd copy of `text` (one byte per character) with its length at lenPtr.
            toHeap: function(text, lenPtr) {
                var n = text.length;
                // The extra byte gives even an empty text a non-null block, which is how an empty
                // value differs from a missing one.
                var p = _malloc(n + 1);
                for (var i = 0; i < n; ++i) HEAPU8[p + i] = text.charCodeAt(i) & 255;
                HEAPU8[p + n] = 0;
                // HEAP32 is indexed in units of four bytes, so address 1000 is index 250.
                HEAP32[lenPtr >> 2] = n;
                return p;
            }
        };
    }
    try {
        var p = Module.engineStorage.text(path, pathLen);
        // Opening reads the file afresh, as opening a database file does.
        Module.engineStorage.forget(p);
        return Module.engineStorage.area(p) ? 1 : 0;
    } catch (e) {
        err('store: ' + e);
        return 0;
    }
});

// Has to follow a successful web_storage_open, whose area it looks up again. The flag is set only
// by the file-backed area.
EM_JS(int, web_storage_lost, (const char* path, int pathLen), {
    var S = Module.engineStorage;
    var area = S.area(S.text(path, pathLen));
    return area && area.lostEarlierValues ? 1 : 0;
});

// The caller frees the block. A null result stands for a missing item as well as for a failed
// read, which is logged.
EM_JS(char*, web_storage_get, (const char* path, int pathLen, const char* key, int keyLen, int* lenOut), {
    var S = Module.engineStorage;
    try {
        var v = S.area(S.text(path, pathLen)).getItem(S.text(key, keyLen));
        if (v === null || v === undefined) return 0;
        return S.toHeap(v, lenOut);
    } catch (e) {
        err('store: cannot read: ' + e);
        return 0;
    }
});

EM_JS(int, web_storage_set, (const char* path, int pathLen, const char* key, int keyLen, const char* value,
                             int valueLen), {
    var S = Module.engineStorage;
    try {
        // setItem throws when the browser's quota is used up or the file cannot be written; the
        // catch turns that into 0.
        S.area(S.text(path, pathLen)).setItem(S.text(key, keyLen), S.text(value, valueLen));
        return 1;
    } catch (e) {
        err('store: cannot write: ' + e);
        return 0;
    }
});

EM_JS(int, web_storage_remove, (const char* path, int pathLen, const char* key, int keyLen), {
    var S = Module.engineStorage;
    try {
        S.area(S.text(path, pathLen)).removeItem(S.text(key, keyLen));
        return 1;
    } catch (e) {
        err('store: cannot remove: ' + e);
        return 0;
    }
});

// Every item name under `prefix`, each followed by a zero byte, in one malloc'd block.
EM_JS(char*, web_storage_keys, (const char* path, int pathLen, const char* prefix, int prefixLen, int* lenOut), {
    var S = Module.engineStorage;
    try {
        var area = S.area(S.text(path, pathLen)), pre = S.text(prefix, prefixLen), all = "";
        for (var i = 0; i < area.length; ++i) {
            var k = area.key(i);
            // lastIndexOf with start 0 can match only at the beginning, so this is a prefix test.
            // The prefix is cut off, leaving the key as the caller gave it.
            if (k !== null && k.lastIndexOf(pre, 0) === 0) all += k.substring(pre.length) + String.fromCharCode(0);
        }
        return S.toHeap(all, lenOut);
    } catch (e) {
        err('store: cannot list: ' + e);
        return 0;
    }
});

// Lengths travel with every string because values may contain zero bytes.
int len(const std::string& s) { return static_cast<int>(s.size()); }
}  // namespace

// With path p and key k the item name ends in p:k. prefix_ is built from path_ after the move, so
// path_ has to be declared before it in the class.
WebStorageKeyValueStore::WebStorageKeyValueStore(std::string path)
    : path_(std::move(path)), prefix_("berrywick:" + path_ + ":") {}

std::unique_ptr<WebStorageKeyValueStore> WebStorageKeyValueStore::open(const std::string& path) {
    if (!web_storage_open(path.data(), len(path))) {
        ENGINE_LOGE(kTag, "this environment has no local storage for %s", path.c_str());
        return nullptr;
    }
    std::unique_ptr<WebStorageKeyValueStore> store(new WebStorageKeyValueStore(path));
    // Asked right after opening, while the area still carries what was found when the file was
    // read.
    store->lost_ = web_storage_lost(path.data(), len(path)) != 0;
    return store;
}

std::string WebStorageKeyValueStore::describe() const { return "localStorage:" + path_; }

std::optional<std::string> WebStorageKeyValueStore::get(const std::string& key) {
    std::string item = prefix_ + key;
    int n = 0;
    char* p = web_storage_get(path_.data(), len(path_), item.data(), len(item), &n);
    if (!p) return std::nullopt;
    // Copied by length, not up to the first zero byte, and only then is the script's block freed.
    std::string value(p, static_cast<size_t>(n));
    std::free(p);
    return value;
}

bool WebStorageKeyValueStore::set(const std::string& key, const std::string& value) {
    std::string item = prefix_ + key;
    if (web_storage_set(path_.data(), len(path_), item.data(), len(item), value.data(), len(value))) return true;
    // Logs the key and the size but not the value.
    ENGINE_LOGE(kTag, "cannot store %s (%zu bytes) in %s", key.c_str(), value.size(), describe().c_str());
    return false;
}

// True also when the key was not there; false means the storage refused the change.
bool WebStorageKeyValueStore::remove(const std::string& key) {
    std::string item = prefix_ + key;
    return web_storage_remove(path_.data(), len(path_), item.data(), len(item)) != 0;
}

std::vector<std::string> WebStorageKeyValueStore::keys() {
    int n = 0;
    char* p = web_storage_keys(path_.data(), len(path_), prefix_.data(), len(prefix_), &n);
    std::vector<std::string> out;
    // A failed listing looks the same as a store without keys.
    if (!p) return out;
    size_t start = 0;
    for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
        if (p[i] != '\0') continue;
        // For "a\0bc\0", n is 5: the zero at 1 yields a and moves start to 2, and the zero at 4
        // yields bc.
        out.emplace_back(p + start, i - start);
        start = i + 1;
    }
    std::free(p);
    // Storage gives its items in no promised order; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine
