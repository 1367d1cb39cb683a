/*
 * Turns drags over the target widgets into calls of one callback. The constructor puts the same
 * event filter on each target, and the filter puts hovering drags and the drop itself to the same
 * test, FolderOf. Only a drop reaches the callback.
 */
#include "folder_drop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <filesystem>
#include <system_error>
#include <utility>

namespace tallisk {

namespace {

// The bytes of a local file URL's path. QUrl::toLocalFile decodes them as UTF-8, which turns a
// name in another encoding into U+FFFD; the percent-encoded form still holds every byte.
std::string LocalPathBytes(const QUrl& url) {
  return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

}  // namespace

FolderDrop::FolderDrop(QObject* owner, std::initializer_list<QWidget*> targets,
                       std::function<void(const std::string&)> take)
    : QObject(owner), take_(std::move(take)) {
  for (QWidget* target : targets) {
    target->setAcceptDrops(true);
    target->installEventFilter(this);
  }
}

std::optional<std::string> FolderDrop::FolderOf(const QMimeData* data) {
  // Events without URLs, such as dragged text, end here, so a target's own handling still gets
  // them.
  if (data == nullptr || !data->hasUrls()) return std::nullopt;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) continue;
    std::string path = LocalPathBytes(url);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    std::error_code error;
    // A path that is no directory, or cannot be examined, loses its last part: "/home/a.txt"
    // becomes "/home/". Without any "/", rfind gives npos, npos + 1 wraps to 0 and the whole text
    // goes, leaving "/" after the next line.
    if (!std::filesystem::is_directory(path, error)) path.erase(path.rfind('/') + 1);
    if (path.empty() || path.back() != '/') path += '/';
    return path;
  }
  return std::nullopt;
}

bool FolderDrop::eventFilter(QObject* /*watched*/, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      // False passes the event on to the target's own handling.
      if (!FolderOf(drag->mimeData())) return false;
      drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const std::optional<std::string> folder = FolderOf(drop->mimeData());
      if (!folder) return false;
      take_(*folder);
      drop->acceptProposedAction();
      return true;
    }
    default:
      return false;
  }
}

}  // namespace tallisk
