#pragma once

#include <QLabel>
#include <QString>

namespace tallisk {

// The status line's one text across its whole width. A text too long for it is cut at its end
// with "…" rather than chopped at the edge; text() is always the whole text.
class StatusLine final : public QLabel {
  Q_OBJECT

 public:
  explicit StatusLine(QWidget* parent = nullptr);

  // The text as the line shows it now: whole, or cut with "…" to fit its width.
  QString ShownText() const;

  // As narrow as the status bar makes it: the line never widens the window for a long text.
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace tallisk
