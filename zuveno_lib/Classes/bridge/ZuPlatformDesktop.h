#pragma once
// The desktop host: no ads and no rate prompt; store and privacy pages open in the user's
// browser (http and https addresses only, handed to SDL's URL opener, never to a shell);
// sharing saves the picture in the data folder and says where; the facts are this machine's.
#include <functional>
#include <string>

// True when the address may be opened: http:// or https:// with a host, and no spaces or
// control characters anywhere.
bool zu_desktop_url_allowed(const std::string& url);

// The function that really opens an address (SDL's by default); tests put in their own. An
// empty function restores the default.
void zu_desktop_set_url_opener(std::function<bool(const std::string& url)> opener);
// Opens the address when allowed; false (and logged) when refused or the opener failed.
bool zu_desktop_open_url(const std::string& url);
