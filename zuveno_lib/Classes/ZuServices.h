#pragma once
// The engine services the framework stands on, reached from this one place: the message box,
// the persistent key-value store, resource and writable files, and sound effects. Each call
// reports failure through its result and the engine's log; none throws.
#include <cstddef>
#include <string>
#include <vector>

// Shows a message box (UTF-8 title and text) through the engine.
void __zu_service_msgbox(const std::string& title, const std::string& text);
// The string stored under key, empty when there is none.
std::string __zu_service_kv_get(const std::string& key);
// Stores value under key; false when the store refused it (the engine logs why).
bool __zu_service_kv_set(const std::string& key, const std::string& value);
// The full path of a resource name through the engine's search paths, "" when there is none.
std::string __zu_service_full_path(const std::string& name);
// Reads a whole resource (or absolute) file; false when it cannot be read.
bool __zu_service_read(const std::string& name, std::vector<unsigned char>& out);
// Writes a whole file at fullPath (replacing it whole); false when it cannot be written.
bool __zu_service_write(const std::string& fullPath, const void* bytes, size_t length);
// The writable data folder, with a trailing '/'.
std::string __zu_service_writable_path();
// Plays a sound effect once; false when nothing plays.
bool __zu_service_play_effect(const std::string& name);
