#pragma once
// The framework's side of the platform bridge: the calls that reach the host (the Java activity
// on a phone). This build is the desktop host, which has no Java side: no ads, no expansion
// files; each call does the desktop's honest equivalent or logs and returns its "no host" result.
#include <string>

// Writes one line to the platform log (tag "ZUZU"). The text is converted to UTF-8.
void zu_platform_log(const wchar_t* text);
// Whether the resources come from an expansion file; never on the desktop.
void zu_setApkUsingExtention(int on);
bool zu_isApkUsingExtention();
int zu_getApkExtentionVersion();
// The ad start-up of the framework's initialisation.
void __zu_init_ad();
// Sends the usage report (and fetches the server's ad settings).
void zu_manager_send();
