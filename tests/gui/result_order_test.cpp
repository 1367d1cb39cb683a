#include "gui/result_order.h"

#include <gtest/gtest.h>

#include <limits>

namespace tallisk {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct ValueCase {
  const char* text;
  double value;
};

TEST(ResultOrderTest, CellsAreReadBackAsTheirValues) {
  const ValueCase cases[] = {
      {"7", 7},                          // control
      {"1.234", 1234},                   // grouped count
      {"12.345.678", 12345678},          // two groups
      {"0", 0},                          //
      {"-1.234", -1234},                 // a sign stays in front
      {" 1.50 Kb", 1536},                // size: "." is the decimal point
      {"1023.00 Byte", 1023},            //
      {" 0.00 Byte", 0},                 //
      {" 2.25 Mb", 2.25 * 1024 * 1024},  //
      {" 1.00 Gb", 1024.0 * 1024 * 1024},
      {"Wert zu gro\xC3\x9F", kInfinity},  // above every size
      {"", -kInfinity},                    // the concatenation's rows
      {"   ", -kInfinity},
      {"abc", -kInfinity},
      {"1.5 Tb", -kInfinity},
  };
  for (const ValueCase& c : cases) {
    EXPECT_EQ(CellValue(c.text), c.value) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace tallisk
