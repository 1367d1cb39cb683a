/*
 * Turns totals per language into bars and paints them as a stacked bar chart under a legend.
 * ChartBarsOf sorts and shortens the totals; SetBars keeps bars in bars_ and asks for a repaint,
 * which reaches paintEvent later. Both paintEvent and Picture hand their painter to Paint, so the
 * screen and the exported picture share one layout.
 */
#include "language_chart.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "core/text/report_text.h"
#include "local_text.h"
#include "visible_text.h"

namespace tallisk {

namespace {

// Bars shown by name at most; the rest are summed up in one.
constexpr std::size_t kNamedBars = 12;

// Blank room around the chart and between its parts, in pixels.
constexpr int kMargin = 6;
constexpr int kGap = 6;

}  // namespace

const QColor LanguageChart::kCodeColour(0x2f, 0x6d, 0xb5);
const QColor LanguageChart::kCommentColour(0x5b, 0xa3, 0x5b);
const QColor LanguageChart::kBlankColour(0xc4, 0xc4, 0xc4);

std::vector<ChartBar> ChartBarsOf(const TotalsByKey& totals) {
  std::vector<ChartBar> bars;
  for (const TotalsByKey::Row& row : totals.rows()) {
    bars.push_back(ChartBar{ToQt(row.key), row.stats.Code, row.stats.Comments, row.stats.Blanks});
  }
  // Stable, so languages with equally many lines keep the order of totals.rows().
  std::stable_sort(bars.begin(), bars.end(),
                   [](const ChartBar& a, const ChartBar& b) { return a.Lines() > b.Lines(); });
  // Thirteen languages give twelve named bars and a rest made of one, so the result has at most 13
  // bars. The tail has to be summed before resize drops it.
  if (bars.size() > kNamedBars) {
    ChartBar rest{QStringLiteral("übrige")};
    for (auto bar = bars.begin() + kNamedBars; bar != bars.end(); ++bar) {
      rest.code += bar->code;
      rest.comments += bar->comments;
      rest.blanks += bar->blanks;
    }
    bars.resize(kNamedBars);
    bars.push_back(rest);
  }
  return bars;
}

LanguageChart::LanguageChart(QWidget* parent) : QWidget(parent) {
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
}

void LanguageChart::SetBars(std::vector<ChartBar> bars) {
  bars_ = std::move(bars);
  update();
}

QImage LanguageChart::Picture() const {
  // Allocated in device pixels but painted in logical ones: a 300 x 200 widget at ratio 2 gives
  // 600 x 400 pixels, while Paint still lays out 300 x 200.
  QImage picture(size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
  picture.setDevicePixelRatio(devicePixelRatioF());
  picture.fill(palette().color(QPalette::Base));
  QPainter painter(&picture);
  // Paint measures with the painter's font, and a painter on an image does not start with the
  // widget's.
  painter.setFont(font());
  Paint(painter, rect());
  return picture;
}

void LanguageChart::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  Paint(painter, rect());
}

void LanguageChart::Paint(QPainter& painter, const QRect& whole) const {
  const QRect area = whole.adjusted(kMargin, kMargin / 2, -kMargin, -kMargin / 2);
  const QFontMetrics metrics(painter.font());
  const int line = metrics.height();
  const QColor text = palette().color(QPalette::Text);

  // The legend, one swatch and caption after the other.
  const struct {
    const QColor& colour;
    QString caption;
  } legend[] = {{kCodeColour, QStringLiteral("Code")},
                {kCommentColour, QStringLiteral("Kommentar")},
                {kBlankColour, QStringLiteral("Leer")}};
  int x = area.left();
  const int swatch = std::max(6, line * 2 / 3);
  for (const auto& entry : legend) {
    painter.fillRect(QRect(x, area.top() + (line - swatch) / 2, swatch, swatch), entry.colour);
    x += swatch + kGap / 2;
    painter.setPen(text);
    painter.drawText(QRect(x, area.top(), metrics.horizontalAdvance(entry.caption), line),
                     Qt::AlignLeft | Qt::AlignVCenter, entry.caption);
    x += metrics.horizontalAdvance(entry.caption) + 2 * kGap;
  }
  // Without bars the legend stands alone; returning here also keeps bars_.size() from being a zero
  // divisor below.
  if (bars_.empty()) return;

  // Names on the left, at most a third of the width; the lines on the right.
  int nameWidth = 0;
  int numberWidth = 0;
  // Starts at 1 so that bars without any lines do not cause a division by zero.
  std::int64_t longest = 1;
  for (const ChartBar& bar : bars_) {
    nameWidth = std::max(nameWidth, metrics.horizontalAdvance(VisibleText(bar.name)));
    numberWidth = std::max(numberWidth, metrics.horizontalAdvance(ToQt(Grouped(bar.Lines()))));
    longest = std::max(longest, bar.Lines());
  }
  nameWidth = std::min(nameWidth, area.width() / 3);
  const int top = area.top() + line + kGap;
  // Rows share the height left under the legend, up to two text lines each: with 200 pixels and a
  // line of 15, 13 bars get 15 each and 3 bars get 30. The cast keeps the division signed when the
  // height left is negative.
  const int rowHeight =
      std::min(2 * line, (area.bottom() + 1 - top) / static_cast<int>(bars_.size()));
  const int thickness = std::max(3, rowHeight * 3 / 4);
  const int barLeft = area.left() + nameWidth + kGap;
  // Sets the widest number aside, so even the longest bar leaves room for its own.
  const int barRoom = std::max(1, area.right() + 1 - numberWidth - kGap - barLeft);

  for (std::size_t i = 0; i < bars_.size(); ++i) {
    const ChartBar& bar = bars_[i];
    const int y = top + static_cast<int>(i) * rowHeight;
    painter.setPen(text);
    const QString name = metrics.elidedText(VisibleText(bar.name), Qt::ElideRight, nameWidth);
    painter.drawText(QRect(area.left(), y, nameWidth, rowHeight), Qt::AlignRight | Qt::AlignVCenter,
                     name);
    // Each segment ends where the lines up to it end, so the rounding never adds up.
    const std::int64_t ends[] = {bar.code, bar.code + bar.comments, bar.Lines()};
    const QColor* colours[] = {&kCodeColour, &kCommentColour, &kBlankColour};
    int from = barLeft;
    for (std::size_t part = 0; part < 3; ++part) {
      // With longest 300, barRoom 100 and three parts of 100 lines, the ends fall at 33, 67 and
      // 100, giving widths of 33, 34 and 33.
      const int to =
          barLeft + static_cast<int>(std::lround(static_cast<double>(ends[part]) * barRoom /
                                                 static_cast<double>(longest)));
      if (to > from) {
        painter.fillRect(QRect(from, y + (rowHeight - thickness) / 2, to - from, thickness),
                         *colours[part]);
      }
      from = std::max(from, to);
    }
    painter.setPen(text);
    painter.drawText(QRect(from + kGap, y, area.right() + 1 - from - kGap, rowHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, ToQt(Grouped(bar.Lines())));
  }
}

}  // namespace tallisk
