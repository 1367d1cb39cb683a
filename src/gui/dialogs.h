#pragma once

#include <QString>
#include <optional>

class QDialog;
class QWidget;

namespace tallisk {

// The modal dialogs of the main window, behind one seam so tests can answer them.
class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // The directory choice: an open-file dialog titled `title` with `fileName` preset (its
  // folder is where it starts) that also accepts names of files that do not exist. Returns
  // the confirmed full path, or nothing when cancelled.
  virtual std::optional<QString> ChooseFile(QWidget* parent, const QString& title,
                                            const QString& fileName) = 0;

  // The save dialog: starts in `folder` (or the folder of `fileName` when that holds one)
  // with `fileName` preset and replaces files without asking. Returns the confirmed full
  // path, or nothing when cancelled.
  virtual std::optional<QString> ChooseSaveFile(QWidget* parent, const QString& folder,
                                                const QString& fileName) = 0;

  // A plain message box titled "Tallisk" with one OK button; returns when it is closed.
  virtual void ShowMessage(QWidget* parent, const QString& text) = 0;

  // The default error box: `text`, caption "Tallisk", error icon, one OK button.
  virtual void ShowError(QWidget* parent, const QString& text) = 0;

  // A one-line input query with OK and "Abbrechen", at most 255 characters, starting with
  // `text` selected. Returns the field's text on OK, nothing otherwise.
  virtual std::optional<QString> InputQuery(QWidget* parent, const QString& caption,
                                            const QString& prompt, const QString& text) = 0;

  // Shows `dialog` modally and returns when it is closed.
  virtual void ShowModal(QDialog& dialog) = 0;
};

}  // namespace tallisk
