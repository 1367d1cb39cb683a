/*
 * Looks a number up in a fixed table that pairs it with a theme icon name and a standard icon of
 * the style.
 */
#include "image_list.h"

#include <QStyle>

namespace tallisk {

QIcon Picture(const QStyle* style, int number) {
  struct Entry {
    int number;
    const char* theme;
    QStyle::StandardPixmap fallback;
  };
  static constexpr Entry kPictures[] = {
      {3, "application-exit", QStyle::SP_DialogCloseButton},
      {5, "internet-web-browser", QStyle::SP_DriveNetIcon},
      {7, "help-about", QStyle::SP_MessageBoxInformation},
      {8, "mail-send", QStyle::SP_CommandLink},
      {9, "edit-copy", QStyle::SP_FileDialogContentsView},
      {11, "folder-open", QStyle::SP_DirOpenIcon},
      {13, "system-run", QStyle::SP_MediaPlay},
      {19, "document-save", QStyle::SP_DialogSaveButton},
      {20, "list-add", QStyle::SP_FileDialogNewFolder},
      {21, "list-remove", QStyle::SP_TrashIcon},
  };
  // The numbers have gaps, so they are searched for rather than used as an index.
  for (const Entry& entry : kPictures) {
    if (entry.number == number) {
      // The fallback is fetched even when the theme has the icon, so a known number needs a
      // non-null style.
      return QIcon::fromTheme(QString::fromLatin1(entry.theme),
                              style->standardIcon(entry.fallback));
    }
  }
  return {};
}

}  // namespace tallisk
