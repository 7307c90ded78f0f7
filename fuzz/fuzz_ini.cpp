// INI settings files, plain or scrambled ("zuv!"), loaded through the resource path as the game
// loads them, then every key read back through the typed getters (the number readers and the
// blur see the file's values).
#include <unistd.h>

#include <cstdio>
#include <string>

#include "FuzzSupport.h"
#include "ZuData.h"
#include "ZuIni.h"
#include "engine/io/FileUtils.h"

namespace {
// A folder of its own for the file, removed at exit.
struct Folder {
    std::string path;
    Folder() {
        char tmpl[] = "/tmp/berrywick-fuzz-ini-XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        path = made ? std::string(made) + "/" : std::string("./");
    }
    ~Folder() {
        std::remove((path + "fuzz.ini").c_str());
        ::rmdir(path.c_str());
    }
};
std::string folder() {
    static Folder dir;
    engine::FileUtils::getInstance()->setResourceRoot(dir.path);
    return dir.path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet();
    const std::string path = folder() + "fuzz.ini";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    __zu_ini_reset();
    engine::MessageBox::clearShown();
    zu_set_blur_params(1.0f, 0.1f);
    zu_ini_load("fuzz.ini");
    // What the file holds, by way of a second parse straight from the bytes: its keys are looked
    // up through the registry the getters use.
    ZuIniFile entry;
    std::string text = fuzzsupport::bytes(data, size);
    auto* raw = reinterpret_cast<unsigned char*>(&text[0]);
    if (__zu_is_encrypted(raw, int(text.size()))) {
        __zu_decrypt(raw + kZuScrambleMagicLength, int(text.size()) - kZuScrambleMagicLength);
        __zu_ini_parse(entry, raw + kZuScrambleMagicLength, int(text.size()) - kZuScrambleMagicLength);
    } else {
        __zu_ini_parse(entry, raw, int(text.size()));
    }
    for (const auto& section : entry) {
        for (const auto& kv : section.second) {
            const char* k = kv.first.c_str();
            const char* s = section.first.c_str();
            (void)zu_get_ini_char(k, s, "fuzz.ini");
            (void)zu_get_ini_int(k, s, "fuzz.ini");
            (void)zu_get_ini_float(k, s, "fuzz.ini");
            (void)zu_get_ini_int_blur(k, s, "fuzz.ini");
            (void)zu_get_ini_float_blur(k, s, "fuzz.ini");
            (void)zu_get_ini_char_utf8(k, s, "fuzz.ini");
        }
    }
    (void)zu_get_ini_char("missing", "nowhere", "fuzz.ini");
    zu_set_blur_params(1.0f, 0.0f);
    return 0;
}
