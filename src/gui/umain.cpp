#include "umain.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <optional>
#include <utility>

#include "core/OrvoTools.h"
#include "core/concat_run.h"
#include "core/count_run.h"
#include "core/trailing_delimiter.h"
#include "default_button.h"
#include "dialogs.h"
#include "guarded_handler.h"
#include "hint_tracker.h"
#include "input_guard.h"
#include "local_text.h"
#include "log_file.h"
#include "log_model.h"
#include "platform/name_order.h"
#include "platform/reg_ini_file.h"
#include "platform/reg_store.h"
#include "result_model.h"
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

const std::array<QString, ResultModel::kColumns> kResultHeader = {
    QStringLiteral("Dateiname"), QStringLiteral("Zeilen"), QStringLiteral("Größe"),
    QStringLiteral("Zeichen"), QStringLiteral("Suchstring")};

// The window definition's column widths of the Result table, in its pixels.
constexpr std::array<int, ResultModel::kColumns> kResultColumnWidths = {163, 64, 64, 64, 64};
// The widest values the number columns are meant to show whole.
const std::array<QString, ResultModel::kColumns> kWidestValues = {
    QString(), QStringLiteral("999.999"), QStringLiteral("1024.00 Byte"),
    QStringLiteral("9.999.999"), QStringLiteral("99.999")};

// Where a File-type list entry keeps its mask as bytes.
constexpr int kMaskRole = Qt::UserRole;

// The size of a page in the window definition's pixels, and the left edge and width of the
// command column on it.
constexpr int kPageWidth = 570;
constexpr int kPageHeight = 319;
constexpr int kColumnLeft = 452;
constexpr int kColumnWidth = 113;
// The right edge of the result labels, which grow to the left.
constexpr int kResultLabelRight = 559;
// The right edge of the labels beside the two check-lists.
constexpr int kListLabelRight = 315;

// A page whose preferred size is the one it is given, so the page control can size itself
// around its absolutely placed controls.
class Page final : public QWidget {
 public:
  QSize sizeHint() const override { return size_; }
  void SetSizeHint(QSize size) { size_ = size; }

 private:
  QSize size_;
};

// The pictures, by their number in the window definition's image list; entries that share a
// number share the picture.
QIcon Picture(const QStyle* style, int number) {
  struct Entry {
    int number;
    const char* theme;
    QStyle::StandardPixmap fallback;
  };
  static constexpr Entry kPictures[] = {
      {3, "application-exit", QStyle::SP_DialogCloseButton},
      {5, "internet-web-browser", QStyle::SP_DriveNetIcon},
      {7, "help-about", QStyle::SP_MessageBoxInformation},
      {8, "mail-send", QStyle::SP_CommandLink},
      {9, "edit-copy", QStyle::SP_FileDialogContentsView},
      {11, "folder-open", QStyle::SP_DirOpenIcon},
      {13, "system-run", QStyle::SP_MediaPlay},
      {19, "document-save", QStyle::SP_DialogSaveButton},
      {20, "list-add", QStyle::SP_FileDialogNewFolder},
      {21, "list-remove", QStyle::SP_TrashIcon},
  };
  for (const Entry& entry : kPictures) {
    if (entry.number == number) {
      return QIcon::fromTheme(QString::fromLatin1(entry.theme),
                              style->standardIcon(entry.fallback));
    }
  }
  return {};
}

// Picture numbers of the buttons that have no menu entry.
constexpr int kNewPicture = 20;
constexpr int kDeletePicture = 21;

std::string Mask(const QListWidgetItem* item) {
  return item->data(kMaskRole).toByteArray().toStdString();
}

bool IsTicked(const QListWidgetItem* item) {
  return item->checkState() == Qt::Checked;
}

}  // namespace

// The command column's buttons and their tops on a page, in the window definition's pixels.
const std::pair<QPushButton * TFMain::*, int> TFMain::kCommandButtons[3] = {
    {&TFMain::btnCount, 8}, {&TFMain::btnAbout, 264}, {&TFMain::btnExit, 288}};

TFMain::TFMain(std::filesystem::path settingsFile, Dialogs& dialogs, FileSystem& fileSystem,
               QWidget* parent)
    : QMainWindow(parent),
      settingsFile_(std::move(settingsFile)),
      dialogs_(dialogs),
      fileSystem_(fileSystem),
      openDialogFileName_(QStringLiteral("/verzeichnis.dir")) {
  setObjectName(QStringLiteral("FMain"));
  setWindowTitle(QStringLiteral("Tallisk"));
  CreateControls();
  ComputeScale();
  PlaceControls();
  SetFocusOrder();
  BindHandlers();
  RunGuarded(dialogs_, this, [this] { FormCreate(); });
}

