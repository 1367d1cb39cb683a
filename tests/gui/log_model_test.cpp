#include "gui/log_model.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace tallisk {
namespace {

TEST(LogModelTest, AddedEntriesAppearOnlyWhenShownAndInOneInsertion) {
  LogModel log;
  std::vector<std::pair<int, int>> inserted;
  QObject::connect(&log, &LogModel::rowsInserted, [&](const QModelIndex&, int first, int last) {
    inserted.push_back({first, last});
  });
  log.Add("Suche /src/*.cpp");
  log.Add("");
  EXPECT_EQ(log.rowCount(), 0);  // the views must not ask for rows they were not told of
  log.ShowAdded();
  log.Add("a.cpp (1 Zeilen, 10 Byte, 9 Zeichen)");
  log.ShowAdded();
  log.ShowAdded();  // nothing new: no insertion
  EXPECT_EQ(inserted, (std::vector<std::pair<int, int>>{{0, 1}, {2, 2}}));
  ASSERT_EQ(log.rowCount(), 3);
  EXPECT_EQ(log.data(log.index(2)).toString(), "a.cpp (1 Zeilen, 10 Byte, 9 Zeichen)");

  log.Clear();
  log.Add("x");
  EXPECT_EQ(log.rowCount(), 0);
  log.ShowAdded();
  EXPECT_EQ(log.rowCount(), 1);
}

}  // namespace
}  // namespace tallisk
