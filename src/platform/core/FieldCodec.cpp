/*
 * Turns JSON values from scene data into C++ field values and reports a mismatch through the
 * LoadContext. The jsonio helpers do the JSON and object checks, also for the templates in the
 * header. The readers of plain types leave the field as it was when the value is refused. An event
 * list is read entry by entry: the operation is found, the target resolved and narrowed to a
 * component that has it, then the argument converted to the kind the operation takes. An entry
 * that fails one of these steps is left out and the rest still load.
 */
#include "platform/core/FieldCodec.h"

#include <climits>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/EventList.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace cp {

using nlohmann::json;

namespace jsonio {
bool IsNull(const json& j) { return j.is_null(); }
bool IsArray(const json& j) { return j.is_array(); }
// The JSON library gives 1 for a string or a number and 0 for null, so callers test IsArray before
// they trust this as a list length.
size_t Size(const json& j) { return j.size(); }
// The index is not checked, so callers must keep i below Size(j).
const json& At(const json& j, size_t i) { return j[i]; }

bool GetString(const json& j, std::string& out) {
  if (!j.is_string()) return false;
  out = j.get<std::string>();
  return true;
}

// Leaves out untouched when it returns false.
bool GetInt(const json& j, long long& out) {
  // Past the range of long long an unsigned number stays out of range rather than wrap round.
  if (j.is_number_unsigned() && j.get<unsigned long long>() > LLONG_MAX) {
    // Converted directly, 18446744073709551615 would come back as -1 and pass the range check for
    // int; as LLONG_MAX it fails that check.
    out = LLONG_MAX;
    return true;
  }
  if (j.is_number_integer()) {
    out = j.get<long long>();
    return true;
  }
  // 3.0 is an integer too; 3.5 is not.
  if (j.is_number_float()) {
    double d = j.get<double>();
    // Below 2^53, about 9.007e15, a double holds each whole number exactly, so the cast loses
    // nothing. A value written as 1e16 is refused.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15) {
      out = static_cast<long long>(d);
      return true;
    }
  }
  return false;
}

std::string KindOf(const json& j) {
  switch (j.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::object:
      return "an object";
    case json::value_t::array:
      return "a list";
    case json::value_t::string:
      return "a string";
    case json::value_t::boolean:
      return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
      return "an integer";
    // Worded apart from "an integer" so that 3.5 in an int field reads "expected an integer, found
    // a number".
    case json::value_t::number_float:
      return "a number";
    default:
      return "an unsupported value";
  }
}

std::string TypeName(const TypeRegistry& r, std::type_index t) {
  const TypeInfo* info = r.Find(t);
  return info ? info->name : t.name();
}

// Returns the first match in component order. The test is a plain function pointer so that the
// reference template can pass its own cast without this code knowing the type.
Component* FindComponent(GameObject& object, bool (*is)(const Component*)) {
  for (const auto& c : object.components())
    if (is(c.get())) return c.get();
  return nullptr;
}

bool IsGameObject(const Object* o) { return dynamic_cast<const GameObject*>(o) != nullptr; }

// A game object is its own owner and a component gives the object it sits on; null or another kind
// of object gives null.
GameObject* OwnerOf(Object* o) {
  if (auto* g = dynamic_cast<GameObject*>(o)) return g;
  if (auto* c = dynamic_cast<Component*>(o)) return &c->gameObject();
  return nullptr;
}
}  // namespace jsonio

namespace {
// A number a float can hold (converting a larger one is undefined).
bool FitsFloat(const json& j) {
  // get throws on a value that is not a number, so callers test is_number first.
  const double d = j.get<double>();
  // The largest float is about 3.4e38, so 1e39 is refused and so is -1e39.
  return !(std::fabs(d) > std::numeric_limits<float>::max());
}

// The list must have exactly n elements. On failure out may be partly written: [1, 2, "a"] stores
// two floats before the third is refused. Callers therefore read into a local array and assign the
// field only on true.
bool ReadFloats(const json& j, float* out, size_t n, LoadContext& ctx, const char* what) {
  if (!j.is_array() || j.size() != n) {
    ctx.Error(std::string("expected ") + what + ", found " + jsonio::KindOf(j));
    return false;
  }
  for (size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) {
      ctx.Error(std::string("expected ") + what + ", element " + std::to_string(i) + " is " +
                jsonio::KindOf(j[i]));
      return false;
    }
    if (!FitsFloat(j[i])) {
      ctx.Error(std::string("expected ") + what + ", element " + std::to_string(i) +
                " is out of range");
      return false;
    }
    out[i] = j[i].get<float>();
  }
  return true;
}
}  // namespace

void Codec<bool>::Read(const json& j, bool& out, LoadContext& ctx) {
  if (!j.is_boolean()) return ctx.Error("expected true or false, found " + jsonio::KindOf(j));
  out = j.get<bool>();
}

void Codec<int>::Read(const json& j, int& out, LoadContext& ctx) {
  long long v = 0;
  if (!jsonio::GetInt(j, v)) return ctx.Error("expected an integer, found " + jsonio::KindOf(j));
  // Tested while the value is still a long long, because the cast below would silently change
  // 2147483648 into another number.
  if (v < INT32_MIN || v > INT32_MAX) return ctx.Error("integer out of range");
  out = static_cast<int>(v);
}

