#pragma once

#include <QObject>

class QAbstractButton;
class QWidget;

namespace tallisk {

// Gives a main window a default button: Enter or Return pressed in any control of `window`
// presses `button`, except on a focused push button, which Enter presses itself. Keys in other
// windows, such as an open drop-down list, are left alone.
class DefaultButton final : public QObject {
  Q_OBJECT

 public:
  DefaultButton(QWidget* window, QAbstractButton* button);
  ~DefaultButton() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  QAbstractButton* button_;
};

}  // namespace tallisk
