#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "reg_store.h"

namespace tallisk {

// Raised by RegIniFile reads and writes; what() is the German message.
class RegistryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The registry accessor the settings code is written against: one open key whose subkeys
// ("sections") hold text values, each read or write opening its section for itself and closing
// it again.
class RegIniFile {
 public:
  // Opens `key` (e.g. "\\Software\\Drevalk"; a leading "\" means from the root) below
  // HKEY_CURRENT_USER of `store`, creating it if missing. Never throws for that.
  RegIniFile(RegStore& store, std::string_view key);
  RegIniFile(const RegIniFile&) = delete;
  RegIniFile& operator=(const RegIniFile&) = delete;
  // Closes the key.
  ~RegIniFile();

  // False when the key could not be opened or created; reads then give their default and
  // writes do nothing.
  bool IsOpen() const { return open_; }

  // The text `name` of `section`: `def` when the section or the value is missing, "" for
  // data of size 0, else the data of a REG_SZ or REG_EXPAND_SZ (taken literally) up to its
  // first NUL. Throws RegistryError "Ungültiger Datentyp für '<name>'" for any other type and
  // "Fehler beim Holen der Daten für '<name>'" when the data cannot be fetched.
  std::string ReadString(std::string_view section, std::string_view name, const std::string& def);

  // The switch `name` of `section`: its text read as by ReadString and taken as a signed
  // 32-bit number, as stores written by every version hold it (leading blanks, a sign,
  // decimal digits or hex digits after "$", "x" or "0x"); 0 is false, any other number true,
  // and `def` when the value is missing or its text is no such number. Throws as ReadString.
  bool ReadBool(std::string_view section, std::string_view name, bool def);

  // Stores `value` as the REG_SZ `name` of `section` (the text's bytes and one NUL), creating
  // the section when missing. Throws RegistryError "Erzeugung von Schlüssel <section>
  // misslungen" when the section cannot be created and "Fehler beim Setzen der Daten für
  // '<name>'" when the value cannot be set.
  void WriteString(std::string_view section, std::string_view name, std::string_view value);

  // Stores a switch as the text "1" (true) or "0" (false); throws as WriteString.
  void WriteBool(std::string_view section, std::string_view name, bool value);

 private:
  RegStore& store_;
  RegKey key_{};
  bool open_ = false;
};

}  // namespace tallisk
