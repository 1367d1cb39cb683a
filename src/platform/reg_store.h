#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "reg_file.h"
#include "reg_types.h"

namespace tallisk {

// The registry of one user, kept in one text file in regedit's "REGEDIT4" export format.
//
// The file holds the keys below HKEY_CURRENT_USER\Software\Drevalk (that key included);
// HKEY_CURRENT_USER and HKEY_CURRENT_USER\Software always exist and hold nothing. Key and
// value names compare ASCII case-insensitively and keep the spelling they were created with;
// "\" separates key names. Opening a key reads the file afresh; queries answer from what the
// last open or change of this store read. Every change locks the file, re-reads it and
// replaces it atomically as RegFile describes, so several stores (also in other processes) on
// one file never lose each other's changes. A file that cannot be parsed is never written.
// Every key is opened with full access, which is refused (ERROR_ACCESS_DENIED) when the file or
// its folder cannot be written. One object is not meant for use from several threads at once.
//
// The five operations keep the names of the registry calls the settings code is written
// against (RegCreateKeyExA, RegOpenKeyExA, RegQueryValueExA, RegSetValueExA, RegCloseKey).
class RegStore {
 public:
  // A store over `file`; touches nothing until the first operation. A missing file is an
  // empty store.
  explicit RegStore(std::filesystem::path file);
  RegStore(const RegStore&) = delete;
  RegStore& operator=(const RegStore&) = delete;

  // RegCreateKeyExA: opens `subKey` below `parent` (no leading "\"; "" opens `parent` again),
  // creating it and any missing keys on the way, and the file's folder, when missing. Fails
  // with ERROR_ACCESS_DENIED for keys outside Software\Drevalk or when the file or folder cannot
  // be written, ERROR_REGISTRY_CORRUPT when the file cannot be parsed (nothing is written
  // then), ERROR_BAD_PATHNAME for an empty key name, ERROR_INVALID_PARAMETER for a key name
  // holding CR, LF or NUL or a full name beyond kMaxKeyNameLength, and
  // ERROR_NOT_ENOUGH_QUOTA when the store would hold more than kMaxKeys keys.
  RegResult CreateKeyEx(RegKey parent, std::string_view subKey, RegKey* result);

  // RegOpenKeyExA: opens the existing key `subKey` below `parent`; never creates anything.
  // Fails with ERROR_FILE_NOT_FOUND when the key does not exist and otherwise as CreateKeyEx.
  RegResult OpenKeyEx(RegKey parent, std::string_view subKey, RegKey* result);

  // RegQueryValueExA: looks up the value `name` ("" is the default value) of `key`. Sets *type
  // (if not null) and *size to the value's type and data size. With `data` null only that is
  // learned; otherwise the data is copied to `data`, which holds *size bytes, and
  // ERROR_MORE_DATA is returned, nothing copied, when it is too small. Fails with
  // ERROR_FILE_NOT_FOUND when the value does not exist, ERROR_KEY_DELETED when the key is gone
  // from the file.
  RegResult QueryValueEx(RegKey key, std::string_view name, RegType* type, std::uint8_t* data,
                         std::uint32_t* size);

  // RegSetValueExA: sets the value `name` ("" is the default value) of `key` to `size` bytes of
  // `data` with `type`, replacing any value of that name; the file is written only when the
  // value changes. Fails with ERROR_INVALID_PARAMETER for a name holding CR, LF or NUL,
  // ERROR_KEY_DELETED when the key is gone from the file, and with the codes of CreateKeyEx
  // when the file cannot be read or written.
  RegResult SetValueEx(RegKey key, std::string_view name, RegType type, const std::uint8_t* data,
                       std::uint32_t size);

  // RegCloseKey: releases `key`; ERROR_INVALID_HANDLE when it is not open.
  RegResult CloseKey(RegKey key);

 private:
  // Opens `subKey` below `parent` for CreateKeyEx (`create`) and OpenKeyEx.
  RegResult OpenKey(RegKey parent, std::string_view subKey, bool create, RegKey* result);
  // Resolves `subKey` below `parent` to a path relative to HKEY_CURRENT_USER.
  RegResult Resolve(RegKey parent, std::string_view subKey, std::string* path) const;
  RegKey AddHandle(std::string path);

  RegFile file_;
  std::map<RegKey, std::string> handles_;  // open key -> its path below HKEY_CURRENT_USER
  std::uint32_t next_handle_ = 1;
};

}  // namespace tallisk
