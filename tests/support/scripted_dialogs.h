#pragma once

#include <QDialog>
#include <QString>
#include <deque>
#include <optional>
#include <vector>

#include "gui/dialogs.h"

namespace tallisk::testing {

// Dialogs answered from scripts instead of a person: every request is recorded, and the file
// dialogs and the input query take the next scripted answer (a cancel when none is left).
class ScriptedDialogs final : public Dialogs {
 public:
  struct FileRequest {
    QString title;
    QString folder;
    QString fileName;
  };
  struct Query {
    QString caption;
    QString prompt;
    QString text;
  };

  std::optional<QString> ChooseFile(QWidget*, const QString& title,
                                    const QString& fileName) override {
    fileRequests.push_back({title, QString(), fileName});
    return Next(fileAnswers);
  }
  std::optional<QString> ChooseSaveFile(QWidget*, const QString& folder,
                                        const QString& fileName) override {
    saveRequests.push_back({QString(), folder, fileName});
    return Next(saveAnswers);
  }
  void ShowMessage(QWidget*, const QString& text) override { messages.push_back(text); }
  void ShowError(QWidget*, const QString& text) override { errors.push_back(text); }
  std::optional<QString> InputQuery(QWidget*, const QString& caption, const QString& prompt,
                                    const QString& text) override {
    queries.push_back({caption, prompt, text});
    return Next(inputAnswers);
  }
  void ShowModal(QDialog& dialog) override { modals.push_back(&dialog); }

  std::deque<std::optional<QString>> fileAnswers;
  std::deque<std::optional<QString>> saveAnswers;
  std::deque<std::optional<QString>> inputAnswers;

  std::vector<FileRequest> fileRequests;
  std::vector<FileRequest> saveRequests;
  std::vector<Query> queries;
  std::vector<QString> messages;
  std::vector<QString> errors;
  std::vector<QDialog*> modals;

 private:
  static std::optional<QString> Next(std::deque<std::optional<QString>>& answers) {
    // The text is taken out on its own: GCC 12 takes a copied optional<QString> for
    // uninitialised at -O2.
    if (answers.empty()) return std::nullopt;
    const bool given = answers.front().has_value();
    QString text = given ? *answers.front() : QString();
    answers.pop_front();
    if (!given) return std::nullopt;
    return text;
  }
};

}  // namespace tallisk::testing
