/*
 * Runs the main window: it turns clicks, menu choices and closing into counts, joined files, saved
 * logs and stored settings. The constructor makes the models, has the form build its controls on
 * them, binds the handlers and last runs FormCreate, which loads the settings and starts the
 * hints. A count reads the controls into one RunOptions, empties the views and lets the run write
 * through a sink into the models the views show. Directory and search text go through ShownBytes
 * both when shown and when read back, so bytes that are no text are not lost.
 */
#include "umain.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <optional>
#include <utility>
#include <vector>

#include "copy_actions.h"
#include "core/model/totals_by_key.h"
#include "core/run/concat_run.h"
#include "core/run/count_run.h"
#include "core/text/OrvoTools.h"
#include "core/text/totals_table.h"
#include "core/walk/trailing_delimiter.h"
#include "dialogs.h"
#include "file_type_list.h"
#include "folder_drop.h"
#include "guarded_handler.h"
#include "hint_tracker.h"
#include "input_guard.h"
#include "language_chart.h"
#include "language_totals_model.h"
#include "languages_page.h"
#include "local_text.h"
#include "log_file.h"
#include "log_model.h"
#include "passed_over.h"
#include "platform/reg_ini_file.h"
#include "platform/reg_store.h"
#include "result_model.h"
#include "shown_bytes.h"
#include "status_line.h"
#include "visible_text.h"
#include "web_links.h"
#include "window_report_sink.h"

