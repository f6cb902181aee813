// Scene files read as a stream: keys in any order build the same tree, and inputs past the
// loader's limits (numbers, nesting, size, objects) are refused with one error naming the file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/scene/SceneLoader.h"
#include "support/EngineProbe.h"
#include "support/TempDir.h"

namespace cp::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using ::testing::SizeIs;

// An assets directory written by the test.
class SceneReaderTest : public EngineTest {
 protected:
  SceneReaderTest() {
    engine_.reset();
    engine_ = MakeEngine(dir_.Path());
  }
  void Write(const std::string& path, const std::string& text) {
    fs::create_directories((dir_.Path() / path).parent_path());
    std::ofstream(dir_.Path() / path, std::ios::binary) << text;
  }
  std::vector<std::string> ErrorsOf(const std::string& scene) {
    std::vector<std::string> errors;
    EXPECT_EQ(SceneLoader::Load(*engine_, scene, errors), nullptr);
    return errors;
  }
  // One line describing what a built object holds, its children included, for comparisons.
  static std::string Describe(const GameObject& o) {
    std::string out = o.name + "(" + o.tag + (o.activeSelf() ? "" : ",off") + "," +
                      std::to_string(o.transform().localPosition.x) + ",";
    for (const auto& c : o.components())
      if (const auto* p = dynamic_cast<const Probe*>(c.get()))
        out += "Probe:" + std::to_string(p->number) + ":" + p->text + ":" +
               (p->target ? p->target->name : "-") + (p->enabled() ? "" : ":off") + ";";
    for (const auto& child : o.children()) out += Describe(*child);
    return out + ")";
  }

  TempDir dir_;
};

// Every order of an object's keys, for a plain object and for a prefab instance.
TEST_F(SceneReaderTest, KeysInAnyOrderBuildTheSameObject) {
  Write("prefabs/Guard.json", R"({"name": "Guard", "tag": "AI", "components": [
      {"type": "Probe", "number": 1, "target": "Hat"}],
      "children": [{"name": "Hat", "components": [{"type": "Probe", "text": "red"}]}]})");
  struct Case {
    const char* what;
    std::vector<std::string> keys;  // "key": value
    const char* built;              // what every order builds
  };
  const Case cases[] = {
      {"a plain object",
       {R"("name": "Desk")", R"("tag": "Level")", R"("position": [4, 0, 0])",
        R"("components": [{"text": "t", "number": 2, "type": "Probe", "target": "Desk/Lamp"}])",
        R"("children": [{"components": [{"type": "Probe"}], "name": "Lamp", "active": false}])"},
       "Desk(Level,4.000000,Probe:2:t:Lamp;Lamp(Untagged,off,0.000000,Probe:0::-;))"},
      {"a prefab instance",
       {R"("name": "Boss")", R"("prefab": "prefabs/Guard.json")", R"("position": [2, 0, 0])",
        R"("overrides": {"Hat#Probe": {"text": "blue", "enabled": false}, "#Probe": {"number": 7}})",
        R"("children": [{"name": "Badge", "components": [{"type": "Probe", "number": 5}]}])"},
       // The prefab, with the scene's keys, children and overrides over it.
       "Boss(AI,2.000000,Probe:7::Hat;Hat(Untagged,0.000000,Probe:0:blue:-:off;)"
       "Badge(Untagged,0.000000,Probe:5::-;))"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> keys = c.keys;
    std::sort(keys.begin(), keys.end());
    do {
      std::string object = "{";
      for (size_t i = 0; i < keys.size(); ++i) object += (i ? ", " : "") + keys[i];
      object += "}";
      SCOPED_TRACE(std::string(c.what) + ": " + object);
      std::vector<std::string> errors;
      auto scene = SceneLoader::LoadText(*engine_, "Test", "scenes/Test.json",
                                         R"({"objects": [)" + object + "]}", errors);
      ASSERT_THAT(errors, IsEmpty());
      ASSERT_NE(scene, nullptr);
      ASSERT_THAT(scene->roots(), SizeIs(1));
      EXPECT_EQ(Describe(*scene->roots()[0]), c.built);
    } while (std::next_permutation(keys.begin(), keys.end()));
  }
}

// Errors inside an object whose name comes last still name its path, once each.
TEST_F(SceneReaderTest, ErrorsInsideAnObjectNamedLastNameItsPath) {
  struct Case {
    const char* objects;
    const char* error;
  };
  const Case cases[] = {
      {R"({"children": [{"components": [{"type": "Probe", "nubmer": 1}], "name": "Check1"}],
          "name": "Desk"})",
       "scenes/Test.json: Desk/Check1: Probe.nubmer: unknown field"},
      {R"({"components": [{"number": "three", "type": "Probe"}], "name": "Desk"})",
       "scenes/Test.json: Desk: Probe.number: expected an integer, found a string"},
      {R"({"activ": false, "children": [], "name": "Desk"})",
       "scenes/Test.json: Desk: unknown key \"activ\""},
      {R"({"children": [{"name": "Hat"}], "prefab": "prefabs/None.json", "name": "Desk"})",
       "scenes/Test.json: prefab cannot read .*prefabs/None.json"},
      {R"({"children": [{"name": "Hat"}], "tag": "T"})",
       "scenes/Test.json: an object needs a non-empty \"name\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.objects);
    EXPECT_THAT(LoadErrors(std::string(R"({"objects": [)") + c.objects + "]}"),
                ElementsAre(MatchesRegex(c.error)));
  }
}

