/*
 * Builds a real main window over a small source tree in a temporary folder and gives tests short
 * helpers to set its controls and read back what it shows. SetUp writes the tree, a test may then
 * seed settings, and Open creates the window; the helpers that look up widgets work only after
 * that. Results are read through the widgets and their models, as a user would see them, while
 * settings are read from the store on disk. Dialogs, shell calls and file access go through fakes
 * that a test scripts or inspects.
 */
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/text/report_text.h"
#include "gui/umain.h"
#include "platform/reg_ini_file.h"
#include "platform/reg_store.h"
#include "support/hooked_file_system.h"
#include "support/recording_shell.h"
#include "support/scripted_dialogs.h"

namespace tallisk::testing {

inline const QString kProductHint = QStringLiteral("Drevalk Tallisk Version 1.3");

// Creates missing parent folders first, so a test can name a file in a new subfolder directly. A
// failed ASSERT returns from this function only; the caller goes on, with the failure recorded.
inline void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

inline QByteArray ReadFile(const QString& path) {
  QFile file(path);
  // The marker keeps a file that cannot be opened apart from one that is empty.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A main window over a small tree, with its settings store in a temporary folder, its dialogs
// answered by script, the shell recorded and the file system hooked.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.isValid());
    // Lies beside the tree and not in it, so that the settings file is never counted.
    store_ = (temp_.path() + "/config/Drevalk/Tallisk.reg").toStdString();
    // Ends in a slash because the tests append file names to it directly.
    tree_ = temp_.path() + "/Quellen/";
    // Two C++ files and a header at the top, one more C++ file below, and a hidden folder
    // that the walk passes over.
    WriteFile(tree_ + "a.cpp", "int a;\n// note\n\nclass A {};\n");
    // Mixes CRLF with a last line that has no line break, unlike a.cpp, so both forms pass through
    // the tests.
    WriteFile(tree_ + "b.cpp", "class B;\r\nclass C;");
    WriteFile(tree_ + "x.h", "#pragma once\n");
    WriteFile(tree_ + "sub/c.cpp", "  void f();\n");
    WriteFile(tree_ + ".hidden/d.cpp", "class D;\n");
  }

  TFMain& Open() {
    // On a second call the new window is built before the old one is destroyed. A test that wants
    // it to read what the first stored must close the first beforehand.
    window_ = std::make_unique<TFMain>(store_, dialogs_, fileSystem_);
    window_->show();
    QApplication::setActiveWindow(window_.get());
    // Focus and key events depend on the window being active, and activation comes asynchronously
    // from the window system.
    EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    return *window_;
  }

  template <typename T>
  T* Find(const char* name) {
    T* found = window_->findChild<T*>(QString::fromLatin1(name));
    // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot stand in a
    // function that returns a pointer. A name on a widget of another type fails here as well.
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  QString Status() { return Find<QLabel>("pnlStatusBar")->text(); }
  int Page() { return Find<QTabWidget>("pcMain")->currentIndex(); }

  // Seeds a text of the settings section before the window is created.
  void Seed(const char* name, const std::string& value) {
    RegStore store(store_);
    RegIniFile settings(store, "\\Software\\Drevalk");
    settings.WriteString("Tallisk", name, value);
  }

  std::string Stored(const char* name) {
    // Opens the store anew on each call, so the result is what was written and not what the window
    // holds in memory.
    RegStore store(store_);
    RegIniFile settings(store, "\\Software\\Drevalk");
    return settings.ReadString("Tallisk", name, "<missing>");
  }

  // The File-type list as "mask" or "[x] mask" per entry.
  std::vector<std::string> FileTypes() {
    std::vector<std::string> types;
    auto* list = Find<QListWidget>("lbxFileTypes");
    for (int row = 0; row < list->count(); ++row) {
      const QListWidgetItem* item = list->item(row);
      types.push_back((item->checkState() == Qt::Checked ? "[x] " : "") +
                      item->text().toStdString());
    }
    return types;
  }

  void SetTicked(const char* mask, bool ticked) {
    auto* list = Find<QListWidget>("lbxFileTypes");
    const auto items = list->findItems(QString::fromLatin1(mask), Qt::MatchExactly);
    ASSERT_FALSE(items.isEmpty()) << mask;
    items.first()->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
  }

  // Ticks exactly the given masks.
  void TickOnly(std::initializer_list<const char*> masks) {
    auto* list = Find<QListWidget>("lbxFileTypes");
    // Clears the whole list first, since the window may start with ticks of its own and earlier
    // calls leave theirs.
    for (int row = 0; row < list->count(); ++row) list->item(row)->setCheckState(Qt::Unchecked);
    for (const char* mask : masks) SetTicked(mask, true);
  }

  std::vector<std::string> Log() {
    std::vector<std::string> entries;
    const QAbstractItemModel* model = Find<QListView>("lbxResult")->model();
    for (int row = 0; row < model->rowCount(); ++row) {
      entries.push_back(model->index(row, 0).data().toString().toStdString());
    }
    return entries;
  }

  std::vector<ResultRow> Rows() {
    std::vector<ResultRow> rows;
    const QAbstractItemModel* model = Find<QTableView>("tblResult")->model();
    // Includes the empty last row, so the size is one more than the number of files shown.
    for (int row = 0; row < model->rowCount(); ++row) {
      const auto cell = [&](int column) {
        return model->index(row, column).data().toString().toStdString();
      };
      // Fills the row by position, so the members of ResultRow must stand in the order of the
      // table's columns.
      rows.push_back({cell(0), cell(1), cell(2), cell(3), cell(4)});
    }
    return rows;
  }

  std::vector<QString> ResultCaptions() {
    std::vector<QString> captions;
    // Tests index the result by this order: 0 lines, 2 size, 3 files.
    for (const char* name : {"labResultLines", "labResultCharacters", "labResultSize",
                             "labResultFiles", "labResultComments"}) {
      captions.push_back(Find<QLabel>(name)->text());
    }
    return captions;
  }

  // click() calls the handler directly and returns when it does, so callers can read the results
  // on the next line.
  void ClickCount() { Find<QPushButton>("btnCount")->click(); }

  // Counts the tree for `masks` without a search.
  void CountTree(std::initializer_list<const char*> masks) {
    Find<QLineEdit>("edtDirectory")->setText(tree_);
    Find<QCheckBox>("cbxSearchText")->setChecked(false);
    TickOnly(masks);
    ClickCount();
  }

  // Sends the pointer into or out of `widget`, as moving the mouse does.
  static void Enter(QWidget* widget) {
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
    QApplication::sendEvent(widget, &event);
  }
  static void Leave(QWidget* widget) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
  }

  QTemporaryDir temp_;
  std::filesystem::path store_;
  QString tree_;
  ScriptedDialogs dialogs_;
  RecordingShell shell_;
  HookedFileSystem fileSystem_;
  // Declared last and therefore destroyed first, while the dialogs and the file system handed to
  // its constructor still exist.
  std::unique_ptr<TFMain> window_;
};

}  // namespace tallisk::testing