void Codec<float>::Read(const json& j, float& out, LoadContext& ctx) {
  if (!j.is_number()) return ctx.Error("expected a number, found " + jsonio::KindOf(j));
  if (!FitsFloat(j)) return ctx.Error("number out of range");
  out = j.get<float>();
}

void Codec<double>::Read(const json& j, double& out, LoadContext& ctx) {
  if (!j.is_number()) return ctx.Error("expected a number, found " + jsonio::KindOf(j));
  out = j.get<double>();
}

void Codec<std::string>::Read(const json& j, std::string& out, LoadContext& ctx) {
  if (!j.is_string()) return ctx.Error("expected a string, found " + jsonio::KindOf(j));
  out = j.get<std::string>();
}

void Codec<Vec2>::Read(const json& j, Vec2& out, LoadContext& ctx) {
  float v[2];
  if (ReadFloats(j, v, 2, ctx, "[x, y]")) out = {v[0], v[1]};
}

void Codec<Vec3>::Read(const json& j, Vec3& out, LoadContext& ctx) {
  float v[3];
  if (ReadFloats(j, v, 3, ctx, "[x, y, z]")) out = {v[0], v[1], v[2]};
}

void Codec<Quat>::Read(const json& j, Quat& out, LoadContext& ctx) {
  float v[3];
  // Only three angles are accepted; a list of four quaternion components is reported as an error.
  if (ReadFloats(j, v, 3, ctx, "Euler angles [x, y, z] in degrees"))
    out = Quat::Euler({v[0], v[1], v[2]});
}

void Codec<Color>::Read(const json& j, Color& out, LoadContext& ctx) {
  // "#RRGGBB" or "#RRGGBBAA", or [r, g, b] / [r, g, b, a] with channels 0..1.
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    // The digits are checked before channel runs, because std::stoi throws on "GG" and would read
    // "1G" as 1.
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
        s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
      // Reads the two hex digits at the given position. "#FF8000" gives 255/255 = 1, 128/255 =
      // about 0.502 and 0, and alpha becomes 1 because there is no fourth pair.
      auto channel = [&](size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.0f; };
      out = {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
      return;
    }
    return ctx.Error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + s + "\"");
  }
  if (j.is_array() && j.size() == 3) {
    float v[3];
    if (ReadFloats(j, v, 3, ctx, "[r, g, b]")) out = {v[0], v[1], v[2], 1.0f};
    return;
  }
  // Values of any other kind or length end here too, so their error names the four-channel form.
  float v[4];
  if (ReadFloats(j, v, 4, ctx, "[r, g, b, a]")) out = {v[0], v[1], v[2], v[3]};
}

// ---- Event lists ----------------------------------------------------------------------------

namespace {
// `where` names the call in messages ("call 2: ").
bool ReadArgument(const json& arg, const OpInfo& op, Value& out, LoadContext& ctx,
                  const std::string& where) {
  // A break means the value has the wrong kind or range and leads to the shared error at the end.
  // The cases return false directly where a message was already reported, by ResolveObject,
  // LoadAsset or the case itself, so that one mistake is not reported twice.
  switch (op.param) {
    case ParamKind::None:
      out = std::monostate{};
      return true;
    case ParamKind::Bool:
      if (!arg.is_boolean()) break;
      out = arg.get<bool>();
      return true;
    case ParamKind::Int: {
      long long v = 0;
      if (!jsonio::GetInt(arg, v) || v < INT32_MIN || v > INT32_MAX) break;
      out = static_cast<int>(v);
      return true;
    }
    case ParamKind::Float:
      if (!arg.is_number() || !FitsFloat(arg)) break;
      out = arg.get<float>();
      return true;
    case ParamKind::String:
      if (!arg.is_string()) break;
      out = arg.get<std::string>();
      return true;
    case ParamKind::Object:
    case ParamKind::Component: {
      // Null is a valid argument here. It is stored as an empty reference of the matching type, so
      // the value still holds the kind the operation takes.
      if (arg.is_null()) {
        out = op.param == ParamKind::Object ? Value(Ref<GameObject>()) : Value(Ref<Component>());
        return true;
      }
      if (!arg.is_string()) break;
      Object* o = ctx.ResolveObject(arg.get<std::string>());
      if (!o) return false;
      if (op.param == ParamKind::Object) {
        // The path may name a component as well; the argument is then the object it sits on.
        out = Ref<GameObject>(jsonio::OwnerOf(o));
        return true;
      }
      Component* c = dynamic_cast<Component*>(o);
      // A component named by the path is kept if the operation accepts it. Otherwise, or if the
      // path names a game object, the first accepted component of the same object is taken. An
      // operation without an accepts test takes any component.
      if (!c || (op.accepts && !op.accepts(c))) {
        GameObject* owner = jsonio::OwnerOf(o);
        c = nullptr;
        if (owner)
          for (const auto& candidate : owner->components())
            if (!op.accepts || op.accepts(candidate.get())) {
              c = candidate.get();
              break;
            }
      }
      if (!c) {
        ctx.Error(where + "argument \"" + arg.get<std::string>() + "\" has no component " +
                  op.name + " accepts");
        return false;
      }
      out = Ref<Component>(c);
      return true;
    }
    case ParamKind::Asset: {
      if (!arg.is_string()) break;
      auto asset = ctx.LoadAsset(op.assetType, arg.get<std::string>());
      if (!asset) return false;
      out = asset;
      return true;
    }
  }
  ctx.Error(where + "argument of " + op.name + " must be " + ParamKindName(op.param) + ", found " +
            jsonio::KindOf(arg));
  return false;
}
}  // namespace

