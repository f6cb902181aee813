#include "platform/scene/SceneReader.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <deque>
#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/scene/JsonCapture.h"
#include "platform/scene/JsonText.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/AssetDatabase.h"

namespace cp {

using nlohmann::json;

namespace {

// The reader recurses once per list or object, and the handlers end the reading past the
// nesting limit, so its stack stays small. Numbers come as their text and are converted here
// (JsonText::ReadNumber): the reader's own exact conversion reaches undefined behaviour on a zero
// with a large exponent ("0e40"). The text is
// checked to be UTF-8 as a whole before it is read (FirstBadUtf8, several times faster than the
// reader's check of each string), and the text after the value here (the reader would stop at a
// NUL byte and accept what follows).
constexpr unsigned kReadFlags =
    rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseStopWhenDoneFlag;

using Ev = JsonEventKind;
using Event = JsonEvent;
using Capture = JsonCapture;
using JsonText::FirstBadUtf8;
using JsonText::LineColumn;

// What the value after a key is for.
enum class Next : uint8_t {
  None,
  Skip,
  Objects,
  Name,
  Prefab,
  ObjectKey,
  Components,
  Children,
  Overrides,
  Type,
  Enabled,
  Field
};

}  // namespace

// One reading of one text (a scene file, a prefab file, or an object read again), with its own
// stack of frames: one per list or object being read.
class SceneReader::Pass {
 public:
  Pass(SceneReader& reader, const std::string& file, std::string_view text, int depth)
      : reader_(reader), b_(reader.builder_), file_(file), text_(text), depth_(depth) {}

  /// Reads a whole scene file.
  void ReadDocument() {
    Push(Kind::Document);
    Run(0, text_.size());
  }

  /// What an object read as the root of a text is given from outside: the prefab it instances
  /// and its name, when an earlier reading found them.
  struct Given {
    bool known = false;
    bool hasName = false, nameIsString = false, hasPrefab = false, prefabIsString = false;
    std::string name, prefab;
    // The name of the instance a prefab's root becomes, so that errors inside it name the
    // instance's path in the scene.
    bool renamed = false;
    std::string rename;
  };

  /// Reads the one object in text[begin, end) under `parent`; returns it, or null.
  GameObject* ReadRoot(GameObject* parent, GameObject* base, bool prefabRoot, const Given& given,
                       size_t begin, size_t end) {
    Frame& f = Push(Kind::Root);
    f.parent = parent;
    f.base = base;
    f.prefabRoot = prefabRoot;
    given_ = given;
    Run(begin, end);
    return built_;
  }

  // ---- The reader's events (RapidJSON's handler interface) -----------------------------------
  bool Null() { return On(Event(Ev::Null)); }
  bool Bool(bool v) {
    Event e(Ev::Bool);
    e.b = v;
    return On(e);
  }
  bool Int(int v) { return Int64(v); }
  bool Int64(int64_t v) {
    Event e(Ev::Int);
    e.i = v;
    return On(e);
  }
  bool Uint(unsigned v) { return Uint64(v); }
  bool Uint64(uint64_t v) {
    Event e(Ev::Uint);
    e.u = v;
    return On(e);
  }
  bool Double(double v) {
    Event e(Ev::Double);
    e.d = v;
    return On(e);
  }
  bool RawNumber(const char* s, rapidjson::SizeType n, bool) {
    Event e(Ev::Null);
    if (JsonText::ReadNumber(std::string_view(s, n), e)) return On(e);
    b_.Abort(Where(Tell() - n) +
             "syntax error: " + rapidjson::GetParseError_En(rapidjson::kParseErrorNumberTooBig));
    return false;
  }
  bool String(const char* s, rapidjson::SizeType n, bool) { return Text(Ev::String, s, n); }
  bool Key(const char* s, rapidjson::SizeType n, bool) { return Text(Ev::Key, s, n); }
  bool StartObject() { return On(Event(Ev::StartObject)); }
  bool EndObject(rapidjson::SizeType) { return On(Event(Ev::EndObject)); }
  bool StartArray() { return On(Event(Ev::StartArray)); }
  bool EndArray(rapidjson::SizeType) { return On(Event(Ev::EndArray)); }

