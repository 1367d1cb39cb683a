#pragma once

#include <QObject>

namespace tallisk {

// The application's busy state during a run on the GUI thread: for its lifetime it shows the
// wait cursor and drops every key, mouse, wheel, touch and shortcut event and every close
// request of the whole application, so none of them acts during the run or after it.
class InputGuard final : public QObject {
  Q_OBJECT

 public:
  InputGuard();
  // Drops the input that is still queued, then lets input through again.
  ~InputGuard() override;
  InputGuard(const InputGuard&) = delete;
  InputGuard& operator=(const InputGuard&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tallisk
