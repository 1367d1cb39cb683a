#include "core/git/gitignore.h"

#include <fnmatch.h>

#include <algorithm>
#include <climits>

#include "core/git/git_index.h"
#include "platform/ascii_case.h"
#include "platform/io_error.h"
#include "platform/path_parts.h"

namespace tallisk {
namespace {

bool HasWildcard(std::string_view text) {
  return text.find_first_of("*?[\\") != std::string_view::npos;
}

// One part of a glob against one part of a path, with fnmatch(3): "*", "?", "[...]" and "\".
bool PartMatches(std::string_view glob, std::string_view name) {
  if (!HasWildcard(glob)) return glob == name;
  // fnmatch wants both ended by a zero. A name has at most NAME_MAX bytes, and so have most
  // globs: those are copied on the stack.
  constexpr std::size_t kRoom = NAME_MAX + 1;
  if (glob.size() >= kRoom || name.size() >= kRoom) {
    return fnmatch(std::string(glob).c_str(), std::string(name).c_str(), 0) == 0;
  }
  char g[kRoom], n[kRoom];
  *std::copy(glob.begin(), glob.end(), g) = '\0';
  *std::copy(name.begin(), name.end(), n) = '\0';
  return fnmatch(g, n, 0) == 0;
}

// A line's end without its unescaped trailing blanks.
std::string_view TrimTrailingBlanks(std::string_view line) {
  std::size_t end = line.size();
  while (end > 0 && line[end - 1] == ' ') {
    std::size_t backslashes = 0;
    while (backslashes < end - 1 && line[end - 2 - backslashes] == '\\') ++backslashes;
    if (backslashes % 2 == 1) break;  // "\ " keeps its blank
    --end;
  }
  return line.substr(0, end);
}

}  // namespace

IgnoreFile::IgnoreFile(std::string_view text, std::string base) : base_(std::move(base)) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    line = TrimTrailingBlanks(line);
    if (line.empty() || line.front() == '#') continue;
    Pattern pattern;
    if (line.front() == '!') {
      pattern.negated = true;
      line.remove_prefix(1);
    } else if (line.starts_with("\\!") || line.starts_with("\\#")) {
      line.remove_prefix(1);
    }
    if (line.ends_with('/')) {
      pattern.directoryOnly = true;
      line.remove_suffix(1);
    }
    if (line.empty()) continue;
    pattern.anchored = line.find('/') != std::string_view::npos;
    if (line.front() == '/') line.remove_prefix(1);
    pattern.glob = line;
    if (!pattern.anchored && !HasWildcard(line)) {
      pattern.form = Pattern::Form::kName;
      pattern.literal = line;
    } else if (!pattern.anchored && line.front() == '*' && !HasWildcard(line.substr(1))) {
      pattern.form = Pattern::Form::kEnding;
      pattern.literal = line.substr(1);
    } else if (pattern.anchored) {
      const std::string_view last = line.substr(line.rfind('/') + 1);
      if (!last.empty() && !HasWildcard(last)) {
        pattern.last = Pattern::Form::kName;
        pattern.lastLiteral = last;
      } else if (last.size() > 1 && last.front() == '*' && !HasWildcard(last.substr(1))) {
        pattern.last = Pattern::Form::kEnding;
        pattern.lastLiteral = last.substr(1);
      }
    }
    patterns_.push_back(std::move(pattern));
  }
}

IgnoreFile::Verdict IgnoreFile::Judge(std::string_view path, bool isDirectory) const {
  if (!path.starts_with(base_)) return Verdict::kNone;
  const std::string_view below = path.substr(base_.size());
  const std::size_t slash = below.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? below : below.substr(slash + 1);
  for (auto it = patterns_.rbegin(); it != patterns_.rend(); ++it) {
    if (it->directoryOnly && !isDirectory) continue;
    bool matches = false;
    switch (it->form) {
      case Pattern::Form::kName:
        matches = name == it->literal;
        break;
      case Pattern::Form::kEnding:
        matches = name.ends_with(it->literal);
        break;
      case Pattern::Form::kGlob:
        if (it->last == Pattern::Form::kName && name != it->lastLiteral) break;
        if (it->last == Pattern::Form::kEnding && !name.ends_with(it->lastLiteral)) break;
        matches = it->anchored ? PartsMatch(it->glob, below, !below.empty(), PartMatches)
                               : PartMatches(it->glob, name);
        break;
    }
    if (matches) return it->negated ? Verdict::kKept : Verdict::kIgnored;
  }
  return Verdict::kNone;
}

std::string ReadIgnoreText(FileSystem& fs, const std::string& path) {
  std::string text;
  try {
    const std::unique_ptr<InputFile> file = fs.OpenRead(path);
    if (!file) return text;
    char buffer[16384];
    while (const std::size_t got = file->Read(buffer, sizeof buffer)) text.append(buffer, got);
  } catch (const IoError&) {
    text.clear();  // an unreadable ignore file ignores nothing, as git has it
  }
  return text;
}

namespace {

// The value of `key` in `section` (both in lower case) of a git config file's text, "" when
// not set. Reads plain "[section]" headers and "key = value" lines, the form git writes.
std::string ConfigValue(std::string_view text, std::string_view section, std::string_view key) {
  std::string value;
  bool inSection = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
      line.remove_suffix(1);
    if (line.starts_with('[')) {
      std::string header(line);
      for (char& c : header) c = AsciiLower(c);
      inSection = header.size() == section.size() + 2 && header.back() == ']' &&
                  std::string_view(header).substr(1, section.size()) == section;
      continue;
    }
    if (!inSection) continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    std::string name(line.substr(0, equals));
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
    for (char& c : name) c = AsciiLower(c);
    if (name != key) continue;
    std::string_view rest = line.substr(equals + 1);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') {
      rest = rest.substr(1, rest.size() - 2);
    }
    value = rest;  // the last one holds
  }
  return value;
}