 private:
  enum class Kind : uint8_t { Document, Root, Objects, Object, Components, Component };

  bool Text(Ev kind, const char* s, rapidjson::SizeType n) {
    Event e(kind);
    e.s = std::string_view(s, n);
    return On(e);
  }

  struct Frame {
    Kind kind = Kind::Document;
    Next next = Next::None;
    std::string key;               // the key whose value comes next
    GameObject* parent = nullptr;  // where the objects go; for components, their object
    GameObject* base = nullptr;    // the prefab root that relative references start from
    bool prefabRoot = false;       // an object that is the root of a prefab file
    int index = 0;                 // components: the next one's index; a component: its own
    bool open = false;             // the document: its object has begun
    bool hasObjects = false;       // the document: it has "objects"
    // An object.
    GameObject* object = nullptr;
    bool made = false;   // the object was made (or could not be: `object` stays null)
    bool again = false;  // it will be read again from its start, with its name and prefab known
    bool given = false;  // this is that second reading
    bool hasName = false, nameIsString = false, hasPrefab = false, prefabIsString = false;
    std::string name, prefab;
    bool renamed = false;  // the root of a prefab, made under its instance's name
    std::string rename;
    bool hasOverrides = false;
    json overrides;
    std::vector<std::pair<std::string, json>> early;  // object keys or fields met too soon
    std::vector<std::string> unknown;                 // unknown keys met before the object
    size_t start = 0;                                 // the offset of the object's "{"
    int depth = 0;                                    // the nesting of the object itself
    SceneBuilder::Mark mark;
    // A component.
    Component* component = nullptr;
    const TypeInfo* type = nullptr;
    bool typed = false;  // its "type" was read (the component may still have failed)
    bool hasEnabled = false;
    json enabled;
  };

  Frame& Push(Kind kind) {
    // Frames are reused, so their strings and lists keep their buffers from object to object.
    if (frames_.size() == used_) frames_.emplace_back();
    Frame& f = frames_[used_++];
    f.kind = kind;
    f.next = Next::None;
    f.parent = f.base = nullptr;
    f.prefabRoot = f.open = f.hasObjects = false;
    f.index = 0;
    f.object = nullptr;
    f.made = f.again = f.given = false;
    f.hasName = f.nameIsString = f.hasPrefab = f.prefabIsString = f.hasOverrides = false;
    f.renamed = false;
    f.early.clear();
    f.unknown.clear();
    f.component = nullptr;
    f.type = nullptr;
    f.typed = f.hasEnabled = false;
    return f;
  }
  void Pop() { --used_; }
  Frame& Top() { return frames_[used_ - 1]; }
  Frame* Below() { return used_ >= 2 ? &frames_[used_ - 2] : nullptr; }

  // Where the reader is: past the bracket of a StartObject or EndObject it reports.
  size_t Tell() const { return offset_ + stream_->Tell(); }
  std::string Where(size_t byte) const { return file_ + ":" + LineColumn(text_, byte) + ": "; }

  void Run(size_t begin, size_t end) {
    rapidjson::MemoryStream stream(text_.data() + begin, end - begin);
    stream_ = &stream;
    offset_ = begin;
    rapidjson::Reader reader;
    const rapidjson::ParseResult result = reader.Parse<kReadFlags>(stream, *this);
    if (b_.Aborted()) return;
    if (result.IsError())
      return b_.Abort(Where(begin + result.Offset()) +
                      "syntax error: " + rapidjson::GetParseError_En(result.Code()));
    for (size_t at = begin + stream.Tell(); at < end; ++at)
      if (text_[at] != ' ' && text_[at] != '\n' && text_[at] != '\r' && text_[at] != '\t')
        return b_.Abort(Where(at) + "syntax error: " +
                        rapidjson::GetParseError_En(rapidjson::kParseErrorDocumentRootNotSingular));
  }

