#include "folder_drop.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

namespace tallisk {

FolderDrop::FolderDrop(QLineEdit* field, std::initializer_list<QWidget*> targets)
    : QObject(field), field_(field) {
  for (QWidget* target : targets) {
    target->setAcceptDrops(true);
    target->installEventFilter(this);
  }
}

QString FolderDrop::FolderOf(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return {};
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) continue;
    const QFileInfo info(url.toLocalFile());
    QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
  }
  return {};
}

bool FolderDrop::eventFilter(QObject* /*watched*/, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (FolderOf(drag->mimeData()).isNull()) return false;
      drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const QString folder = FolderOf(drop->mimeData());
      if (folder.isNull()) return false;
      field_->setText(folder);
      drop->acceptProposedAction();
      return true;
    }
    default:
      return false;
  }
}

}  // namespace tallisk
