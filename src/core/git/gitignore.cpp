/*
 * Decides which entries a directory walk passes over, either by looking them up in a listing from
 * git or by judging them against ignore patterns parsed here. The GitIgnore constructor settles
 * the source: with a listing it leaves rules_ empty, otherwise it reads the rules that apply above
 * the base. Enter() and Leave() must then pair up around a folder, since they push and pop levels_
 * together with listings_ or rules_. Ignored() asks the innermost listing if there is one, else
 * the innermost rules.
 */
#include "core/git/gitignore.h"

#include <algorithm>
#include <cerrno>

#include "core/git/git_config.h"
#include "core/git/git_index.h"
#include "platform/path_parts.h"

namespace tallisk {
namespace {

// A backslash counts too: a pattern with an escape cannot be compared byte by byte and has to go
// to the glob.
bool HasWildcard(std::string_view text) {
  return text.find_first_of("*?[\\") != std::string_view::npos;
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

std::string_view NameOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

IgnoreFile::IgnoreFile(std::string_view text, std::string base) : base_(std::move(base)) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // The CR goes first, as it would otherwise hide the blanks before it from the trimming.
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
    // Cut before the search for a "/" below, or "build/" would count as anchored and match only
    // directly below the base.
    if (line.ends_with('/')) {
      pattern.directoryOnly = true;
      line.remove_suffix(1);
    }
    // "!", "/" and "!/" leave nothing here, and front() below needs a byte.
    if (line.empty()) continue;
    pattern.anchored = line.find('/') != std::string_view::npos;
    // Cut only after `anchored` is set: "/foo" becomes "foo" but still matches against the path,
    // not the name.
    if (line.front() == '/') line.remove_prefix(1);
    if (!pattern.anchored && !HasWildcard(line)) {
      pattern.form = Pattern::Form::kName;
      pattern.literal = line;
    } else if (!pattern.anchored && line.front() == '*' && !HasWildcard(line.substr(1))) {
      // "*.o" keeps ".o"; a bare "*" keeps an empty ending, which every name has.
      pattern.form = Pattern::Form::kEnding;
      pattern.literal = line.substr(1);
    } else if (!pattern.anchored) {
      pattern.name.emplace(line);
    } else {
      pattern.path.emplace(line);
      // Without a "/", rfind gives npos and npos + 1 wraps to 0, so the whole line is the last
      // part.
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
  const std::string_view name = NameOf(below);
  // Later patterns override earlier ones, so the search runs backwards and stops at the first
  // match: with "*.log" then "!keep.log", "keep.log" is kept and "a.log" ignored.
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
        matches = it->path ? it->path->Matches(below) : it->name->Matches(name);
        break;
    }
    if (matches) return it->negated ? Verdict::kKept : Verdict::kIgnored;
  }
  return Verdict::kNone;
}

GitIgnore::GitIgnore(FileSystem& fs, const std::string& directory, const UserFolders& user)
    : fs_(fs), user_(user) {
  absolute_ = fs.CanonicalPath(directory);
  if (!absolute_.ends_with('/')) absolute_ += '/';
  native_ = fs.Native();
  if (native_) {
    // Dropped on purpose: if git gives no listing, ReadOwnRules() looks for the work tree again
    // and records the problems then.
    std::vector<IoError> found;
    if (!FindWorkTree(fs, absolute_, found).top.empty()) {
      std::vector<IoError> said;
      bool failed = false;
      std::optional<GitListing> listing = AskGit(absolute_, said, failed);
      Said(directory, std::move(said));
      if (listing) {
        listings_.push_back(Listed{std::move(*listing), 0});
        return;
      }
    }
  }
  rules_.push_back(ReadOwnRules(absolute_));
  // The .gitignore files of the folders from the top down to the base's parent; the base's
  // own is read when the walk enters it. Below an ignored folder git lists nothing.
  Rules& rules = rules_.back();
  // The prefix is the tail of the absolute path: "/w/src/gen/" with prefix "src/gen/" gives the
  // top "/w/".
  const std::string top = absolute_.substr(0, absolute_.size() - rules.prefix.size());
  std::string folder;
  if (!rules.prefix.empty()) {
    rules.files.push_back(std::make_unique<IgnoreFile>(
        ReadGitFile(fs, top + ".gitignore", kIgnoreFileLimit, problems_), ""));
  }
  // A folder is judged before its own .gitignore is added, since that file speaks only for what
  // lies below it. For "src/gen/", the top's file judges "src", then src/.gitignore joins it to
  // judge "src/gen".
  for (std::string_view rest = rules.prefix; !rest.empty() && !all_;) {
    folder += std::string(TakePart(rest)) + "/";
    all_ = JudgeFromTop(rules, std::string_view(folder).substr(0, folder.size() - 1), true);
    if (!rest.empty()) {
      rules.files.push_back(std::make_unique<IgnoreFile>(
          ReadGitFile(fs, top + folder + ".gitignore", kIgnoreFileLimit, problems_), folder));
    }
  }
}

void GitIgnore::Said(const std::string& path, std::vector<IoError> said) {
  for (IoError& error : said) {
    error.SetPath(path);
    problems_.push_back(std::move(error));
  }
}

// The order of the pushes is the precedence: the user's excludes first, then info/exclude, then
// the .gitignore files the callers append. Outside a work tree the folder is its own top, the
// prefix is empty and only the user's excludes apply.
GitIgnore::Rules GitIgnore::ReadOwnRules(const std::string& absolute) {
  Rules rules;
  const GitPlaces places = FindWorkTree(fs_, absolute, problems_);
  const std::string top = places.top.empty() ? absolute : places.top;
  rules.prefix = absolute.substr(top.size());

  const std::string config = places.commonDir.empty() ? "" : places.commonDir + "config";
  std::string excludes = GitConfigValue(fs_, user_, config, "core", "excludesfile", problems_);
  if (excludes.starts_with("~/") && !user_.home.empty()) {
    // Dropping just the "~" keeps the slash: "~/x" with home "/home/u" gives "/home/u/x".
    excludes = user_.home + excludes.substr(1);
  }
  if (excludes.empty() && !user_.config.empty()) excludes = user_.config + "/git/ignore";
  if (!excludes.empty()) {
    // A core.excludesFile that names no file ignores nothing, as with git.
    rules.files.push_back(
        std::make_unique<IgnoreFile>(ReadGitFile(fs_, excludes, kIgnoreFileLimit, problems_), ""));
  }
  if (places.gitDir.empty()) return rules;
  rules.files.push_back(std::make_unique<IgnoreFile>(
      ReadGitFile(fs_, places.commonDir + "info/exclude", kIgnoreFileLimit, problems_), ""));
  // Tracked files are listed whatever the rules say.
  std::vector<IoError> named;  // the repository's config was named above already
  const std::string format =
      GitConfigValue(fs_, UserFolders{}, config, "extensions", "objectformat", named);
  // A linked worktree has an index of its own but shares config and info/exclude, hence gitDir
  // here and commonDir above.
  const std::string indexPath = places.gitDir + "index";
  std::vector<IoError> unread;
  const std::string index = ReadGitFile(fs_, indexPath, kIndexLimit, unread);
  // An index that could not be read is reported once and not parsed. A missing one, as before the
  // first `git add`, is no problem; one that exists but is empty is still parsed, so that its
  // damage is named.
  if (!unread.empty()) {
    problems_.insert(problems_.end(), unread.begin(), unread.end());
  } else if (!index.empty() || fs_.Exists(indexPath)) {
    IndexPaths read = TrackedPaths(index, format == "sha256" ? 32 : 20);
    if (!read.problem.empty()) {
      IoError error = IoError::Described(EIO, read.problem, read.problemText);
      error.SetPath(indexPath);
      problems_.push_back(std::move(error));
    }
    rules.tracked = std::move(read.paths);
  }
  return rules;
}

void GitIgnore::Enter(std::string_view relative, std::string_view gitignoreText, bool holdsGit) {
  // Taken before anything is pushed: Leave() cuts the files back to this count, and `ignored` is
  // inherited from the folder above.
  Level level{rules_.empty() ? 0 : rules_.back().files.size(), InIgnored(), false, false};
  if (!listings_.empty()) {
    // A repository inside the tree lists its own files.
    std::string_view folder = relative.substr(listings_.back().prefix);
    if (!folder.empty()) folder.remove_suffix(1);
    if (!folder.empty() && listings_.back().listing.IsRepository(folder)) {
      // Below a listing this always pushes one, if need be an empty one, so Leave() has one to
      // pop.
      level.listed = AskGitBelow(relative);
    }
    levels_.push_back(level);
    return;
  }
  if (holdsGit && !relative.empty()) {
    // A repository inside the tree has rules of its own: git's listing where git is there to
    // ask, else its own files read here.
    if (native_ && AskGitBelow(relative)) {
      level.listed = true;
      level.ignored = false;
      levels_.push_back(level);
      return;
    }
    Rules inner = ReadOwnRules(absolute_ + std::string(relative));
    // For "lib/x/" the offset is 6, so "lib/x/a.c" is judged as "a.c" after the inner prefix.
    inner.offset = relative.size();
    rules_.push_back(std::move(inner));
    level.ruled = true;
    level.ignored = false;
  }
  // Bound only after the push above, which may move the elements of rules_ and changes which one
  // is last.
  Rules& rules = rules_.back();
  // A folder entered although ignored holds tracked files, and lists only those. Without
  // tracked files the walk enters no ignored folder, so there is nothing to judge.
  if (!level.ignored && !level.ruled && !levels_.empty() && !rules.tracked.empty()) {
    path_.assign(rules.prefix).append(relative.substr(rules.offset));
    if (path_.ends_with('/')) path_.pop_back();
    level.ignored = JudgeFromTop(rules, path_, true);
  }
  // Pushed before the early return, so that Leave() finds a level for an ignored folder too.
  levels_.push_back(level);
  if (level.ignored || gitignoreText.empty()) return;
  auto file = std::make_unique<IgnoreFile>(
      gitignoreText, rules.prefix + std::string(relative.substr(rules.offset)));
  if (!file->empty()) rules.files.push_back(std::move(file));
}

bool GitIgnore::AskGitBelow(std::string_view relative) {
  const std::string path = absolute_ + std::string(relative);
  std::vector<IoError> said;
  bool failed = false;
  std::optional<GitListing> listing = AskGit(path, said, failed);
  Said(path, std::move(said));
  // Without a listing the rules read here go on, named where git failed; below a listing,
  // nothing is taken where git failed.
  if (!listing && listings_.empty()) return false;
  listings_.push_back(
      Listed{listing ? std::move(*listing) : GitListing(std::string_view()), relative.size()});
  return true;
}

void GitIgnore::Leave() {
  const Level level = levels_.back();
  levels_.pop_back();
  if (level.listed) listings_.pop_back();
  if (level.ruled) {
    rules_.pop_back();
  } else if (!rules_.empty()) {
    // This only shrinks, dropping the .gitignore this level added. Inner rules went whole with the
    // pop above, leaving the outer files untouched.
    rules_.back().files.resize(level.files);
  }
}

bool GitIgnore::Ignored(std::string_view relative, bool isDirectory) const {
  if (!isDirectory && NameOf(relative) == ".git") return true;
  if (!listings_.empty()) {
    const Listed& listed = listings_.back();
    const std::string_view path = relative.substr(listed.prefix);
    return isDirectory ? !listed.listing.ListsFolder(path) : !listed.listing.ListsFile(path);
  }
  const Rules& rules = rules_.back();
  const bool inIgnored = InIgnored();
  if (!inIgnored && rules.files.empty()) return false;
  // path_ is a buffer shared between calls, so even this const method must not run on two threads
  // at once for one object.
  path_.assign(rules.prefix).append(relative.substr(rules.offset));
  // In an ignored folder the patterns are not asked, so no "!" pattern brings an entry back; only
  // the index can.
  if (!inIgnored && !JudgeFromTop(rules, path_, isDirectory)) return false;
  if (rules.tracked.empty()) return true;
  const std::vector<std::string>& tracked = rules.tracked;
  if (!isDirectory) return !std::binary_search(tracked.begin(), tracked.end(), path_);
  // The slash keeps neighbours apart: for "gen", the search for "gen/" passes "gen-old/a" and
  // lands on "gen/b" if that is tracked. Without it "gen-old/a" would pass for a file in "gen".
  path_ += '/';
  const auto below = std::lower_bound(tracked.begin(), tracked.end(), path_);
  return below == tracked.end() || !below->starts_with(path_);
}

// The deepest file is asked first and the first verdict ends the search, so a "!" in
// src/.gitignore beats a match in the top's. Parent folders are not looked at: callers judge those
// on the way down.
bool GitIgnore::JudgeFromTop(const Rules& rules, std::string_view path, bool isDirectory) const {
  for (auto it = rules.files.rbegin(); it != rules.files.rend(); ++it) {
    const IgnoreFile::Verdict verdict = (*it)->Judge(path, isDirectory);
    if (verdict != IgnoreFile::Verdict::kNone) return verdict == IgnoreFile::Verdict::kIgnored;
  }
  return false;
}

}  // namespace tallisk