  bool On(const Event& e) {
    if (Opens(e) && ++depth_ > static_cast<int>(SceneLoader::kMaxNesting)) {
      b_.Abort(Where(Tell() - 1) + "nesting too deep (more than " +
               std::to_string(SceneLoader::kMaxNesting) + " levels of lists and objects)");
      return false;
    }
    if (Closes(e)) --depth_;
    if (skip_ > 0) {
      if (Opens(e)) ++skip_;
      if (Closes(e)) --skip_;
      return true;
    }
    if (capturing_) {
      if (capture_.Feed(e)) {
        capturing_ = false;
        Captured(Top());
      }
      return !b_.Aborted();
    }
    Frame& f = Top();
    switch (f.kind) {
      case Kind::Document:
        OnDocument(f, e);
        break;
      case Kind::Root:
        OnRoot(f, e);
        break;
      case Kind::Objects:
        OnObjects(f, e);
        break;
      case Kind::Object:
        OnObject(f, e);
        break;
      case Kind::Components:
        OnComponents(f, e);
        break;
      case Kind::Component:
        OnComponent(f, e);
        break;
    }
    return !b_.Aborted();
  }

  // The value that begins with `e` is passed over (the reader still checks its syntax).
  void Skip(const Event& e) {
    if (Opens(e)) skip_ = 1;
  }
  void BeginCapture(const Event& e) {
    capture_.Begin();
    capturing_ = true;
    if (capture_.Feed(e)) {
      capturing_ = false;
      Captured(Top());
    }
  }

  // ---- The scene file and the lists of objects -----------------------------------------------
  void OnDocument(Frame& f, const Event& e) {
    if (!f.open) {
      if (e.kind == Ev::StartObject) {
        f.open = true;
        return;
      }
      b_.At(file_, nullptr);
      b_.Error("a scene file must hold a JSON object");
      return Skip(e);
    }
    if (e.kind == Ev::Key) {
      if (e.s == "objects") {
        f.hasObjects = true;
        f.next = Next::Objects;
      } else {
        b_.At(file_, nullptr);
        b_.Error("unknown key \"" + std::string(e.s) + "\"");
        f.next = Next::Skip;
      }
      return;
    }
    if (e.kind == Ev::EndObject) {
      if (!f.hasObjects) {
        b_.At(file_, nullptr);
        b_.Error("missing \"objects\"");
      }
      return;
    }
    const Next next = f.next;
    f.next = Next::None;
    if (next == Next::Objects && e.kind == Ev::StartArray) {
      Push(Kind::Objects);
      return;
    }
    if (next == Next::Objects) {
      b_.At(file_, nullptr);
      b_.Error("\"objects\" must be a list");
    }
    Skip(e);
  }

  void OnRoot(Frame& f, const Event& e) {
    if (e.kind == Ev::StartObject) {
      GameObject* parent = f.parent;
      GameObject* base = f.base;
      const bool prefabRoot = f.prefabRoot;
      Frame& o = BeginObject(parent, base);
      o.prefabRoot = prefabRoot;
      o.renamed = given_.renamed;
      o.rename = given_.rename;
      if (given_.known) {
        o.given = true;
        o.hasName = given_.hasName;
        o.nameIsString = given_.nameIsString;
        o.name = given_.name;
        o.hasPrefab = given_.hasPrefab;
        o.prefabIsString = given_.prefabIsString;
        o.prefab = given_.prefab;
      }
      return;
    }
    b_.At(file_, f.parent);
    b_.Error("an object must be a JSON object, found " + KindOf(e));
    Skip(e);
  }

  void OnObjects(Frame& f, const Event& e) {
    if (e.kind == Ev::StartObject) {
      BeginObject(f.parent, f.base);
      return;
    }
    if (e.kind == Ev::EndArray) {
      if (!f.parent) b_.CheckSiblingNames(b_.Roots(), file_);
      return Pop();
    }
    b_.At(file_, f.parent);
    b_.Error("an object must be a JSON object, found " + KindOf(e));
    Skip(e);
  }

