#include "board/csBoardDraw.h"

#include "csDataBase/cKuang_spr.h"
#include "csDataBase/csBack.h"
#include "csDataBase/csKuai2.h"
#include "csDataBase/csKuang2.h"
#include "csDataBase/csMire.h"

namespace csBoardDraw {
engine::Node* backCutout(const bBack_type* shape) { return csBack::create(shape); }
engine::Node* frame(const bBack_type* shape) { return csKuang2::create(shape); }
engine::Node* highlight(const cell_set* cells) { return csKuai2::create(cells); }
// The food mark: half-second colour steps, 84 units, an 8-unit border, a slow turn.
engine::Node* foodMark() { return cKuang_spr::create(0.5f, 84, 8, 5760); }
engine::Node* mire() { return csMire::create(); }
}  // namespace csBoardDraw
