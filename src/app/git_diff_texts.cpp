#include "app/git_diff_texts.h"

namespace tallisk::git_diff_texts {

std::string GitErrorText(const GitError& error) {
  switch (error.kind()) {
    case GitError::Kind::kNoRepository:
      return error.subject() + ": kein git-Repository (auch in keinem Verzeichnis darüber)";
    case GitError::Kind::kUnknownRevision:
      return error.subject() + ": unbekannte Revision";
    case GitError::Kind::kMissingObject:
      return "Objekt " + error.subject() +
             " fehlt im Repository (ein flacher oder unvollständiger Klon?)";
    case GitError::Kind::kOther:
      break;
  }
  return error.subject() + ": " + error.what();
}

std::string_view StateWord(DiffState state) {
  switch (state) {
    case DiffState::kSame:
      return "gleich";
    case DiffState::kModified:
      return "geändert";
    case DiffState::kAdded:
      return "hinzugefügt";
    case DiffState::kRemoved:
      return "entfernt";
  }
  return "";
}

std::string_view StateName(DiffState state) {
  switch (state) {
    case DiffState::kSame:
      return "same";
    case DiffState::kModified:
      return "modified";
    case DiffState::kAdded:
      return "added";
    case DiffState::kRemoved:
      return "removed";
  }
  return "";
}

}  // namespace tallisk::git_diff_texts
