#include "gui/result_model.h"

#include <gtest/gtest.h>

namespace tallisk {
namespace {

TEST(ResultModelTest, RowsAddedWhileSortedAreShownAfterTheSortedOnesBeforeTheEmptyRow) {
  ResultModel table;
  table.Add({"/b.cpp", "20", "1 Byte", "2", "0"});
  table.Add({"/a.cpp", "30", "1 Byte", "3", "0"});
  EXPECT_EQ(table.rowCount(), 1);  // only the empty row until shown
  table.ShowAdded();
  table.sort(0, Qt::AscendingOrder);
  table.Add({"/0.cpp", "10", "1 Byte", "1", "0"});
  table.ShowAdded();
  ASSERT_EQ(table.rowCount(), 4);
  EXPECT_EQ(table.Row(0).path, "/a.cpp");
  EXPECT_EQ(table.Row(1).path, "/b.cpp");
  EXPECT_EQ(table.Row(2).path, "/0.cpp");
  EXPECT_EQ(table.Row(3).path, "");

  table.Clear();
  EXPECT_EQ(table.rowCount(), 1);
  table.Add({"/c.cpp", "1", "1 Byte", "1", "0"});
  table.ShowAdded();
  EXPECT_EQ(table.Row(0).lines, "1");
}

}  // namespace
}  // namespace tallisk