namespace tallisk {

namespace {

const QString kProductHint = QStringLiteral("Drevalk Tallisk Version 1.3");
const QString kDirectoryDialogTitle = QStringLiteral("Wählen Sie ein Verzeichnis");

constexpr char kSettingsKey[] = "\\Software\\Drevalk";
constexpr char kSection[] = "Tallisk";
constexpr char kDefaultFileTypes[] = "*.cpp;*.h;*.pas;*.txt;*.htm;*.html;*.java;*.php;*.php3;*.pl;";
constexpr char kDefaultSelected[] = "*.cpp;*.h;";

// The window's settings as the store names them.
constexpr char kPathKey[] = "Pfad";
constexpr char kSearchTextKey[] = "Zeichenfolge";
constexpr char kFileTypesKey[] = "Dateitypen";
constexpr char kSelectedKey[] = "Selected";

// The check boxes kept in the store, each ticked or not when its value is absent. They are read
// and written in the orders the store has always had them in, the two per language after the
// others: a value of the wrong type stops loading where it stands, and a new store lists its
// values in the order they were written.
struct CheckBoxSetting {
  const char* key;
  QCheckBox* TFMainForm::*box;
  bool absent = true;
};
constexpr CheckBoxSetting kSubdirectoriesSetting{"Unterverzeichnisse",
                                                 &TFMainForm::cbxSearchSubdirectories};
// The form creates this box unticked, yet an open store without the value ticks it, because absent
// stays true here.
constexpr CheckBoxSetting kSearchSetting{"Parsen", &TFMainForm::cbxSearchText};
constexpr CheckBoxSetting kCommentsSetting{"Kommentare", &TFMainForm::cbxCountComments};
constexpr CheckBoxSetting kBlanksSetting{"Leerzeilen", &TFMainForm::cbxCountSpaces};
// The false is the value of absent: a store that lacks this key leaves the box unticked, as the
// form creates it. The same goes for the next one.
constexpr CheckBoxSetting kSyntaxSetting{"NachSprache", &TFMainForm::cbxSyntax, false};
constexpr CheckBoxSetting kGitIgnoreSetting{"GitIgnore", &TFMainForm::cbxGitIgnore, false};
constexpr const CheckBoxSetting* kCheckBoxesRead[] = {&kSearchSetting,   &kSubdirectoriesSetting,
                                                      &kCommentsSetting, &kBlanksSetting,
                                                      &kSyntaxSetting,   &kGitIgnoreSetting};
constexpr const CheckBoxSetting* kCheckBoxesWritten[] = {
    &kSubdirectoriesSetting, &kSearchSetting, &kCommentsSetting,
    &kBlanksSetting,         &kSyntaxSetting, &kGitIgnoreSetting};

bool IsTicked(const QListWidgetItem* item) {
  return item->checkState() == Qt::Checked;
}

// The directory dialog's file name in `folder` (bytes, ending in "/"), or in its nearest ancestor
// that the dialog can show when it cannot show the folder's own name (bytes that are no text of
// the locale's encoding); `shown` tells which.
QString DirectoryPresetIn(std::string folder, bool& shown) {
  shown = true;
  // Goes up one folder per turn until the name survives the way to text and back. If b in "/a/b/"
  // stands for a name that does not, the search starts at size - 2 to step over the final slash,
  // finds the one before b and leaves "/a/". At the latest "/" ends the loop.
  while (ToBytes(ToQt(folder)) != folder) {
    shown = false;
    const std::size_t slash = folder.find_last_of('/', folder.size() - 2);
    folder = slash == std::string::npos ? std::string("/") : folder.substr(0, slash + 1);
  }
  return ToQt(folder) + QStringLiteral("verzeichnis.dir");
}

QString FolderOf(const QString& path) {
  // Keeps the last slash: "/a/b.txt" gives "/a/". Without a slash lastIndexOf is -1, and left(0)
  // gives an empty text.
  return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// The entries of the File-type list, in list order.
std::vector<FileType> FileTypesOf(const QListWidget* list) {
  std::vector<FileType> types;
  for (int row = 0; row < list->count(); ++row) {
    types.push_back({MaskOf(list->item(row)), IsTicked(list->item(row))});
  }
  return types;
}

}  // namespace

TFMain::TFMain(std::filesystem::path settingsFile, Dialogs& dialogs, FileSystem& fileSystem,
               QWidget* parent)
    : QMainWindow(parent),
      settingsFile_(std::move(settingsFile)),
      dialogs_(dialogs),
      fileSystem_(fileSystem),
      logModel_(new LogModel(this)),
      resultModel_(new ResultModel(this)),
      languagesModel_(new LanguageTotalsModel(this)),
      openDialogFileName_(QStringLiteral("/verzeichnis.dir")) {
  setObjectName(QStringLiteral("FMain"));
  setWindowTitle(QStringLiteral("Tallisk"));
  // Create hands the models to the views, so they have to exist by now, and it has to come before
  // the steps below, which use the controls it makes.
  Create(this, resultModel_, logModel_, languagesModel_);
  languagesPage_ = std::make_unique<LanguagesPage>(*languagesModel_, *chtLanguages);
  Place(this);
  BindHandlers();
  AddCopyAndDrop();
  // An error here is shown once the window is on the screen, so that the box stands over it.
  startupError_ = CatchError([this] { FormCreate(); });
}

// Defined here because the unique_ptr members need the full types of HintTracker and
// LanguagesPage, which the header only declares.
TFMain::~TFMain() = default;

void TFMain::SetAboutWindow(QDialog* about) {
  about_ = about;
}

void TFMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Only the first showing places and centres the window; later ones leave it where the user put
  // it.
  if (centred_) return;
  centred_ = true;
  PlaceCommandButtons();
  if (const QScreen* screen = this->screen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
  }
  if (startupError_) {
    // Queued, so the box opens from the event loop after this event has returned. The exchange
    // empties startupError_ as it hands the text over.
    QMetaObject::invokeMethod(
        this, [this] { ShowErrorBox(dialogs_, this, *std::exchange(startupError_, {})); },
        Qt::QueuedConnection);
  }
}

// ---------------------------------------------------------------------------------------------
// Handlers

template <typename Sender, typename Signal>
void TFMain::Bind(Sender* sender, Signal signal, void (TFMain::*handler)()) {
  // The connected lambda takes no arguments, so signals with differing ones can all be bound; Qt
  // drops what a slot does not take. RunGuarded stands between handler and event loop, which an
  // exception must not pass through.
  connect(sender, signal, this,
          [this, handler] { RunGuarded(dialogs_, this, [this, handler] { (this->*handler)(); }); });
}

void TFMain::BindHandlers() {
  Bind(btnCount, &QPushButton::clicked, &TFMain::btnCountClick);
  Bind(mniCount, &QAction::triggered, &TFMain::btnCountClick);
  Bind(btnBrowse, &QToolButton::clicked, &TFMain::btnBrowseClick);
  Bind(mniBrowse, &QAction::triggered, &TFMain::btnBrowseClick);
  Bind(btnNewFileType, &QPushButton::clicked, &TFMain::btnNewFileTypeClick);
  Bind(btnDeleteFileType, &QPushButton::clicked, &TFMain::btnDeleteFileTypeClick);
  // Selection changes cover keyboard moves; clicked covers a click on a row already selected,
  // which changes no selection. Giving the table another model later would create a new selection
  // model and leave this binding on the old one.
  Bind(tblResult->selectionModel(), &QItemSelectionModel::selectionChanged,
       &TFMain::tblResultClick);
  Bind(tblResult, &QTableView::clicked, &TFMain::tblResultClick);
  Bind(lbxResult->selectionModel(), &QItemSelectionModel::selectionChanged,
       &TFMain::lbxResultClick);
  Bind(lbxResult, &QListView::clicked, &TFMain::lbxResultClick);
  Bind(btnSaveLogFile, &QPushButton::clicked, &TFMain::btnSaveLogFileClick);
  Bind(mniSaveLanguagesTable, &QAction::triggered, &TFMain::mniSaveLanguagesTableClick);
  Bind(mniSaveLanguagesChart, &QAction::triggered, &TFMain::mniSaveLanguagesChartClick);
  Bind(mniCopyChart, &QAction::triggered, &TFMain::mniCopyChartClick);
  Bind(mniSaveLogFile, &QAction::triggered, &TFMain::btnSaveLogFileClick);
  Bind(btnAbout, &QPushButton::clicked, &TFMain::btnAboutClick);
  Bind(mniAbout, &QAction::triggered, &TFMain::btnAboutClick);
  Bind(btnExit, &QPushButton::clicked, &TFMain::btnExitClick);
  Bind(mniExit, &QAction::triggered, &TFMain::btnExitClick);
  Bind(mniConcatenateFiles, &QAction::triggered, &TFMain::mniConcatenateFilesClick);
  Bind(mniWebsite, &QAction::triggered, &TFMain::mniWebsiteClick);
  Bind(mniDownloadUpdate, &QAction::triggered, &TFMain::mniDownloadUpdateClick);
  Bind(mniEmail, &QAction::triggered, &TFMain::mniEmailClick);
}

void TFMain::AddCopyAndDrop() {
  AddCopyActions(tblResult, [this](int shown) -> std::optional<QString> {
    const ResultRow row = resultModel_->Row(shown);
    if (row.path.empty()) return std::nullopt;
    // A size as shown, without the blank that pads a short one.
    const QString size =
        ToQt(row.size.substr(std::min(row.size.find_first_not_of(' '), row.size.size())));
    // The blanks are cut by position: in "  12" the first other character is at 2, which leaves
    // "12". For blanks alone the search gives npos, min takes the size instead, and the field is
    // empty where substr would throw. The fields follow the column order of kResultHeader and
    // kSyntaxHeader.
    QStringList fields = {ToQt(row.path), ToQt(row.lines), size, ToQt(row.chars), ToQt(row.hits)};
    if (resultModel_->SyntaxColumnsShown()) {
      fields << ToQt(row.language) << ToQt(row.code) << ToQt(row.comments) << ToQt(row.blanks);
    }
    return TabSeparatedLine(fields);
  });
  AddCopyActions(tblLanguages, [this](int row) -> std::optional<QString> {
    return languagesModel_->RowText(row);
  });
  AddCopyActions(lbxResult, [this](int row) -> std::optional<QString> {
    return ToQt(logModel_->Entries()[static_cast<std::size_t>(row)]);
  });
  // Show keeps the folder's bytes beside the text it returns, so a folder whose name is no valid
  // text can still be counted through BytesOf.
  new FolderDrop(edtDirectory, {this, edtDirectory}, [this](const std::string& folder) {
    edtDirectory->setText(directoryBytes_.Show(folder));
  });
}

void TFMain::FormCreate() {
  // The settings come first: if a wrong value throws here, the steps below do not run and the
  // constructor keeps the error for the first showing.
  LoadSettings();
  hints_ = std::make_unique<HintTracker>();
  Bind(hints_.get(), &HintTracker::HintChanged, &TFMain::DisplayHint);
  DisplayHint();
}

void TFMain::FormClose() {
  SaveSettings();
}

void TFMain::closeEvent(QCloseEvent* event) {
  // Saving runs before the window goes. When it fails, RunGuarded returns false, and ignoring the
  // event keeps the window open with the settings still in its controls.
  if (RunGuarded(dialogs_, this, [this] { FormClose(); })) {
    event->accept();
  } else {
    event->ignore();
  }
}

// QMainWindow answers a StatusTip event with a temporary message, which would hide the widget
// placed in the status bar. Returning true ends the event here.
bool TFMain::event(QEvent* event) {
  // Status tips reach the status line through DisplayHint alone, never as the main window's
  // own temporary messages.
  if (event->type() == QEvent::StatusTip) return true;
  return QMainWindow::event(event);
}

void TFMain::DisplayHint() {
  const QString hint = hints_ ? hints_->CurrentHint() : QString();
  SetStatusText(hint.isEmpty() ? kProductHint : hint);
}

void TFMain::SetStatusText(const QString& text) {
  pnlStatusBar->setText(VisibleText(text));
}

RunOptions TFMain::ReadRunOptions() const {
  RunOptions options;
  options.directory = directoryBytes_.BytesOf(edtDirectory->text());
  for (int row = 0; row < lbxFileTypes->count(); ++row) {
    const QListWidgetItem* item = lbxFileTypes->item(row);
    if (IsTicked(item)) options.fileTypes.push_back(MaskOf(item));
  }
  options.searchSubdirectories = cbxSearchSubdirectories->isChecked();
  options.searchEnabled = cbxSearchText->isChecked();
  options.searchText = searchTextBytes_.BytesOf(edtSearchText->currentText());
  options.count.countBlankLines = cbxCountSpaces->isChecked();
  options.count.countCommentLines = cbxCountComments->isChecked();
  options.count.syntax = cbxSyntax->isChecked();
  options.gitignore = cbxGitIgnore->isChecked();
  // The row number is the index into commentKinds, so the order in which CreateSetupPage adds the
  // entries decides what a tick means, and the list must not have more rows than the array has
  // places.
  for (int kind = 0; kind < lbxCommentTypes->count(); ++kind) {
    options.count.commentKinds[static_cast<std::size_t>(kind)] =
        IsTicked(lbxCommentTypes->item(kind));
  }
  return options;
}

void TFMain::btnCountClick() {
  const RunOptions options = ReadRunOptions();
  const bool syntax = options.count.syntax;
  // An optional because it gets its value inside the block and is read after it; if RunCount
  // throws, the lines that read it are not reached.
  std::optional<CountSummary> summary;
  TotalsByKey byLanguage(kLanguageTotalsNames);
  PassedOver failures;
  {
    // The guard lasts for this block, so it is gone before a message box opens below, and also
    // when the run throws.
    InputGuard guard;
    // Made current before ShowLanguages takes the page "Sprachen" away, so the page removed is not
    // the one on view.
    pcMain->setCurrentWidget(tabResult);
    ClearResults(syntax);
    ShowLanguages(nullptr);
    WindowReportSink sink(*logModel_, *resultModel_);
    if (syntax) sink.CollectByLanguage(byLanguage);
    sink.CollectFailures(failures);
    // The page and its emptied rows are on the screen before the first file is read.
    sink.Repaint();
    summary = RunCount(fileSystem_, sink, options);
    // The report of a count by syntax ends with its table per language, as tallisk-count's.
    if (syntax) WriteTotalsTable(sink, byLanguage, /*code=*/true);
  }
  if (syntax) ShowLanguages(&byLanguage);
  // No row is current, so that the focus coming back to the table picks none on its own.
  tblResult->setCurrentIndex(QModelIndex());
  SetResultCaption(labResultLines, ToQt(summary->linesCaption));
  SetResultCaption(labResultCharacters, ToQt(summary->charactersCaption));
  SetResultCaption(labResultComments, ToQt(summary->commentsCaption));
  SetResultCaption(labResultSize, ToQt(summary->sizeCaption));
  SetResultCaption(labResultFiles, ToQt(summary->filesCaption));
  if (summary->searchMessage) dialogs_.ShowMessage(this, ToQt(*summary->searchMessage));
  if (!failures.Empty()) dialogs_.ShowMessage(this, failures.Text());
}

void TFMain::mniConcatenateFilesClick() {
  // Asked before anything is cleared: cancelling leaves the log, the table and the dialog presets
  // as they were.
  const std::optional<QString> path =
      dialogs_.ChooseSaveFile(this, saveDialogFolder_, saveDialogFileName_);
  if (!path) return;
  saveDialogFileName_ = *path;
  const RunOptions options = ReadRunOptions();
  PassedOver failures;
  {
    InputGuard guard;
    // Joining counts nothing by syntax, so the table goes back to its five plain columns whatever
    // cbxSyntax says.
    ClearResults(/*syntax=*/false);
    ShowLanguages(nullptr);
    WindowReportSink sink(*logModel_, *resultModel_);
    sink.CollectFailures(failures);
    sink.Repaint();
    RunConcat(fileSystem_, sink, options, ToBytes(*path));
  }
  tblResult->setCurrentIndex(QModelIndex());
  if (!failures.Empty()) dialogs_.ShowMessage(this, failures.Text());
}

void TFMain::ClearResults(bool syntax) {
  logModel_->Clear();
  // A new run shows its rows in walk order, from its first row on, and nothing selected.
  tblResult->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  // Columns are changed and placed only when the kind of count changes; between two counts of the
  // same kind they stay as they are, with the widths the user has dragged.
  if (syntax != resultModel_->SyntaxColumnsShown()) {
    resultModel_->ShowSyntaxColumns(syntax);
    PlaceResultColumns();
  }
  resultModel_->Clear();
  // This drops the current index along with the selection, which clearSelection would leave in
  // place.
  tblResult->selectionModel()->clear();
  for (QAbstractItemView* view :
       {static_cast<QAbstractItemView*>(tblResult), static_cast<QAbstractItemView*>(lbxResult)}) {
    view->verticalScrollBar()->setValue(0);
    view->horizontalScrollBar()->setValue(0);
  }
}

void TFMain::btnBrowseClick() {
  const std::optional<QString> path =
      dialogs_.ChooseFile(this, kDirectoryDialogTitle, openDialogFileName_);
  if (!path) return;
  // Confirmed where it opened in place of a folder it cannot show: no other folder was picked.
  if (!openDialogShowsFolder_ && FolderOf(*path) == FolderOf(openDialogFileName_)) return;
  // The picked path is the preset of the next dialog. It lies in the folder taken over, so from
  // now on a confirmation counts even when the folder is the same.
  openDialogFileName_ = *path;
  openDialogShowsFolder_ = true;
  edtDirectory->setText(FolderOf(*path));
}

void TFMain::btnAboutClick() {
  if (about_ != nullptr) dialogs_.ShowModal(*about_);
}

void TFMain::btnExitClick() {
  // close sends a closeEvent, so leaving by button or menu saves the settings too and is refused
  // when that fails.
  close();
}

void TFMain::mniWebsiteClick() {
  OpenUrl(WebsiteAddress());
}

void TFMain::mniDownloadUpdateClick() {
  OpenUrl(UpdatePage());
}

void TFMain::mniEmailClick() {
  SendMail(EmailAddress());
}

// ---------------------------------------------------------------------------------------------
// File-type list

void TFMain::btnNewFileTypeClick() {
  const std::optional<QString> text =
      dialogs_.InputQuery(this, QStringLiteral("Neuer Dateityp"), QStringLiteral("Neuer Dateityp:"),
                          QStringLiteral("*.*"));
  if (!text) return;
  const std::string mask = ToBytes(*text);
  // The limits are in bytes and include star and dot: "*.h" has 3 and "*.html" has 6, while
  // "*.class" with 7 is dropped without a message. A letter outside ASCII can take more than one
  // byte.
  if (mask.size() < 3 || mask.size() > 6) return;
  InsertFileType(lbxFileTypes, static_cast<int>(SortedPlace(FileTypesOf(lbxFileTypes), mask)),
                 mask);
}

void TFMain::btnDeleteFileTypeClick() {
  const QList<QListWidgetItem*> selected = lbxFileTypes->selectedItems();
  if (selected.isEmpty()) return;
  // Deleting an item also takes it out of its list widget. The list allows one selected entry at a
  // time, so the first is the only one.
  delete selected.constFirst();
  // Nothing is selected afterwards, as after any removal.
  lbxFileTypes->clearSelection();
}

// ---------------------------------------------------------------------------------------------
// Result views and log file

void TFMain::tblResultClick() {
  const int row = tblResult->currentIndex().row();
  const std::string echo = resultModel_->Echo(row);
  if (echo.empty()) return;
  // The length is measured on the path after VisibleText, the treatment the echo gets too, so it
  // counts characters of the shown text.
  const QString path = VisibleText(ToQt(resultModel_->Row(row).path));
  pnlStatusBar->SetPathText(VisibleText(ToQt(echo)), path.size());
}

void TFMain::lbxResultClick() {
  // Of several selected entries, the one the user selected last.
  const QModelIndex current = lbxResult->currentIndex();
  // A Ctrl-click that takes an entry out of the selection still makes it current; such an entry is
  // not echoed.
  if (!current.isValid() || !lbxResult->selectionModel()->isSelected(current)) return;
  SetStatusText(ToQt(logModel_->Entries()[static_cast<std::size_t>(current.row())]));
}

void TFMain::btnSaveLogFileClick() {
  // Both presets are set anew at each call, so the dialog opens with this name and the folder in
  // the edit, whatever an earlier save chose.
  saveDialogFileName_ = QStringLiteral("Verzeichnis.txt");
  saveDialogFolder_ = edtDirectory->text();
  const std::optional<QString> path =
      dialogs_.ChooseSaveFile(this, saveDialogFolder_, saveDialogFileName_);
  if (!path) return;
  saveDialogFileName_ = *path;
  SaveLogFile(fileSystem_, ToBytes(*path), logModel_->Entries().ToVector());
  if (QFileInfo::exists(*path)) ShellOpen("notepad", ToBytes(*path));
}

// ---------------------------------------------------------------------------------------------
// Settings

void TFMain::LoadSettings() {
  std::string types;
  std::string selection;
  {
    RegStore store(settingsFile_);
    RegIniFile settings(store, kSettingsKey);
    // With no open store the directory, the search text and the check boxes keep the values they
    // have. The defaults passed below serve an open store that lacks a value.
    if (settings.IsOpen()) {
      edtDirectory->setText(
          directoryBytes_.Show(settings.ReadString(kSection, kPathKey, CurrentDir())));
      edtSearchText->setEditText(
          searchTextBytes_.Show(settings.ReadString(kSection, kSearchTextKey, "class")));
      for (const CheckBoxSetting* setting : kCheckBoxesRead) {
        (this->*setting->box)
            ->setChecked(settings.ReadBool(kSection, setting->key, setting->absent));
      }
      // Built from the edit's bytes, so it has to follow the setText above. If the folder's name
      // is no text, the preset moves to an ancestor and openDialogShowsFolder_ becomes false,
      // which btnBrowseClick checks.
      openDialogFileName_ =
          DirectoryPresetIn(IncludeTrailingDelimiter(directoryBytes_.BytesOf(edtDirectory->text())),
                            openDialogShowsFolder_);
      types = settings.ReadString(kSection, kFileTypesKey, kDefaultFileTypes);
      selection = settings.ReadString(kSection, kSelectedKey, kDefaultSelected);
    }
  }

  // Emptied only after the last read: a value of a wrong type throws above and leaves the present
  // entries standing.
  lbxFileTypes->clear();
  for (const FileType& entry : DecodeFileTypes(types, selection)) {
    InsertFileType(lbxFileTypes, lbxFileTypes->count(), entry.mask, entry.ticked);
  }

  resultModel_->SetHeader(kResultHeader);
  resultModel_->SetSyntaxHeader(kSyntaxHeader);
}

void TFMain::SaveSettings() {
  RegStore store(settingsFile_);
  RegIniFile settings(store, kSettingsKey);
  // Returns without an error, so a store that does not open does not keep the window from closing.
  if (!settings.IsOpen()) return;
  settings.WriteString(kSection, kPathKey,
                       IncludeTrailingDelimiter(directoryBytes_.BytesOf(edtDirectory->text())));
  settings.WriteString(kSection, kSearchTextKey,
                       searchTextBytes_.BytesOf(edtSearchText->currentText()));
  for (const CheckBoxSetting* setting : kCheckBoxesWritten) {
    settings.WriteBool(kSection, setting->key, (this->*setting->box)->isChecked());
  }

  // Both strings come from one reading of the list, so the stored selection matches the stored
  // types.
  const StoredFileTypes stored = EncodeFileTypes(FileTypesOf(lbxFileTypes));
  settings.WriteString(kSection, kFileTypesKey, stored.types);
  settings.WriteString(kSection, kSelectedKey, stored.selection);
}

}  // namespace tallisk
