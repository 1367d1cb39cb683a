/*
 * Converts between a mask list kept in name order and two stored strings in which a ";" ends each
 * mask.
 */
#include "file_type_list.h"

#include <iterator>

#include "platform/name_order.h"

namespace tallisk {

std::size_t SortedPlace(const std::vector<FileType>& list, std::string_view mask) {
  // Equal masks are stepped over, so a duplicate lands after those already there.
  std::size_t place = 0;
  while (place < list.size() && !NameLess(mask, list[place].mask)) ++place;
  return place;
}

std::vector<FileType> DecodeFileTypes(std::string_view types, std::string_view selection) {
  std::vector<FileType> list;
  // Stops at the first empty mask, or when no ";" is left: "*.c;;*.h;" gives only "*.c", and an
  // unended last mask is dropped.
  for (std::size_t end = types.find(';'); end != std::string_view::npos && end > 0;
       end = types.find(';')) {
    const std::string_view mask = types.substr(0, end);
    const bool ticked = selection.find(mask) != std::string_view::npos;
    const auto place = static_cast<std::ptrdiff_t>(SortedPlace(list, mask));
    list.insert(std::next(list.begin(), place), FileType{std::string(mask), ticked});
    types.remove_prefix(end + 1);
  }
  return list;
}

StoredFileTypes EncodeFileTypes(const std::vector<FileType>& list) {
  StoredFileTypes stored;
  for (const FileType& entry : list) {
    stored.types += entry.mask + ';';
    if (entry.ticked) stored.selection += entry.mask + ';';
  }
  return stored;
}

}  // namespace tallisk