TFMain::~TFMain() = default;

void TFMain::SetAboutWindow(QDialog* about) {
  about_ = about;
}

// ---------------------------------------------------------------------------------------------
// Controls

void TFMain::CreateControls() {
  auto* central = new QWidget(this);
  setCentralWidget(central);

  pcMain = new QTabWidget(central);
  pcMain->setObjectName(QStringLiteral("pcMain"));
  pcMain->tabBar()->setCursor(Qt::PointingHandCursor);

  CreateSetupPage();
  CreateResultPage();
  CreateLogPage();
  pcMain->setCurrentWidget(tabSetup);

  CreateCommandButtons();
  CreateMenu();
  CreateStatusLine();
}

void TFMain::CreateSetupPage() {
  tabSetup = new Page;
  tabSetup->setObjectName(QStringLiteral("tabSetup"));
  pcMain->addTab(tabSetup, QStringLiteral("Einstellungen"));

  labDirectory = new QLabel(QStringLiteral("Verzeichnis"), tabSetup);
  labDirectory->setObjectName(QStringLiteral("labDirectory"));

  edtDirectory = new QLineEdit(QStringLiteral("/"), tabSetup);
  edtDirectory->setObjectName(QStringLiteral("edtDirectory"));
  edtDirectory->setMaxLength(INT_MAX);
  HintTracker::SetHint(edtDirectory, QStringLiteral("Dieses Verzeichnis wird durchsucht"));

  btnBrowse = new QToolButton(tabSetup);
  btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
  btnBrowse->setAutoRaise(true);
  btnBrowse->setFocusPolicy(Qt::NoFocus);
  btnBrowse->setIcon(Picture(style(), 11));
  btnBrowse->setCursor(Qt::PointingHandCursor);
  HintTracker::SetHint(btnBrowse, kDirectoryDialogTitle);

  cbxSearchText = new QCheckBox(QStringLiteral("Häufigkeit der Zeichenfolge"), tabSetup);
  cbxSearchText->setObjectName(QStringLiteral("cbxSearchText"));
  HintTracker::SetHint(cbxSearchText,
                       QStringLiteral("Zusätzliche Suche nach einer angegebenen Zeichenfolge"));

  edtSearchText = new QComboBox(tabSetup);
  edtSearchText->setObjectName(QStringLiteral("edtSearchText"));
  edtSearchText->setEditable(true);
  edtSearchText->setInsertPolicy(QComboBox::NoInsert);
  edtSearchText->addItems({QStringLiteral("begin"), QStringLiteral("class"),
                           QStringLiteral("program"), QStringLiteral("unit")});
  edtSearchText->setEditText(QStringLiteral("class"));
  edtSearchText->setCursor(Qt::PointingHandCursor);
  HintTracker::SetHint(edtSearchText, QStringLiteral("Nach diesem Text wird zusätzlich gesucht"));

  cbxSearchSubdirectories =
      new QCheckBox(QStringLiteral("Unterverzeichnisse durchsuchen"), tabSetup);
  cbxSearchSubdirectories->setObjectName(QStringLiteral("cbxSearchSubdirectories"));
  cbxSearchSubdirectories->setChecked(true);
  HintTracker::SetHint(cbxSearchSubdirectories,
                       QStringLiteral("Alle Unterverzeichnisse werden durchsucht"));

  cbxCountSpaces = new QCheckBox(QStringLiteral("Leerzeilen mitzählen"), tabSetup);
  cbxCountSpaces->setObjectName(QStringLiteral("cbxCountSpaces"));
  cbxCountSpaces->setChecked(true);
  HintTracker::SetHint(cbxCountSpaces,
                       QStringLiteral("Leerzeilen werden als eigene Zeile gewertet"));

  cbxCountComments = new QCheckBox(QStringLiteral("Kommentarzeilen mitzählen"), tabSetup);
  cbxCountComments->setObjectName(QStringLiteral("cbxCountComments"));
  cbxCountComments->setChecked(true);
  HintTracker::SetHint(cbxCountComments,
                       QStringLiteral("Kommentarzeilen werden als eigene Zeile gewertet"));

  for (QCheckBox* box :
       {cbxSearchText, cbxSearchSubdirectories, cbxCountSpaces, cbxCountComments}) {
    box->setCursor(Qt::PointingHandCursor);
  }

  labFileTypes = new QLabel(QStringLiteral("Dateitypen"), tabSetup);
  labFileTypes->setObjectName(QStringLiteral("labFileTypes"));

  lbxFileTypes = new QListWidget(tabSetup);
  lbxFileTypes->setObjectName(QStringLiteral("lbxFileTypes"));
  lbxFileTypes->setSelectionMode(QAbstractItemView::SingleSelection);
  HintTracker::SetHint(lbxFileTypes,
                       QStringLiteral("Wählen Sie die zu durchsuchenden Dateiformate aus"));
  for (const char* mask :
       {"*.cpp", "*.h", "*.htm", "*.html", "*.java", "*.pas", "*.php", "*.txt"}) {
    AddFileType(mask);
  }

  btnNewFileType = new QPushButton(Picture(style(), kNewPicture), QStringLiteral("Neu"), tabSetup);
  btnNewFileType->setObjectName(QStringLiteral("btnNewFileType"));
  HintTracker::SetHint(btnNewFileType, QStringLiteral("Einen Dateityp hinzufügen"));

  btnDeleteFileType =
      new QPushButton(Picture(style(), kDeletePicture), QStringLiteral("Entf"), tabSetup);
  btnDeleteFileType->setObjectName(QStringLiteral("btnDeleteFileType"));
  HintTracker::SetHint(btnDeleteFileType, QStringLiteral("Ausgewählte Dateitypen löschen"));

  labComments = new QLabel(QStringLiteral("Kommentare"), tabSetup);
  labComments->setObjectName(QStringLiteral("labComments"));

  lbxCommentTypes = new QListWidget(tabSetup);
  lbxCommentTypes->setObjectName(QStringLiteral("lbxCommentTypes"));
  lbxCommentTypes->setSelectionMode(QAbstractItemView::SingleSelection);
  HintTracker::SetHint(lbxCommentTypes,
                       QStringLiteral("Wählen Sie die gewünschten Kommentartypen aus"));
  for (const char* kind : {"/* ... */", "// ...", "{ ... }"}) {
    auto* item = new QListWidgetItem(QString::fromLatin1(kind), lbxCommentTypes);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }

  for (QListWidget* list : {lbxFileTypes, lbxCommentTypes}) {
    list->setCursor(Qt::PointingHandCursor);
    list->viewport()->setCursor(Qt::PointingHandCursor);
  }
}

