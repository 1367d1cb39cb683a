#pragma once

#include <QObject>
#include <QString>
#include <initializer_list>

class QLineEdit;
class QMimeData;
class QWidget;

namespace tallisk {

// Takes folders dropped onto `targets`: a local folder, or a local file for the folder it is
// in, sets `field` to that folder's path with a trailing "/", replacing what was there. Drops
// of anything else are left to the targets themselves. Lives as long as `field`.
class FolderDrop final : public QObject {
  Q_OBJECT

 public:
  FolderDrop(QLineEdit* field, std::initializer_list<QWidget*> targets);

  // The folder the first local file or folder of `data` names, with a trailing "/"; a null
  // text when it names none.
  static QString FolderOf(const QMimeData* data);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* field_;
};

}  // namespace tallisk