// Where the user's core.excludesFile is: set in the repository's, the XDG or the home
// config (the first that sets it, in git's order of precedence), else git's default.
std::string UserExcludesFile(FileSystem& fs, const std::string& gitDir, const UserFolders& user) {
  std::vector<std::string> configs;
  if (!gitDir.empty()) configs.push_back(gitDir + "config");
  if (!user.home.empty()) configs.push_back(user.home + "/.gitconfig");
  if (!user.config.empty()) configs.push_back(user.config + "/git/config");
  for (const std::string& config : configs) {
    std::string value = ConfigValue(ReadIgnoreText(fs, config), "core", "excludesfile");
    if (value.starts_with("~/") && !user.home.empty()) value = user.home + value.substr(1);
    if (!value.empty()) return value;
  }
  return user.config.empty() ? "" : user.config + "/git/ignore";
}

}  // namespace

GitIgnore::GitIgnore(FileSystem& fs, const std::string& directory, const UserFolders& user) {
  // The top of the work tree: the nearest folder at or above `directory` that holds ".git".
  std::string absolute = fs.CanonicalPath(directory);
  if (!absolute.ends_with('/')) absolute += '/';
  std::string top;
  for (std::string at = absolute; !at.empty();) {
    if (fs.Exists(at + ".git")) {
      top = at;
      break;
    }
    if (at == "/") break;
    at = at.substr(0, at.find_last_of('/', at.size() - 2) + 1);
  }
  const std::string gitDir = !top.empty() && fs.Exists(top + ".git/HEAD") ? top + ".git/" : "";
  if (top.empty()) top = absolute;
  prefix_ = absolute.substr(top.size());

  if (const std::string excludes = UserExcludesFile(fs, gitDir, user); !excludes.empty()) {
    files_.push_back(std::make_unique<IgnoreFile>(ReadIgnoreText(fs, excludes), ""));
  }
  if (!gitDir.empty()) {
    files_.push_back(std::make_unique<IgnoreFile>(ReadIgnoreText(fs, gitDir + "info/exclude"), ""));
    // Tracked files are listed whatever the rules say.
    const std::string format =
        ConfigValue(ReadIgnoreText(fs, gitDir + "config"), "extensions", "objectformat");
    tracked_ = TrackedPaths(ReadIgnoreText(fs, gitDir + "index"), format == "sha256" ? 32 : 20);
  }
  // The .gitignore files of the folders from the top down to the base's parent; the base's
  // own is read when the walk enters it. Below an ignored folder git lists nothing.
  std::string folder;
  files_.push_back(std::make_unique<IgnoreFile>(ReadIgnoreText(fs, top + ".gitignore"), ""));
  for (std::string_view rest = prefix_; !rest.empty() && !all_;) {
    folder += std::string(TakePart(rest)) + "/";
    all_ = JudgeFromTop(std::string_view(folder).substr(0, folder.size() - 1), true);
    if (!rest.empty()) {
      files_.push_back(
          std::make_unique<IgnoreFile>(ReadIgnoreText(fs, top + folder + ".gitignore"), folder));
    }
  }
  if (prefix_.empty()) files_.pop_back();  // the base's own, read again on entering
}

void GitIgnore::Enter(std::string_view relative, std::string_view gitignoreText) {
  entered_.push_back(files_.size());
  // A folder entered although ignored holds tracked files, and lists only those. Without
  // tracked files the walk enters no ignored folder, so there is nothing to judge.
  bool ignored = ignoredFolders_.empty() ? all_ : ignoredFolders_.back();
  if (!ignored && !ignoredFolders_.empty() && !tracked_.empty()) {
    path_.assign(prefix_).append(relative);
    if (path_.ends_with('/')) path_.pop_back();
    ignored = JudgeFromTop(path_, true);
  }
  ignoredFolders_.push_back(ignored);
  if (ignored || gitignoreText.empty()) return;
  auto file = std::make_unique<IgnoreFile>(gitignoreText, prefix_ + std::string(relative));
  if (!file->empty()) files_.push_back(std::move(file));
}

void GitIgnore::Leave() {
  files_.resize(entered_.back());
  entered_.pop_back();
  ignoredFolders_.pop_back();
}

bool GitIgnore::Ignored(std::string_view relative, bool isDirectory) const {
  const bool inIgnored = ignoredFolders_.empty() ? all_ : ignoredFolders_.back();
  if (!inIgnored && files_.empty()) return false;
  path_.assign(prefix_).append(relative);
  if (!inIgnored && !JudgeFromTop(path_, isDirectory)) return false;
  if (tracked_.empty()) return true;
  if (!isDirectory) return !std::binary_search(tracked_.begin(), tracked_.end(), path_);
  path_ += '/';
  const auto below = std::lower_bound(tracked_.begin(), tracked_.end(), path_);
  return below == tracked_.end() || !below->starts_with(path_);
}

bool GitIgnore::JudgeFromTop(std::string_view path, bool isDirectory) const {
  for (auto it = files_.rbegin(); it != files_.rend(); ++it) {
    const IgnoreFile::Verdict verdict = (*it)->Judge(path, isDirectory);
    if (verdict != IgnoreFile::Verdict::kNone) return verdict == IgnoreFile::Verdict::kIgnored;
  }
  return false;
}

}  // namespace tallisk
