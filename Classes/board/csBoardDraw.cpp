#include "board/csBoardDraw.h"

// TODO(draw): the board's drawing nodes come from Classes/csDataBase/ once they land; until
// then the board goes without cut-out, outline, highlight, food frame and mud.
namespace csBoardDraw {
engine::Node* backCutout(const bBack_type*) { return nullptr; }
engine::Node* frame(const bBack_type*) { return nullptr; }
engine::Node* highlight(const cell_set*) { return nullptr; }
engine::Node* foodMark() { return nullptr; }
engine::Node* mire() { return nullptr; }
}  // namespace csBoardDraw
