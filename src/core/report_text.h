#pragma once

#include <cstdint>
#include <string>

#include "count_stats.h"
#include "report_sink.h"

namespace tallisk {

// The decimal digits of `number` grouped by threes with ".": 1234 gives "1.234".
std::string Grouped(std::int64_t number);

// The header of a type's walk: "Suche ", the directory as typed cut to 50 bytes, the mask.
std::string HeaderEntry(const std::string& directory, const std::string& mask);

// A counted file's log entry: its path cut to 60 bytes, then lines, size and characters:
// "/Quellen/main.cpp (1.234 Zeilen, 35.20 Kb, 30.123 Zeichen)".
std::string FileLogEntry(const std::string& path, const TCountStats& file);

// The log entry of a file judged by its language's syntax, with its code, comment and blank
// lines after its lines: "/Quellen/main.cpp (1.234 Zeilen, 1.000 Code, 200 Kommentar, 34 leer,
// 35.20 Kb, 30.123 Zeichen)".
std::string SyntaxLogEntry(const std::string& path, const TCountStats& file);

// A counted file's table row: full path, grouped lines, size, grouped characters and hits.
ResultRow FileResultRow(const std::string& path, const TCountStats& file);

}  // namespace tallisk