void TFMain::CreateResultPage() {
  tabResult = new Page;
  tabResult->setObjectName(QStringLiteral("tabResult"));
  pcMain->addTab(tabResult, QStringLiteral("Ergebnis"));

  resultModel_ = new ResultModel(this);
  tblResult = new QTableView(tabResult);
  tblResult->setObjectName(QStringLiteral("tblResult"));
  tblResult->setModel(resultModel_);
  tblResult->setSelectionBehavior(QAbstractItemView::SelectRows);
  tblResult->setSelectionMode(QAbstractItemView::SingleSelection);
  tblResult->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tblResult->setShowGrid(true);
  tblResult->setWordWrap(false);
  // A path cut in its middle still shows the file's name.
  tblResult->setTextElideMode(Qt::ElideMiddle);
  tblResult->verticalHeader()->hide();
  tblResult->horizontalHeader()->setSectionsClickable(false);
  tblResult->horizontalHeader()->setHighlightSections(false);
  tblResult->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  tblResult->horizontalHeader()->setStretchLastSection(false);
  // The grid's own font is a little larger than the window's.
  QFont tableFont = tblResult->font();
  tableFont.setPixelSize(
      std::max(13, static_cast<int>(std::lround(QFontInfo(font()).pixelSize() * 13.0 / 11.0))));
  tblResult->setFont(tableFont);
  tblResult->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  tblResult->verticalHeader()->setDefaultSectionSize(QFontMetrics(tableFont).height() + 6);

  struct ResultLabel {
    QLabel** label;
    const char* name;
    const char* caption;
    const char* hint;
  };
  const ResultLabel labels[] = {
      {&labResultLines, "labResultLines", "0 Zeilen", "Ergebnis der Berechnung: Gefundene Zeilen"},
      {&labResultCharacters, "labResultCharacters", "0 Zeichen",
       "Ergebnis der Berechnung: Gefundene Zeichen"},
      {&labResultSize, "labResultSize", "0 Byte", "Ergebnis der Berechnung: Größe aller Dateien"},
      {&labResultFiles, "labResultFiles", "0 Dateien",
       "Ergebnis der Berechnung: Gefundene Dateien"},
      {&labResultComments, "labResultComments", "0 Kommentare",
       "Ergebnis der Berechnung: Gefundene Kommentare"},
  };
  for (const ResultLabel& entry : labels) {
    auto* label = new QLabel(QString::fromUtf8(entry.caption), tabResult);
    label->setObjectName(QString::fromLatin1(entry.name));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    HintTracker::SetHint(label, QString::fromUtf8(entry.hint));
    *entry.label = label;
  }
}