// Numbers and integers a field's type cannot hold are errors, never a wrapped or undefined value.
TEST_F(SceneReaderTest, NumbersOutOfAFieldsRangeAreErrors) {
  struct Case {
    const char* component;
    const char* error;
  };
  const Case cases[] = {
      {R"({"type": "Probe", "number": 18446744073709551615})",
       "scenes/Test.json: Desk: Probe.number: integer out of range"},
      {R"({"type": "Probe", "number": -9223372036854775808})",
       "scenes/Test.json: Desk: Probe.number: integer out of range"},
      {R"({"type": "Probe", "speed": 1e39})",
       "scenes/Test.json: Desk: Probe.speed: number out of range"},
      {R"({"type": "Probe", "events": [{"target": "Desk", "call": "Probe.Add", "arg": 1e10}]})",
       "scenes/Test.json: Desk: Probe.events: call 0: argument of Add must be int, found a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    EXPECT_THAT(LoadErrors(std::string(R"({"objects": [{"name": "Desk", "components": [)") +
                           c.component + "]}]}"),
                ElementsAre(c.error));
  }
  EXPECT_THAT(LoadErrors(R"({"objects": [{"name": "Desk", "position": [1, 3.4e38, 1e39]}]})"),
              ElementsAre("scenes/Test.json: Desk: position: expected [x, y, z], element 2 is out "
                          "of range"));
}

// Every form of a JSON number reads as the nearest value of the field's kind: zeros with any
// exponent (one with a large exponent once reached undefined behaviour inside the JSON library),
// exponents, long digit strings and numbers too small for a double.
TEST_F(SceneReaderTest, NumbersInEveryFormReadAsTheirNearestValue) {
  struct Case {
    const char* number;
    float speed;  // the number read into a float field
    float x;      // and as the object's x position
  };
  const Case cases[] = {
      {"0e40", 0, 0},
      {"-0E+300", 0, 0},
      {"0.0e-999", 0, 0},
      {"1e-400", 0, 0},
      {"2.5E+1", 25, 25},
      {"-7", -7, -7},
      {"1.000000000000000000000000000001", 1, 1},
      {"12345678901234567890123", 1.2345679e22f, 1.2345679e22f},
      {"18446744073709551616", 1.8446744e19f, 1.8446744e19f},
      {"-9223372036854775809", -9.223372e18f, -9.223372e18f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    const std::string text = std::string(R"({"objects": [{"name": "Desk", "position": [)") +
                             c.number + R"(, 0, 0], "components": [{"type": "Probe", "speed": )" +
                             c.number + "}]}]}";
    std::vector<std::string> errors;
    auto scene = SceneLoader::LoadText(*engine_, "Test", "scenes/Test.json", text, errors);
    ASSERT_THAT(errors, IsEmpty());
    ASSERT_NE(scene, nullptr);
    const GameObject& desk = *scene->roots()[0];
    EXPECT_EQ(desk.transform().localPosition.x, c.x);
    EXPECT_EQ(desk.GetComponent<Probe>()->speed, c.speed);
  }
  // Integers keep every digit up to 64 bits, and a field too small for them says so.
  std::vector<std::string> errors;
  auto scene = SceneLoader::LoadText(
      *engine_, "Test", "scenes/Test.json",
      R"({"objects": [{"name": "A", "components": [{"type": "Probe", "number": 2147483647}]},
                      {"name": "B", "components": [{"type": "Probe", "number": -2147483648}]},
                      {"name": "C", "components": [{"type": "Probe", "number": 2147483648}]}]})",
      errors);
  EXPECT_THAT(errors, ElementsAre("scenes/Test.json: C: Probe.number: integer out of range"));
}

// Each input is refused with exactly one error, which names the file and, inside it, where.
TEST_F(SceneReaderTest, InputsPastTheLimitsAreRefusedWithOneError) {
  const std::string many = [] {
    std::string s = R"({"objects": [)";
    for (size_t i = 0; i <= SceneLoader::kMaxObjects; ++i)
      s += (i ? ",{\"name\":\"O" : "{\"name\":\"O") + std::to_string(i) + "\"}";
    return s + "]}";
  }();
  const std::string deep = [] {
    std::string s = R"({"objects": [)";
    for (int i = 0; i < 20000; ++i) s += R"({"name": "A", "children": [)";
    for (int i = 0; i < 20000; ++i) s += "]}";
    return s + "]}";
  }();
  // 24 prefabs, each instancing the one before twice: 2^24 objects.
  Write("prefabs/Bomb0.json", R"({"name": "Leaf"})");
  for (int i = 1; i < 24; ++i)
    Write("prefabs/Bomb" + std::to_string(i) + ".json",
          R"({"name": "Pair", "children": [{"name": "A", "prefab": "prefabs/Bomb)" +
              std::to_string(i - 1) + R"(.json"}, {"name": "B", "prefab": "prefabs/Bomb)" +
              std::to_string(i - 1) + R"(.json"}]})");
  // 300 prefabs, each a variant of the next: nesting through prefabs alone.
  for (int i = 0; i < 300; ++i)
    Write("prefabs/Chain" + std::to_string(i) + ".json",
          R"({"name": "Link", "prefab": "prefabs/Chain)" + std::to_string(i + 1) + R"(.json"})");
  Write("prefabs/Chain300.json", R"({"name": "End"})");
  Write("prefabs/Huge.json", R"({"name": "P", "position": [1e400, 0, 0]})");

  struct Case {
    const char* what;
    std::string text;
    const char* error;  // the whole message, as a regular expression
  };
  const Case cases[] = {
      {"a number past the range of a double",
       "{\"objects\": [\n{\"name\": \"A\", \"position\": [1e400, 0, 0]}]}",
       "scenes/Big.json:2:28: syntax error: Number too big to be stored in double\\."},
      {"the same in a prefab", R"({"objects": [{"name": "A", "prefab": "prefabs/Huge.json"}]})",
       "prefabs/Huge.json:1:28: syntax error: Number too big to be stored in double\\."},
      {"children nested 20,000 deep", deep,
       // 1715: the bracket that opens the 129th level.
       "scenes/Big.json:1:1715: nesting too deep \\(more than 128 levels of lists and "
       "objects\\)"},
      {"prefabs nested 300 deep",
       R"({"objects": [{"name": "A", "prefab": "prefabs/Chain0.json"}]})",
       "prefabs/Chain[0-9]+.json:1:1: nesting too deep \\(more than 128 levels of lists and "
       "objects\\)"},
      {"prefabs that expand to 2^24 objects",
       R"({"objects": [{"name": "A", "prefab": "prefabs/Bomb23.json"}]})",
       "scenes/Big.json: the scene expands to more than 100000 objects, its prefabs' objects "
       "included"},
      {"one object more than a scene may hold", many,
       "scenes/Big.json: the scene expands to more than 100000 objects, its prefabs' objects "
       "included"},
      {"a file larger than a scene may be",
       R"({"objects": []})" + std::string(SceneLoader::kMaxFileBytes, ' '),
       "scenes/Big.json: 16777231 bytes long, more than the 16777216 a scene or prefab file "
       "may hold"},
      {"a value after the scene's", "{\"objects\": []}\n{}",
       "scenes/Big.json:2:1: syntax error: The document root must not be followed by other "
       "values\\."},
      {"a NUL byte and a value after the scene's", std::string("{\"objects\": []}\0{}", 18),
       "scenes/Big.json:1:16: syntax error: The document root must not be followed by other "
       "values\\."},
      {"invalid UTF-8 in a name", "{\"objects\": [{\"name\": \"\xff\"}]}",
       "scenes/Big.json:1:24: syntax error: Invalid encoding in string\\."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("scenes/Big.json", c.text);
    EXPECT_THAT(ErrorsOf("Big"), ElementsAre(MatchesRegex(c.error)));
  }
}

