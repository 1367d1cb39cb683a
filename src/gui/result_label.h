#pragma once

#include <QFont>
#include <QLabel>

namespace tallisk {

// A result label: its text right-aligned in the room it is given, drawn in a smaller font as
// far as a long number needs to show whole, rather than running over its neighbours.
class ResultLabel final : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

  // The font the text is drawn in: the label's own, or a smaller one where that does not fit.
  QFont ShownFont() const;

  // The size of the text as drawn.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace tallisk
