/*
 * Reads git's config files and finds the folders of a repository without running git. Files are
 * read through ReadGitFile, which turns an IoError into an entry of `problems` and an empty text,
 * so callers carry on as if the file had nothing in it. GitConfigValue hands one `value` through
 * ReadConfig for each file from lowest to highest precedence, and ReadConfig calls itself for
 * includes, so whatever is set last wins. FindWorkTree climbs from a folder to the nearest ".git"
 * and follows the links it finds there.
 */
#include "core/git/git_config.h"

#include <cerrno>
#include <memory>
#include <string_view>

#include "platform/ascii_case.h"

namespace tallisk {
namespace {

// Reads `file` (already open) whole, up to `limit` bytes.
std::string ReadOpen(InputFile& file, const std::string& path, std::size_t limit,
                     std::vector<IoError>& problems) {
  if (file.Size() > static_cast<std::int64_t>(limit)) {
    const long mib = static_cast<long>(limit >> 20);
    IoError error =
        IoError::Described(EFBIG, "Datei größer als " + std::to_string(mib) + " MiB, übergangen",
                           IoError::Text::kFileTooLarge, mib);
    error.SetPath(path);
    problems.push_back(std::move(error));
    return {};
  }
  std::string text;
  char buffer[16384];
  while (const std::size_t got = file.Read(buffer, sizeof buffer)) {
    text.append(buffer, got);
    if (text.size() > limit) return ReadOpen(file, path, 0, problems);  // it grew meanwhile
  }
  return text;
}

// `open` runs inside the try block, so a failure to open and a failure to read are recorded the
// same way. A null file gives an empty text without a problem.
template <class Open>
std::string ReadWith(const Open& open, const std::string& path, std::size_t limit,
                     std::vector<IoError>& problems) {
  try {
    const std::unique_ptr<InputFile> file = open();
    return file ? ReadOpen(*file, path, limit, problems) : std::string();
  } catch (IoError& error) {
    error.SetPath(path);
    problems.push_back(std::move(error));
    return {};
  }
}

std::string Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                           text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return std::string(text);
}

// Keeps the final slash: "/home/u/.gitconfig" gives "/home/u/". Without a slash, npos + 1 wraps to
// 0 and the result is empty.
std::string FolderOf(const std::string& path) {
  return path.substr(0, path.find_last_of('/') + 1);
}

// `path` as git reads a path in its files: "~/" is the home folder, a relative path is below
// `base`.
std::string Resolved(std::string path, const std::string& base, const UserFolders& user) {
  // Dropping just the "~" keeps the slash that joins the two. With no home known, "~/x" falls
  // through and is taken below `base`.
  if (path.starts_with("~/") && !user.home.empty()) path = user.home + path.substr(1);
  if (!path.starts_with('/')) path = base + path;
  return path;
}

// The last value of `section.key` in the config file at `path` and the files it includes;
// `value` keeps what came before when the file does not set it.
void ReadConfig(FileSystem& fs, const UserFolders& user, const std::string& path,
                std::string_view section, std::string_view key, std::string& value, int depth,
                std::vector<IoError>& problems) {
  // git stops at ten levels of includes too.
  if (depth > 10) return;
  const std::string text = ReadGitFile(fs, path, kIgnoreFileLimit, problems);
  std::string_view rest = text;
  std::string current;  // the section at hand, in lower case: "core", "include"
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string line = Trimmed(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      // A header without "]" leaves `current` empty, so the keys after it belong to no named
      // section until the next header.
      std::string header = line.substr(1, close == std::string::npos ? 0 : close - 1);
      for (char& c : header) c = AsciiLower(c);
      current = Trimmed(header);
      if (current.starts_with("includeif")) {
        // Its conditions are git's to judge (the branch checked out, the remotes): not read.
        IoError error = IoError::Described(ENOTSUP, "[includeIf] ohne git nicht gelesen",
                                           IoError::Text::kIncludeIfUnread);
        error.SetPath(path);
        problems.push_back(std::move(error));
      }
      // A key may follow its header on the same line, as in "[core] name = x", so what stands
      // after the bracket is parsed on.
      line = close == std::string::npos ? "" : Trimmed(line.substr(close + 1));
      if (line.empty()) continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::string name = Trimmed(line.substr(0, equals));
    for (char& c : name) c = AsciiLower(c);
    std::string item = Trimmed(line.substr(equals + 1));
    // The length test keeps a lone quote, which is both first and last byte, from being stripped
    // as a pair.
    if (item.size() >= 2 && item.front() == '"' && item.back() == '"') {
      item = item.substr(1, item.size() - 2);
    }
    // The included file is read at this point, so its values override earlier lines and yield to
    // later ones. Its relative path starts at the folder of the file that names it.
    if (current == "include" && name == "path") {
      ReadConfig(fs, user, Resolved(item, FolderOf(path), user), section, key, value, depth + 1,
                 problems);
    } else if (current == section && name == key) {
      value = item;  // the last one holds
    }
  }
}

}  // namespace

