#pragma once

#include <QObject>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

class QLineEdit;
class QMimeData;
class QWidget;

namespace tallisk {

// Takes folders dropped onto `targets`: a local folder, or a local file for the folder it is
// in, is handed to `take` as that folder's path (bytes) with a trailing "/". Drops of anything
// else are left to the targets themselves. Lives as long as `owner`.
class FolderDrop final : public QObject {
  Q_OBJECT

 public:
  FolderDrop(QObject* owner, std::initializer_list<QWidget*> targets,
             std::function<void(const std::string&)> take);

  // The folder the first local file or folder of `data` names, as the bytes of its path with a
  // trailing "/"; nothing when it names none. A name that is not valid UTF-8 keeps its bytes.
  static std::optional<std::string> FolderOf(const QMimeData* data);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(const std::string&)> take_;
};

}  // namespace tallisk
