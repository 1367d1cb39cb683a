/*
 * Writes text or raw bytes to a file and turns I/O errors into the messages for the user.
 * SaveLogFile joins its entries and leaves the writing to SaveFileBytes, where failures of Create
 * and of Write or Close get different messages.
 */
#include "log_file.h"

#include <memory>
#include <stdexcept>

#include "core/text/OrvoTools.h"
#include "platform/file_system.h"
#include "platform/io_error.h"
#include "platform/system_reason.h"

namespace tallisk {

namespace {

[[noreturn]] void ThrowCannotCreate(const std::string& path, int error) {
  // A relative path is completed with the current folder for the message only.
  const std::string full = path.starts_with('/') ? path : CurrentDir() + "/" + path;
  throw std::runtime_error("Datei \"" + full + "\" kann nicht erstellt werden. " +
                           SystemReason(error));
}

[[noreturn]] void ThrowWriteError() {
  throw std::runtime_error("Stream-Schreibfehler");
}

}  // namespace

void SaveLogFile(FileSystem& fs, const std::string& path, const std::vector<std::string>& entries) {
  std::string text;
  std::size_t length = 0;
  // The 2 is for CR LF, so the text is built without reallocating.
  for (const std::string& entry : entries) length += entry.size() + 2;
  text.reserve(length);
  for (const std::string& entry : entries) {
    text += entry;
    text += "\r\n";
  }
  SaveFileBytes(fs, path, text);
}

void SaveFileBytes(FileSystem& fs, const std::string& path, std::string_view text) {
  std::unique_ptr<OutputFile> file;
  try {
    file = fs.Create(path);
  } catch (const IoError& error) {
    ThrowCannotCreate(path, error.systemError());
  }
  try {
    file->Write(text.data(), text.size());
    // Closed inside the try, so an error that shows only on closing is reported too.
    file->Close();
  } catch (const IoError&) {
    ThrowWriteError();
  }
}

}  // namespace tallisk
