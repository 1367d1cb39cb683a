#pragma once

#include <string>

#include "core/diff/file_diff.h"
#include "platform/git_repository.h"

// Every text that --git and --diff show, in one place. The messages and the help follow the
// locale (Tr); the report's words are the report's, German under every locale.
namespace tallisk::git_diff_texts {

// Usage errors.
const char* GitNeedsRevision();
const char* GitRevisionWithDiff();
const char* DiffNeedsNew();
const char* DiffTakesNoPath();
const char* DiffOnePath();
const char* JoinWithGit();
const char* ByTypeWithDiff();
const char* SearchWithDiff();
const char* RenamesWithoutDiff();

// Errors of a run (status 2), each after the path or revision it is about.
const char* OutsideRepository();
const char* NoSuchPath();

// The message for `error`, with what it is about first.
std::string GitErrorText(const GitError& error);

// The note for a submodule the walk did not enter.
const char* SubmoduleNote();

// What the report, csv and json call a file's state.
std::string_view StateWord(DiffState state);  // "gleich", "geändert", ...
std::string_view StateName(DiffState state);  // "same", "modified", ...

// The report's table.
inline constexpr char kTableHeading[] = "Änderungen je Sprache:";
inline constexpr char kLanguageColumn[] = "Sprache";
inline constexpr char kStateColumn[] = "Stand";
inline constexpr char kFilesColumn[] = "Dateien";
inline constexpr char kBlankColumn[] = "Leerzeilen";
inline constexpr char kCommentColumn[] = "Kommentare";
inline constexpr char kCodeColumn[] = "Code";
inline constexpr char kTotalRow[] = "Gesamt";
inline constexpr char kBinary[] = "binär";
inline constexpr char kMovedFrom[] = "verschoben von ";

// The help's lines for the options.
const char* GitHelp();
const char* DiffHelp();
const char* RenamesHelp();

}  // namespace tallisk::git_diff_texts