void Codec<EventList>::Read(const json& j, EventList& out, LoadContext& ctx) {
  // Emptied before any check, so calls from an earlier value do not survive a failed read.
  out = EventList();
  if (!j.is_array()) return ctx.Error("expected a list of calls, found " + jsonio::KindOf(j));
  for (size_t i = 0; i < j.size(); ++i) {
    const json& entry = j[i];
    // Calls are counted from 0 in messages.
    const std::string where = "call " + std::to_string(i) + ": ";
    if (!entry.is_object() || !entry.contains("target") || !entry.contains("call") ||
        !entry["target"].is_string() || !entry["call"].is_string()) {
      ctx.Error(where + "expected {\"target\": path, \"call\": \"Type.Operation\"}");
      continue;
    }
    // An unknown key is reported but does not drop the entry, which is still read from its known
    // keys.
    for (auto it = entry.begin(); it != entry.end(); ++it)
      if (it.key() != "target" && it.key() != "call" && it.key() != "arg")
        ctx.Error(where + "unknown key \"" + it.key() + "\"");
    PersistentCall call;
    call.target = entry["target"].get<std::string>();
    call.call = entry["call"].get<std::string>();
    const TypeInfo* type = nullptr;
    // FindCall must also set type whenever it returns an operation, since type is dereferenced
    // below without a test.
    call.op = ctx.Registry().FindCall(call.call, entry.contains("arg"), &type);
    if (!call.op) {
      ctx.Error(where + "unknown operation \"" + call.call + "\"");
      continue;
    }
    Object* target = ctx.ResolveObject(call.target);
    // No message is added here because ResolveObject reports a missing path itself.
    if (!target) continue;
    GameObject* owner = jsonio::OwnerOf(target);
    // Operations of the game object run on the object itself, even if the path names one of its
    // components.
    if (type->name == "GameObject") {
      target = owner;
    } else {
      // A target that already is of the operation's type is used as it stands, which lets a path
      // choose one of several similar components. Otherwise the first fitting component on the
      // same object is used.
      const TypeInfo* actual = ctx.Registry().TypeOf(*target);
      if (!actual || !actual->IsA(*type)) {
        target = nullptr;
        for (const auto& c : owner->components()) {
          // Every object has a transform first; a call on any component ("Behaviour.enabled")
          // means one of the object's own components, never its transform.
          if (dynamic_cast<const Transform*>(c.get()) && type->name != "Transform") continue;
          const TypeInfo* t = ctx.Registry().TypeOf(*c);
          if (t && t->IsA(*type)) {
            target = c.get();
            break;
          }
        }
      }
      if (!target) {
        ctx.Error(where + "\"" + call.target + "\" has no " + type->name + " for " + call.call);
        continue;
      }
    }
    // Storing a handle rather than a pointer lets Invoke look the target up on each run and throw
    // if it is gone.
    call.targetHandle = target->Handle();
    // A surplus argument is reported and the call is kept without it, whereas a missing or
    // unreadable one drops the call.
    if (call.op->param == ParamKind::None) {
      if (entry.contains("arg")) ctx.Error(where + call.call + " takes no argument");
    } else if (!entry.contains("arg")) {
      ctx.Error(where + call.call + " needs an argument (" + ParamKindName(call.op->param) + ")");
      continue;
    } else if (!ReadArgument(entry["arg"], *call.op, call.arg, ctx, where)) {
      continue;
    }
    out.AddPersistentCall(std::move(call));
  }
}

// Each call is copied by value, so src keeps its own handles while the copy is pointed at the
// clone. The two lists must be different objects, because dst is emptied before src is read.
void Codec<EventList>::Copy(EventList& dst, const EventList& src, const RefRemap& remap) {
  dst = EventList();
  for (PersistentCall call : src.PersistentCalls()) {
    call.targetHandle = remap.Map(call.targetHandle);
    // References held in the argument need remapping as well, or a cloned call would still act on
    // the template's objects. The static_cast is unchecked and relies on Map giving an object of
    // the same kind. Arguments of other kinds were already copied with the call.
    if (auto* ref = std::get_if<Ref<GameObject>>(&call.arg))
      *ref = static_cast<GameObject*>(Object::Lookup(remap.Map(ref->Handle())));
    if (auto* ref = std::get_if<Ref<Component>>(&call.arg))
      *ref = static_cast<Component*>(Object::Lookup(remap.Map(ref->Handle())));
    dst.AddPersistentCall(std::move(call));
  }
}

}  // namespace cp
