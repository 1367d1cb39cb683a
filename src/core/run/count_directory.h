#pragma once

#include <cstddef>

#include "core/run/count_pool.h"
#include "core/walk/tree_walk.h"

namespace tallisk {

// Walks the tree for the type `type` and adds a step to `pool` for each admitted file and each
// directory that could not be read, in walk order; the pool counts the files and hands the
// steps back in that order.
void CountDirectory(TreeWalk& walk, std::size_t type, CountPool& pool);

}  // namespace tallisk
