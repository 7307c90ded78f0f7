#pragma once
// Message boxes on the page: a panel over the canvas with the title, the text and an OK button
// that closes it. Boxes shown while one is open queue behind it. The game goes on underneath
// (a browser cannot wait for an answer the way a desktop box does). Without a page (node) the
// box is only logged, as every box is.
#include "engine/io/MessageBox.h"

namespace engine {

class PageMessageBox : public MessageBoxBackend {
public:
    void show(const std::string& title, const std::string& text) override;
};

}  // namespace engine
