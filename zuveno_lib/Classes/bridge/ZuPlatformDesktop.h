#pragma once
// The desktop host: no ads and no rate prompt; store and privacy pages open in the user's
// browser (http and https addresses only, handed to the engine's URL opener, never to a shell);
// sharing saves the picture in the data folder and says where; the facts are this machine's.
#include <string>

// True when the address may be opened: http:// or https:// with a host, and no spaces or
// control characters anywhere.
bool zu_desktop_url_allowed(const std::string& url);

// Opens the address when allowed; false (and logged) when refused or the opener failed.
bool zu_desktop_open_url(const std::string& url);
