#include "reg_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <system_error>
#include <utility>
#include <vector>

#include "hex_digit.h"

namespace tallisk {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHeader = "REGEDIT4";
constexpr std::string_view kRootName = "HKEY_CURRENT_USER\\";
constexpr std::string_view kSoftware = "Software";
constexpr std::string_view kStoreRoot = "Software\\Drevalk";  // the topmost key the file holds

// regedit breaks hex lists once a line reaches this column, so no line passes 80 columns.
constexpr std::size_t kHexWrapColumn = 77;

char UpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  }
  return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// The map key of a key path: upper-cased, with NUL as separator (names never hold NUL), so a
// parent sorts right before its children and siblings sort by name as regedit lists them.
std::string Fold(std::string_view path) {
  std::string folded(path);
  for (char& c : folded) c = (c == '\\') ? '\0' : UpperAscii(c);
  return folded;
}

// Names that can stand in a section line or between quotes.
bool IsWritableName(std::string_view name) {
  return name.find_first_of(std::string_view("\0\r\n", 3)) == std::string_view::npos;
}

struct Value {
  std::string name;
  RegType type = REG_NONE;
  std::string data;
};

struct Key {
  std::string path;  // below HKEY_CURRENT_USER, spelled as created
  std::vector<Value> values;
};

using Document = std::map<std::string, Key>;  // by Fold(path)

enum class Scope { kImplicit, kStored, kOutside };

// Where a key path lives: the root and Software always exist and hold nothing, the file
// holds Software\Drevalk and below, anything else cannot be stored.
Scope ScopeOf(std::string_view path) {
  if (path.empty() || EqualsNoCase(path, kSoftware)) return Scope::kImplicit;
  if (StartsWithNoCase(path, kStoreRoot) &&
      (path.size() == kStoreRoot.size() || path[kStoreRoot.size()] == '\\')) {
    return Scope::kStored;
  }
  return Scope::kOutside;
}

// Adds the stored key `path` and its missing parents; true when anything was added.
bool AddKey(Document& doc, std::string_view path) {
  bool added = false;
  int components = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '\\') continue;
    if (++components < 2) continue;  // "Software" is not stored
    std::string_view prefix = path.substr(0, i);
    added |= doc.try_emplace(Fold(prefix), Key{std::string(prefix), {}}).second;
  }
  return added;
}

Value* FindValue(Key& key, std::string_view name) {
  for (Value& value : key.values) {
    if (EqualsNoCase(value.name, name)) return &value;
  }
  return nullptr;
}

// A later value of the same name replaces the earlier one, as an import would.
void PutValue(Key& key, Value value) {
  if (Value* existing = FindValue(key, value.name)) {
    existing->type = value.type;
    existing->data = std::move(value.data);
  } else {
    key.values.push_back(std::move(value));
  }
}

// ---- Reading the REGEDIT4 text ----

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

// Lines end at LF; a CR before the LF belongs to the line end.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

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
  for (std::size_t i = 1; i < rest.size(); ++i) {
    char c = rest[i];
    if (c == '"') {
      rest.remove_prefix(i + 1);
      return true;
    }
    if (c == '\\') {
      if (i + 1 == rest.size() || (rest[i + 1] != '\\' && rest[i + 1] != '"')) return false;
      c = rest[++i];
    }
    out->push_back(c);
  }
  return false;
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
  explicit Parser(std::string_view text) : lines_(SplitLines(text)) {}

  // Fills `doc`; false when the text is not a store this program could have written or
  // regedit could have exported.
  bool Parse(Document* doc) {
    if (lines_.empty() || lines_[0] != kHeader) return false;
    Key* key = nullptr;
    for (next_ = 1; next_ < lines_.size();) {
      std::string_view line = TrimLeft(lines_[next_++]);
      if (line.empty() || line.front() == ';') continue;
      if (line.front() == '[') {
        key = ParseSection(TrimRight(line), doc);
        if (key == nullptr) return false;
      } else if (key == nullptr || !ParseValue(line, key)) {
        return false;
      }
    }
    return true;
  }

 private:
  Key* ParseSection(std::string_view line, Document* doc) {
    if (line.size() < 2 || line.back() != ']') return nullptr;
    std::string_view path = line.substr(1, line.size() - 2);
    if (!StartsWithNoCase(path, kRootName)) return nullptr;
    path.remove_prefix(kRootName.size());
    if (!IsWritableName(path) || ScopeOf(path) != Scope::kStored) return nullptr;
    if (path.back() == '\\' || path.find("\\\\") != std::string_view::npos) return nullptr;
    AddKey(*doc, path);
    return &doc->at(Fold(path));
  }

  bool ParseValue(std::string_view line, Key* key) {
    Value value;
    if (line.front() == '@') {
      line.remove_prefix(1);
    } else if (!TakeQuoted(line, &value.name)) {
      return false;
    }
    line = TrimLeft(line);
    if (line.empty() || line.front() != '=') return false;
    line = TrimLeft(line.substr(1));
    if (!ParseData(line, &value)) return false;
    PutValue(*key, std::move(value));
    return true;
  }

  bool ParseData(std::string_view data, Value* value) {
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
    for (std::string_view piece = TrimRight(data);; piece = Trim(lines_[next_++])) {
      if (piece.empty() || piece.back() != '\\') {
        list += piece;
        break;
      }
      list += piece.substr(0, piece.size() - 1);
      if (next_ == lines_.size()) return false;
    }
    return ParseHexList(list, &value->data);
  }

  std::vector<std::string_view> lines_;
  std::size_t next_ = 0;
};