// Names of every UTF-8 length load as written; malformed sequences are refused where they begin.
TEST_F(SceneReaderTest, TextMustBeWellFormedUtf8) {
  struct Case {
    std::string name;  // the bytes of an object's name
    int column;        // of the first bad byte on line 1, or 0 when the name is well formed
  };
  const Case cases[] = {
      {"Caf\xC3\xA9 \xE2\x9C\x93 \xF0\x9F\x9B\xAB \xF4\x8F\xBF\xBF long ascii tail", 0},
      {"\xC3", 24},              // a lead byte with nothing after it
      {"ab\xC0\xAF", 26},        // an overlong "/"
      {"\xE0\x80\xAF", 24},      // an overlong three-byte form
      {"\xED\xA0\x80", 24},      // a surrogate
      {"\xF4\x90\x80\x80", 24},  // past U+10FFFF
      {"abcdefgh\x80", 32},      // a continuation byte alone, after eight ASCII bytes
      {"\xE2\x9C", 24},          // a sequence cut short by the closing quote
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = R"({"objects": [{"name": ")" + c.name + R"("}]})";
    std::vector<std::string> errors;
    auto scene = SceneLoader::LoadText(*engine_, "Test", "scenes/Test.json", text, errors);
    if (c.column == 0) {
      EXPECT_THAT(errors, IsEmpty());
      ASSERT_NE(scene, nullptr);
      EXPECT_EQ(scene->roots()[0]->name, c.name);
    } else {
      EXPECT_THAT(errors, ElementsAre("scenes/Test.json:1:" + std::to_string(c.column) +
                                      ": syntax error: Invalid encoding in string."));
    }
  }
}

}  // namespace
}  // namespace cp::test
