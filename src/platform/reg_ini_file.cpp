#include "reg_ini_file.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "hex_digit.h"

namespace tallisk {
namespace {

// Closes a section key on every way out of a read or write.
class SectionKey {
 public:
  // Takes over `key`, which must already be open; a copy would close the same handle twice.
  SectionKey(RegStore& store, RegKey key) : store_(store), key_(key) {}
  SectionKey(const SectionKey&) = delete;
  SectionKey& operator=(const SectionKey&) = delete;
  ~SectionKey() { store_.CloseKey(key_); }
  RegKey get() const { return key_; }

 private:
  RegStore& store_;
  RegKey key_;
};

// The value of `c` in `base`, or -1: 'a' gives 10 in base 16 but -1 in base 10.
int DigitValue(char c, int base) {
  const int digit = HexDigitValue(c);
  return digit < base ? digit : -1;
}

// `text` as a signed 32-bit number, as the store's switches are written: blanks, a sign,
// then decimal digits, or hex digits after "$", "x" or "0x", and nothing after them. Hex
// digits may fill all 32 bits ("$FFFFFFFF" is -1); decimal numbers must be in range.
std::optional<std::int32_t> ParseInt32(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (!text.empty() && (text.front() == '$' || text.front() == 'x' || text.front() == 'X')) {
    base = 16;
    text.remove_prefix(1);
  } else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  // A bare sign or prefix, such as "-" or "$", is no number.
  if (text.empty()) return std::nullopt;
  // `negative` adds one to the decimal limit, so "-2147483648" passes while "2147483648" does not.
  const std::uint64_t limit =
      base == 16 ? std::numeric_limits<std::uint32_t>::max()
                 : static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()) + negative;
  std::uint64_t value = 0;
  for (char c : text) {
    const int digit = DigitValue(c, base);
    if (digit < 0) return std::nullopt;
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    // Checking after each digit keeps `value` within 32 bits before the next multiplication, so
    // even a very long text cannot overflow the 64 bits.
    if (value > limit) return std::nullopt;
  }
  // Negating as unsigned avoids signed overflow: "-5" becomes 4294967291, which converts to -5.
  const auto bits = static_cast<std::uint32_t>(value);
  return static_cast<std::int32_t>(negative ? 0u - bits : bits);
}

}  // namespace

RegIniFile::RegIniFile(RegStore& store, std::string_view key) : store_(store) {
  // The store refuses a path with a leading "\" as ERROR_BAD_PATHNAME.
  if (!key.empty() && key.front() == '\\') key.remove_prefix(1);
  open_ = store_.CreateKeyEx(HKEY_CURRENT_USER, key, &key_) == ERROR_SUCCESS;
}

RegIniFile::~RegIniFile() {
  if (open_) store_.CloseKey(key_);
}

std::string RegIniFile::ReadString(std::string_view section, std::string_view name,
                                   const std::string& def) {
  RegKey opened;
  // Any failure to open the section gives `def`, not just a missing one; the size query below does
  // the same.
  if (!open_ || store_.OpenKeyEx(key_, section, &opened) != ERROR_SUCCESS) return def;
  const SectionKey sub(store_, opened);
  RegType type = REG_NONE;
  std::uint32_t size = 0;
  if (store_.QueryValueEx(sub.get(), name, &type, nullptr, &size) != ERROR_SUCCESS) return def;
  // Returns before the type check, so an empty value of any type reads as "".
  if (size == 0) return "";
  std::string data(size, '\0');
  // `size` goes in as the buffer's capacity and comes back as the length copied.
  if (store_.QueryValueEx(sub.get(), name, &type, reinterpret_cast<std::uint8_t*>(data.data()),
                          &size) != ERROR_SUCCESS) {
    throw RegistryError("Fehler beim Holen der Daten für '" + std::string(name) + "'");
  }
  if (type != REG_SZ && type != REG_EXPAND_SZ) {
    throw RegistryError("Ungültiger Datentyp für '" + std::string(name) + "'");
  }
  data.resize(size);
  return data.substr(0, data.find('\0'));
}

bool RegIniFile::ReadBool(std::string_view section, std::string_view name, bool def) {
  // A missing value reads as "", which is no number either, so both give `def`.
  const std::optional<std::int32_t> number = ParseInt32(ReadString(section, name, ""));
  return number ? *number != 0 : def;
}

void RegIniFile::WriteString(std::string_view section, std::string_view name,
                             std::string_view value) {
  if (!open_) return;
  RegKey opened;
  if (store_.CreateKeyEx(key_, section, &opened) != ERROR_SUCCESS) {
    throw RegistryError("Erzeugung von Schlüssel " + std::string(section) + " misslungen");
  }
  // Closed before `opened` is reused, or this handle would stay in the store's table. The second
  // open makes later failures report `set_error`.
  store_.CloseKey(opened);
  const std::string set_error = "Fehler beim Setzen der Daten für '" + std::string(name) + "'";
  // Strictly below the maximum, so that the size still fits 32 bits with the NUL added.
  if (value.size() >= std::numeric_limits<std::uint32_t>::max() ||
      store_.OpenKeyEx(key_, section, &opened) != ERROR_SUCCESS) {
    throw RegistryError(set_error);
  }
  const SectionKey sub(store_, opened);
  std::string data(value);
  data.push_back('\0');
  if (store_.SetValueEx(sub.get(), name, REG_SZ, reinterpret_cast<const std::uint8_t*>(data.data()),
                        static_cast<std::uint32_t>(data.size())) != ERROR_SUCCESS) {
    throw RegistryError(set_error);
  }
}

void RegIniFile::WriteBool(std::string_view section, std::string_view name, bool value) {
  WriteString(section, name, value ? "1" : "0");
}

}  // namespace tallisk