bool ParseDocument(std::string_view text, Document* doc) {
  doc->clear();
  // Text lines never hold NUL; a file with one is binary or UTF-16, not a store.
  if (text.find('\0') != std::string_view::npos) return false;
  return Parser(text).Parse(doc);
}

// ---- Writing the REGEDIT4 text ----

std::string Quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

// A REG_SZ goes between quotes only when it is a text and one NUL, nothing a line could not hold.
bool IsQuotable(std::string_view data) {
  return !data.empty() && data.back() == '\0' && IsWritableName(data.substr(0, data.size() - 1));
}

void AppendValue(std::string& out, const Value& value) {
  std::string line = value.name.empty() ? "@=" : Quote(value.name) + "=";
  const std::string_view data = value.data;
  if (value.type == REG_SZ && IsQuotable(data)) {
    out += line + Quote(data.substr(0, data.size() - 1)) + '\n';
    return;
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  if (value.type == REG_DWORD && data.size() == 4) {
    line += "dword:";
    for (int i = 3; i >= 0; --i) {
      const auto byte = static_cast<unsigned char>(data[i]);
      line += kDigits[byte >> 4];
      line += kDigits[byte & 15];
    }
    out += line + '\n';
    return;
  }
  if (value.type == REG_BINARY) {
    line += "hex:";
  } else {
    char type[16];
    std::snprintf(type, sizeof type, "hex(%x):", static_cast<unsigned>(value.type));
    line += type;
  }
  std::size_t column = line.size();
  for (std::size_t i = 0; i < data.size(); ++i) {
    const auto byte = static_cast<unsigned char>(data[i]);
    line += kDigits[byte >> 4];
    line += kDigits[byte & 15];
    if (i + 1 == data.size()) break;
    line += ',';
    column += 3;
    if (column >= kHexWrapColumn) {
      line += "\\\n  ";
      column = 2;
    }
  }
  out += line + '\n';
}

std::string FormatDocument(const Document& doc) {
  std::string out(kHeader);
  out += "\n\n";
  for (const auto& [folded, key] : doc) {
    out += '[';
    out += kRootName;
    out += key.path;
    out += "]\n";
    for (const Value& value : key.values) AppendValue(out, value);
    out += '\n';
  }
  return out;
}

// ---- The file ----

RegResult CodeFromErrno(int err) {
  switch (err) {
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return ERROR_ACCESS_DENIED;
    default:
      return ERROR_REGISTRY_IO_FAILED;
  }
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now and reports the result; the destructor then does nothing.
  int Close() { return ::close(std::exchange(fd_, -1)); }

 private:
  int fd_;
};

fs::path FolderOf(const fs::path& file) {
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// Reads and parses the store; a missing file is an empty store.
RegResult LoadDocument(const fs::path& file, Document* doc) {
  doc->clear();
  Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    return (errno == ENOENT || errno == ENOTDIR) ? ERROR_SUCCESS : CodeFromErrno(errno);
  }
  std::string text;
  char buffer[65536];
  while (true) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return CodeFromErrno(errno);
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return ParseDocument(text, doc) ? ERROR_SUCCESS : ERROR_REGISTRY_CORRUPT;
}

// The file a write replaces: the store itself, or the file a symbolic link to it leads to, so
// that a linked store (as dotfile managers set up) stays linked.
fs::path WriteTarget(const fs::path& file) {
  std::error_code error;
  if (!fs::is_symlink(file, error)) return file;
  fs::path target = fs::canonical(file, error);
  return error ? file : target;
}

// Full access means the store could be replaced: its folder writable, the file (if any) too.
RegResult CheckFullAccess(const fs::path& store) {
  const fs::path file = WriteTarget(store);
  if (::access(FolderOf(file).c_str(), W_OK | X_OK) != 0) return CodeFromErrno(errno);
  if (::access(file.c_str(), R_OK | W_OK) != 0 && errno != ENOENT) return CodeFromErrno(errno);
  return ERROR_SUCCESS;
}

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Writes `text` to a temporary file beside `file`, flushes it to disk and renames it over
// `file`, so readers see either the old or the new store, never a part of one.
RegResult ReplaceFile(const fs::path& file, std::string_view text) {
  std::string temp = (FolderOf(file) / ("." + file.filename().string() + ".XXXXXX")).string();
  Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
  if (fd.get() < 0) return CodeFromErrno(errno);
  struct stat old_file;
  const bool ok =
      (::stat(file.c_str(), &old_file) != 0 || ::fchmod(fd.get(), old_file.st_mode & 07777) == 0) &&
      WriteAll(fd.get(), text) && ::fsync(fd.get()) == 0 && fd.Close() == 0 &&
      ::rename(temp.c_str(), file.c_str()) == 0;
  if (!ok) {
    const int err = errno;
    ::unlink(temp.c_str());
    return CodeFromErrno(err);
  }
  // Makes the rename itself durable; the new store is in place whether or not this works.
  Fd folder(::open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() >= 0) ::fsync(folder.get());
  return ERROR_SUCCESS;
}

// Applies `change` to the current store under the store's lock and writes the result when
// `change` reports a change. The lock file stays, so every writer locks the same file; it lies
// beside the file written, so every path that leads to one store shares one lock.
RegResult Mutate(const fs::path& store, const std::function<RegResult(Document&, bool&)>& change) {
  const fs::path file = WriteTarget(store);
  fs::path lock_path = file;
  lock_path += ".lock";
  Fd lock(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (lock.get() < 0) return CodeFromErrno(errno);
  while (::flock(lock.get(), LOCK_EX) != 0) {
    if (errno != EINTR) return CodeFromErrno(errno);
  }
  Document doc;
  if (RegResult r = LoadDocument(file, &doc); r != ERROR_SUCCESS) return r;
  bool changed = false;
  if (RegResult r = change(doc, changed); r != ERROR_SUCCESS) return r;
  return changed ? ReplaceFile(file, FormatDocument(doc)) : ERROR_SUCCESS;
}

}  // namespace

RegStore::RegStore(std::filesystem::path file) : file_(std::move(file)) {}

RegResult RegStore::Resolve(RegKey parent, std::string_view subKey, std::string* path) const {
  std::string base;
  if (parent != HKEY_CURRENT_USER) {
    const auto it = handles_.find(parent);
    if (it == handles_.end()) return ERROR_INVALID_HANDLE;
    base = it->second;
  }
  if (subKey.empty()) {
    *path = std::move(base);
    return ERROR_SUCCESS;
  }
  if (subKey.front() == '\\' || subKey.back() == '\\' ||
      subKey.find("\\\\") != std::string_view::npos) {
    return ERROR_BAD_PATHNAME;
  }
  if (!IsWritableName(subKey)) return ERROR_INVALID_PARAMETER;
  *path = base.empty() ? std::string(subKey) : base + '\\' + std::string(subKey);
  return ERROR_SUCCESS;
}

RegKey RegStore::AddHandle(std::string path) {
  RegKey key{next_handle_++};
  while (key == RegKey{} || key == HKEY_CURRENT_USER || handles_.count(key) != 0) {
    key = RegKey{next_handle_++};
  }
  handles_.emplace(key, std::move(path));
  return key;
}

RegResult RegStore::CreateKeyEx(RegKey parent, std::string_view subKey, RegKey* result) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  std::string path;
  if (RegResult r = Resolve(parent, subKey, &path); r != ERROR_SUCCESS) return r;
  switch (ScopeOf(path)) {
    case Scope::kImplicit:
      *result = AddHandle(path.empty() ? "" : std::string(kSoftware));
      return ERROR_SUCCESS;
    case Scope::kOutside:
      return ERROR_ACCESS_DENIED;
    case Scope::kStored:
      break;
  }
  // A damaged store fails here, before a folder, lock or file is touched.
  Document doc;
  if (RegResult r = LoadDocument(file_, &doc); r != ERROR_SUCCESS) return r;
  auto found = doc.find(Fold(path));
  if (found == doc.end()) {
    std::error_code error;
    fs::create_directories(FolderOf(file_), error);
    if (error) return CodeFromErrno(error.value());
  }
  if (RegResult r = CheckFullAccess(file_); r != ERROR_SUCCESS) return r;
  if (found != doc.end()) {
    *result = AddHandle(found->second.path);
    return ERROR_SUCCESS;
  }
  std::string spelled;
  const RegResult r = Mutate(file_, [&](Document& current, bool& changed) {
    changed = AddKey(current, path);
    spelled = current.at(Fold(path)).path;
    return ERROR_SUCCESS;
  });
  if (r != ERROR_SUCCESS) return r;
  *result = AddHandle(std::move(spelled));
  return ERROR_SUCCESS;
}

