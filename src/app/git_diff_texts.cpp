/*
 * Holds the wording of the git options: usage errors, path problems, help lines and the words for
 * a file's state. Messages and help go through Tr on every call, so they follow the locale in
 * force at that moment. The state words skip Tr and are the same everywhere. GitErrorText is the
 * one function that composes a message, from the kind and subject of a GitError.
 */
#include "app/git_diff_texts.h"

#include "app/messages.h"

namespace tallisk::git_diff_texts {

const char* GitNeedsRevision() {
  return Tr("--git needs a REVISION (or --diff with two revisions)");
}

const char* GitRevisionWithDiff() {
  return Tr("with --diff, --git takes no REVISION: OLD and NEW are the revisions");
}

const char* DiffNeedsNew() {
  return Tr("without --git, --diff needs two folders: --diff OLD NEW");
}

const char* DiffTakesNoPath() {
  return Tr("--diff compares OLD with NEW; a PATH goes only with --git");
}

const char* DiffOnePath() {
  return Tr("--git --diff compares one PATH only");
}

const char* JoinWithGit() {
  return Tr("--join joins the files of a folder on disk: not with --git or --diff");
}

const char* ByTypeWithDiff() {
  return Tr("--by-type does not apply to --diff: the comparison gives its totals per language");
}

const char* SearchWithDiff() {
  return Tr("--search does not apply to --diff");
}

const char* RenamesWithoutDiff() {
  return Tr("--find-renames applies to --diff only");
}

// This text and the next two have no subject of their own: the caller prints the path in front, so
// each must read on from it.
const char* OutsideRepository() {
  return Tr("is not in the git repository");
}

const char* NoSuchPath() {
  return Tr("does not exist in the revision");
}

const char* SubmoduleNote() {
  return Tr("submodule, not entered");
}

const char* GitHelp() {
  return Tr(
      "count revision REVISION (anything git rev-parse takes: a tag, a branch, HEAD~3) of the git "
      "repository that holds PATH, without checking it out; with --diff and no REVISION: OLD and "
      "NEW are revisions");
}

const char* DiffHelp() {
  return Tr(
      "show what changed from OLD to NEW (two folders; with --git two revisions; with --git and "
      "OLD alone: against the work tree): files and lines same, modified, added and removed, per "
      "language split into code, comment and blank; without --type every file");
}

const char* RenamesHelp() {
  return Tr(
      "with --diff, count a moved file under its new path: between two revisions by git's rename "
      "detection (also when changed), otherwise one moved unchanged");
}

std::string GitErrorText(const GitError& error) {
  // Most kinds put the subject in front, so a subject of "v9" gives "v9: unknown revision". A
  // missing object has it inside the sentence instead, where a translation can place it freely.
  // kOther leaves the switch and takes the error's own text.
  switch (error.kind()) {
    case GitError::Kind::kNoRepository:
      return error.subject() + ": " + Tr("not a git repository (nor any folder above it)");
    case GitError::Kind::kUnknownRevision:
      return error.subject() + ": " + Tr("unknown revision");
    case GitError::Kind::kMissingObject:
      return Fill(Tr("object %1 is missing from the repository (a shallow or partial clone?)"),
                  {error.subject()});
    case GitError::Kind::kOther:
      break;
  }
  return error.subject() + ": " + error.what();
}

std::string_view StateWord(DiffState state) {
  // There is no default case, so a compiler that checks switches over enums can point out a new
  // state left out here.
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
  // Reached only by a value that is none of the enumerators.
  return "";
}

// The English counterpart of StateWord; a new state needs a case in both.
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
