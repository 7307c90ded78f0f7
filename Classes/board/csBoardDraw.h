#pragma once
// Where the board asks for its drawing nodes: the cut-out of missing cells, the outline of the
// shape, the highlight of a prop's cells, the sparkle frame of food and the mud over mire
// cells. Each returns a new autoreleased node for the caller to add, or null when no such node
// is available (the board then simply goes without that decoration).
#include "board/csBoardState.h"

namespace engine {
class Node;
}
struct bBack_type;

namespace csBoardDraw {
// Drawn into the board's texture after the board picture: clears the missing cells.
engine::Node* backCutout(const bBack_type* shape);
// The glowing outline around the shape, drawn in screen coordinates.
engine::Node* frame(const bBack_type* shape);
// One highlight picture per cell of `cells` (read at every draw; the set must outlive the node).
engine::Node* highlight(const cell_set* cells);
// The sparkle frame shown around a wiggling food piece.
engine::Node* foodMark();
// Mud blobs over a mire cell (a csMire).
engine::Node* mire();
}  // namespace csBoardDraw
