// The physical floor of a count: walks the trees given in parallel and counts the line ends of
// the regular files whose names match a mask, with as little as a reader can do per file:
// readdir with d_type, openat relative to the folder, fstat, one read into a buffer kept per
// thread (more only for a file larger than it), memchr for the line ends, close. Masks match
// by fnmatch, A to Z in any case. Each thread has a descriptor table of its own, and a folder's
// files are read by the thread that lists it (past 64 of them, in tasks of 64 for any thread); names of two bytes or fewer and folders whose names begin
// with "." are passed over, as tallisk-count passes them over. Prints "files lines bytes".
//
//   floor-reader [-j THREADS] [-s] [-t MASK]... PATH...   (default one thread, mask "*.h";
//                                                       -s: one descriptor table for all)
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <pthread.h>
#include <sched.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

enum { kBuffer = 1 << 20, kFilesPerTask = 64 };

// A folder to list (names == NULL), or up to kFilesPerTask files of a listed folder to read.
struct Task {
  struct Task *next;
  char *path;  // the folder
  char **names;
  int count;
};

static const char **masks;
static int shared;
static int maskCount;
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t ready = PTHREAD_COND_INITIALIZER;
static struct Task *head, *tail;
static int busy;  // threads with a task in hand
static atomic_llong totalFiles, totalLines, totalBytes;

static void Push(struct Task *task) {
  pthread_mutex_lock(&lock);
  task->next = NULL;
  if (tail) tail->next = task; else head = task;
  tail = task;
  pthread_cond_signal(&ready);
  pthread_mutex_unlock(&lock);
}

static int Wanted(const char *name) {
  if (strlen(name) <= 2) return 0;
  for (int i = 0; i < maskCount; ++i) {
    if (fnmatch(masks[i], name, FNM_CASEFOLD) == 0) return 1;
  }
  return 0;
}

static void ReadFiles(int dir, char **names, int count, char *buffer, long long *sums) {
  for (int i = 0; i < count; ++i) {
    const int fd = openat(dir, names[i], O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    free(names[i]);
    if (fd < 0) continue;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
      long long lines = 0;
      ssize_t got;
      do {
        got = read(fd, buffer, kBuffer);
        for (const char *at = buffer, *end = buffer + (got > 0 ? got : 0);
             (at = memchr(at, '\n', (size_t)(end - at))) != NULL; ++at) {
          ++lines;
        }
      } while (got == kBuffer);
      sums[0] += 1;
      sums[1] += lines;
      sums[2] += st.st_size;
    }
    close(fd);
  }
  free(names);
}

// Lists the folder at `path`, queues its subfolders, and reads its files: the first
// kFilesPerTask here, the others queued for any thread.
static void List(char *path, char *buffer, long long *sums) {
  const int fd = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    free(path);
    return;
  }
  DIR *dir = fdopendir(fd);
  if (!dir) {
    close(fd);
    free(path);
    return;
  }
  char **names = NULL, **mine = NULL;
  int count = 0, own = 0;
  const size_t length = strlen(path);
  for (struct dirent *entry; (entry = readdir(dir)) != NULL;) {
    const char *name = entry->d_name;
    if (entry->d_type == DT_DIR) {
      if (name[0] == '.') continue;
      struct Task *sub = calloc(1, sizeof *sub);
      sub->path = malloc(length + strlen(name) + 2);
      sprintf(sub->path, "%s/%s", path, name);
      Push(sub);
    } else if (entry->d_type == DT_REG && Wanted(name)) {
      if (!names) names = malloc(kFilesPerTask * sizeof *names);
      names[count++] = strdup(name);
      if (count < kFilesPerTask) continue;
      if (!mine) {
        mine = names;
        own = count;
      } else {
        struct Task *files = calloc(1, sizeof *files);
        files->path = strdup(path);
        files->names = names;
        files->count = count;
        Push(files);
      }
      names = NULL;
      count = 0;
    }
  }
  if (mine) ReadFiles(dirfd(dir), mine, own, buffer, sums);
  if (names) ReadFiles(dirfd(dir), names, count, buffer, sums);
  closedir(dir);
  free(path);
}

static void *Work(void *unused) {
  (void)unused;
  // A descriptor table of the thread's own: threads that share one queue on its lock in
  // every open and close.
  if (!shared) unshare(CLONE_FILES);
  char *buffer = malloc(kBuffer);
  long long sums[3] = {0, 0, 0};
  pthread_mutex_lock(&lock);
  for (;;) {
    while (!head && busy > 0) pthread_cond_wait(&ready, &lock);
    if (!head) break;  // nothing queued and nobody who could queue more
    struct Task *task = head;
    head = task->next;
    if (!head) tail = NULL;
    ++busy;
    pthread_mutex_unlock(&lock);
    if (!task->names) {
      List(task->path, buffer, sums);
    } else {
      const int dir = open(task->path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (dir >= 0) {
        ReadFiles(dir, task->names, task->count, buffer, sums);
        close(dir);
      }
      free(task->path);
    }
    free(task);
    pthread_mutex_lock(&lock);
    if (--busy == 0 && !head) pthread_cond_broadcast(&ready);
  }
  pthread_mutex_unlock(&lock);
  atomic_fetch_add(&totalFiles, sums[0]);
  atomic_fetch_add(&totalLines, sums[1]);
  atomic_fetch_add(&totalBytes, sums[2]);
  free(buffer);
  return NULL;
}

int main(int argc, char **argv) {
  int threads = 1;
  masks = calloc((size_t)argc, sizeof *masks);
  int opt;
  while ((opt = getopt(argc, argv, "j:st:")) != -1) {
    if (opt == 'j') threads = atoi(optarg);
    else if (opt == 's') shared = 1;
    else if (opt == 't') masks[maskCount++] = optarg;
    else return 2;
  }
  if (threads <= 0) threads = (int)sysconf(_SC_NPROCESSORS_ONLN);
  if (maskCount == 0) masks[maskCount++] = "*.h";
  for (int i = optind; i < argc; ++i) {
    struct Task *task = calloc(1, sizeof *task);
    task->path = strdup(argv[i]);
    Push(task);
  }
  pthread_t *workers = calloc((size_t)threads, sizeof *workers);
  for (int i = 1; i < threads; ++i) pthread_create(&workers[i], NULL, Work, NULL);
  Work(NULL);
  for (int i = 1; i < threads; ++i) pthread_join(workers[i], NULL);
  printf("%lld %lld %lld\n", totalFiles, totalLines, totalBytes);
  return 0;
}
