#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "core/model/totals_by_key.h"

namespace tallisk {

// One bar of the chart of languages: its name and its code, comment and blank lines.
struct ChartBar {
  QString name;
  std::int64_t code = 0;
  std::int64_t comments = 0;
  std::int64_t blanks = 0;

  std::int64_t Lines() const { return code + comments + blanks; }
  friend bool operator==(const ChartBar&, const ChartBar&) = default;
};

// The bars of the languages of `totals`, the most lines (code, comment and blank) first, equal
// ones as the count met them: the 12 largest, then the rest summed up as "übrige".
std::vector<ChartBar> ChartBarsOf(const TotalsByKey& totals);

// A horizontal stacked bar chart: a legend ("Code", "Kommentar", "Leer") above one row per bar,
// its name on the left, its code, comment and blank lines as three segments in proportion to
// the longest bar, and its lines on the right. Painted by itself in the widget's font, so it
// stays readable at any font size.
class LanguageChart final : public QWidget {
  Q_OBJECT

 public:
  // The segments' colours, code, comment and blank.
  static const QColor kCodeColour;
  static const QColor kCommentColour;
  static const QColor kBlankColour;

  explicit LanguageChart(QWidget* parent = nullptr);

  // Shows `bars` from the top down; none for an empty chart.
  void SetBars(std::vector<ChartBar> bars);
  const std::vector<ChartBar>& Bars() const { return bars_; }

  // The chart as a picture of the widget's size, as it is painted.
  QImage Picture() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Paint(QPainter& painter, const QRect& area) const;

  std::vector<ChartBar> bars_;
};

}  // namespace tallisk
