#include "gui/result_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tallisk {
namespace {

// Adds a counted file whose numbers are all `number`, its size `size`.
void AddCounted(ResultModel& table, const std::string& path, std::int64_t number,
                std::int64_t size) {
  TCountStats stats;
  stats.Lines = stats.Chars = stats.SearchHits = number;
  stats.Size = size;
  table.Add(FileReport{.mask = {}, .path = path, .stats = stats});
}

void AddJoined(ResultModel& table, const std::string& path, std::int64_t size) {
  TCountStats stats;
  stats.Size = size;
  table.Add(FileReport{.mask = {}, .path = path, .stats = stats, .joined = true});
}

// The paths of the rows as shown, without the empty last row.
std::vector<std::string> Paths(const ResultModel& table) {
  std::vector<std::string> paths;
  for (int row = 0; row + 1 < table.rowCount(); ++row) paths.push_back(table.Row(row).path);
  return paths;
}

TEST(ResultModelTest, RowsAddedWhileSortedAreShownAfterTheSortedOnesBeforeTheEmptyRow) {
  ResultModel table;
  AddCounted(table, "/b.cpp", 20, 1);
  AddCounted(table, "/a.cpp", 30, 1);
  EXPECT_EQ(table.rowCount(), 1);  // only the empty row until shown
  table.ShowAdded();
  table.sort(0, Qt::AscendingOrder);
  AddCounted(table, "/0.cpp", 10, 1);
  table.ShowAdded();
  ASSERT_EQ(table.rowCount(), 4);
  EXPECT_EQ(Paths(table), (std::vector<std::string>{"/a.cpp", "/b.cpp", "/0.cpp"}));
  EXPECT_EQ(table.Row(3).path, "");

  table.Clear();
  EXPECT_EQ(table.rowCount(), 1);
  AddCounted(table, "/c.cpp", 1, 1);
  table.ShowAdded();
  EXPECT_EQ(table.Row(0).lines, "1");
}

// The cells show the numbers as the report writes them, and sort by the numbers themselves.
TEST(ResultModelTest, NumberColumnsShowTheirTextAndSortByTheirValue) {
  constexpr std::int64_t kKb = 1024, kMb = kKb * kKb, kGb = kMb * kKb;
  ResultModel table;
  AddCounted(table, "/a", 7, 1537);
  AddCounted(table, "/b", 1234, 1023);
  AddCounted(table, "/c", 12345678, 0);
  AddCounted(table, "/d", 0, 9 * kMb / 4);
  AddCounted(table, "/e", 1, 2048 * kGb);
  AddCounted(table, "/f", 2, kGb);
  AddCounted(table, "/g", 3, 1536);  // shown as "/a" is: " 1.50 Kb"
  table.ShowAdded();
  const auto cell = [&table](int row, int column) {
    return table.data(table.index(row, column)).toString().toStdString();
  };
  EXPECT_EQ(cell(0, 2), " 1.50 Kb");
  EXPECT_EQ(cell(6, 2), " 1.50 Kb");
  EXPECT_EQ(cell(1, 1), "1.234");
  EXPECT_EQ(cell(2, 3), "12.345.678");
  EXPECT_EQ(cell(4, 2), "Wert zu gro\xC3\x9F");

  table.sort(1, Qt::AscendingOrder);
  EXPECT_EQ(Paths(table), (std::vector<std::string>{"/d", "/e", "/f", "/g", "/a", "/b", "/c"}));
  table.sort(2, Qt::AscendingOrder);
  EXPECT_EQ(Paths(table), (std::vector<std::string>{"/c", "/b", "/g", "/a", "/d", "/f", "/e"}));
  table.sort(2, Qt::DescendingOrder);
  EXPECT_EQ(Paths(table), (std::vector<std::string>{"/e", "/f", "/d", "/a", "/g", "/b", "/c"}));
  table.sort(-1);
  EXPECT_EQ(Paths(table), (std::vector<std::string>{"/a", "/b", "/c", "/d", "/e", "/f", "/g"}));
}

// A joined file shows its path alone, and its empty number cells sort below every number, equal
// among themselves.
TEST(ResultModelTest, JoinedFilesShowNoNumbersAndSortBelowThem) {
  ResultModel table;
  AddJoined(table, "/j1", 500);
  AddCounted(table, "/c", 0, 0);
  AddJoined(table, "/j2", 100);
  table.ShowAdded();
  EXPECT_EQ(table.Row(0).size, "");
  EXPECT_EQ(table.Row(0).lines, "");
  EXPECT_EQ(table.Echo(0), "/j1 ( Zeilen, ,  Zeichen)");
  EXPECT_EQ(table.Echo(1), "/c (0 Zeilen,  0.00 Byte, 0 Zeichen)");
  EXPECT_EQ(table.Echo(3), "");  // the empty last row
  table.sort(2, Qt::AscendingOrder);
  EXPECT_EQ(Paths(table), (std::vector<std::string>{"/j1", "/j2", "/c"}));
  table.sort(2, Qt::DescendingOrder);
  EXPECT_EQ(Paths(table), (std::vector<std::string>{"/c", "/j1", "/j2"}));
}

}  // namespace
}  // namespace tallisk