  // ---- Objects ---------------------------------------------------------------------------------
  Frame& BeginObject(GameObject* parent, GameObject* base) {
    Frame& o = Push(Kind::Object);
    o.parent = parent;
    o.base = base;
    o.start = Tell() - 1;  // the reader has taken the "{"
    o.depth = depth_;
    o.mark = b_.Here();
    return o;
  }

  void OnObject(Frame& f, const Event& e) {
    if (e.kind == Ev::Key) return ObjectKey(f, e.s);
    if (e.kind == Ev::EndObject) return EndObject(f);
    const Next next = f.next;
    f.next = Next::None;
    switch (next) {
      case Next::Name:
      case Next::Prefab: {
        const bool isString = e.kind == Ev::String;
        if (next == Next::Name) {
          f.hasName = true;
          f.nameIsString = isString;
          if (isString) f.name.assign(e.s);
        } else {
          f.hasPrefab = true;
          f.prefabIsString = isString;
          if (isString) f.prefab.assign(e.s);
        }
        return Skip(e);
      }
      case Next::ObjectKey:
      case Next::Overrides:
        f.next = next;  // kept for Captured
        return BeginCapture(e);
      case Next::Components:
      case Next::Children: {
        if (!f.made) Make(f);
        if (!f.object || b_.Aborted()) return Skip(e);
        if (e.kind != Ev::StartArray) {
          b_.At(file_, f.object);
          b_.Error(next == Next::Components ? "\"components\" must be a list"
                                            : "\"children\" must be a list");
          return Skip(e);
        }
        GameObject* object = f.object;
        GameObject* base = f.base;
        Frame& list = Push(next == Next::Components ? Kind::Components : Kind::Objects);
        list.parent = object;
        list.base = base;
        return;
      }
      default:
        return Skip(e);
    }
  }

  void ObjectKey(Frame& f, std::string_view key) {
    if (key == "name" || key == "prefab") {
      if (f.given) {
        f.next = Next::Skip;
        return;
      }
      // Found after the object was made from what came before: read it again once the
      // object's end shows its final name and prefab.
      if (f.made && !f.again) ReadAgainLater(f);
      f.next = key == "name" ? Next::Name : Next::Prefab;
      return;
    }
    f.next = Next::Skip;
    if (f.again || (f.made && !f.object)) return;
    if (SceneBuilder::IsObjectKey(key)) {
      f.next = Next::ObjectKey;
      f.key.assign(key);
    } else if (key == "components") {
      f.next = Next::Components;
    } else if (key == "children") {
      f.next = Next::Children;
    } else if (key == "overrides") {
      f.next = Next::Overrides;
    } else if (f.made) {
      b_.At(file_, f.object);
      b_.Error("unknown key \"" + std::string(key) + "\"");
    } else {
      f.unknown.emplace_back(key);
    }
  }

  // Makes the object from its name or its prefab, once its components or children begin or it
  // ends; the keys met before are applied to it then.
  void Make(Frame& f) {
    f.made = true;
    b_.At(file_, f.parent);
    GameObject* object = nullptr;
    if (f.hasPrefab)
      object = Instance(f);
    else if (f.hasName && f.nameIsString && !f.name.empty())
      object = b_.NewObject(f.renamed ? f.rename : f.name, f.parent);
    else
      b_.Error("an object needs a non-empty \"name\"");
    if (!object || b_.Aborted()) return;
    f.object = object;
    if (f.prefabRoot) f.base = object;
    b_.At(file_, object);
    for (const std::string& key : f.unknown) b_.Error("unknown key \"" + key + "\"");
    for (const auto& [key, value] : f.early) b_.SetObjectKey(*object, key, value);
    f.unknown.clear();
    f.early.clear();
  }

