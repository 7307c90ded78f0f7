#pragma once
// A message box for the player or the developer: a title and a text. Every box is logged (tag
// "msgbox") and kept in a list that tests read, then handed to the back end that shows it: the
// desktop window installs SdlMessageBoxBackend while it is open (SDL's box, which waits for
// the player, shown only with a real video driver so that tests never block); headless runs
// have none. Main thread only; the list lives until clearShown().
#include <memory>
#include <string>
#include <vector>

namespace engine {

class MessageBoxBackend {
public:
    virtual ~MessageBoxBackend() = default;
    virtual void show(const std::string& title, const std::string& text) = 0;
};

// The desktop back end: SDL's simple message box on the focused window.
class SdlMessageBoxBackend : public MessageBoxBackend {
public:
    void show(const std::string& title, const std::string& text) override;
};

// Tests: keeps what reached the back end.
class RecordingMessageBoxBackend : public MessageBoxBackend {
public:
    struct Box {
        std::string title, text;
    };
    void show(const std::string& title, const std::string& text) override { boxes.push_back(Box{title, text}); }
    std::vector<Box> boxes;
};

class MessageBox {
public:
    struct Entry {
        std::string title;
        std::string text;
    };

    // The back end that shows boxes (owned from now on); null shows none (headless).
    static void setBackend(std::unique_ptr<MessageBoxBackend> backend);
    static MessageBoxBackend* getBackend();

    static void show(const std::string& title, const std::string& text);

    // Every box shown since the last clearShown(), oldest first.
    static const std::vector<Entry>& shown();
    static void clearShown();
};

}  // namespace engine
