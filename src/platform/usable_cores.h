#pragma once

namespace tallisk {

// How many cores this process may run on: those its affinity mask allows (as taskset or a
// container's limits set it), else those online; at least 1.
unsigned UsableCores() noexcept;

}  // namespace tallisk