  GameObject* Instance(Frame& f) {
    if (!f.prefabIsString) {
      b_.Error("\"prefab\" must be a path under assets/");
      return nullptr;
    }
    std::vector<std::string>& stack = reader_.prefabStack_;
    if (std::find(stack.begin(), stack.end(), f.prefab) != stack.end()) {
      b_.Error("prefab \"" + f.prefab + "\" contains itself");
      return nullptr;
    }
    const PrefabFile* prefab = reader_.Prefab(f.prefab);
    if (!prefab) return nullptr;
    stack.push_back(f.prefab);
    // The prefab's root is one level deeper than this object, so that prefabs made of prefabs
    // count against the nesting limit too.
    Given given;
    const bool named = f.hasName && f.nameIsString && !f.name.empty();
    given.renamed = f.renamed || named;
    given.rename = f.renamed ? f.rename : f.name;
    Pass pass(reader_, prefab->path, prefab->text, f.depth);
    GameObject* object = pass.ReadRoot(f.parent, nullptr, true, given, 0, prefab->text.size());
    stack.pop_back();
    if (!object || b_.Aborted()) return nullptr;
    b_.At(file_, object);
    if (f.hasName && !named) b_.Error("\"name\" must be a non-empty string");
    return object;
  }

  void ReadAgainLater(Frame& f) {
    if (f.object) GameObject::Detach(*f.object).reset();
    b_.Rewind(f.mark);
    f.object = nullptr;
    f.again = true;
    f.hasOverrides = false;
    f.early.clear();
    f.unknown.clear();
  }

  void EndObject(Frame& f) {
    GameObject* built = nullptr;
    if (f.again) {
      built = ReadAgain(f);
    } else {
      if (!f.made) Make(f);
      if (f.object && !b_.Aborted()) {
        b_.At(file_, f.object);
        if (f.hasOverrides && !f.hasPrefab)
          b_.Error("\"overrides\" needs a \"prefab\"");
        else if (f.hasOverrides)
          b_.ApplyOverrides(f.overrides, *f.object, file_, f.base);
        b_.CheckSiblingNames(f.object->children(), file_);
      }
      built = f.object;
    }
    Pop();
    if (used_ > 0 && Top().kind == Kind::Root) built_ = built;
  }

  GameObject* ReadAgain(Frame& f) {
    Given given;
    given.known = true;
    given.hasName = f.hasName;
    given.nameIsString = f.nameIsString;
    given.name = f.name;
    given.hasPrefab = f.hasPrefab;
    given.prefabIsString = f.prefabIsString;
    given.prefab = f.prefab;
    given.renamed = f.renamed;
    given.rename = f.rename;
    Pass pass(reader_, file_, text_, depth_);
    return pass.ReadRoot(f.parent, f.prefabRoot ? nullptr : f.base, f.prefabRoot, given, f.start,
                         Tell());
  }

  // ---- Components ------------------------------------------------------------------------------
  // Errors about the component at `index` of the object's list.
  void AtComponent(GameObject* object, int index) {
    // Spelled into a buffer: it is set for every component, and only an error reads it.
    char field[32] = "components[";
    char* end = std::to_chars(field + 11, field + sizeof field - 1, index).ptr;
    *end++ = ']';
    b_.At(file_, object, std::string_view(field, static_cast<size_t>(end - field)));
  }

  void OnComponents(Frame& f, const Event& e) {
    if (e.kind == Ev::EndArray) return Pop();
    const int index = f.index++;
    if (e.kind == Ev::StartObject) {
      GameObject* object = f.parent;
      GameObject* base = f.base;
      Frame& c = Push(Kind::Component);
      c.parent = object;
      c.base = base;
      c.index = index;
      return;
    }
    AtComponent(f.parent, index);
    b_.Error("a component needs a \"type\"");
    Skip(e);
  }

