#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <string>
#include <utility>

#include "result_model.h"

class QAbstractItemModel;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QListWidgetItem;
class QMainWindow;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;

namespace tallisk {

class LanguageChart;
class StatusLine;

// The Result table's header captions, set by LoadSettings, and those of its four columns of a
// count by syntax.
extern const std::array<QString, ResultModel::kColumns> kResultHeader;
extern const std::array<QString, ResultModel::kSyntaxColumns> kSyntaxHeader;

// The caption of the page "Sprachen", shown after a count by syntax.
extern const QString kLanguagesCaption;

// Inserts the mask `mask` (bytes) into the File-type list `list` at `row`, ticked or not.
void InsertFileType(QListWidget* list, int row, const std::string& mask, bool ticked = false);

// The mask (bytes) of an entry of the File-type list.
std::string MaskOf(const QListWidgetItem* item);

// The main window's controls under the window definition's names: how they are made, placed,
// scaled to the system font and ordered for the keyboard. The widget tree only, kept apart
// from the window's behaviour as Qt's generated Ui classes keep it.
struct TFMainForm {
  // Makes every control inside `window` with the values of the window definition, the Result
  // table over `results`, the Log list over `log` and, on the page "Sprachen", which is not
  // among the pages until a count by syntax, the table over `languages`.
  void Create(QMainWindow* window, QAbstractItemModel* results, QAbstractItemModel* log,
              QAbstractItemModel* languages);
  // Scales the window definition's pixels so that the system font fits every caption, places
  // every control, fixes the window's size and sets the focus order.
  void Place(QMainWindow* window);
  // Moves the command column onto the pages; right only once the page control has laid out
  // its pages, so it is called when the window is first shown.
  void PlaceCommandButtons();
  // Sizes the Result table's columns to its captions and typical values, the path taking the
  // rest of its width, or its share of the window definition's with the columns of a count by
  // syntax, which then scroll.
  void PlaceResultColumns();
  // Shows `caption` in a result label, right-aligned in its room, smaller where it needs to.
  void SetResultCaption(QLabel* label, const QString& caption);

  QTabWidget* pcMain = nullptr;
  QWidget* tabSetup = nullptr;
  QWidget* tabResult = nullptr;
  QWidget* tabLogFile = nullptr;
  QWidget* tabLanguages = nullptr;

  QLabel* labDirectory = nullptr;
  QLineEdit* edtDirectory = nullptr;
  QToolButton* btnBrowse = nullptr;
  QCheckBox* cbxSearchText = nullptr;
  QComboBox* edtSearchText = nullptr;
  QCheckBox* cbxSearchSubdirectories = nullptr;
  QCheckBox* cbxCountSpaces = nullptr;
  QCheckBox* cbxCountComments = nullptr;
  QCheckBox* cbxSyntax = nullptr;
  QCheckBox* cbxGitIgnore = nullptr;
  QLabel* labFileTypes = nullptr;
  QListWidget* lbxFileTypes = nullptr;
  QPushButton* btnNewFileType = nullptr;
  QPushButton* btnDeleteFileType = nullptr;
  QLabel* labComments = nullptr;
  QListWidget* lbxCommentTypes = nullptr;

  QTableView* tblResult = nullptr;
  QLabel* labResultLines = nullptr;
  QLabel* labResultCharacters = nullptr;
  QLabel* labResultSize = nullptr;
  QLabel* labResultFiles = nullptr;
  QLabel* labResultComments = nullptr;

  QListView* lbxResult = nullptr;
  QPushButton* btnSaveLogFile = nullptr;

  QTableView* tblLanguages = nullptr;
  LanguageChart* chtLanguages = nullptr;
  QPushButton* btnSaveLanguages = nullptr;
  QAction* mniSaveLanguagesTable = nullptr;  // the menu of btnSaveLanguages
  QAction* mniSaveLanguagesChart = nullptr;
  QAction* mniCopyChart = nullptr;  // the chart's "Kopieren"

  QPushButton* btnCount = nullptr;
  QPushButton* btnAbout = nullptr;
  QPushButton* btnExit = nullptr;

  StatusLine* pnlStatusBar = nullptr;

  QAction* mniCount = nullptr;
  QAction* mniBrowse = nullptr;
  QAction* mniSaveLogFile = nullptr;
  QAction* mniExit = nullptr;
  QAction* mniConcatenateFiles = nullptr;
  QAction* mniAbout = nullptr;
  QAction* mniWebsite = nullptr;
  QAction* mniDownloadUpdate = nullptr;
  QAction* mniEmail = nullptr;

 private:
  // A page whose preferred size is the one it is given, so the page control can size itself
  // around its absolutely placed controls.
  class Page final : public QWidget {
   public:
    QSize sizeHint() const override { return size_; }
    void SetSizeHint(QSize size) { size_ = size; }

   private:
    QSize size_;
  };

  void CreateSetupPage(QWidget* window);
  void CreateResultPage(QWidget* window, QAbstractItemModel* results);
  void CreateLogPage(QWidget* window, QAbstractItemModel* log);
  void CreateLanguagesPage(QWidget* window, QAbstractItemModel* languages);
  void CreateCommandButtons(QMainWindow* window);
  void CreateMenu(QMainWindow* window);
  void CreateStatusLine(QMainWindow* window);
  void NameUncaptionedControls();
  void ComputeScale();
  void PlaceSetupPage();
  void PlaceResultPage();
  void PlaceLogPage();
  void PlaceLanguagesPage();
  void SetFocusOrder(QWidget* window);
  // A horizontal or vertical size of the window definition in the system font's pixels.
  int X(int pixels) const;
  int Y(int pixels) const;
  // Places `control` at the window definition's rectangle, scaled.
  void PlaceAt(QWidget* control, int x, int y, int width, int height) const;

  static const std::pair<QPushButton * TFMainForm::*, int> kCommandButtons[3];

  // Layout scale from the window definition's pixels to the system font's.
  double scaleX_ = 1.0;
  double scaleY_ = 1.0;
};

}  // namespace tallisk
