#pragma once

#include <QMainWindow>
#include <QString>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "core/count_options.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;

namespace tallisk {

class Dialogs;
class FileSystem;
class HintTracker;
class LogModel;
class ResultModel;

// The main window: the pages "Einstellungen", "Ergebnis" and "Protokoll", the command column,
// the menu and the status line. Settings and results live in its controls; commands read the
// options from the controls when they start and run on the GUI thread.
class TFMain final : public QMainWindow {
  Q_OBJECT

 public:
  // Builds every control with the values of the window definition, then runs FormCreate; an
  // error there is shown in the error box and the window is still built. The settings are
  // kept in the store file `settingsFile`; `dialogs` and `fileSystem` must outlive the window.
  TFMain(std::filesystem::path settingsFile, Dialogs& dialogs, FileSystem& fileSystem,
         QWidget* parent = nullptr);
  ~TFMain() override;

  // The about window that btnAboutClick shows modally; the caller keeps it.
  void SetAboutWindow(QDialog* about);

  // Creation: LoadSettings, then follows the application's hint and shows it once.
  void FormCreate();
  // Closing: SaveSettings; an error leaving it keeps the window open.
  void FormClose();
  // Fills the settings controls and the File-type list from the store and sets up the
  // Result table's header. A setting of a wrong type throws RegistryError, leaving the later
  // controls, the File-type list and the header as they were.
  void LoadSettings();
  // Writes the eight settings to the store; throws RegistryError when one cannot be written,
  // leaving the later ones unwritten.
  void SaveSettings();

  // Writes the current hint (its long part) to the status line; the product text when none.
  void DisplayHint();

  // Counts the chosen directory for every ticked file type and shows the results.
  void btnCountClick();
  // Lets the user choose a directory by confirming a file name in it.
  void btnBrowseClick();
  // Shows the about window modally.
  void btnAboutClick();
  // Closes the window as its title bar's close button does.
  void btnExitClick();
  // Asks for a new file type and adds it, unticked, at its sorted place (3 to 6 bytes only).
  void btnNewFileTypeClick();
  // Removes the selected file type, if any.
  void btnDeleteFileTypeClick();
  // Echoes the Result table's current row on the status line.
  void tblResultClick();
  // Echoes the Log list's selected entry on the status line.
  void lbxResultClick();
  // Saves the Log list to a file the user names and opens it in the text editor.
  void btnSaveLogFileClick();
  // Joins every file the count would visit into one file the user names.
  void mniConcatenateFilesClick();
  // Opens the maker's web site.
  void mniWebsiteClick();
  // Opens the update page.
  void mniDownloadUpdateClick();
  // Opens a new mail to the author.
  void mniEmailClick();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  template <typename Sender, typename Signal>
  void Bind(Sender* sender, Signal signal, void (TFMain::*handler)());

  void CreateControls();
  void CreateSetupPage();
  void CreateResultPage();
  void CreateLogPage();
  void CreateCommandButtons();
  void CreateMenu();
  void CreateStatusLine();
  void SetFocusOrder();
  void ComputeScale();
  // A horizontal or vertical size of the window definition in the system font's pixels.
  int X(int pixels) const;
  int Y(int pixels) const;
  void PlaceControls();
  void PlaceCommandButtons();
  void BindHandlers();

  RunOptions ReadRunOptions() const;
  int AddFileType(const std::string& mask);
  void SetStatusText(const QString& text);
  void SetResultCaption(QLabel* label, const std::string& caption);

  static const std::pair<QPushButton * TFMain::*, int> kCommandButtons[3];

  std::filesystem::path settingsFile_;
  Dialogs& dialogs_;
  FileSystem& fileSystem_;
  QDialog* about_ = nullptr;
  std::unique_ptr<HintTracker> hints_;

  // The state the two file dialogs keep between uses.
  QString openDialogFileName_;
  QString saveDialogFileName_;
  QString saveDialogFolder_;

  // Layout scale from the window definition's pixels to the system font's.
  double scaleX_ = 1.0;
  double scaleY_ = 1.0;
  bool centred_ = false;

  LogModel* logModel_ = nullptr;
  ResultModel* resultModel_ = nullptr;

  // The controls, named as the window definition names them.

  QTabWidget* pcMain = nullptr;
  QWidget* tabSetup = nullptr;
  QWidget* tabResult = nullptr;
  QWidget* tabLogFile = nullptr;

  QLabel* labDirectory = nullptr;
  QLineEdit* edtDirectory = nullptr;
  QToolButton* btnBrowse = nullptr;
  QCheckBox* cbxSearchText = nullptr;
  QComboBox* edtSearchText = nullptr;
  QCheckBox* cbxSearchSubdirectories = nullptr;
  QCheckBox* cbxCountSpaces = nullptr;
  QCheckBox* cbxCountComments = nullptr;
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

  QPushButton* btnCount = nullptr;
  QPushButton* btnAbout = nullptr;
  QPushButton* btnExit = nullptr;

  QLabel* pnlStatusBar = nullptr;

  QAction* mniCount = nullptr;
  QAction* mniBrowse = nullptr;
  QAction* mniSaveLogFile = nullptr;
  QAction* mniExit = nullptr;
  QAction* mniConcatenateFiles = nullptr;
  QAction* mniAbout = nullptr;
  QAction* mniWebsite = nullptr;
  QAction* mniDownloadUpdate = nullptr;
  QAction* mniEmail = nullptr;
};

}  // namespace tallisk
