#pragma once
// A message box for the player or the developer: a title and a text. Every box is logged (tag
// "msgbox") and kept in a list that tests read. The Desktop back end also shows it with SDL's
// message box, which waits for the player; it does so only when a real video driver is up, so
// that headless runs and tests never block. Headless (the default) only logs and records.
// Main thread only; the list lives until clearShown().
#include <string>
#include <vector>

namespace engine {

class MessageBox {
public:
    enum class Backend { Headless, Desktop };
    struct Entry {
        std::string title;
        std::string text;
    };

    static void setBackend(Backend backend);
    static Backend getBackend();

    static void show(const std::string& title, const std::string& text);

    // Every box shown since the last clearShown(), oldest first.
    static const std::vector<Entry>& shown();
    static void clearShown();
};

}  // namespace engine
