#pragma once

#include <QString>
#include <string>
#include <vector>

namespace tallisk {

// Writes `entries` to the file `path` as 8-bit text, each entry followed by CR LF, replacing
// the file as a whole: on any failure the file keeps its old content (or is not created).
// Throws std::runtime_error with "Datei "<full path>" kann nicht erstellt werden. <reason>"
// when the file cannot be created, and "Stream-Schreibfehler" when writing it fails.
void SaveLogFile(const QString& path, const std::vector<std::string>& entries);

}  // namespace tallisk
