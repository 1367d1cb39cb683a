/*
 * Runs a child program to its end and gathers what it prints. Pipes are made first, then the child
 * is spawned with its standard streams redirected, then one poll loop drains both pipes into the
 * result until they end or the limit cuts the run. The child is reaped last, which yields its
 * status.
 */
#include "program_output.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "unique_fd.h"

extern char** environ;

namespace tallisk {
namespace {

// A pipe whose ends are closed on exec; the child gets its write end by dup2.
bool MakePipe(UniqueFd& read, UniqueFd& write) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  read = UniqueFd(ends[0]);
  write = UniqueFd(ends[1]);
  return true;
}

}  // namespace

ProgramOutput RunProgram(const std::vector<std::string>& argv, std::size_t limit) {
  ProgramOutput result;
  if (argv.empty()) return result;
  UniqueFd outRead, outWrite, errRead, errWrite;
  if (!MakePipe(outRead, outWrite) || !MakePipe(errRead, errWrite)) return result;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, outWrite.get(), 1);
  posix_spawn_file_actions_adddup2(&actions, errWrite.get(), 2);
  // The child starts with the signals a program expects, whatever this process blocks.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &none);
  // An ignored signal stays ignored across exec, so clearing the mask alone would not bring
  // SIGPIPE back.
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, args[0], &actions, &attributes, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // While this process held a write end, the matching read would never report end of file and the
  // loop below would not finish.
  outWrite.Close();
  errWrite.Close();
  if (spawned != 0) return result;
  result.started = true;

  // Both streams are read as they come, so that neither fills its pipe while the other waits.
  pollfd fds[2] = {{outRead.get(), POLLIN, 0}, {errRead.get(), POLLIN, 0}};
  std::string* into[2] = {&result.out, &result.err};
  int open = 2;
  char buffer[65536];
  while (open > 0 && !result.cut) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        // poll skips negative descriptors and clears their revents, so a finished stream is not
        // read again.
        fds[i].fd = -1;
        --open;
        continue;
      }
      into[i]->append(buffer, static_cast<std::size_t>(got));
      if (into[i]->size() > limit) result.cut = true;
    }
  }
  // Without the kill, a child blocked on a full pipe that is no longer read would keep waitpid
  // waiting. When both streams ended by themselves, the child is left to exit.
  if (result.cut || open > 0) kill(child, SIGKILL);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace tallisk
