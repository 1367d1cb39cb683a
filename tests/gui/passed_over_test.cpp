/*
 * Fills a PassedOver with more errors than its text lists and checks the lines it gives.
 */
#include "gui/passed_over.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <cerrno>
#include <string>

namespace tallisk {
namespace {

TEST(PassedOverTest, ListsTenAndCountsTheRest) {
  PassedOver failures;
  EXPECT_TRUE(failures.Empty());
  for (int i = 0; i < 12; ++i) {
    IoError error = IoError::FromErrno(EIO);
    if (i > 0) error.SetPath("/q/" + std::to_string(i));
    failures.Add(error);
  }
  const QStringList lines = failures.Text().split(QLatin1Char('\n'));
  // Two lines ahead of the errors, ten errors, and one line for the remaining 12 - 10 = 2.
  ASSERT_EQ(lines.size(), 2 + 10 + 1);
  EXPECT_EQ(lines[2], "E/A-Fehler 5");  // without a path, the message alone
  EXPECT_EQ(lines[3], "/q/1: E/A-Fehler 5");
  EXPECT_EQ(lines.back(), "… und 2 weitere");
}

}  // namespace
}  // namespace tallisk
