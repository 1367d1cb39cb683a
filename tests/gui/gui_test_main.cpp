// Runs the window tests inside one QApplication: headless (also when the test list is
// discovered, outside the test environment), and under a UTF-8 locale so that the engine's
// bytes and Qt's strings convert exactly.

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

int main(int argc, char* argv[]) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("LC_ALL", "C.UTF-8", 1);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tallisk"));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
