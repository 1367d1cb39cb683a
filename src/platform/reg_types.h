#pragma once

#include <cstdint>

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
inline constexpr RegResult ERROR_NOT_ENOUGH_QUOTA = 1816;

}  // namespace tallisk
