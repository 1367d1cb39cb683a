/*
 * Turns a folder's raw entries into the sorted files and folders a walk goes on with. ListFolder
 * applies the name rules first, then the masks, asks the directory to resolve an entry only where
 * its kind is still open, and checks path excludes last. An IoError is caught and, where it
 * counts, kept with its path for the caller, so one entry that cannot be resolved does not end the
 * listing. OpenFolder treats a failed open in the same manner.
 */
#include "core/walk/folder_listing.h"

#include <algorithm>
#include <cerrno>

#include "core/model/failure_policy.h"
#include "core/model/run_progress.h"
#include "platform/mask_match.h"
#include "platform/name_order.h"

namespace tallisk {

namespace {

// The first of `masks` from `from` on that matches `name`; masks.size() for none.
std::uint32_t FirstMatch(const std::vector<std::string>& masks, std::string_view name,
                         std::size_t from) {
  for (std::size_t type = from; type < masks.size(); ++type) {
    if (MaskMatches(masks[type], name)) return static_cast<std::uint32_t>(type);
  }
  return static_cast<std::uint32_t>(masks.size());
}

}  // namespace

void ListFolder(Directory& dir, const std::string& path, const std::vector<std::string>& masks,
                const EntryRules& rules, const RunOptions& options, FolderListing& out) {
  std::vector<DirEntry> entries;
  try {
    entries = dir.Entries();
  } catch (IoError& error) {
    // Set before the reason is examined, so that the caller can tell a folder passed over silently
    // from an empty one.
    out.failed = true;
    // A listing refused for the reasons an open is refused yields nothing, as that open would.
    const int reason = error.systemError();
    if (reason == ENOENT || reason == ENOTDIR) return;
    if (FailurePolicy(options).ForFolder(error) != FailurePolicy::Outcome::kPassOver) {
      error.SetPath(path);
      out.failures.push_back(std::move(error));
    }
    return;
  }
  std::sort(entries.begin(), entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return NameLess(a.name, b.name); });
  for (DirEntry& entry : entries) {
    RunProgress::Tick();
    const std::string& name = entry.name;
    const bool mayBeFile = rules.MayBeFile(name);
    const bool mayBeDirectory = rules.MayBeDirectory(name);
    if (!mayBeFile && !mayBeDirectory) continue;
    if (rules.Excluded(name)) continue;
    // Only an entry the walk may take is worth a stat to learn where it leads.
    const std::uint32_t firstType =
        mayBeFile ? FirstMatch(masks, name, 0) : static_cast<std::uint32_t>(masks.size());
    const bool wanted = firstType < masks.size();
    EntryKind kind = entry.kind;
    // A link needs a matching mask to be resolved, since links to folders are not entered below.
    // An entry of unknown kind may itself be a folder, so for it a possible folder name is enough.
    if ((kind == EntryKind::kLink && wanted) ||
        (kind == EntryKind::kUnknown && (wanted || mayBeDirectory))) {
      try {
        kind = dir.Resolve(name);
      } catch (IoError& error) {
        error.SetPath(path + name);
        out.failures.push_back(std::move(error));
        // This kind fits neither branch below, so the entry is dropped once its failure is kept.
        kind = EntryKind::kOther;
      }
    }
    if (kind == EntryKind::kFile && wanted) {
      if (rules.PathExcluded(path, name, false)) continue;
      out.firstTypes.push_back(firstType);
      // If masks 0 and 2 match, `firstType` is 0 and the search from 1 finds 2, giving true. If
      // mask 1 is the first to match, the left side already decides and no second search runs.
      out.later.push_back(firstType > 0 || FirstMatch(masks, name, 1) < masks.size());
      // The move comes last because `name` refers to this same string and is still read above.
      out.files.push_back(std::move(entry.name));
    } else if (kind == EntryKind::kDirectory && mayBeDirectory && entry.kind != EntryKind::kLink) {
      if (!rules.PathExcluded(path, name, true)) out.folders.push_back(std::move(entry.name));
    }
  }
}

std::unique_ptr<Directory> OpenFolder(const std::function<std::unique_ptr<Directory>()>& open,
                                      const std::string& path, const RunOptions& options,
                                      std::vector<IoError>& failures) {
  try {
    return open();
  } catch (IoError& error) {
    if (FailurePolicy(options).ForFolder(error) != FailurePolicy::Outcome::kPassOver) {
      error.SetPath(path);
      failures.push_back(std::move(error));
    }
    return nullptr;
  }
}

}  // namespace tallisk
