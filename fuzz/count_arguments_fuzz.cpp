// Any command line given to tallisk-count ends with exit status 0, 1 or 2 and lets no
// exception escape. Arguments are the input split at NUL bytes; the file system has nothing
// in it, so no run touches the disk.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/count_command.h"
#include "platform/io_error.h"

namespace {

class EmptyFileSystem final : public tallisk::FileSystem {
 public:
  std::unique_ptr<tallisk::Directory> OpenDirectory(const std::string&) override { return nullptr; }
  std::unique_ptr<tallisk::InputFile> OpenRead(const std::string&) override { return nullptr; }
  std::unique_ptr<tallisk::OutputFile> Create(const std::string&) override {
    throw tallisk::IoError(5);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words{"tallisk-count"};
  std::string word;
  for (std::size_t i = 0; i < size && words.size() < 32; ++i) {
    if (data[i] == 0) {
      words.push_back(std::move(word));
      word.clear();
    } else {
      word.push_back(static_cast<char>(data[i]));
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  argv.push_back(nullptr);

  EmptyFileSystem fs;
  std::ostringstream out, err;
  const int status =
      tallisk::RunCountCommand(static_cast<int>(words.size()), argv.data(), out, err, fs);
  if (status < 0 || status > 2) std::abort();
  return 0;
}
