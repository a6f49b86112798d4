// Running a program for a test and collecting what it prints.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

struct RunResult {
  int exitCode = -1;
  std::string output;  // standard output and standard error together
};

inline RunResult RunCommand(const std::string& command) {
  RunResult result;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  const int status = ::pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

inline bool HaveProgram(const std::string& name) {
  return RunCommand("command -v " + name).exitCode == 0;
}

inline std::string Quote(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

inline std::string Kelptool() { return std::string(KELPTON_BIN_DIR) + "/kelptool"; }