void TFMain::CreateLogPage() {
  tabLogFile = new Page;
  tabLogFile->setObjectName(QStringLiteral("tabLogFile"));
  pcMain->addTab(tabLogFile, QStringLiteral("Protokoll"));

  logModel_ = new LogModel(this);
  lbxResult = new QListView(tabLogFile);
  lbxResult->setObjectName(QStringLiteral("lbxResult"));
  lbxResult->setModel(logModel_);
  lbxResult->setUniformItemSizes(true);
  lbxResult->setSelectionMode(QAbstractItemView::SingleSelection);
  lbxResult->setEditTriggers(QAbstractItemView::NoEditTriggers);

  btnSaveLogFile = new QPushButton(Picture(style(), 19), QStringLiteral("Speichern"), tabLogFile);
  btnSaveLogFile->setObjectName(QStringLiteral("btnSaveLogFile"));
  btnSaveLogFile->setCursor(Qt::PointingHandCursor);
  HintTracker::SetHint(btnSaveLogFile, QStringLiteral("Protokoll in einer Datei speichern"));
}

void TFMain::CreateCommandButtons() {
  btnCount = new QPushButton(Picture(style(), 13), QStringLiteral("&Zählen"), centralWidget());
  btnCount->setObjectName(QStringLiteral("btnCount"));
  HintTracker::SetHint(btnCount, QStringLiteral("Ergebnis berechnen"));

  btnAbout = new QPushButton(Picture(style(), 7), QStringLiteral("&Info"), centralWidget());
  btnAbout->setObjectName(QStringLiteral("btnAbout"));
  HintTracker::SetHint(btnAbout, QStringLiteral("Weitere Informationen über dieses Programm"));

  btnExit = new QPushButton(Picture(style(), 3), QStringLiteral("&Schließen"), centralWidget());
  btnExit->setObjectName(QStringLiteral("btnExit"));
  HintTracker::SetHint(btnExit, QStringLiteral("Programm beenden"));

  for (QPushButton* button : {btnCount, btnAbout, btnExit, btnNewFileType, btnDeleteFileType}) {
    button->setCursor(Qt::PointingHandCursor);
  }
  new DefaultButton(this, btnCount);
}

void TFMain::CreateMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("mnuMainMenu"));

  struct Entry {
    QAction** action;
    const char* name;
    const char* caption;
    QKeySequence shortcut;
    const char* hint;
    int picture;
  };
  const auto addEntries = [this](QMenu* menu, std::initializer_list<Entry> entries) {
    for (const Entry& entry : entries) {
      if (entry.action == nullptr) {
        menu->addSeparator()->setObjectName(QString::fromLatin1(entry.name));
        continue;
      }
      QAction* action =
          menu->addAction(Picture(style(), entry.picture), QString::fromUtf8(entry.caption));
      action->setObjectName(QString::fromLatin1(entry.name));
      action->setShortcut(entry.shortcut);
      HintTracker::SetHint(action, QString::fromUtf8(entry.hint));
      // Shortcuts act only on actions of a visible widget: the window holds them all.
      addAction(action);
      *entry.action = action;
    }
  };

  QMenu* mnuFile = bar->addMenu(QStringLiteral("&Datei"));
  mnuFile->setObjectName(QStringLiteral("mnuFile"));
  addEntries(
      mnuFile,
      {
          {&mniCount, "mniCount", "&Zählen", QKeySequence(Qt::Key_F2), "Ergebnis berechnen", 13},
          {&mniBrowse, "mniBrowse", "&Ordner wählen...", QKeySequence(),
           "Wählen Sie ein Verzeichnis", 11},
          {&mniSaveLogFile, "mniSaveLogFile", "Protokoll &speichern", QKeySequence(),
           "Protokoll in einer Datei speichern", 19},
          {nullptr, "N1", "", QKeySequence(), "", 0},
          {&mniExit, "mniExit", "&Beenden", QKeySequence(Qt::Key_F10), "Programm beenden", 3},
      });

  QMenu* mnuTools = bar->addMenu(QStringLiteral("&Tools"));
  mnuTools->setObjectName(QStringLiteral("mnuTools"));
  addEntries(mnuTools, {
                           {&mniConcatenateFiles, "mniConcatenateFiles", "Dateien &zusammenfügen",
                            QKeySequence(), "Alle Dateien zu einer Datei zusammenführen", 9},
                       });

  QMenu* mnuHelp = bar->addMenu(QStringLiteral("&Hilfe"));
  mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
  addEntries(mnuHelp, {
                          {&mniAbout, "mniAbout", "&Über...", QKeySequence(Qt::Key_F1),
                           "Zeigt weitere Informationen über dieses Programm an", 7},
                          {&mniWebsite, "mniWebsite", "Webseite", QKeySequence(),
                           "Besuchen Sie unsere Website", 5},
                          {&mniDownloadUpdate, "mniDownloadUpdate", "&Update herunterladen",
                           QKeySequence(), "Neuste Version herunterladen", 19},
                          {nullptr, "N2", "", QKeySequence(), "", 0},
                          {&mniEmail, "mniEmail", "&Email an den Autor senden", QKeySequence(),
                           "Senden Sie uns eine Nachricht", 8},
                      });
}

