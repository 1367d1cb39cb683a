#include "qt_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <algorithm>

namespace tallisk {

namespace {

const QString kTitle = QStringLiteral("Tallisk");

// Room in a title bar beside its text, in title bar heights: the window's icon and the buttons
// to minimise, maximise and close, taken on both sides, as a centred title needs it.
constexpr int kTitleBarButtons = 8;

// A file dialog's files with their sizes and dates written as the application's default locale
// writes them; Qt's file model itself takes the system's locale from the environment.
class LocaleFileDetails final : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || files == nullptr || !index.isValid()) {
      return QIdentityProxyModel::data(index, role);
    }
    const QModelIndex file = mapToSource(index);
    switch (index.column()) {
      case kSizeColumn:
        if (files->isDir(file)) break;
        return QLocale().formattedDataSize(files->size(file));
      case kDateColumn:
        return QLocale().toString(files->lastModified(file), QLocale::ShortFormat);
      default:
        break;
    }
    return QIdentityProxyModel::data(index, role);
  }

 private:
  // QFileSystemModel's columns: name, size, type, date modified.
  static constexpr int kSizeColumn = 1;
  static constexpr int kDateColumn = 3;
};

// Gives `dialog` the default locale's sizes and dates (where Qt draws the dialog itself).
void Localise(QFileDialog& dialog) {
  dialog.setProxyModel(new LocaleFileDetails(&dialog));
}

// The confirmed path of a file dialog that ended with OK.
std::optional<QString> Confirmed(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

// Points `dialog` at the folder and name of `fileName`, or at `folder` when the name has none.
void Preset(QFileDialog& dialog, const QString& folder, const QString& fileName) {
  const QFileInfo info(fileName);
  if (fileName.contains(QLatin1Char('/'))) {
    dialog.setDirectory(info.absolutePath());
  } else if (!folder.isEmpty()) {
    dialog.setDirectory(folder);
  }
  dialog.selectFile(info.fileName());
}

// Places the message box `box` with its client area centred over that of `parent`'s window,
// inside the screen. Qt's own placing guesses the window frame's size while no window has one
// yet, so a box shown at start-up would sit apart from the later ones.
void CentreOver(QMessageBox& box, QWidget* parent) {
  if (parent == nullptr || !parent->window()->isVisible()) return;
  const QWidget* window = parent->window();
  QRect area(QPoint(), box.sizeHint().expandedTo(box.minimumSize()));
  area.moveCenter(window->geometry().center());
  if (const QScreen* screen = window->screen()) {
    const QRect room = screen->availableGeometry();
    area.moveLeft(
        std::clamp(area.left(), room.left(), std::max(room.left(), room.right() - area.width())));
    area.moveTop(
        std::clamp(area.top(), room.top(), std::max(room.top(), room.bottom() - area.height())));
  }
  box.setGeometry(area);
}

// Shows a message box titled "Tallisk" with one OK button over `parent`.
void ShowBox(QMessageBox::Icon icon, QWidget* parent, const QString& text) {
  QMessageBox box(icon, kTitle, text, QMessageBox::Ok, parent);
  CentreOver(box, parent);
  box.exec();
}

}  // namespace

std::optional<QString> QtDialogs::ChooseFile(QWidget* parent, const QString& title,
                                             const QString& fileName) {
  QFileDialog dialog(parent, title);
  Localise(dialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::AnyFile);
  Preset(dialog, QString(), fileName);
  return Confirmed(dialog);
}

std::optional<QString> QtDialogs::ChooseSaveFile(QWidget* parent, const QString& folder,
                                                 const QString& fileName) {
  QFileDialog dialog(parent);
  Localise(dialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  Preset(dialog, folder, fileName);
  return Confirmed(dialog);
}

void QtDialogs::ShowMessage(QWidget* parent, const QString& text) {
  ShowBox(QMessageBox::NoIcon, parent, text);
}

void QtDialogs::ShowError(QWidget* parent, const QString& text) {
  ShowBox(QMessageBox::Critical, parent, text);
}

std::optional<QString> QtDialogs::InputQuery(QWidget* parent, const QString& caption,
                                             const QString& prompt, const QString& text) {
  QInputDialog dialog(parent);
  dialog.setWindowTitle(caption);
  dialog.setLabelText(prompt);
  dialog.setTextValue(text);
  dialog.setOkButtonText(QStringLiteral("OK"));
  dialog.setCancelButtonText(QStringLiteral("Abbrechen"));
  // Wide enough for the window manager to show the whole title beside its icon and buttons
  // (titles are often bold). The dialog sizes itself to its layout, so the field takes the width.
  QFont titleFont = dialog.font();
  titleFont.setBold(true);
  const int titleBar = dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &dialog);
  const int titleWidth =
      QFontMetrics(titleFont).horizontalAdvance(caption) + kTitleBarButtons * titleBar;
  if (auto* field = dialog.findChild<QLineEdit*>()) {
    field->setMaxLength(255);
    field->selectAll();
    const QMargins margins =
        dialog.layout() != nullptr ? dialog.layout()->contentsMargins() : QMargins();
    field->setMinimumWidth(titleWidth - margins.left() - margins.right());
  }
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue();
}

void QtDialogs::ShowModal(QDialog& dialog) {
  dialog.exec();
}

}  // namespace tallisk
