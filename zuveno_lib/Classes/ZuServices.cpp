/*
 * Plain free functions that hand each request straight to the engine and turn its answers into
 * standard C++ types, so callers need no engine headers or status values. Nothing is cached or
 * remembered between calls.
 */
#include "ZuServices.h"

#include "engine/base/Log.h"
#include "engine/io/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/io/MessageBox.h"
#include "engine/io/UserDefault.h"

void __zu_service_msgbox(const std::string& title, const std::string& text) {
    engine::MessageBox::show(title, text);
}

std::string __zu_service_kv_get(const std::string& key) {
    return engine::UserDefault::getInstance()->getStringForKey(key);
}

bool __zu_service_kv_set(const std::string& key, const std::string& value) {
    return engine::UserDefault::getInstance()->setStringForKey(key, value);
}

std::string __zu_service_full_path(const std::string& name) {
    return engine::FileUtils::getInstance()->fullPathForFilename(name);
}

bool __zu_service_read(const std::string& name, std::vector<unsigned char>& out) {
    std::vector<uint8_t> bytes;
    engine::FileStatus st = engine::FileUtils::getInstance()->readFile(name, bytes);
    if (st != engine::FileStatus::Ok) {
        // A failed read also empties out, so bytes left from an earlier call cannot be taken for
        // this file's content.
        out.clear();
        return false;
    }
    out.assign(bytes.begin(), bytes.end());
    return true;
}

bool __zu_service_write(const std::string& fullPath, const void* bytes, size_t length) {
    return engine::FileUtils::writeFile(fullPath, bytes, length) == engine::FileStatus::Ok;
}

std::string __zu_service_writable_path() { return engine::FileUtils::getInstance()->getWritablePath(); }

bool __zu_service_play_effect(const std::string& name) {
    // playEffect's result is reduced to a bool: 0 counts as nothing playing, any other value as
    // success.
    return engine::AudioEngine::getInstance()->playEffect(name, false) != 0;
}
