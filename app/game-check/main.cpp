// game-check: loads every scene and template of the content and reports what is wrong with them, one
// error a line. Exits 0 when the content is clean, 1 when it isn't, 2 on flags it can't use.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/Registration.h"
#include "platform/engine/AppConfig.h"
#include "platform/engine/CommandLine.h"
#include "platform/engine/Engine.h"
#include "platform/engine/content/ContentCheck.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  bool help = false;
  std::optional<fs::path> content;
  engine::CommandLine cl("game-check");
  cl.flag("--help", "show this help and exit", help);
  cl.option("--content", "DIR", "a directory", "check the content in DIR instead of the game's own",
            [&content](const std::string& value) {
              std::error_code ec;
              if (!fs::is_directory(value, ec)) return false;
              content = value;
              return true;
            });
  if (auto error = cl.parse(std::vector<std::string>(argv + 1, argv + argc))) {
    std::fprintf(stderr, "%s\n", error->c_str());
    return 2;
  }
  if (help) {
    std::fputs(cl.help().c_str(), stdout);
    return 0;
  }

  engine::Engine engine;
  game::registerAll(engine.registry());
  fs::path dir = content.value_or(engine::defaultContentDir());
  auto errors = engine::checkContent(engine, dir);
  for (const auto& e : errors) std::puts(e.what());
  std::fprintf(stderr, "game-check: %s: %zu error%s\n", dir.string().c_str(), errors.size(),
               errors.size() == 1 ? "" : "s");
  return errors.empty() ? 0 : 1;
}
