#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace tallisk::testing {

// A fresh folder per test for a settings store at <folder>/Drevalk/Tallisk.reg, removed
// afterwards even when a test took the write permission away.
class StoreFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tallisk-store-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    folder_ = root_ / "Drevalk";
    file_ = folder_ / "Tallisk.reg";
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(root_, ignored);
  }

  // The store file's bytes; empty when it does not exist.
  std::string ReadFile() const {
    std::ifstream in(file_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Writes the store file as another program might have left it.
  void WriteFile(const std::string& bytes) const {
    std::filesystem::create_directories(folder_);
    std::ofstream(file_, std::ios::binary) << bytes;
  }
  // The names in the store's folder.
  std::set<std::string> FolderEntries() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  std::filesystem::path root_;
  std::filesystem::path folder_;
  std::filesystem::path file_;
};

}  // namespace tallisk::testing
