#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace tallisk {

// A handle to an open key; the zero value is no key.
enum class RegKey : std::uint32_t {};

// The per-user root key; always open, closing it does nothing.
inline constexpr RegKey HKEY_CURRENT_USER{0x80000001u};

// Value types, numbered as the Windows registry numbers them.
using RegType = std::uint32_t;
inline constexpr RegType REG_NONE = 0;
inline constexpr RegType REG_SZ = 1;
inline constexpr RegType REG_EXPAND_SZ = 2;
inline constexpr RegType REG_BINARY = 3;
inline constexpr RegType REG_DWORD = 4;
inline constexpr RegType REG_DWORD_BIG_ENDIAN = 5;
inline constexpr RegType REG_LINK = 6;
inline constexpr RegType REG_MULTI_SZ = 7;
inline constexpr RegType REG_QWORD = 11;

// Result codes of the registry operations, numbered as the Windows error codes.
using RegResult = std::int32_t;
inline constexpr RegResult ERROR_SUCCESS = 0;
inline constexpr RegResult ERROR_FILE_NOT_FOUND = 2;
inline constexpr RegResult ERROR_ACCESS_DENIED = 5;
inline constexpr RegResult ERROR_INVALID_HANDLE = 6;
inline constexpr RegResult ERROR_INVALID_PARAMETER = 87;
inline constexpr RegResult ERROR_BAD_PATHNAME = 161;
inline constexpr RegResult ERROR_MORE_DATA = 234;
inline constexpr RegResult ERROR_REGISTRY_CORRUPT = 1015;
inline constexpr RegResult ERROR_REGISTRY_IO_FAILED = 1016;
inline constexpr RegResult ERROR_KEY_DELETED = 1018;

// The registry of one user, kept in one text file in regedit's "REGEDIT4" export format.
//
// The file holds the keys below HKEY_CURRENT_USER\Software\Drevalk (that key included);
// HKEY_CURRENT_USER and HKEY_CURRENT_USER\Software always exist and hold nothing. Key and
// value names compare ASCII case-insensitively and keep the spelling they were created with;
// "\" separates key names. Every operation reads the file afresh; every change takes an
// exclusive lock on "<file>.lock", re-reads the file, and replaces it atomically (a new file
// is readable by its owner only, a replaced one keeps its permissions, a symbolic link stays
// and its target is replaced), so several stores (also in other processes) on one file never
// lose each other's changes. A file that cannot be parsed is never written. Every key is opened
// with full access, which is refused (ERROR_ACCESS_DENIED) when the file or its folder cannot be
// written. One object is not meant for use from several threads at once.
class RegStore {
 public:
  // A store over `file`; touches nothing until the first operation. A missing file is an
  // empty store.
  explicit RegStore(std::filesystem::path file);
  RegStore(const RegStore&) = delete;
  RegStore& operator=(const RegStore&) = delete;

  // The store's file.
  const std::filesystem::path& file() const { return file_; }

  // Opens `subKey` below `parent` (no leading "\"; "" opens `parent` again), creating it and
  // any missing keys on the way, and the file's folder, when missing. Fails with
  // ERROR_ACCESS_DENIED for keys outside Software\Drevalk or when the file or folder cannot
  // be written, ERROR_REGISTRY_CORRUPT when the file cannot be parsed (nothing is written
  // then), ERROR_BAD_PATHNAME for an empty key name, ERROR_INVALID_PARAMETER for a key name
  // holding CR, LF or NUL.
  RegResult CreateKeyEx(RegKey parent, std::string_view subKey, RegKey* result);

  // Opens the existing key `subKey` below `parent`; never creates anything. Fails with
  // ERROR_FILE_NOT_FOUND when the key does not exist and otherwise as CreateKeyEx.
  RegResult OpenKeyEx(RegKey parent, std::string_view subKey, RegKey* result);

  // Looks up the value `name` ("" is the default value) of `key`. Sets *type (if not null)
  // and *size to the value's type and data size. With `data` null only that is learned;
  // otherwise the data is copied to `data`, which holds *size bytes, and ERROR_MORE_DATA is
  // returned, nothing copied, when it is too small. Fails with ERROR_FILE_NOT_FOUND when the
  // value does not exist, ERROR_KEY_DELETED when the key is gone from the file.
  RegResult QueryValueEx(RegKey key, std::string_view name, RegType* type, std::uint8_t* data,
                         std::uint32_t* size);

  // Sets the value `name` ("" is the default value) of `key` to `size` bytes of `data` with
  // `type`, replacing any value of that name. Fails with ERROR_INVALID_PARAMETER for a name
  // holding CR, LF or NUL, ERROR_KEY_DELETED when the key is gone from the file, and with the
  // codes of CreateKeyEx when the file cannot be read or written.
  RegResult SetValueEx(RegKey key, std::string_view name, RegType type, const std::uint8_t* data,
                       std::uint32_t size);

  // Releases `key`; ERROR_INVALID_HANDLE when it is not open.
  RegResult CloseKey(RegKey key);

 private:
  // Resolves `subKey` below `parent` to a path relative to HKEY_CURRENT_USER.
  RegResult Resolve(RegKey parent, std::string_view subKey, std::string* path) const;
  RegKey AddHandle(std::string path);

  std::filesystem::path file_;
  std::map<RegKey, std::string> handles_;  // open key -> its path below HKEY_CURRENT_USER
  std::uint32_t next_handle_ = 1;
};

}  // namespace tallisk
