// Comparing pictures read back from the two sizes of one sprite.
#pragma once

#include "sprite-import/render.hpp"

namespace tintcast::testing {

// `grid` without the fully transparent rows at its bottom, which a small text
// cannot tell from the padding of an odd height.
inline Grid without_blank_bottom(Grid grid) {
  while (grid.height > 0) {
    bool blank = true;
    for (std::size_t x = 0; x < grid.width; ++x) blank = blank && !grid.at(x, grid.height - 1);
    if (!blank) break;
    --grid.height;
    grid.pixels.resize(grid.width * grid.height);
  }
  return grid;
}

}  // namespace tintcast::testing
