// The main window's form, placed: the window definition's pixels, scaled so that the system
// font fits everywhere.

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "language_chart.h"
#include "umain_form.h"

namespace tallisk {

namespace {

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
// The right edge of the result labels, which grow to the left up to a little right of the
// Result table.
constexpr int kResultLabelRight = 559;
constexpr int kResultLabelLeft = 447;
// The right edge of the labels beside the two check-lists.
constexpr int kListLabelRight = 315;

}  // namespace

// The command column's buttons and their tops on a page, in the window definition's pixels.
const std::pair<QPushButton * TFMainForm::*, int> TFMainForm::kCommandButtons[3] = {
    {&TFMainForm::btnCount, 8}, {&TFMainForm::btnAbout, 264}, {&TFMainForm::btnExit, 288}};

void TFMainForm::Place(QMainWindow* window) {
  ComputeScale();
  PlaceSetupPage();
  PlaceResultPage();
  PlaceLogPage();
  PlaceLanguagesPage();

  // The command column lies over the pages; PlaceCommandButtons moves it onto them.
  for (const auto& [button, top] : kCommandButtons) {
    PlaceAt(this->*button, kColumnLeft, top, kColumnWidth, 25);
  }

  const QSize page(X(kPageWidth), Y(kPageHeight));
  for (QWidget* widget : {tabSetup, tabResult, tabLogFile, tabLanguages}) {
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
      {labDirectory, 62, 21},
      {edtDirectory, 0, 21},
      {btnBrowse, 25, 22},
      {cbxSearchText, 160, 17},
      {edtSearchText, 0, 21},
      {cbxSearchSubdirectories, 230, 17},
      {cbxCountSpaces, 230, 17},
      {cbxCountComments, 230, 17},
      {labFileTypes, 70, 13},
      {btnNewFileType, 76, 25},
      {btnDeleteFileType, 76, 25},
      {labComments, 70, 13},
      {labResultLines, 116, 16},
      {labResultCharacters, 116, 16},
      {labResultSize, 116, 16},
      {labResultFiles, 116, 16},
      {labResultComments, 116, 16},
      {btnSaveLogFile, kColumnWidth, 25},
      {cbxSyntax, 304, 17},
      {cbxGitIgnore, 304, 17},
      {btnSaveLanguages, kColumnWidth, 25},
      {btnCount, kColumnWidth, 25},
      {btnAbout, kColumnWidth, 25},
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
  PlaceAt(cbxSyntax, 8, 232, 304, 17);
  PlaceAt(cbxGitIgnore, 8, 256, 304, 17);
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
    label->setGeometry(X(kResultLabelLeft), Y(top), X(kResultLabelRight) - X(kResultLabelLeft),
                       Y(top + 16) - Y(top));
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
  const int pathMinimum = header.horizontalAdvance(kResultHeader[0]) + 16;
  if (tblResult->model()->columnCount() == ResultModel::kColumns) {
    tblResult->setColumnWidth(
        0, std::max(pathMinimum, tblResult->width() - frame - scrollBar - numbersWidth));
    return;
  }
  tblResult->setColumnWidth(0, std::max(pathMinimum, X(kResultColumnWidths[0])));
  const QString widest[] = {QStringLiteral("Objective-C++"), QStringLiteral("999.999"),
                            QStringLiteral("999.999"), QStringLiteral("999.999")};
  for (int extra = 0; extra < ResultModel::kSyntaxColumns; ++extra) {
    const auto index = static_cast<std::size_t>(extra);
    tblResult->setColumnWidth(ResultModel::kColumns + extra,
                              std::max(header.horizontalAdvance(kSyntaxHeader[index]) + 16,
                                       cells.horizontalAdvance(widest[index]) + 12));
  }
}

void TFMainForm::PlaceLogPage() {
  PlaceAt(lbxResult, 8, 8, 433, 305);
  PlaceAt(btnSaveLogFile, kColumnLeft, 240, kColumnWidth, 25);
}

void TFMainForm::PlaceLanguagesPage() {
  PlaceAt(tblLanguages, 8, 8, 433, 121);
  PlaceAt(chtLanguages, 8, 134, 433, 179);
  PlaceAt(btnSaveLanguages, kColumnLeft, 240, kColumnWidth, 25);
  // Each number column fits its caption and a number of six digits; the language takes what
  // they leave.
  const QFontMetrics header(tblLanguages->horizontalHeader()->font());
  const QFontMetrics cells(tblLanguages->font());
  const QAbstractItemModel* model = tblLanguages->model();
  int numbers = 0;
  for (int column = 1; column < model->columnCount(); ++column) {
    const int width =
        std::max(header.horizontalAdvance(model->headerData(column, Qt::Horizontal).toString()),
                 cells.horizontalAdvance(QStringLiteral("999.999"))) +
        12;
    tblLanguages->setColumnWidth(column, width);
    numbers += width;
  }
  const int frame = 2 * tblLanguages->frameWidth();
  const int scrollBar = tblLanguages->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  tblLanguages->setColumnWidth(
      0, std::max(header.horizontalAdvance(QStringLiteral("ohne Sprache")) + 12,
                  tblLanguages->width() - frame - scrollBar - numbers));
}

void TFMainForm::PlaceCommandButtons() {
  const QPoint origin = tabSetup->mapTo(pcMain->parentWidget(), QPoint(0, 0));
  for (const auto& [button, top] : kCommandButtons) {
    (this->*button)->move(origin + QPoint(X(kColumnLeft), Y(top)));
  }
}

void TFMainForm::SetResultCaption(QLabel* label, const QString& caption) {
  label->setText(caption);
}

void TFMainForm::SetFocusOrder(QWidget* window) {
  QWidget* const chain[] = {
      pcMain,          edtDirectory, cbxSearchText,    edtSearchText,    cbxSearchSubdirectories,
      cbxCountSpaces,  lbxFileTypes, cbxCountComments, btnNewFileType,   btnDeleteFileType,
      lbxCommentTypes, cbxSyntax,    cbxGitIgnore,     tblResult,        lbxResult,
      btnSaveLogFile,  tblLanguages, chtLanguages,     btnSaveLanguages, btnAbout,
      btnExit,         btnCount};
  for (std::size_t i = 1; i < std::size(chain); ++i) {
    window->setTabOrder(chain[i - 1], chain[i]);
  }
}

}  // namespace tallisk
