/*
 * Maps each index and its pack once, at construction, then answers reads by asking the packs in
 * sorted order for an object id. The packs hold only views into the mappings, so the two are kept
 * side by side for the owner's lifetime. A pack that cannot be mapped or an object that cannot be
 * read yields nothing, and GitRepository then turns to libgit2.
 */
#include "git_pack_files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <span>

namespace tallisk {

// A file mapped read-only for as long as it lives; empty when it could not be mapped.
class GitPackFiles::Mapping {
 public:
  explicit Mapping(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
      void* at = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (at != MAP_FAILED) {
        bytes_ = {static_cast<const unsigned char*>(at), static_cast<std::size_t>(st.st_size)};
      }
    }
    // The mapping stays valid without the descriptor, so none is held open per pack.
    close(fd);
  }
  ~Mapping() {
    if (!bytes_.empty()) munmap(const_cast<unsigned char*>(bytes_.data()), bytes_.size());
  }
  Mapping(const Mapping&) = delete;
  Mapping& operator=(const Mapping&) = delete;
  std::span<const unsigned char> bytes() const noexcept { return bytes_; }

 private:
  std::span<const unsigned char> bytes_;
};

GitPackFiles::GitPackFiles(const std::string& objects) {
  std::error_code error;
  std::vector<std::string> indexes;
  // With `error` passed, a pack folder that cannot be opened gives an empty loop and so no packs.
  for (const auto& entry : std::filesystem::directory_iterator(objects + "pack", error)) {
    const std::string path = entry.path().string();
    if (path.ends_with(".idx")) indexes.push_back(path);
  }
  // Sorted, so that every run looks through the packs in the same order.
  std::sort(indexes.begin(), indexes.end());
  for (const std::string& index : indexes) {
    auto indexBytes = std::make_unique<Mapping>(index);
    auto packBytes = std::make_unique<Mapping>(index.substr(0, index.size() - 4) + ".pack");
    std::optional<GitPack> pack = GitPack::Over(indexBytes->bytes(), packBytes->bytes());
    if (!pack) continue;
    packs_.push_back(std::move(*pack));
    // Moving the pointers leaves the mapped bytes in place, so the spans inside the pack stay
    // valid.
    mappings_.push_back(std::move(indexBytes));
    mappings_.push_back(std::move(packBytes));
  }
}

GitPackFiles::~GitPackFiles() = default;

std::optional<std::string> GitPackFiles::Read(const GitObjectId& id, int type,
                                              GitInflater& inflater) const {
  for (const GitPack& pack : packs_) {
    const std::optional<std::uint64_t> offset = pack.Find(id);
    if (!offset) continue;
    std::optional<GitPack::Object> object = pack.ReadAt(*offset, bases_, inflater);
    // The first pack that lists the id decides: later packs are not tried, even if this one cannot
    // read it.
    if (!object || object->type != type) return std::nullopt;
    return std::move(object->bytes);
  }
  return std::nullopt;
}

}  // namespace tallisk