RegResult RegStore::OpenKeyEx(RegKey parent, std::string_view subKey, RegKey* result) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  std::string path;
  if (RegResult r = Resolve(parent, subKey, &path); r != ERROR_SUCCESS) return r;
  switch (ScopeOf(path)) {
    case Scope::kImplicit:
      *result = AddHandle(path.empty() ? "" : std::string(kSoftware));
      return ERROR_SUCCESS;
    case Scope::kOutside:
      return ERROR_FILE_NOT_FOUND;
    case Scope::kStored:
      break;
  }
  Document doc;
  if (RegResult r = LoadDocument(file_, &doc); r != ERROR_SUCCESS) return r;
  const auto found = doc.find(Fold(path));
  if (found == doc.end()) return ERROR_FILE_NOT_FOUND;
  if (RegResult r = CheckFullAccess(file_); r != ERROR_SUCCESS) return r;
  *result = AddHandle(found->second.path);
  return ERROR_SUCCESS;
}

RegResult RegStore::QueryValueEx(RegKey key, std::string_view name, RegType* type,
                                 std::uint8_t* data, std::uint32_t* size) {
  if (data != nullptr && size == nullptr) return ERROR_INVALID_PARAMETER;
  std::string path;
  if (RegResult r = Resolve(key, "", &path); r != ERROR_SUCCESS) return r;
  if (ScopeOf(path) != Scope::kStored) return ERROR_FILE_NOT_FOUND;
  Document doc;
  if (RegResult r = LoadDocument(file_, &doc); r != ERROR_SUCCESS) return r;
  const auto found = doc.find(Fold(path));
  if (found == doc.end()) return ERROR_KEY_DELETED;
  const Value* value = FindValue(found->second, name);
  if (value == nullptr) return ERROR_FILE_NOT_FOUND;
  if (type != nullptr) *type = value->type;
  const auto length = static_cast<std::uint32_t>(value->data.size());
  if (data != nullptr) {
    if (*size < length) {
      *size = length;
      return ERROR_MORE_DATA;
    }
    std::memcpy(data, value->data.data(), length);
  }
  if (size != nullptr) *size = length;
  return ERROR_SUCCESS;
}

