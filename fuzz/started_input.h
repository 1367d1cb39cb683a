#pragma once

// The file a batch of opens hands over: its start read on opening, the rest read after.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "platform/started_file.h"
#include "support/memory_file.h"

namespace tallisk::fuzz {

// `content` as a file whose first bytes (up to 13 pieces, at most a start block) were read on
// opening and whose rest is read `piece` bytes at a time.
inline std::unique_ptr<InputFile> StartedInput(const std::string& content, std::size_t piece) {
  const std::size_t startSize = std::min({content.size(), piece * 13, kStartBlock});
  const auto spares = std::make_shared<StartBlocks>();
  StartBlock block = spares->Take();
  std::memcpy(block.get(), content.data(), startSize);
  std::unique_ptr<InputFile> rest;
  if (startSize < content.size()) rest = std::make_unique<testing::MemoryInputFile>(content, piece);
  return std::make_unique<StartedFile>(spares, std::move(block), startSize, FileId{},
                                       static_cast<std::int64_t>(content.size()), std::move(rest));
}

}  // namespace tallisk::fuzz