  void OnComponent(Frame& f, const Event& e) {
    if (e.kind == Ev::Key) {
      const bool dead = f.typed && !f.component;
      if (e.s == "type")
        f.next = f.typed ? Next::Skip : Next::Type;
      else if (dead)
        f.next = Next::Skip;
      else if (e.s == "enabled")
        f.next = Next::Enabled;
      else {
        f.next = Next::Field;
        f.key.assign(e.s);
      }
      return;
    }
    if (e.kind == Ev::EndObject) {
      if (!f.typed) {
        AtComponent(f.parent, f.index);
        b_.Error("a component needs a \"type\"");
      }
      return Pop();
    }
    const Next next = f.next;
    f.next = Next::None;
    if (next == Next::Type) return SetType(f, e);
    if (next == Next::Enabled || next == Next::Field) {
      f.next = next;  // kept for Captured
      return BeginCapture(e);
    }
    Skip(e);
  }

  void SetType(Frame& f, const Event& e) {
    f.typed = true;
    AtComponent(f.parent, f.index);
    if (e.kind != Ev::String) {
      b_.Error("a component needs a \"type\"");
      return Skip(e);
    }
    f.component = b_.AddComponent(*f.parent, e.s, f.type);
    if (!f.component) return;
    b_.At(file_, f.parent);
    if (f.hasEnabled) b_.SetEnabled(*f.component, *f.type, f.enabled);
    for (auto& [key, value] : f.early)
      b_.SetField(*f.component, *f.type, key, std::move(value), file_, f.base);
    f.early.clear();
  }

  // A value captured for the top frame is complete.
  void Captured(Frame& f) {
    json& value = capture_.value();
    const Next next = f.next;
    f.next = Next::None;
    switch (next) {
      case Next::ObjectKey:
        if (f.object) {
          b_.At(file_, f.object);
          b_.SetObjectKey(*f.object, f.key, value);
        } else if (!f.made) {
          f.early.emplace_back(f.key, std::move(value));
        }
        return;
      case Next::Overrides:
        f.hasOverrides = true;
        f.overrides = std::move(value);
        return;
      case Next::Enabled:
        if (f.component) {
          b_.At(file_, f.parent);
          b_.SetEnabled(*f.component, *f.type, value);
        } else if (!f.typed) {
          f.hasEnabled = true;
          f.enabled = std::move(value);
        }
        return;
      case Next::Field:
        if (f.component) {
          b_.At(file_, f.parent);
          b_.SetField(*f.component, *f.type, f.key, std::move(value), file_, f.base);
        } else if (!f.typed) {
          f.early.emplace_back(f.key, std::move(value));
        }
        return;
      default:
        return;
    }
  }

