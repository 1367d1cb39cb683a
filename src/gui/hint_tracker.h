#pragma once

#include <QObject>
#include <QString>

namespace tallisk {

// The application's current hint: follows the status tips of every control and menu entry of
// the application (sent when the pointer enters or leaves a control, or a menu entry is
// highlighted) and announces each change of it.
class HintTracker final : public QObject {
  Q_OBJECT

 public:
  // Starts following the status tips of the whole application.
  explicit HintTracker(QObject* parent = nullptr);
  ~HintTracker() override;

  // The long part of the current hint: the text after its first "|", or all of it when it has
  // none; empty when no hint is current.
  const QString& CurrentHint() const { return current_; }

  // The long part of `hint` by the rule above.
  static QString LongPart(const QString& hint);

  // The short part of `hint`, shown as tooltip: the text before its first "|".
  static QString ShortPart(const QString& hint);

  // Gives a control or menu entry its hint: the short part as tooltip, the whole as status
  // tip, from which the tracker takes the long part.
  template <typename Target>
  static void SetHint(Target* target, const QString& hint) {
    target->setToolTip(ShortPart(hint));
    target->setStatusTip(hint);
  }

 signals:
  // The current hint has changed.
  void HintChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString current_;
};

}  // namespace tallisk