RegResult RegStore::SetValueEx(RegKey key, std::string_view name, RegType type,
                               const std::uint8_t* data, std::uint32_t size) {
  std::string path;
  if (RegResult r = Resolve(key, "", &path); r != ERROR_SUCCESS) return r;
  if (!IsWritableName(name) || (data == nullptr && size != 0)) return ERROR_INVALID_PARAMETER;
  if (ScopeOf(path) != Scope::kStored) return ERROR_ACCESS_DENIED;
  if (RegResult r = CheckFullAccess(file_); r != ERROR_SUCCESS) return r;
  Value value{std::string(name), type,
              std::string(reinterpret_cast<const char*>(data), data == nullptr ? 0 : size)};
  return Mutate(file_, [&](Document& doc, bool& changed) {
    const auto found = doc.find(Fold(path));
    if (found == doc.end()) return ERROR_KEY_DELETED;
    const Value* old = FindValue(found->second, name);
    changed = old == nullptr || old->type != value.type || old->data != value.data;
    if (changed) PutValue(found->second, std::move(value));
    return ERROR_SUCCESS;
  });
}

RegResult RegStore::CloseKey(RegKey key) {
  if (key == HKEY_CURRENT_USER) return ERROR_SUCCESS;
  return handles_.erase(key) != 0 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

}  // namespace tallisk