  SceneReader& reader_;
  SceneBuilder& b_;
  const std::string& file_;
  std::string_view text_;
  int depth_ = 0;  // lists and objects open, those of the texts this one is read inside included
  std::deque<Frame> frames_;  // references to frames stay valid as the deque grows
  size_t used_ = 0;
  rapidjson::MemoryStream* stream_ = nullptr;
  size_t offset_ = 0;  // where the text being read begins in `text_`
  int skip_ = 0;       // lists and objects open inside a value that is passed over
  bool capturing_ = false;
  Capture capture_;
  Given given_;
  GameObject* built_ = nullptr;
};

// ---- SceneReader
// ----------------------------------------------------------------------------------

SceneReader::~SceneReader() = default;

namespace {
std::string TooLarge(const std::string& file, size_t bytes) {
  return file + ": " + std::to_string(bytes) + " bytes long, more than the " +
         std::to_string(SceneLoader::kMaxFileBytes) + " a scene or prefab file may hold";
}
}  // namespace

bool SceneReader::ReadFile(const AssetDatabase& assets, const std::string& path, std::string& text,
                           std::string& error) {
  if (!assets.ReadText(path, text, error)) return false;
  if (text.size() <= SceneLoader::kMaxFileBytes) return true;
  error = TooLarge(path, text.size());
  text.clear();
  return false;
}

void SceneReader::ReadScene(const std::string& file, std::string_view text) {
  builder_.sceneFile = file;
  if (text.size() > SceneLoader::kMaxFileBytes) return builder_.Abort(TooLarge(file, text.size()));
  if (const size_t bad = FirstBadUtf8(text); bad < text.size())
    return builder_.Abort(file + ":" + LineColumn(text, bad) + ": syntax error: " +
                          rapidjson::GetParseError_En(rapidjson::kParseErrorStringInvalidEncoding));
  Pass(*this, file, text, 0).ReadDocument();
  if (!builder_.Failed()) builder_.SetDeferredFields();
}

namespace {
// Checks a file's syntax and nesting without building anything.
struct SyntaxCheck : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, SyntaxCheck> {
  explicit SyntaxCheck(const rapidjson::MemoryStream& s) : stream(s) {}
  const rapidjson::MemoryStream& stream;
  int depth = 0;
  bool tooDeep = false;
  bool tooBig = false;  // a number past a double's range, at `tooBigAt`
  size_t tooBigAt = 0;
  bool RawNumber(const char* s, rapidjson::SizeType n, bool) {
    JsonEvent e(JsonEventKind::Null);
    if (JsonText::ReadNumber(std::string_view(s, n), e)) return true;
    tooBig = true;
    tooBigAt = stream.Tell() - n;
    return false;
  }
  bool StartObject() { return Open(); }
  bool StartArray() { return Open(); }
  bool EndObject(rapidjson::SizeType) { return --depth, true; }
  bool EndArray(rapidjson::SizeType) { return --depth, true; }
  bool Open() {
    tooDeep = ++depth > static_cast<int>(SceneLoader::kMaxNesting);
    return !tooDeep;
  }
};
}  // namespace

const SceneReader::PrefabFile* SceneReader::Prefab(const std::string& path) {
  if (auto it = prefabs_.find(path); it != prefabs_.end()) return it->second.get();
  std::unique_ptr<PrefabFile>& slot = prefabs_[path];
  auto prefab = std::make_unique<PrefabFile>();
  prefab->path = path;
  std::string error;
  if (!ReadFile(assets_, path, prefab->text, error)) {
    builder_.Error("prefab " + error);
    return nullptr;
  }
  // A prefab is checked whole before its first instance is built, so that a syntax error leaves
  // no half-built instance behind.
  if (const size_t bad = FirstBadUtf8(prefab->text); bad < prefab->text.size()) {
    builder_.Report(path + ":" + LineColumn(prefab->text, bad) + ": syntax error: " +
                    rapidjson::GetParseError_En(rapidjson::kParseErrorStringInvalidEncoding));
    return nullptr;
  }
  rapidjson::MemoryStream stream(prefab->text.data(), prefab->text.size());
  rapidjson::Reader reader;
  SyntaxCheck check(stream);
  const rapidjson::ParseResult result = reader.Parse<kReadFlags>(stream, check);
  size_t at = stream.Tell();
  while (at < prefab->text.size() &&
         std::string_view(" \n\r\t").find(prefab->text[at]) != std::string_view::npos)
    ++at;
  // Too deep: the reader stopped just past the bracket that opened one level too many.
  const size_t errorAt = check.tooDeep      ? result.Offset() - 1
                         : check.tooBig     ? check.tooBigAt
                         : result.IsError() ? result.Offset()
                                            : at;
  const std::string where = path + ":" + LineColumn(prefab->text, errorAt) + ": ";
  if (check.tooDeep) {
    builder_.Abort(where + "nesting too deep (more than " +
                   std::to_string(SceneLoader::kMaxNesting) + " levels of lists and objects)");
    return nullptr;
  }
  if (result.IsError() || at < prefab->text.size()) {
    const auto code = check.tooBig       ? rapidjson::kParseErrorNumberTooBig
                      : result.IsError() ? result.Code()
                                         : rapidjson::kParseErrorDocumentRootNotSingular;
    builder_.Report(where + "syntax error: " + rapidjson::GetParseError_En(code));
    return nullptr;
  }
  slot = std::move(prefab);
  return slot.get();
}

}  // namespace cp
