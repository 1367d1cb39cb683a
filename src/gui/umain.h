#pragma once

#include <QMainWindow>
#include <QString>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/model/count_options.h"
#include "shown_bytes.h"
#include "umain_form.h"

class QDialog;

namespace tallisk {

class Dialogs;
class FileSystem;
class HintTracker;
class LanguageTotalsModel;
class LanguagesPage;
class LogModel;
class ResultModel;
class TotalsByKey;

// The main window: the pages "Einstellungen", "Ergebnis" and "Protokoll" (and after a count by
// syntax "Sprachen"), the command column, the menu and the status line. Settings and results live
// in its controls; commands read the options from the controls when they start and run on the GUI
// thread.
class TFMain final : public QMainWindow, private TFMainForm {
  Q_OBJECT

 public:
  // Builds every control with the values of the window definition, then runs FormCreate; an
  // error there is shown in the error box once the window is first shown, over the window,
  // and the window is still built. The settings are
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
  // Writes the ten settings to the store; throws RegistryError when one cannot be written,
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
  // Saves the table of the page "Sprachen" as csv to a file the user names.
  void mniSaveLanguagesTableClick();
  // Saves the chart of the page "Sprachen" as PNG to a file the user names.
  void mniSaveLanguagesChartClick();
  // Puts the chart of the page "Sprachen" on the clipboard as a picture.
  void mniCopyChartClick();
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
  void BindHandlers();
  // Copying from the two result views, and folders dropped onto the window.
  void AddCopyAndDrop();

  RunOptions ReadRunOptions() const;
  // Empties the Log list and the Result table before a run, the table with the columns of a
  // count by syntax or without.
  void ClearResults(bool syntax);
  // Shows the page "Sprachen" with `totals`, or takes it away for nullptr.
  void ShowLanguages(const TotalsByKey* totals);
  // Asks for a file in the counted folder, preset with `name`, and writes `bytes` there.
  void SaveLanguagesFile(const QString& name, std::string_view bytes);
  void SetStatusText(const QString& text);

  std::filesystem::path settingsFile_;
  Dialogs& dialogs_;
  FileSystem& fileSystem_;
  QDialog* about_ = nullptr;
  std::unique_ptr<HintTracker> hints_;
  LogModel* logModel_ = nullptr;
  ResultModel* resultModel_ = nullptr;
  LanguageTotalsModel* languagesModel_ = nullptr;
  std::unique_ptr<LanguagesPage> languagesPage_;

  // The stored bytes of the directory and the search text, kept while the user leaves them.
  ShownBytes directoryBytes_;
  ShownBytes searchTextBytes_;

  // The state the two file dialogs keep between uses.
  QString openDialogFileName_;
  // Whether openDialogFileName_ lies in the stored folder, not in an ancestor standing in for it.
  bool openDialogShowsFolder_ = true;
  QString saveDialogFileName_;
  QString saveDialogFolder_;

  bool centred_ = false;
  // An error that ended FormCreate, shown once the window is first shown.
  std::optional<std::string> startupError_;
};

}  // namespace tallisk