void TFMain::CreateStatusLine() {
  QStatusBar* bar = statusBar();
  bar->setSizeGripEnabled(false);
  pnlStatusBar = new QLabel(bar);
  pnlStatusBar->setObjectName(QStringLiteral("pnlStatusBar"));
  bar->addWidget(pnlStatusBar, 1);
}

void TFMain::SetFocusOrder() {
  QWidget* const chain[] = {
      pcMain,          edtDirectory, cbxSearchText,    edtSearchText,  cbxSearchSubdirectories,
      cbxCountSpaces,  lbxFileTypes, cbxCountComments, btnNewFileType, btnDeleteFileType,
      lbxCommentTypes, tblResult,    lbxResult,        btnSaveLogFile, btnAbout,
      btnExit,         btnCount};
  for (std::size_t i = 1; i < std::size(chain); ++i) {
    setTabOrder(chain[i - 1], chain[i]);
  }
}

// ---------------------------------------------------------------------------------------------
// Geometry: the window definition's pixels, scaled so that the system font fits everywhere.

void TFMain::ComputeScale() {
  struct Need {
    const QWidget* widget;
    int width;  // the room the window definition gives it; 0 when its width is free
    int height;
  };
  const Need needs[] = {
      {labDirectory, 62, 21},       {edtDirectory, 0, 21},
      {btnBrowse, 25, 22},          {cbxSearchText, 160, 17},
      {edtSearchText, 0, 21},       {cbxSearchSubdirectories, 230, 17},
      {cbxCountSpaces, 230, 17},    {cbxCountComments, 230, 17},
      {labFileTypes, 70, 13},       {btnNewFileType, 76, 25},
      {btnDeleteFileType, 76, 25},  {labComments, 70, 13},
      {labResultLines, 116, 16},    {labResultCharacters, 116, 16},
      {labResultSize, 116, 16},     {labResultFiles, 116, 16},
      {labResultComments, 116, 16}, {btnSaveLogFile, kColumnWidth, 25},
      {btnCount, kColumnWidth, 25}, {btnAbout, kColumnWidth, 25},
      {btnExit, kColumnWidth, 25},
  };
  double x = 1.0;
  double y = 1.0;
  for (const Need& need : needs) {
    const QSize hint = need.widget->sizeHint();
    if (need.width > 0) x = std::max(x, hint.width() / static_cast<double>(need.width));
    y = std::max(y, hint.height() / static_cast<double>(need.height));
  }
  // Whole twentieths keep the arrangement's proportions tidy.
  scaleX_ = std::ceil(x * 20.0) / 20.0;
  scaleY_ = std::ceil(y * 20.0) / 20.0;
}

int TFMain::X(int pixels) const {
  return static_cast<int>(std::lround(pixels * scaleX_));
}

int TFMain::Y(int pixels) const {
  return static_cast<int>(std::lround(pixels * scaleY_));
}