std::string ReadGitFile(FileSystem& fs, const std::string& path, std::size_t limit,
                        std::vector<IoError>& problems) {
  return ReadWith([&] { return fs.OpenRead(path); }, path, limit, problems);
}

std::string ReadGitFile(Directory& dir, const std::string& name, const std::string& path,
                        std::size_t limit, std::vector<IoError>& problems) {
  return ReadWith([&] { return dir.OpenFile(name); }, path, limit, problems);
}

GitPlaces FindWorkTree(FileSystem& fs, const std::string& absolute,
                       std::vector<IoError>& problems) {
  GitPlaces places;
  for (std::string at = absolute; !at.empty();) {
    if (fs.Exists(at + ".git")) {
      places.top = at;
      break;
    }
    if (at == "/") return places;
    // Searching from size - 2 skips the trailing slash: "/a/b/" becomes "/a/", and "/a/" becomes
    // "/".
    at = at.substr(0, at.find_last_of('/', at.size() - 2) + 1);
  }
  if (places.top.empty()) return places;
  if (fs.Exists(places.top + ".git/HEAD")) {
    places.gitDir = places.top + ".git/";
  } else {
    const std::string link = Trimmed(ReadGitFile(fs, places.top + ".git", 4096, problems));
    if (!link.starts_with("gitdir:")) return places;
    // 7 is the length of "gitdir:". The empty UserFolders leaves "~/" unexpanded, so such a path
    // counts as relative to the top.
    places.gitDir = Resolved(Trimmed(link.substr(7)), places.top, UserFolders{});
    if (!places.gitDir.ends_with('/')) places.gitDir += '/';
  }
  places.commonDir = places.gitDir;
  // The file may hold a relative path: "../.." below "/r/.git/worktrees/w/" gives
  // "/r/.git/worktrees/w/../../", with the dots left in. Without the file, both folders stay the
  // same.
  const std::string common = Trimmed(ReadGitFile(fs, places.gitDir + "commondir", 4096, problems));
  if (!common.empty()) {
    places.commonDir = Resolved(common, places.gitDir, UserFolders{});
    if (!places.commonDir.ends_with('/')) places.commonDir += '/';
  }
  return places;
}

std::string GitConfigValue(FileSystem& fs, const UserFolders& user,
                           const std::string& repositoryConfig, const std::string& section,
                           const std::string& key, std::vector<IoError>& problems) {
  std::vector<std::string> files;  // lowest precedence first, as git reads them
  if (!user.gitSystemConfig.empty()) files.push_back(user.gitSystemConfig);
  // An explicit global config takes the place of both user files rather than adding to them.
  if (!user.gitGlobalConfig.empty()) {
    files.push_back(user.gitGlobalConfig);
  } else {
    if (!user.config.empty()) files.push_back(user.config + "/git/config");
    if (!user.home.empty()) files.push_back(user.home + "/.gitconfig");
  }
  if (!repositoryConfig.empty()) files.push_back(repositoryConfig);
  std::string value;
  for (const std::string& file : files)
    ReadConfig(fs, user, file, section, key, value, 0, problems);
  return value;
}

}  // namespace tallisk
