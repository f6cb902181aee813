// Scene files the loader must refuse, through the real binary: --validate and a headless start
// both end with status 2 and a line naming the file, never with a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameProcess.h"
#include "support/TempDir.h"

namespace cp {
namespace {

namespace fs = std::filesystem;
using test::Outcome;
using test::RunGame;

TEST(BadSceneProcessTest, ScenesPastTheLoadersLimitsEndWithStatusTwoAndTheFile) {
  const std::string deep = [] {
    std::string s = R"({"objects": [)";
    for (int i = 0; i < 20000; ++i) s += R"({"name": "A", "children": [)";
    for (int i = 0; i < 20000; ++i) s += "]}";
    return s + "]}";
  }();
  struct Case {
    const char* what;
    std::string scene;
    std::vector<std::string> parts;  // parts of the error line
  };
  const Case cases[] = {
      {"a number past the range of a double",
       R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})",
       {"scenes/Bad.json:1:41: syntax error: Number too big to be stored in double."}},
      {"children nested 20,000 deep", deep, {"scenes/Bad.json:1:", ": nesting too deep"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir scratch, data;
    const fs::path assets = scratch.Path() / "assets";
    fs::create_directories(assets / "scenes");
    std::ofstream(assets / "scenes" / "Bad.json") << c.scene;

    const Outcome check = RunGame({"--validate", "--assets", assets.string()}, scratch.Path());
    const Outcome play = RunGame({"--headless", "--assets", assets.string(), "--scene", "Bad",
                                  "--seconds", "1", "--data-dir", data.Path().string()},
                                 scratch.Path());
    for (const Outcome* o : {&check, &play}) {
      EXPECT_EQ(o->status, 2) << o->err;
      for (const std::string& part : c.parts)
        EXPECT_NE(o->err.find(part), std::string::npos) << o->err;
    }
  }
}

}  // namespace
}  // namespace cp
