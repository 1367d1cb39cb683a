#pragma once

#include <QLabel>
#include <QString>

namespace tallisk {

// The status line's one text across its whole width. A text too long for it is cut at its end
// with "…" rather than chopped at the edge, or, where it begins with a path, in that path as the
// Result table cuts one; text() is always the whole text.
class StatusLine final : public QLabel {
  Q_OBJECT

 public:
  explicit StatusLine(QWidget* parent = nullptr);

  // Shows `text`, whose first `pathLength` characters are a path: a text too long is cut there,
  // on the left at a "/" (ElidePath), so that the file name and what follows stay whole.
  void SetPathText(const QString& text, qsizetype pathLength);

  // The text as the line shows it now: whole, or cut with "…" to fit its width.
  QString ShownText() const;

  // As narrow as the status bar makes it: the line never widens the window for a long text.
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  qsizetype pathLength_ = 0;
  QString pathText_;  // the text that pathLength_ belongs to
};

}  // namespace tallisk
