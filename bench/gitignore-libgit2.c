/* A walk of a work tree that asks libgit2 whether each entry is ignored, as --gitignore would
 * use it, to weigh libgit2 against Tallisk's own matcher (bench/gitignore-vs-libgit2).
 *
 *   gitignore-libgit2 TOP ask|walk|status
 *     ask:    a readdir walk that asks git_ignore_path_is_ignored for every entry
 *     walk:   the same walk without asking
 *     status: libgit2's own walk of the untracked files (git_status_list_new) */
#include <dirent.h>
#include <git2.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static git_repository* repo;
static int ask;
static long listed;

static void Walk(char* path, size_t length) {
  DIR* dir = opendir(path[0] ? path : ".");
  if (!dir) return;
  struct dirent* entry;
  while ((entry = readdir(dir))) {
    const char* name = entry->d_name;
    if (name[0] == '.' && (!name[1] || (name[1] == '.' && !name[2]) || !strcmp(name, ".git")))
      continue;
    size_t n = strlen(name);
    if (length + n + 2 > 4096) continue;
    memcpy(path + length, name, n + 1);
    int ignored = 0;
    if (ask) git_ignore_path_is_ignored(&ignored, repo, path);
    if (!ignored) {
      if (entry->d_type == DT_DIR) {
        path[length + n] = '/';
        path[length + n + 1] = 0;
        Walk(path, length + n + 1);
      } else {
        ++listed;
      }
    }
    path[length] = 0;
  }
  closedir(dir);
}

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  git_libgit2_init();
  if (git_repository_open(&repo, argv[1]) != 0 || chdir(argv[1]) != 0) return 1;
  ask = strcmp(argv[2], "ask") == 0;
  if (strcmp(argv[2], "status") == 0) {
    git_status_options options;
    git_status_options_init(&options, GIT_STATUS_OPTIONS_VERSION);
    options.flags = GIT_STATUS_OPT_INCLUDE_UNTRACKED | GIT_STATUS_OPT_RECURSE_UNTRACKED_DIRS;
    git_status_list* list;
    if (git_status_list_new(&list, repo, &options) != 0) return 1;
    listed = (long)git_status_list_entrycount(list);
    git_status_list_free(list);
  } else {
    char path[4096] = "";
    Walk(path, 0);
  }
  printf("%ld\n", listed);
  git_repository_free(repo);
  git_libgit2_shutdown();
  return 0;
}
