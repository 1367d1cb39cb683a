#include "reg_text.h"

#include <charconv>
#include <cstdint>
#include <utility>

#include "ascii_case.h"
#include "hex_digit.h"

namespace tallisk {
namespace {

constexpr std::string_view kHeader = "REGEDIT4";

// regedit breaks hex lists once a line reaches this column, so no line passes 80 columns.
constexpr std::size_t kHexWrapColumn = 77;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (AsciiUpper(text[i]) != AsciiUpper(prefix[i])) return false;
  }
  return true;
}

// ---- Reading ----

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string_view Trim(std::string_view s) {
  return TrimRight(TrimLeft(s));
}

// The lines of a text, one at a time. Lines end at LF; a CR before the LF belongs to the line
// end; a text ending in LF has no empty last line.
class LineCursor {
 public:
  explicit LineCursor(std::string_view text) : rest_(text) {}

  bool Next(std::string_view* line) {
    if (rest_.empty()) return false;
    const std::size_t end = rest_.find('\n');
    *line = rest_.substr(0, end);
    ended_ = end != std::string_view::npos;
    rest_.remove_prefix(ended_ ? end + 1 : rest_.size());
    if (!line->empty() && line->back() == '\r') line->remove_suffix(1);
    return true;
  }

  // Whether the line last taken had its line end: a text cut short ends without one.
  bool ended() const { return ended_; }

 private:
  std::string_view rest_;
  bool ended_ = true;
};

// 1 to `max_digits` hexadecimal digits, either case, and nothing else.
bool ParseHex(std::string_view s, std::size_t max_digits, std::uint32_t* value) {
  if (s.empty() || s.size() > max_digits) return false;
  std::uint32_t v = 0;
  for (char c : s) {
    const int digit = HexDigitValue(c);
    if (digit < 0) return false;
    v = v << 4 | static_cast<std::uint32_t>(digit);
  }
  *value = v;
  return true;
}

// Takes a quoted text from the front of `rest`; only \\ and \" are escapes.
bool TakeQuoted(std::string_view& rest, std::string* out) {
  if (rest.empty() || rest.front() != '"') return false;
  out->clear();
  for (std::size_t from = 1;;) {
    const std::size_t stop = rest.find_first_of("\"\\", from);
    if (stop == std::string_view::npos) return false;
    out->append(rest.substr(from, stop - from));
    if (rest[stop] == '"') {
      rest.remove_prefix(stop + 1);
      return true;
    }
    if (stop + 1 == rest.size() || (rest[stop + 1] != '\\' && rest[stop + 1] != '"')) return false;
    out->push_back(rest[stop + 1]);
    from = stop + 2;
  }
}

// Comma-separated bytes in hex; an empty list is no bytes.
bool ParseHexList(std::string_view list, std::string* out) {
  out->clear();
  list = Trim(list);
  if (list.empty()) return true;
  while (true) {
    const std::size_t comma = list.find(',');
    std::uint32_t byte;
    if (!ParseHex(Trim(list.substr(0, comma)), 2, &byte)) return false;
    out->push_back(static_cast<char>(byte));
    if (comma == std::string_view::npos) return true;
    list.remove_prefix(comma + 1);
  }
}

class Parser {
 public:
  Parser(std::string_view text, RegDocument* doc) : lines_(text), doc_(doc) {}

  bool Parse() {
    std::string_view line;
    if (!lines_.Next(&line) || line != kHeader) return false;
    RegKeyData* key = nullptr;
    while (lines_.Next(&line)) {
      line = TrimLeft(line);
      if (line.empty() || line.front() == ';') continue;
      if (line.front() == '[') {
        key = ParseSection(TrimRight(line));
        if (key == nullptr) return false;
      } else if (key == nullptr || !ParseValue(line, key) || !lines_.ended()) {
        // A value whose line does not end may have been cut anywhere: "dword:0000", "58,5".
        return false;
      }
    }
    return true;
  }

 private:
  RegKeyData* ParseSection(std::string_view line) {
    if (line.size() < 2 || line.back() != ']') return nullptr;
    std::string_view path = line.substr(1, line.size() - 2);
    if (!StartsWithNoCase(path, kRootKeyName)) return nullptr;
    path.remove_prefix(kRootKeyName.size());
    if (!IsWritableName(path) || !WithinKeyNameLimit(path) || ScopeOf(path) != RegScope::kStored) {
      return nullptr;
    }
    if (path.back() == '\\' || path.find("\\\\") != std::string_view::npos) return nullptr;
    doc_->AddKey(path);
    return doc_->size() <= kMaxKeys ? doc_->FindKey(path) : nullptr;
  }

