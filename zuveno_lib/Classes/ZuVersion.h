#pragma once
// The framework's version, named once, and the check of the caller's pair against it.

constexpr int kZuVersionMajor = 2;
constexpr int kZuVersionMinor = 168;

// Once per run: logs "V<major>.<minor>"; a pair other than the framework's shows a message box
// and ends the director.
void zu_show_version(int major, int minor);
