#include "platform/usable_cores.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <thread>

namespace tallisk {
namespace {

// The affinity mask is the calling thread's, so a thread of the test's own is narrowed.
unsigned CoresOnlyAllowing(int core) {
  unsigned seen = 0;
  std::thread([&] {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);
    if (sched_setaffinity(0, sizeof one, &one) == 0) seen = UsableCores();
  }).join();
  return seen;
}

TEST(UsableCoresTest, CountsTheCoresTheProcessMayRunOnOnly) {
  cpu_set_t allowed;
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  EXPECT_EQ(UsableCores(), static_cast<unsigned>(CPU_COUNT(&allowed)));
  int first = 0;
  while (!CPU_ISSET(first, &allowed)) ++first;
  EXPECT_EQ(CoresOnlyAllowing(first), 1u);
}

}  // namespace
}  // namespace tallisk
