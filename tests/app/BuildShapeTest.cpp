// The build's shape: the precompiled header holds only headers that rarely change, and playing builds
// only the game.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(BuildShape, ThePrecompiledHeadersHoldNoHeaderOfTheProject) {
  int found = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(GAME_BINARY_DIR) / "CMakeFiles")) {
    if (entry.path().filename() != "cmake_pch.hxx") continue;
    // The count guards against an empty pass: in a build folder without any precompiled header the
    // loop checks nothing, and the test must then fail.
    ++found;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);)
      EXPECT_EQ(line.find(GAME_SOURCE_DIR), std::string::npos) << entry.path() << ": " << line;
  }
  EXPECT_GT(found, 0);
}

TEST(BuildShape, PlayingBuildsOnlyTheGame) {
  // With -n make prints the commands it would run and runs none of them. The single quotes keep a
  // source path with spaces in one piece for the shell.
  std::string command = std::string("make -n -C '") + GAME_SOURCE_DIR + "' play 2>&1";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_TRUE(pipe);
  std::string output;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  ::pclose(pipe);
  EXPECT_NE(output.find("cmake --build --preset release -j"), std::string::npos) << output;
  // The newline belongs to the match: the target list must end at game, so a command that names a
  // second target after it fails.
  EXPECT_NE(output.find("--target game\n"), std::string::npos) << output;
}

}  // namespace
