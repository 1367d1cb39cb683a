/*
 * Maps registry-style calls onto a document kept in one file. An open key is just a number that
 * stands for a path, not a pointer into the document, so it outlives re-reads of the file, and
 * queries and changes look the path up again. Calls resolve the handle and check the path's scope
 * before they use the file. Opening loads the file, queries use the document already in memory,
 * and changes run as callbacks under the file's lock.
 */
#include "reg_store.h"

#include <cstring>
#include <utility>

#include "reg_text.h"

namespace tallisk {
namespace {

// The spelling a handle to this key gets, however the caller wrote it.
constexpr std::string_view kSoftware = "Software";

}  // namespace

RegStore::RegStore(std::filesystem::path file) : file_(std::move(file)) {}

// Joins the parent's path and `subKey`: "Software\Drevalk" and "Main" give
// "Software\Drevalk\Main". An empty `subKey` gives the parent's own path, which is how
// QueryValueEx and SetValueEx turn a handle into a path. Whether the key exists is not checked
// here.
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
  // A "\" at either end or two in a row would mean an empty key name.
  if (subKey.front() == '\\' || subKey.back() == '\\' ||
      subKey.find("\\\\") != std::string_view::npos) {
    return ERROR_BAD_PATHNAME;
  }
  if (!IsWritableName(subKey)) return ERROR_INVALID_PARAMETER;
  *path = base.empty() ? std::string(subKey) : base + '\\' + std::string(subKey);
  return ERROR_SUCCESS;
}

// Every open gets its own number, even for the same path. Once the counter wraps, the loop skips
// the null key, the predefined root and numbers still open.
RegKey RegStore::AddHandle(std::string path) {
  RegKey key{next_handle_++};
  while (key == RegKey{} || key == HKEY_CURRENT_USER || handles_.count(key) != 0) {
    key = RegKey{next_handle_++};
  }
  handles_.emplace(key, std::move(path));
  return key;
}

RegResult RegStore::OpenKey(RegKey parent, std::string_view subKey, bool create, RegKey* result) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  std::string path;
  if (RegResult r = Resolve(parent, subKey, &path); r != ERROR_SUCCESS) return r;
  if (!WithinKeyNameLimit(path)) return ERROR_INVALID_PARAMETER;
  switch (ScopeOf(path)) {
    // These keys need no file, so opening them works even when the store is missing or damaged.
    case RegScope::kImplicit:
      *result = AddHandle(path.empty() ? "" : std::string(kSoftware));
      return ERROR_SUCCESS;
    case RegScope::kOutside:
      return create ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND;
    case RegScope::kStored:
      break;
  }
  // A damaged store fails here, before a folder, lock or file is touched.
  if (RegResult r = file_.Load(); r != ERROR_SUCCESS) return r;
  // Points into the document, so it must not be used after Change, which may parse the file anew.
  const RegKeyData* found = file_.document()->FindKey(path);
  if (found == nullptr && !create) return ERROR_FILE_NOT_FOUND;
  if (found == nullptr) {
    // Must come before the access check, which fails when the folder does not exist.
    if (RegResult r = file_.CreateFolder(); r != ERROR_SUCCESS) return r;
  }
  if (RegResult r = file_.CheckFullAccess(); r != ERROR_SUCCESS) return r;
  if (found == nullptr) {
    // Another process may have added the key since Load; AddKey then returns false and nothing is
    // written. Beyond the quota, the error keeps the enlarged document from being written and
    // makes RegFile drop it.
    const RegResult r = file_.Change([&](RegDocument& doc, bool* changed) {
      *changed = doc.AddKey(path);
      return doc.size() <= kMaxKeys ? ERROR_SUCCESS : ERROR_NOT_ENOUGH_QUOTA;
    });
    if (r != ERROR_SUCCESS) return r;
    found = file_.document()->FindKey(path);
  }
  *result = AddHandle(found->path());
  return ERROR_SUCCESS;
}

RegResult RegStore::CreateKeyEx(RegKey parent, std::string_view subKey, RegKey* result) {
  return OpenKey(parent, subKey, true, result);
}

RegResult RegStore::OpenKeyEx(RegKey parent, std::string_view subKey, RegKey* result) {
  return OpenKey(parent, subKey, false, result);
}

RegResult RegStore::QueryValueEx(RegKey key, std::string_view name, RegType* type,
                                 std::uint8_t* data, std::uint32_t* size) {
  if (data != nullptr && size == nullptr) return ERROR_INVALID_PARAMETER;
  std::string path;
  if (RegResult r = Resolve(key, "", &path); r != ERROR_SUCCESS) return r;
  if (ScopeOf(path) != RegScope::kStored) return ERROR_FILE_NOT_FOUND;
  // After a failed change nothing is known of the file until it is read again.
  if (file_.document() == nullptr) {
    if (RegResult r = file_.Load(); r != ERROR_SUCCESS) return r;
  }
  const RegKeyData* found = file_.document()->FindKey(path);
  // The handle is still open, but the document last read no longer holds its key.
  if (found == nullptr) return ERROR_KEY_DELETED;
  const RegValue* value = found->Find(name);
  if (value == nullptr) return ERROR_FILE_NOT_FOUND;
  if (type != nullptr) *type = value->type;
  const auto length = static_cast<std::uint32_t>(value->data.size());
  if (data != nullptr) {
    // The caller learns the size needed; *type has already been set by then.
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
  // Null `data` is accepted with size 0 and stores an empty value.
  if (!IsWritableName(name) || (data == nullptr && size != 0)) return ERROR_INVALID_PARAMETER;
  if (ScopeOf(path) != RegScope::kStored) return ERROR_ACCESS_DENIED;
  if (RegResult r = file_.CheckFullAccess(); r != ERROR_SUCCESS) return r;
  RegValue value{std::string(name), type,
                 std::string(reinterpret_cast<const char*>(data), data == nullptr ? 0 : size)};
  // The key is looked up inside the callback because Change re-reads the file under the lock, and
  // another process may have removed it.
  return file_.Change([&](RegDocument& doc, bool* changed) {
    RegKeyData* found = doc.FindKey(path);
    if (found == nullptr) return ERROR_KEY_DELETED;
    *changed = found->Put(std::move(value));
    return ERROR_SUCCESS;
  });
}

RegResult RegStore::CloseKey(RegKey key) {
  // The root is never in the handle table, so closing it does nothing and succeeds.
  if (key == HKEY_CURRENT_USER) return ERROR_SUCCESS;
  return handles_.erase(key) != 0 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

}  // namespace tallisk
