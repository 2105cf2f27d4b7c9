// Lower detail for far copies: a mesh part's triangles with its vertices clustered on a grid, so a
// part drawn a few pixels across draws the few triangles that still show.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/render/Model.h"

namespace desktop {

// The part's triangles over the same vertices, those within one `cell` (metres) of the grid and
// facing the same way (by their normal's main axis) taken as the first of them; triangles that
// collapse are left out. Empty when `cell` is not positive or nothing would be saved.
std::vector<std::uint32_t> coarserTriangles(const std::vector<engine::ModelVertex>& vertices,
                                            const std::vector<std::uint32_t>& indices, float cell);

}  // namespace desktop
