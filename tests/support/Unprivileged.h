// Runs a piece of a test in a child process that holds no root rights, so file modes apply
// to it (root may write a read-only file). The child's exit code is the piece's result,
// 0..255, for example the status byte an operation left; -1 when the child did not end
// normally, 250 when the rights could not be dropped.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

template <typename Work>
int RunUnprivileged(Work work) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::geteuid() == 0) {
      if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) {
        ::_exit(250);
      }
    }
    ::_exit(work());
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Lets the unprivileged child into a test folder.
inline void OpenToAll(const std::string& path) {
  std::filesystem::permissions(path, std::filesystem::perms::all);
}
