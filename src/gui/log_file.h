#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tallisk {

class FileSystem;

// Writes `entries` to the file `path` (bytes, as the dialog returned it) as 8-bit text, each
// entry followed by CR LF, through `fs`'s safe writer (FileSystem::Create): the text goes to a
// new file beside it, is synced and then renamed over it, so on any failure the file keeps its old
// content (or is not created). A link is written through to the file it leads to; a device or a
// FIFO is written into as it is. Throws std::runtime_error with "Datei "<full path>" kann nicht
// erstellt werden. <German reason>" when the file cannot be created or replaced (a folder or a
// read-only file stands there, the folder is missing or closed), and "Stream-Schreibfehler" when
// writing, syncing or closing the new file fails (a full disk).
void SaveLogFile(FileSystem& fs, const std::string& path, const std::vector<std::string>& entries);

// Writes `bytes` to the file `path` exactly as they are, in the way SaveLogFile writes its text
// and with its errors.
void SaveFileBytes(FileSystem& fs, const std::string& path, std::string_view bytes);

}  // namespace tallisk