void TFMain::PlaceControls() {
  const auto place = [&](QWidget* widget, int x, int y, int width, int height) {
    widget->setGeometry(X(x), Y(y), X(x + width) - X(x), Y(y + height) - Y(y));
  };
  // A label as wide as its text, centred on a row of the given height.
  const auto placeLabel = [&](QLabel* label, int x, int y, int height, bool rightAligned) {
    label->setAlignment((rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    const int width = label->sizeHint().width();
    const int left = rightAligned ? X(x) - width : X(x);
    label->setGeometry(left, Y(y), width, Y(y + height) - Y(y));
  };

  // Page "Einstellungen".
  placeLabel(labDirectory, 8, 8, 21, false);
  place(edtDirectory, 72, 8, 334, 21);
  place(btnBrowse, 408, 8, 25, 21);
  place(cbxSearchText, 8, 40, 160, 21);
  place(edtSearchText, 168, 40, 265, 21);
  place(cbxSearchSubdirectories, 8, 64, 230, 17);
  place(cbxCountSpaces, 8, 88, 230, 17);
  place(cbxCountComments, 8, 112, 230, 17);
  placeLabel(labFileTypes, kListLabelRight, 64, 13, true);
  place(lbxFileTypes, 320, 64, 113, 129);
  place(btnNewFileType, 240, 144, 76, 25);
  place(btnDeleteFileType, 240, 168, 76, 25);
  placeLabel(labComments, kListLabelRight, 216, 13, true);
  place(lbxCommentTypes, 320, 216, 113, 57);

  // Page "Ergebnis": the table, and the result labels in the command column.
  place(tblResult, 8, 8, 433, 305);
  // Each number column fits its caption and a typical value whole ("1024.00 Byte" for the
  // size); the path takes the rest of the table's width.
  const QFontMetrics header(tblResult->horizontalHeader()->font());
  const QFontMetrics cells(tblResult->font());
  int numbersWidth = 0;
  for (int column = 1; column < ResultModel::kColumns; ++column) {
    const auto index = static_cast<std::size_t>(column);
    const int width = std::max({X(kResultColumnWidths[index]),
                                header.horizontalAdvance(kResultHeader[index]) + 16,
                                cells.horizontalAdvance(kWidestValues[index]) + 12});
    tblResult->setColumnWidth(column, width);
    numbersWidth += width;
  }
  const int frame = 2 * tblResult->frameWidth();
  const int scrollBar = tblResult->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  tblResult->setColumnWidth(0, std::max(header.horizontalAdvance(kResultHeader[0]) + 16,
                                        tblResult->width() - frame - scrollBar - numbersWidth));
  const std::pair<QLabel*, int> resultLabels[] = {{labResultLines, 64},
                                                  {labResultCharacters, 80},
                                                  {labResultSize, 96},
                                                  {labResultFiles, 112},
                                                  {labResultComments, 128}};
  for (const auto& [label, top] : resultLabels) {
    label->setGeometry(0, Y(top), 0, Y(top + 16) - Y(top));
    SetResultCaption(label, ToBytes(label->text()));
  }

  // Page "Protokoll".
  place(lbxResult, 8, 8, 433, 305);
  place(btnSaveLogFile, kColumnLeft, 240, kColumnWidth, 25);

  // The command column lies over the pages; PlaceCommandButtons moves it onto them.
  for (const auto& [button, top] : kCommandButtons) {
    place(this->*button, kColumnLeft, top, kColumnWidth, 25);
  }

  const QSize page(X(kPageWidth), Y(kPageHeight));
  for (QWidget* widget : {tabSetup, tabResult, tabLogFile}) {
    static_cast<Page*>(widget)->SetSizeHint(page);
  }
  const QSize pages = pcMain->sizeHint();
  pcMain->setGeometry(0, 0, pages.width(), pages.height());
  centralWidget()->setFixedSize(pages);
  setFixedSize(sizeHint());
}

void TFMain::PlaceCommandButtons() {
  // Only once the page control has laid out its pages is it known where they start.
  const QPoint origin = tabSetup->mapTo(centralWidget(), QPoint(0, 0));
  for (const auto& [button, top] : kCommandButtons) {
    (this->*button)->move(origin + QPoint(X(kColumnLeft), Y(top)));
  }
}

void TFMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (centred_) return;
  centred_ = true;
  PlaceCommandButtons();
  if (const QScreen* screen = this->screen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
  }
}

// ---------------------------------------------------------------------------------------------
// Handlers

template <typename Sender, typename Signal>
void TFMain::Bind(Sender* sender, Signal signal, void (TFMain::*handler)()) {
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
  Bind(tblResult->selectionModel(), &QItemSelectionModel::selectionChanged,
       &TFMain::tblResultClick);
  Bind(tblResult, &QTableView::clicked, &TFMain::tblResultClick);
  Bind(lbxResult->selectionModel(), &QItemSelectionModel::selectionChanged,
       &TFMain::lbxResultClick);
  Bind(lbxResult, &QListView::clicked, &TFMain::lbxResultClick);
  Bind(btnSaveLogFile, &QPushButton::clicked, &TFMain::btnSaveLogFileClick);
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

void TFMain::FormCreate() {
  LoadSettings();
  hints_ = std::make_unique<HintTracker>();
  Bind(hints_.get(), &HintTracker::HintChanged, &TFMain::DisplayHint);
  DisplayHint();
}

void TFMain::FormClose() {
  SaveSettings();
}

void TFMain::closeEvent(QCloseEvent* event) {
  if (RunGuarded(dialogs_, this, [this] { FormClose(); })) {
    event->accept();
  } else {
    event->ignore();
  }
}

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
  pnlStatusBar->setText(text);
}

void TFMain::SetResultCaption(QLabel* label, const std::string& caption) {
  label->setText(ToQt(caption));
  const int width = label->sizeHint().width();
  const int right = static_cast<int>(std::lround(kResultLabelRight * scaleX_));
  label->setGeometry(right - width, label->y(), width, label->height());
}

RunOptions TFMain::ReadRunOptions() const {
  RunOptions options;
  options.directory = ToBytes(edtDirectory->text());
  for (int row = 0; row < lbxFileTypes->count(); ++row) {
    const QListWidgetItem* item = lbxFileTypes->item(row);
    if (IsTicked(item)) options.fileTypes.push_back(Mask(item));
  }
  options.searchSubdirectories = cbxSearchSubdirectories->isChecked();
  options.searchEnabled = cbxSearchText->isChecked();
  options.searchText = ToBytes(edtSearchText->currentText());
  options.count.countBlankLines = cbxCountSpaces->isChecked();
  options.count.countCommentLines = cbxCountComments->isChecked();
  for (int kind = 0; kind < lbxCommentTypes->count(); ++kind) {
    options.count.commentKinds[static_cast<std::size_t>(kind)] =
        IsTicked(lbxCommentTypes->item(kind));
  }
  return options;
}

void TFMain::btnCountClick() {
  const RunOptions options = ReadRunOptions();
  std::optional<CountSummary> summary;
  {
    InputGuard guard;
    logModel_->Clear();
    pcMain->setCurrentWidget(tabResult);
    resultModel_->Clear();
    WindowReportSink sink(*logModel_, *resultModel_);
    summary = RunCount(fileSystem_, sink, options);
  }
  SetResultCaption(labResultLines, summary->linesCaption);
  SetResultCaption(labResultCharacters, summary->charactersCaption);
  SetResultCaption(labResultComments, summary->commentsCaption);
  SetResultCaption(labResultSize, summary->sizeCaption);
  SetResultCaption(labResultFiles, summary->filesCaption);
  if (summary->searchMessage) dialogs_.ShowMessage(this, ToQt(*summary->searchMessage));
}

void TFMain::mniConcatenateFilesClick() {
  const std::optional<QString> path =
      dialogs_.ChooseSaveFile(this, saveDialogFolder_, saveDialogFileName_);
  if (!path) return;
  saveDialogFileName_ = *path;
  const RunOptions options = ReadRunOptions();
  InputGuard guard;
  logModel_->Clear();
  resultModel_->Clear();
  WindowReportSink sink(*logModel_, *resultModel_);
  RunConcat(fileSystem_, sink, options, ToBytes(*path));
}

void TFMain::btnBrowseClick() {
  const std::optional<QString> path =
      dialogs_.ChooseFile(this, kDirectoryDialogTitle, openDialogFileName_);
  if (!path) return;
  openDialogFileName_ = *path;
  edtDirectory->setText(path->left(path->lastIndexOf(QLatin1Char('/')) + 1));
}

void TFMain::btnAboutClick() {
  if (about_ != nullptr) dialogs_.ShowModal(*about_);
}

void TFMain::btnExitClick() {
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

int TFMain::AddFileType(const std::string& mask) {
  // After the last entry that does not sort behind it, so equal masks keep their order.
  int row = 0;
  while (row < lbxFileTypes->count() && !NameLess(mask, Mask(lbxFileTypes->item(row)))) ++row;
  auto* item = new QListWidgetItem(ToQt(mask));
  item->setData(kMaskRole, QByteArray::fromStdString(mask));
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  item->setCheckState(Qt::Unchecked);
  lbxFileTypes->insertItem(row, item);
  return row;
}

void TFMain::btnNewFileTypeClick() {
  const std::optional<QString> text =
      dialogs_.InputQuery(this, QStringLiteral("Neuer Dateityp"), QStringLiteral("Neuer Dateityp:"),
                          QStringLiteral("*.*"));
  if (!text) return;
  const std::string mask = ToBytes(*text);
  if (mask.size() >= 3 && mask.size() <= 6) AddFileType(mask);
}

void TFMain::btnDeleteFileTypeClick() {
  const QList<QListWidgetItem*> selected = lbxFileTypes->selectedItems();
  if (selected.isEmpty()) return;
  delete selected.constFirst();
  // Nothing is selected afterwards, as after any removal.
  lbxFileTypes->clearSelection();
}

// ---------------------------------------------------------------------------------------------
// Result views and log file

void TFMain::tblResultClick() {
  const ResultRow row = resultModel_->Row(tblResult->currentIndex().row());
  if (row.path.empty()) return;
  SetStatusText(
      ToQt(row.path + " (" + row.lines + " Zeilen, " + row.size + ", " + row.chars + " Zeichen)"));
}

void TFMain::lbxResultClick() {
  const QModelIndexList selected = lbxResult->selectionModel()->selectedIndexes();
  if (selected.isEmpty()) return;
  SetStatusText(ToQt(logModel_->Entries()[static_cast<std::size_t>(selected.first().row())]));
}

void TFMain::btnSaveLogFileClick() {
  saveDialogFileName_ = QStringLiteral("Verzeichnis.txt");
  saveDialogFolder_ = edtDirectory->text();
  const std::optional<QString> path =
      dialogs_.ChooseSaveFile(this, saveDialogFolder_, saveDialogFileName_);
  if (!path) return;
  saveDialogFileName_ = *path;
  SaveLogFile(*path, logModel_->Entries());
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
    if (settings.IsOpen()) {
      edtDirectory->setText(ToQt(settings.ReadString(kSection, "Pfad", CurrentDir())));
      edtSearchText->setEditText(ToQt(settings.ReadString(kSection, "Zeichenfolge", "class")));
      cbxSearchText->setChecked(settings.ReadBool(kSection, "Parsen", true));
      cbxSearchSubdirectories->setChecked(settings.ReadBool(kSection, "Unterverzeichnisse", true));
      cbxCountComments->setChecked(settings.ReadBool(kSection, "Kommentare", true));
      cbxCountSpaces->setChecked(settings.ReadBool(kSection, "Leerzeilen", true));
      openDialogFileName_ =
          ToQt(IncludeTrailingDelimiter(ToBytes(edtDirectory->text())) + "verzeichnis.dir");
      types = settings.ReadString(kSection, "Dateitypen", kDefaultFileTypes);
      selection = settings.ReadString(kSection, "Selected", kDefaultSelected);
    }
  }

  lbxFileTypes->clear();
  // Entries end at their ";"; the rebuild stops at a last entry without one and at an empty
  // entry. An entry is ticked when it occurs anywhere in the selection text.
  for (std::size_t end = types.find(';'); end != std::string::npos && end > 0;
       end = types.find(';')) {
    const std::string entry = types.substr(0, end);
    const int row = AddFileType(entry);
    if (selection.find(entry) != std::string::npos) {
      lbxFileTypes->item(row)->setCheckState(Qt::Checked);
    }
    types.erase(0, end + 1);
  }

  resultModel_->SetHeader(kResultHeader);
}

void TFMain::SaveSettings() {
  RegStore store(settingsFile_);
  RegIniFile settings(store, kSettingsKey);
  if (!settings.IsOpen()) return;
  settings.WriteString(kSection, "Pfad", IncludeTrailingDelimiter(ToBytes(edtDirectory->text())));
  settings.WriteString(kSection, "Zeichenfolge", ToBytes(edtSearchText->currentText()));
  settings.WriteBool(kSection, "Unterverzeichnisse", cbxSearchSubdirectories->isChecked());
  settings.WriteBool(kSection, "Parsen", cbxSearchText->isChecked());
  settings.WriteBool(kSection, "Kommentare", cbxCountComments->isChecked());
  settings.WriteBool(kSection, "Leerzeilen", cbxCountSpaces->isChecked());

  std::string types;
  std::string selection;
  const int count = lbxFileTypes->count();
  for (int row = 0; row < count; ++row) {
    const QListWidgetItem* item = lbxFileTypes->item(row);
    types += Mask(item) + ';';
    if (IsTicked(item)) selection += Mask(item) + ';';
  }
  settings.WriteString(kSection, "Dateitypen", types);
  settings.WriteString(kSection, "Selected", selection);
}

}  // namespace tallisk
