/*
 * Builds the widgets of the main window and gives them their captions, hints, pictures and
 * starting values. Create is the way in: it makes the tab control, the pages, the command buttons
 * on the central widget, the menu and the status line, and last the descriptions for screen
 * readers, which draw on hints set before. Pointers to the controls stay in the form's members,
 * where TFMain finds them to bind its commands. InsertFileType and MaskOf serve the window as
 * well, as the File-type list keeps its masks as bytes beside the text it shows.
 */
#include "umain_form.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <algorithm>
#include <climits>
#include <cmath>
#include <initializer_list>

#include "default_button.h"
#include "full_text_tips.h"
#include "hint_tracker.h"
#include "image_list.h"
#include "language_chart.h"
#include "local_text.h"
#include "result_label.h"
#include "search_text_box.h"
#include "status_line.h"

namespace tallisk {

// In column order, which the line copied from the table in TFMain::AddCopyAndDrop follows too; a
// column moved here has to move there.
const std::array<QString, ResultModel::kColumns> kResultHeader = {
    QStringLiteral("Dateiname"), QStringLiteral("Zeilen"), QStringLiteral("Größe"),
    QStringLiteral("Zeichen"), QStringLiteral("Suchstring")};

const std::array<QString, ResultModel::kSyntaxColumns> kSyntaxHeader = {
    QStringLiteral("Sprache"), QStringLiteral("Code"), QStringLiteral("Kommentar"),
    QStringLiteral("Leer")};

const QString kLanguagesCaption = QStringLiteral("Sprachen");

namespace {

const QString kDirectoryHint = QStringLiteral("Wählen Sie ein Verzeichnis");

// Picture numbers of the buttons that have no menu entry.
constexpr int kNewPicture = 20;
constexpr int kDeletePicture = 21;

// Where a File-type list entry keeps its mask as bytes.
constexpr int kMaskRole = Qt::UserRole;

// An unticked entry of a check-list.
QListWidgetItem* MakeCheckItem(const QString& text) {
  auto* item = new QListWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  // An item has no tick box until it has a check state, so the unticked state is set explicitly.
  item->setCheckState(Qt::Unchecked);
  return item;
}

// Returns the control in its own type, so making, naming and storing it fit one expression.
template <typename Control>
Control* Named(Control* control, const char* name) {
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

QCheckBox* MakeCheckBox(QWidget* page, const char* name, const char* caption, const char* hint,
                        bool ticked) {
  auto* box = Named(new QCheckBox(QString::fromUtf8(caption), page), name);
  box->setChecked(ticked);
  box->setCursor(Qt::PointingHandCursor);
  HintTracker::SetHint(box, QString::fromUtf8(hint));
  return box;
}

QListWidget* MakeCheckList(QWidget* page, const char* name, const char* hint) {
  auto* list = Named(new QListWidget(page), name);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  // A little room between the entries, so their tick boxes do not touch.
  list->setSpacing(1);
  list->setCursor(Qt::PointingHandCursor);
  // The entries lie on the viewport, a widget of its own inside the list, so it gets the cursor as
  // well.
  list->viewport()->setCursor(Qt::PointingHandCursor);
  HintTracker::SetHint(list, QString::fromUtf8(hint));
  return list;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QIcon& picture,
                        const char* caption, const char* hint) {
  auto* button = Named(new QPushButton(picture, QString::fromUtf8(caption), parent), name);
  button->setCursor(Qt::PointingHandCursor);
  HintTracker::SetHint(button, QString::fromUtf8(hint));
  return button;
}

}  // namespace

// The mask is held twice: as text to show and as bytes under kMaskRole, since a mask that is no
// text of the locale's encoding would not survive the way back from the caption. The list takes
// ownership of the item. A row equal to the count appends.
void InsertFileType(QListWidget* list, int row, const std::string& mask, bool ticked) {
  QListWidgetItem* item = MakeCheckItem(ToQt(mask));
  item->setData(kMaskRole, QByteArray::fromStdString(mask));
  if (ticked) item->setCheckState(Qt::Checked);
  list->insertItem(row, item);
}

std::string MaskOf(const QListWidgetItem* item) {
  // An entry without stored bytes, such as those of lbxCommentTypes, gives an empty string.
  return item->data(kMaskRole).toByteArray().toStdString();
}

// ---------------------------------------------------------------------------------------------
// Creation

void TFMainForm::Create(QMainWindow* window, QAbstractItemModel* results, QAbstractItemModel* log,
                        QAbstractItemModel* languages) {
  auto* central = new QWidget(window);
  // Set before the controls are made: CreateCommandButtons fetches this widget from the window as
  // the parent of its buttons.
  window->setCentralWidget(central);

  pcMain = Named(new QTabWidget(central), "pcMain");
  pcMain->tabBar()->setCursor(Qt::PointingHandCursor);

  // The order of these calls is the order of the tabs; the fourth adds no tab. They put their
  // pages into pcMain, which has to exist by then.
  CreateSetupPage(window);
  CreateResultPage(window, results);
  CreateLogPage(window, log);
  CreateLanguagesPage(window, languages);
  pcMain->setCurrentWidget(tabSetup);

  CreateCommandButtons(window);
  CreateMenu(window);
  CreateStatusLine(window);
  // Comes last, because it reads the status tips set by the steps above and uses controls from all
  // four pages.
  NameUncaptionedControls();
}

void TFMainForm::CreateSetupPage(QWidget* window) {
  tabSetup = Named(new Page, "tabSetup");
  pcMain->addTab(tabSetup, QStringLiteral("Einstellungen"));

  labDirectory = Named(new QLabel(QStringLiteral("Verzeichnis"), tabSetup), "labDirectory");

  // Stands until LoadSettings puts in the stored folder or, where none is stored, the current one.
  edtDirectory = Named(new QLineEdit(QStringLiteral("/"), tabSetup), "edtDirectory");
  // A QLineEdit takes 32767 characters by default and cuts what goes beyond; this lifts the limit,
  // so a long path is kept whole.
  edtDirectory->setMaxLength(INT_MAX);
  HintTracker::SetHint(edtDirectory, QStringLiteral("Dieses Verzeichnis wird durchsucht"));

  btnBrowse = Named(new QToolButton(tabSetup), "btnBrowse");
  btnBrowse->setAutoRaise(true);
  // A click leaves the focus where it was, and Tab passes the button by; the menu entry mniBrowse
  // runs the same command from the keyboard.
  btnBrowse->setFocusPolicy(Qt::NoFocus);
  btnBrowse->setIcon(Picture(window->style(), 11));
  btnBrowse->setCursor(Qt::PointingHandCursor);
  HintTracker::SetHint(btnBrowse, kDirectoryHint);

  cbxSearchText =
      MakeCheckBox(tabSetup, "cbxSearchText", "Häufigkeit der Zeichenfolge",
                   "Zusätzliche Suche nach einer angegebenen Zeichenfolge", /*ticked=*/false);

  edtSearchText = Named(new SearchTextBox(tabSetup), "edtSearchText");
  edtSearchText->addItems({QStringLiteral("begin"), QStringLiteral("class"),
                           QStringLiteral("program"), QStringLiteral("unit")});
  // Sets the text of the edit and does not choose among the four entries. LoadSettings uses the
  // same word when an open store has no search text.
  edtSearchText->setEditText(QStringLiteral("class"));
  edtSearchText->setCursor(Qt::PointingHandCursor);
  HintTracker::SetHint(edtSearchText, QStringLiteral("Nach diesem Text wird zusätzlich gesucht"));

  cbxSearchSubdirectories =
      MakeCheckBox(tabSetup, "cbxSearchSubdirectories", "Unterverzeichnisse durchsuchen",
                   "Alle Unterverzeichnisse werden durchsucht", /*ticked=*/true);
  cbxCountSpaces = MakeCheckBox(tabSetup, "cbxCountSpaces", "Leerzeilen mitzählen",
                                "Leerzeilen werden als eigene Zeile gewertet", /*ticked=*/true);
  cbxCountComments =
      MakeCheckBox(tabSetup, "cbxCountComments", "Kommentarzeilen mitzählen",
                   "Kommentarzeilen werden als eigene Zeile gewertet", /*ticked=*/true);
  cbxSyntax = MakeCheckBox(tabSetup, "cbxSyntax", "Code, Kommentare und Leerzeilen nach Sprache",
                           "Die Zeilen jeder Datei werden nach der Syntax ihrer Sprache gezählt",
                           /*ticked=*/false);
  cbxGitIgnore = MakeCheckBox(tabSetup, "cbxGitIgnore", "Von git ignorierte Dateien auslassen",
                              "Was git ignoriert, wird nicht durchsucht", /*ticked=*/false);

  labFileTypes = Named(new QLabel(QStringLiteral("Dateitypen"), tabSetup), "labFileTypes");
  lbxFileTypes =
      MakeCheckList(tabSetup, "lbxFileTypes", "Wählen Sie die zu durchsuchenden Dateiformate aus");
  // The list as it stands until LoadSettings replaces it; it remains when reading the settings
  // throws. No entry is ticked.
  for (const char* mask :
       {"*.cpp", "*.h", "*.htm", "*.html", "*.java", "*.pas", "*.php", "*.txt"}) {
    InsertFileType(lbxFileTypes, lbxFileTypes->count(), mask);
  }

  btnNewFileType = MakeButton(tabSetup, "btnNewFileType", Picture(window->style(), kNewPicture),
                              "Neu", "Einen Dateityp hinzufügen");
  btnDeleteFileType =
      MakeButton(tabSetup, "btnDeleteFileType", Picture(window->style(), kDeletePicture), "Entf",
                 "Ausgewählte Dateitypen löschen");

  labComments = Named(new QLabel(QStringLiteral("Kommentare"), tabSetup), "labComments");
  lbxCommentTypes =
      MakeCheckList(tabSetup, "lbxCommentTypes", "Wählen Sie die gewünschten Kommentartypen aus");
  // ReadRunOptions uses the row as index into commentKinds, so these entries must not be reordered
  // here alone. Their ticks are not among the stored settings: each start begins with all three
  // unticked.
  for (const char* kind : {"/* ... */", "// ...", "{ ... }"}) {
    lbxCommentTypes->addItem(MakeCheckItem(QString::fromLatin1(kind)));
  }
}

void TFMainForm::CreateResultPage(QWidget* window, QAbstractItemModel* results) {
  tabResult = Named(new Page, "tabResult");
  pcMain->addTab(tabResult, QStringLiteral("Ergebnis"));

  tblResult = Named(new QTableView(tabResult), "tblResult");
  // Setting the model creates the selection model to which TFMain::BindHandlers connects.
  tblResult->setModel(results);
  tblResult->setSelectionBehavior(QAbstractItemView::SelectRows);
  tblResult->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // A view does not own its delegate; the table as parent deletes it.
  tblResult->setItemDelegate(new FullTextTips(tblResult, /*pathColumn=*/0));
  tblResult->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tblResult->setShowGrid(true);
  tblResult->setWordWrap(false);
  // Tab leaves the table, as it leaves every other control, instead of walking its cells.
  tblResult->setTabKeyNavigation(false);
  tblResult->verticalHeader()->hide();
  tblResult->horizontalHeader()->setHighlightSections(false);
  // A click on a header sorts by its column, a second one the other way; shown in walk order
  // until then.
  tblResult->horizontalHeader()->setSectionsClickable(true);
  // Set before sorting is switched on: setSortingEnabled sorts at once by the header's indicator,
  // and section -1 stands for no column.
  tblResult->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  tblResult->setSortingEnabled(true);
  tblResult->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  tblResult->horizontalHeader()->setStretchLastSection(false);
  // The grid's own font is a little larger than the window's.
  QFont tableFont = tblResult->font();
  // QFontInfo gives pixels even where the font was set in points, for which QFont::pixelSize
  // returns -1. The size grows by 13/11 with a floor of 13: 11 pixels become 13, 12 give 14.18 and
  // so 14, while 10 give 11.8, rounded to 12 and raised to 13.
  tableFont.setPixelSize(std::max(
      13, static_cast<int>(std::lround(QFontInfo(window->font()).pixelSize() * 13.0 / 11.0))));
  tblResult->setFont(tableFont);
  tblResult->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Rows are as high as the font chosen above plus 6 pixels: a font 15 pixels high gives rows of
  // 21.
  tblResult->verticalHeader()->setDefaultSectionSize(QFontMetrics(tableFont).height() + 6);

  struct Total {
    // Address of the form member that receives the label made in the loop below.
    QLabel** label;
    const char* name;
    const char* caption;
    const char* hint;
  };
  const Total labels[] = {
      {&labResultLines, "labResultLines", "0 Zeilen", "Ergebnis der Berechnung: Gefundene Zeilen"},
      {&labResultCharacters, "labResultCharacters", "0 Zeichen",
       "Ergebnis der Berechnung: Gefundene Zeichen"},
      {&labResultSize, "labResultSize", "0 Byte", "Ergebnis der Berechnung: Größe aller Dateien"},
      {&labResultFiles, "labResultFiles", "0 Dateien",
       "Ergebnis der Berechnung: Gefundene Dateien"},
      {&labResultComments, "labResultComments", "0 Kommentare",
       "Ergebnis der Berechnung: Gefundene Kommentare"},
  };
  for (const Total& entry : labels) {
    auto* label = Named(new ResultLabel(QString::fromUtf8(entry.caption), tabResult), entry.name);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    // Aligned right, so a longer number grows to the left and the unit after it keeps its place.
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    HintTracker::SetHint(label, QString::fromUtf8(entry.hint));
    *entry.label = label;
  }
}

void TFMainForm::CreateLogPage(QWidget* window, QAbstractItemModel* log) {
  tabLogFile = Named(new Page, "tabLogFile");
  pcMain->addTab(tabLogFile, QStringLiteral("Protokoll"));

  lbxResult = Named(new QListView(tabLogFile), "lbxResult");
  lbxResult->setModel(log);
  // The view then measures one entry instead of all of them, which keeps a long log quick. This
  // holds as long as the entries have the same height.
  lbxResult->setUniformItemSizes(true);
  lbxResult->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lbxResult->setItemDelegate(
      new FullTextTips(lbxResult, /*pathColumn=*/-1, FullTextTips::Width::kView));
  lbxResult->setEditTriggers(QAbstractItemView::NoEditTriggers);

  btnSaveLogFile = MakeButton(tabLogFile, "btnSaveLogFile", Picture(window->style(), 19),
                              "Speichern", "Protokoll in einer Datei speichern");
}

void TFMainForm::CreateLanguagesPage(QWidget* window, QAbstractItemModel* languages) {
  // Kept by the page control, shown among its pages only after a count by syntax.
  tabLanguages = Named(new Page, "tabLanguages");
  // As a child of pcMain without addTab, the page is owned by it yet has no tab. It has to be
  // hidden explicitly, or it would appear together with its parent.
  tabLanguages->setParent(pcMain);
  tabLanguages->hide();

  tblLanguages = Named(new QTableView(tabLanguages), "tblLanguages");
  tblLanguages->setModel(languages);
  tblLanguages->setSelectionBehavior(QAbstractItemView::SelectRows);
  tblLanguages->setSelectionMode(QAbstractItemView::ExtendedSelection);
  tblLanguages->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tblLanguages->setWordWrap(false);
  tblLanguages->setTabKeyNavigation(false);
  tblLanguages->verticalHeader()->hide();
  tblLanguages->horizontalHeader()->setHighlightSections(false);
  tblLanguages->horizontalHeader()->setStretchLastSection(false);
  tblLanguages->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  tblLanguages->verticalHeader()->setDefaultSectionSize(tblLanguages->fontMetrics().height() + 4);

  chtLanguages = Named(new LanguageChart(tabLanguages), "chtLanguages");
  // Lets the chart take the focus by click or Tab. The copy shortcut below needs that, as it works
  // in the widget context.
  chtLanguages->setFocusPolicy(Qt::StrongFocus);
  mniCopyChart = Named(new QAction(QIcon::fromTheme(QStringLiteral("edit-copy")),
                                   QStringLiteral("Kopieren"), chtLanguages),
                       "mniCopyChart");
  mniCopyChart->setShortcut(QKeySequence::Copy);
  // Acts while the chart itself has the focus, so the copy keys pressed in a table or an edit do
  // not reach it.
  mniCopyChart->setShortcutContext(Qt::WidgetShortcut);
  chtLanguages->addAction(mniCopyChart);
  // A right click shows the widget's own actions as a menu, here mniCopyChart.
  chtLanguages->setContextMenuPolicy(Qt::ActionsContextMenu);

  btnSaveLanguages = MakeButton(tabLanguages, "btnSaveLanguages", Picture(window->style(), 19),
                                "Speichern", "Tabelle oder Diagramm in einer Datei speichern");
  auto* menu = new QMenu(btnSaveLanguages);
  mniSaveLanguagesTable =
      Named(menu->addAction(QStringLiteral("Tabelle als CSV...")), "mniSaveLanguagesTable");
  mniSaveLanguagesChart =
      Named(menu->addAction(QStringLiteral("Diagramm als PNG...")), "mniSaveLanguagesChart");
  // With a menu set, pressing the button opens it, so TFMain binds the commands to the two entries
  // and not to the button.
  btnSaveLanguages->setMenu(menu);
}

void TFMainForm::CreateCommandButtons(QMainWindow* window) {
  QWidget* central = window->centralWidget();
  // The parent is the central widget, not a page, so the buttons stay in sight whichever page is
  // current. Pictures 13, 7 and 3 are also those of the menu entries for the same commands, and
  // the & marks the Alt key letter.
  btnCount = MakeButton(central, "btnCount", Picture(window->style(), 13), "&Zählen",
                        "Ergebnis berechnen");
  btnAbout = MakeButton(central, "btnAbout", Picture(window->style(), 7), "&Info",
                        "Weitere Informationen über dieses Programm");
  btnExit =
      MakeButton(central, "btnExit", Picture(window->style(), 3), "&Schließen", "Programm beenden");
  new DefaultButton(window, btnCount);
}

void TFMainForm::CreateMenu(QMainWindow* window) {
  QMenuBar* bar = Named(window->menuBar(), "mnuMainMenu");

  struct Entry {
    // Address of the form member to fill, or nullptr for a separator, of which only the name is
    // used.
    QAction** action;
    const char* name;
    const char* caption;
    QKeySequence shortcut;
    const char* hint;
    int picture;
  };
  const auto addMenu = [&](const char* name, const char* title,
                           std::initializer_list<Entry> entries) {
    QMenu* menu = Named(bar->addMenu(QString::fromUtf8(title)), name);
    for (const Entry& entry : entries) {
      // A separator has to leave the loop body here, as the code below writes through
      // entry.action.
      if (entry.action == nullptr) {
        Named(menu->addSeparator(), entry.name);
        continue;
      }
      QAction* action = Named(menu->addAction(Picture(window->style(), entry.picture),
                                              QString::fromUtf8(entry.caption)),
                              entry.name);
      // An empty QKeySequence leaves the action without a shortcut.
      action->setShortcut(entry.shortcut);
      HintTracker::SetHint(action, QString::fromUtf8(entry.hint));
      // Shortcuts act only on actions of a visible widget: the window holds them all.
      window->addAction(action);
      *entry.action = action;
    }
  };

  addMenu(
      "mnuFile", "&Datei",
      {
          {&mniCount, "mniCount", "&Zählen", QKeySequence(Qt::Key_F2), "Ergebnis berechnen", 13},
          {&mniBrowse, "mniBrowse", "&Ordner wählen...", QKeySequence(),
           "Wählen Sie ein Verzeichnis", 11},
          {&mniSaveLogFile, "mniSaveLogFile", "Protokoll &speichern", QKeySequence(),
           "Protokoll in einer Datei speichern", 19},
          {nullptr, "N1", "", QKeySequence(), "", 0},
          {&mniExit, "mniExit", "&Beenden", QKeySequence(Qt::Key_F10), "Programm beenden", 3},
      });
  addMenu("mnuTools", "&Tools",
          {
              {&mniConcatenateFiles, "mniConcatenateFiles", "Dateien &zusammenfügen",
               QKeySequence(), "Alle Dateien zu einer Datei zusammenführen", 9},
          });
  // Letters after & should differ within a menu, as a shared one only moves between its entries
  // instead of running one. Here they are Ü, U and E; "Webseite" has none.
  addMenu(
      "mnuHelp", "&Hilfe",
      {
          {&mniAbout, "mniAbout", "&Über...", QKeySequence(Qt::Key_F1),
           "Zeigt weitere Informationen über dieses Programm an", 7},
          {&mniWebsite, "mniWebsite", "Webseite", QKeySequence(), "Besuchen Sie unsere Website", 5},
          {&mniDownloadUpdate, "mniDownloadUpdate", "&Update herunterladen", QKeySequence(),
           "Neuste Version herunterladen", 19},
          {nullptr, "N2", "", QKeySequence(), "", 0},
          {&mniEmail, "mniEmail", "&Email an den Autor senden", QKeySequence(),
           "Senden Sie uns eine Nachricht", 8},
      });
}

void TFMainForm::CreateStatusLine(QMainWindow* window) {
  QStatusBar* bar = window->statusBar();
  bar->setSizeGripEnabled(false);
  pnlStatusBar = Named(new StatusLine(bar), "pnlStatusBar");
  // Stretch 1 gives the line the whole width. A widget added this way is hidden while the bar
  // shows a temporary message, which TFMain::event prevents by ending StatusTip events.
  bar->addWidget(pnlStatusBar, 1);
}

void TFMainForm::NameUncaptionedControls() {
  // Screen readers name a control by its caption; these have none. The description is the
  // hint, or for the two result views, which have no hint, a word on what they hold.
  const auto describe = [](QWidget* control, const char* name, const QString& description) {
    control->setAccessibleName(QString::fromUtf8(name));
    control->setAccessibleDescription(description);
  };
  // The status tip holds the hint given by SetHint, so the description follows the hint without a
  // second copy here. A control described before its hint is set would get an empty description.
  describe(edtDirectory, "Verzeichnis", edtDirectory->statusTip());
  describe(btnBrowse, "Ordner wählen", btnBrowse->statusTip());
  describe(edtSearchText, "Zeichenfolge", edtSearchText->statusTip());
  // The box's edit stands for it where it is reached on its own.
  describe(edtSearchText->lineEdit(), "Zeichenfolge", edtSearchText->statusTip());
  describe(lbxFileTypes, "Dateitypen", lbxFileTypes->statusTip());
  describe(lbxCommentTypes, "Kommentare", lbxCommentTypes->statusTip());
  describe(tblResult, "Ergebnis",
           QStringLiteral("Eine Zeile je gezählter Datei: Dateiname, Zeilen, Größe, Zeichen und "
                          "Treffer der Zeichenfolge"));
  describe(lbxResult, "Protokoll", QStringLiteral("Der Bericht des letzten Laufs"));
  // The table and the chart of this page have no hint either, so their descriptions are written
  // out as well.
  describe(tblLanguages, "Sprachen",
           QStringLiteral("Eine Zeile je Sprache: Dateien, Zeilen, Code, Kommentar, Leerzeilen und "
                          "Bytes"));
  describe(chtLanguages, "Diagramm",
           QStringLiteral("Code, Kommentar und Leerzeilen der größten Sprachen als Balken"));
}

}  // namespace tallisk
