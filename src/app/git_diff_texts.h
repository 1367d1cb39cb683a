#pragma once

#include <string>

#include "core/diff/file_diff.h"
#include "platform/git_repository.h"

// Every text that --git and --diff show, in one place.
namespace tallisk::git_diff_texts {

// Usage errors.
inline constexpr char kGitNeedsRevision[] =
    "--git verlangt eine REVISION (oder --diff mit zwei Revisionen)";
inline constexpr char kGitRevisionWithDiff[] =
    "Mit --diff nimmt --git keine REVISION an: ALT und NEU sind die Revisionen";
inline constexpr char kDiffNeedsNew[] =
    "--diff verlangt ohne --git zwei Verzeichnisse: --diff ALT NEU";
inline constexpr char kDiffTakesNoPath[] =
    "--diff vergleicht ALT mit NEU; ein PFAD gilt nur zusammen mit --git";
inline constexpr char kDiffOnePath[] = "--git --diff vergleicht einen einzigen PFAD";
inline constexpr char kJoinWithGit[] =
    "--join fügt die Dateien eines Verzeichnisses auf der Platte zusammen: nicht mit --git "
    "oder --diff";
inline constexpr char kByTypeWithDiff[] =
    "--by-type gilt nicht für --diff: der Vergleich gibt seine Summen je Sprache";
inline constexpr char kSearchWithDiff[] = "--search gilt nicht für --diff";
inline constexpr char kRenamesWithoutDiff[] = "--find-renames gilt nur für --diff";

// Errors of a run (status 2), each after the path or revision it is about.
inline constexpr char kOutsideRepository[] = "liegt nicht im git-Repository";
inline constexpr char kNoSuchPath[] = "gibt es in der Revision nicht";

// The message for `error`, with what it is about first.
std::string GitErrorText(const GitError& error);

// The note for a submodule the walk did not enter.
inline constexpr char kSubmoduleNote[] = "Submodul, nicht betreten";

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
inline constexpr char kGitHelp[] =
    "die Revision REVISION (alles, was git rev-parse versteht: ein Tag, ein Zweig, HEAD~3) "
    "des git-Repositorys zählen, das PFAD enthält, ohne sie auszuchecken; mit --diff ohne "
    "REVISION: ALT und NEU sind Revisionen";
inline constexpr char kDiffHelp[] =
    "zeigen, was sich von ALT zu NEU geändert hat (zwei Verzeichnisse, mit --git zwei "
    "Revisionen; mit --git und nur ALT: gegen die Arbeitskopie): Dateien und Zeilen gleich, "
    "geändert, hinzugefügt und entfernt, je Sprache in Code, Kommentar und leer geteilt; "
    "ohne --type jede Datei";
inline constexpr char kRenamesHelp[] =
    "mit --diff eine verschobene Datei unter ihrem neuen Pfad zählen: zwischen zwei Revisionen "
    "nach der Umbenennungserkennung von git (auch geändert), sonst eine unverändert "
    "verschobene";

}  // namespace tallisk::git_diff_texts
