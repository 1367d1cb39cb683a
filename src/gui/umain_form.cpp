#include "umain_form.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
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
#include "hint_tracker.h"
#include "image_list.h"
#include "local_text.h"

namespace tallisk {

const std::array<QString, ResultModel::kColumns> kResultHeader = {
    QStringLiteral("Dateiname"), QStringLiteral("Zeilen"), QStringLiteral("Größe"),
    QStringLiteral("Zeichen"), QStringLiteral("Suchstring")};

namespace {

const QString kDirectoryHint = QStringLiteral("Wählen Sie ein Verzeichnis");

// The window definition's column widths of the Result table, in its pixels.
constexpr std::array<int, ResultModel::kColumns> kResultColumnWidths = {163, 64, 64, 64, 64};
// The widest values the number columns are meant to show whole.
const std::array<QString, ResultModel::kColumns> kWidestValues = {
    QString(), QStringLiteral("999.999"), QStringLiteral("1024.00 Byte"),
    QStringLiteral("9.999.999"), QStringLiteral("99.999")};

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

// Picture numbers of the buttons that have no menu entry.
constexpr int kNewPicture = 20;
constexpr int kDeletePicture = 21;

// Where a File-type list entry keeps its mask as bytes.
constexpr int kMaskRole = Qt::UserRole;

// An unticked entry of a check-list.
QListWidgetItem* MakeCheckItem(const QString& text) {
  auto* item = new QListWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  item->setCheckState(Qt::Unchecked);
  return item;
}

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
  list->setCursor(Qt::PointingHandCursor);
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

void InsertFileType(QListWidget* list, int row, const std::string& mask, bool ticked) {
  QListWidgetItem* item = MakeCheckItem(ToQt(mask));
  item->setData(kMaskRole, QByteArray::fromStdString(mask));
  if (ticked) item->setCheckState(Qt::Checked);
  list->insertItem(row, item);
}

std::string MaskOf(const QListWidgetItem* item) {
  return item->data(kMaskRole).toByteArray().toStdString();
}

// The command column's buttons and their tops on a page, in the window definition's pixels.
const std::pair<QPushButton * TFMainForm::*, int> TFMainForm::kCommandButtons[3] = {
    {&TFMainForm::btnCount, 8}, {&TFMainForm::btnAbout, 264}, {&TFMainForm::btnExit, 288}};

// ---------------------------------------------------------------------------------------------
// Creation

void TFMainForm::Create(QMainWindow* window, QAbstractItemModel* results, QAbstractItemModel* log) {
  auto* central = new QWidget(window);
  window->setCentralWidget(central);

  pcMain = Named(new QTabWidget(central), "pcMain");
  pcMain->tabBar()->setCursor(Qt::PointingHandCursor);

  CreateSetupPage(window);
  CreateResultPage(window, results);
  CreateLogPage(window, log);
  pcMain->setCurrentWidget(tabSetup);

  CreateCommandButtons(window);
  CreateMenu(window);
  CreateStatusLine(window);
}

void TFMainForm::CreateSetupPage(QWidget* window) {
  tabSetup = Named(new Page, "tabSetup");
  pcMain->addTab(tabSetup, QStringLiteral("Einstellungen"));

  labDirectory = Named(new QLabel(QStringLiteral("Verzeichnis"), tabSetup), "labDirectory");

  edtDirectory = Named(new QLineEdit(QStringLiteral("/"), tabSetup), "edtDirectory");
  edtDirectory->setMaxLength(INT_MAX);
  HintTracker::SetHint(edtDirectory, QStringLiteral("Dieses Verzeichnis wird durchsucht"));

  btnBrowse = Named(new QToolButton(tabSetup), "btnBrowse");
  btnBrowse->setAutoRaise(true);
  btnBrowse->setFocusPolicy(Qt::NoFocus);
  btnBrowse->setIcon(Picture(window->style(), 11));
  btnBrowse->setCursor(Qt::PointingHandCursor);
  HintTracker::SetHint(btnBrowse, kDirectoryHint);

  cbxSearchText =
      MakeCheckBox(tabSetup, "cbxSearchText", "Häufigkeit der Zeichenfolge",
                   "Zusätzliche Suche nach einer angegebenen Zeichenfolge", /*ticked=*/false);

  edtSearchText = Named(new QComboBox(tabSetup), "edtSearchText");
  edtSearchText->setEditable(true);
  edtSearchText->setInsertPolicy(QComboBox::NoInsert);
  edtSearchText->addItems({QStringLiteral("begin"), QStringLiteral("class"),
                           QStringLiteral("program"), QStringLiteral("unit")});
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

  labFileTypes = Named(new QLabel(QStringLiteral("Dateitypen"), tabSetup), "labFileTypes");
  lbxFileTypes =
      MakeCheckList(tabSetup, "lbxFileTypes", "Wählen Sie die zu durchsuchenden Dateiformate aus");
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
  for (const char* kind : {"/* ... */", "// ...", "{ ... }"}) {
    lbxCommentTypes->addItem(MakeCheckItem(QString::fromLatin1(kind)));
  }
}

void TFMainForm::CreateResultPage(QWidget* window, QAbstractItemModel* results) {
  tabResult = Named(new Page, "tabResult");
  pcMain->addTab(tabResult, QStringLiteral("Ergebnis"));

  tblResult = Named(new QTableView(tabResult), "tblResult");
  tblResult->setModel(results);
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
  tableFont.setPixelSize(std::max(
      13, static_cast<int>(std::lround(QFontInfo(window->font()).pixelSize() * 13.0 / 11.0))));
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
    auto* label = Named(new QLabel(QString::fromUtf8(entry.caption), tabResult), entry.name);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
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
  lbxResult->setUniformItemSizes(true);
  lbxResult->setSelectionMode(QAbstractItemView::SingleSelection);
  lbxResult->setEditTriggers(QAbstractItemView::NoEditTriggers);

  btnSaveLogFile = MakeButton(tabLogFile, "btnSaveLogFile", Picture(window->style(), 19),
                              "Speichern", "Protokoll in einer Datei speichern");
}

void TFMainForm::CreateCommandButtons(QMainWindow* window) {
  QWidget* central = window->centralWidget();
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
      if (entry.action == nullptr) {
        Named(menu->addSeparator(), entry.name);
        continue;
      }
      QAction* action = Named(menu->addAction(Picture(window->style(), entry.picture),
                                              QString::fromUtf8(entry.caption)),
                              entry.name);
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
  pnlStatusBar = Named(new QLabel(bar), "pnlStatusBar");
  bar->addWidget(pnlStatusBar, 1);
}

// ---------------------------------------------------------------------------------------------
// Geometry: the window definition's pixels, scaled so that the system font fits everywhere.

void TFMainForm::Place(QMainWindow* window) {
  ComputeScale();
  PlaceSetupPage();
  PlaceResultPage();
  PlaceLogPage();

  // The command column lies over the pages; PlaceCommandButtons moves it onto them.
  for (const auto& [button, top] : kCommandButtons) {
    PlaceAt(this->*button, kColumnLeft, top, kColumnWidth, 25);
  }

  const QSize page(X(kPageWidth), Y(kPageHeight));
  for (QWidget* widget : {tabSetup, tabResult, tabLogFile}) {
    static_cast<Page*>(widget)->SetSizeHint(page);
  }
  const QSize pages = pcMain->sizeHint();
  pcMain->setGeometry(0, 0, pages.width(), pages.height());
  window->centralWidget()->setFixedSize(pages);
  window->setFixedSize(window->sizeHint());
  SetFocusOrder(window);
}

void TFMainForm::ComputeScale() {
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

int TFMainForm::X(int pixels) const {
  return static_cast<int>(std::lround(pixels * scaleX_));
}

int TFMainForm::Y(int pixels) const {
  return static_cast<int>(std::lround(pixels * scaleY_));
}

void TFMainForm::PlaceAt(QWidget* control, int x, int y, int width, int height) const {
  control->setGeometry(X(x), Y(y), X(x + width) - X(x), Y(y + height) - Y(y));
}

void TFMainForm::PlaceSetupPage() {
  // A label as wide as its text, centred on a row of the given height.
  const auto placeLabel = [&](QLabel* label, int x, int y, int height, bool rightAligned) {
    label->setAlignment((rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    const int width = label->sizeHint().width();
    const int left = rightAligned ? X(x) - width : X(x);
    label->setGeometry(left, Y(y), width, Y(y + height) - Y(y));
  };
  placeLabel(labDirectory, 8, 8, 21, false);
  PlaceAt(edtDirectory, 72, 8, 334, 21);
  PlaceAt(btnBrowse, 408, 8, 25, 21);
  PlaceAt(cbxSearchText, 8, 40, 160, 21);
  PlaceAt(edtSearchText, 168, 40, 265, 21);
  PlaceAt(cbxSearchSubdirectories, 8, 64, 230, 17);
  PlaceAt(cbxCountSpaces, 8, 88, 230, 17);
  PlaceAt(cbxCountComments, 8, 112, 230, 17);
  placeLabel(labFileTypes, kListLabelRight, 64, 13, true);
  PlaceAt(lbxFileTypes, 320, 64, 113, 129);
  PlaceAt(btnNewFileType, 240, 144, 76, 25);
  PlaceAt(btnDeleteFileType, 240, 168, 76, 25);
  placeLabel(labComments, kListLabelRight, 216, 13, true);
  PlaceAt(lbxCommentTypes, 320, 216, 113, 57);
}

void TFMainForm::PlaceResultPage() {
  PlaceAt(tblResult, 8, 8, 433, 305);
  PlaceResultColumns();
  const std::pair<QLabel*, int> resultLabels[] = {{labResultLines, 64},
                                                  {labResultCharacters, 80},
                                                  {labResultSize, 96},
                                                  {labResultFiles, 112},
                                                  {labResultComments, 128}};
  for (const auto& [label, top] : resultLabels) {
    label->setGeometry(0, Y(top), 0, Y(top + 16) - Y(top));
    SetResultCaption(label, label->text());
  }
}

void TFMainForm::PlaceResultColumns() {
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
}

void TFMainForm::PlaceLogPage() {
  PlaceAt(lbxResult, 8, 8, 433, 305);
  PlaceAt(btnSaveLogFile, kColumnLeft, 240, kColumnWidth, 25);
}

void TFMainForm::PlaceCommandButtons() {
  const QPoint origin = tabSetup->mapTo(pcMain->parentWidget(), QPoint(0, 0));
  for (const auto& [button, top] : kCommandButtons) {
    (this->*button)->move(origin + QPoint(X(kColumnLeft), Y(top)));
  }
}

void TFMainForm::SetResultCaption(QLabel* label, const QString& caption) {
  label->setText(caption);
  const int width = label->sizeHint().width();
  label->setGeometry(X(kResultLabelRight) - width, label->y(), width, label->height());
}

void TFMainForm::SetFocusOrder(QWidget* window) {
  QWidget* const chain[] = {
      pcMain,          edtDirectory, cbxSearchText,    edtSearchText,  cbxSearchSubdirectories,
      cbxCountSpaces,  lbxFileTypes, cbxCountComments, btnNewFileType, btnDeleteFileType,
      lbxCommentTypes, tblResult,    lbxResult,        btnSaveLogFile, btnAbout,
      btnExit,         btnCount};
  for (std::size_t i = 1; i < std::size(chain); ++i) {
    window->setTabOrder(chain[i - 1], chain[i]);
  }
}

}  // namespace tallisk
