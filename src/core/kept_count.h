#pragma once

#include <exception>

#include "count_stats.h"

namespace tallisk {

// What a run learned of a file that a later type admits again, so that the file is read once
// per run however many types find it. The walk holds it; the visitor fills it.
struct KeptCount {
  bool counted = false;  // a count whose numbers land here has been started
  TCountStats stats;
  std::exception_ptr error;  // what counting the file raised
  bool reported = false;     // reported under an earlier type (set where the run reports)
};

}  // namespace tallisk