  bool ParseValue(std::string_view line, RegKeyData* key) {
    RegValue value;
    if (line.front() == '@') {
      line.remove_prefix(1);
    } else if (!TakeQuoted(line, &value.name)) {
      return false;
    }
    line = TrimLeft(line);
    if (line.empty() || line.front() != '=') return false;
    line = TrimLeft(line.substr(1));
    if (!ParseData(line, &value)) return false;
    key->Put(std::move(value));
    return true;
  }

  bool ParseData(std::string_view data, RegValue* value) {
    if (!data.empty() && data.front() == '"') {
      value->type = REG_SZ;
      if (!TakeQuoted(data, &value->data) || !Trim(data).empty()) return false;
      value->data.push_back('\0');
      return true;
    }
    if (StartsWithNoCase(data, "dword:")) {
      std::uint32_t number;
      if (!ParseHex(Trim(data.substr(6)), 8, &number)) return false;
      value->type = REG_DWORD;
      for (int shift = 0; shift < 32; shift += 8) {
        value->data.push_back(static_cast<char>(number >> shift));
      }
      return true;
    }
    if (!StartsWithNoCase(data, "hex")) return false;
    data.remove_prefix(3);
    value->type = REG_BINARY;
    if (!data.empty() && data.front() == '(') {
      const std::size_t close = data.find(')');
      if (close == std::string_view::npos ||
          !ParseHex(data.substr(1, close - 1), 8, &value->type)) {
        return false;
      }
      data.remove_prefix(close + 1);
    }
    if (data.empty() || data.front() != ':') return false;
    data.remove_prefix(1);
    // A "\" at the end of a line continues the list on the next one.
    std::string list;
    for (std::string_view piece = TrimRight(data);;) {
      if (piece.empty() || piece.back() != '\\') {
        list += piece;
        break;
      }
      list += piece.substr(0, piece.size() - 1);
      if (!lines_.Next(&piece)) return false;
      piece = Trim(piece);
    }
    return ParseHexList(list, &value->data);
  }

  LineCursor lines_;
  RegDocument* doc_;
};

// ---- Writing ----

void AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  out += '"';
}

void AppendHexByte(std::string& out, char byte) {
  static constexpr char kDigits[] = "0123456789abcdef";
  const auto bits = static_cast<unsigned char>(byte);
  out += kDigits[bits >> 4];
  out += kDigits[bits & 15];
}

// A REG_SZ goes between quotes only when it is a text and one NUL, nothing a line could not hold.
bool IsQuotable(std::string_view data) {
  return !data.empty() && data.back() == '\0' && IsWritableName(data.substr(0, data.size() - 1));
}

// Appends "hex:" or "hex(N):" and the bytes to the line that began at `line_start` in `out`.
void AppendHexList(std::string& out, std::size_t line_start, RegType type, std::string_view data) {
  if (type == REG_BINARY) {
    out += "hex:";
  } else {
    char digits[8];
    const auto end = std::to_chars(digits, digits + sizeof digits, type, 16).ptr;
    out += "hex(";
    out.append(digits, end);
    out += "):";
  }
  std::size_t column = out.size() - line_start;
  for (std::size_t i = 0; i < data.size(); ++i) {
    AppendHexByte(out, data[i]);
    if (i + 1 == data.size()) break;
    out += ',';
    column += 3;
    if (column >= kHexWrapColumn) {
      out += "\\\n  ";
      column = 2;
    }
  }
}

void AppendValue(std::string& out, const RegValue& value) {
  const std::size_t line_start = out.size();
  if (value.name.empty()) {
    out += '@';
  } else {
    AppendQuoted(out, value.name);
  }
  out += '=';
  const std::string_view data = value.data;
  if (value.type == REG_SZ && IsQuotable(data)) {
    AppendQuoted(out, data.substr(0, data.size() - 1));
  } else if (value.type == REG_DWORD && data.size() == 4) {
    out += "dword:";
    for (int i = 3; i >= 0; --i) AppendHexByte(out, data[i]);
  } else {
    AppendHexList(out, line_start, value.type, data);
  }
  out += '\n';
}

}  // namespace

bool IsWritableName(std::string_view name) {
  return name.find_first_of(std::string_view("\0\r\n", 3)) == std::string_view::npos;
}

bool ParseRegText(std::string_view text, RegDocument* doc) {
  *doc = RegDocument();
  // Text lines never hold NUL; a file with one is binary or UTF-16, not a store.
  if (text.find('\0') != std::string_view::npos) return false;
  return Parser(text, doc).Parse();
}

std::string FormatRegText(const RegDocument& doc) {
  std::string out(kHeader);
  out += "\n\n";
  for (const auto& [folded, key] : doc) {
    out += '[';
    out += kRootKeyName;
    out += key.path();
    out += "]\n";
    for (const RegValue& value : key.values()) AppendValue(out, value);
    out += '\n';
  }
  return out;
}

}  // namespace tallisk
