// Runs the built game executables as a player would start them: the exit code and all they printed.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <utility>

namespace harness {

// `program` in the build folder with `args`; `env` (VAR=value …) goes before it; stderr is folded
// into the output, which is read whole (NULs included).
inline std::pair<int, std::string> runProgram(const std::string& program, const std::string& args,
                                              const std::string& env = "") {
  std::string command =
      "env " + env + " " + std::string(GAME_BINARY_DIR) + "/" + program + " " + args + " 2>&1";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return {-1, "cannot run " + command};
  std::string output;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

inline std::pair<int, std::string> runGame(const std::string& args, const std::string& env = "") {
  return runProgram("game", args, env);
}

inline std::pair<int, std::string> runGameCheck(const std::string& args) {
  return runProgram("game-check", args);
}

// The last "state hash FRAME HEX" line a run printed, empty if it printed none.
inline std::string finalStateHash(const std::string& output) {
  auto at = output.rfind("state hash ");
  return at == std::string::npos ? std::string() : output.substr(at, output.find('\n', at) - at);
}

}  // namespace harness
