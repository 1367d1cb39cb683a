/*
 * Declares the Dialogs implementation that opens real Qt boxes; TFMain holds only a Dialogs
 * reference, so its handlers work the same with another implementation behind it.
 */
#pragma once

#include "dialogs.h"

namespace tallisk {

// The dialogs of a real session, built from QFileDialog, QMessageBox and QInputDialog.
class QtDialogs final : public Dialogs {
 public:
  // An empty optional means no choice was made: TFMain then leaves its fields and remembered names
  // alone.
  std::optional<QString> ChooseFile(QWidget* parent, const QString& title,
                                    const QString& fileName) override;
  std::optional<QString> ChooseSaveFile(QWidget* parent, const QString& folder,
                                        const QString& fileName) override;
  void ShowMessage(QWidget* parent, const QString& text) override;
  void ShowError(QWidget* parent, const QString& text) override;
  std::optional<QString> InputQuery(QWidget* parent, const QString& caption, const QString& prompt,
                                    const QString& text) override;
  void ShowModal(QDialog& dialog) override;
};

}  // namespace tallisk
