#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tallisk::testing {

// A fresh directory under the system's temporary folder, removed with everything in it when
// the object goes. Paths are handed out as byte strings, the way the engine takes them.
class TempTree {
 public:
  TempTree() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tallisk-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
  }
  ~TempTree() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  // The root, without a trailing "/".
  const std::string& Root() const { return root_; }

  // The full path of `relative` below the root.
  std::string Path(std::string_view relative) const { return root_ + "/" + std::string(relative); }

  // Writes `content` to `relative`, creating the folders on the way.
  std::string File(std::string_view relative, std::string_view content = {}) const {
    const std::string path = Path(relative);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary)
        .write(content.data(), static_cast<std::streamsize>(content.size()));
    return path;
  }

  // Creates the folder `relative` and its parents.
  std::string Dir(std::string_view relative) const {
    const std::string path = Path(relative);
    std::filesystem::create_directories(path);
    return path;
  }

  // Builds a tree from two lists: folders first, then files (with no content).
  void Build(std::initializer_list<std::string_view> dirs,
             std::initializer_list<std::string_view> files) const {
    for (std::string_view dir : dirs) Dir(dir);
    for (std::string_view file : files) File(file);
  }

 private:
  std::string root_;
};

// Reads a whole file as bytes.
inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace tallisk::testing
