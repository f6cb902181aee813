/*
 * Reads glTF 2.0 models, as JSON text or as the binary container, and computes poses and skinned
 * vertices from them. ModelAsset::Load passes a file's bytes to Parse, where a Reader first
 * collects the JSON and its buffers and then builds the nodes, meshes, materials, skins and clips,
 * which refer to each other by index. To animate, a pose is sampled from a clip, turned into world
 * matrices by walking the node tree, then into joint matrices for a skin, and last into vertex
 * positions. Each of these steps takes the output of the one before.
 */
#include "platform/storage/ModelAsset.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>

#include "platform/math/MathUtil.h"

namespace cp {

using nlohmann::json;

namespace {

// Returns false only when the file cannot be opened. An empty file gives an empty string and true,
// and is then refused by the JSON parser.
bool ReadFile(const std::filesystem::path& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

float LinearToSrgb(float c) {
  // Factors outside 0..1 are cut to that range first. The curve is a straight line near black and
  // a power above it: 0.5 in linear light becomes 1.055 * 0.749 - 0.055, about 0.735.
  c = std::clamp(c, 0.0f, 1.0f);
  return c <= 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

bool DecodeBase64(const std::string& in, std::string& out) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  int bits = 0, acc = 0;
  for (char c : in) {
    // Padding ends the data; bits left over from an incomplete byte are dropped.
    if (c == '=') break;
    const int v = value(c);
    if (v < 0) return false;
    acc = (acc << 6) | v;
    bits += 6;
    // A byte is written as soon as 8 bits are there, and the rest wait for the next digit. For
    // "TWFu", T=19 and W=22 give 19 * 64 + 22 = 1238 in 12 bits; 1238 >> 4 = 77 is 'M', and 4 bits
    // stay behind.
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((acc >> bits) & 0xff));
    }
  }
  return true;
}

// Reads one model: call Parse once, then Build. Parse appends to buffers_, so a second file needs
// a new Reader. Problems come back either as false with an error text or as an exception, and
// ModelAsset::Parse handles both.
class Reader {
 public:
  explicit Reader(const std::filesystem::path& dir) : dir_(dir) {}

  bool Parse(const std::string& bytes, std::string& error) {
    std::string_view text = bytes;
    // Without the 12-byte container header the whole input is taken as JSON text.
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "glTF", 4) == 0) {
      // Binary container: header, a JSON chunk, then an optional binary chunk.
      size_t at = 12;
      bool haveJson = false;
      while (at + 8 <= bytes.size()) {
        uint32_t length = 0, type = 0;
        std::memcpy(&length, bytes.data() + at, 4);
        std::memcpy(&type, bytes.data() + at + 4, 4);
        if (at + 8 + length > bytes.size())
          return Fail(error, "a chunk runs past the end of the file");
        const std::string_view chunk(bytes.data() + at + 8, length);
        if (type == 0x4E4F534A) {
          text = chunk;
          haveJson = true;
        } else if (type == 0x004E4942) {
          glb_.assign(chunk);
        }
        // The length does not count the chunk's own 8-byte header. A 100-byte chunk at 12 puts the
        // next header at 12 + 8 + 100 = 120. Chunks of other types are stepped over in the same
        // way.
        at += 8 + length;
      }
      if (!haveJson) return Fail(error, "no JSON chunk");
    }
    // With exceptions turned off the parser returns a discarded value for bad input, which the
    // next line turns into an error.
    doc_ = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc_.is_discarded() || !doc_.is_object()) return Fail(error, "not valid glTF JSON");
    if (!doc_.contains("asset") || doc_["asset"].value("version", "") != "2.0")
      return Fail(error, "not a glTF 2.0 file");
    for (const json& b : List(doc_, "buffers")) {
      std::string data;
      if (!b.contains("uri")) {
        // A buffer without a URI is the container's binary chunk. In a plain JSON file glb_ is
        // empty, so such a buffer fails the length check below if it declares a length above zero.
        data = glb_;
      } else {
        const std::string uri = b["uri"].get<std::string>();
        if (uri.rfind("data:", 0) == 0) {
          const size_t comma = uri.find(',');
          if (comma == std::string::npos || !DecodeBase64(uri.substr(comma + 1), data))
            return Fail(error, "a data URI buffer cannot be decoded");
        } else if (!ReadFile(dir_ / uri, data)) {
          return Fail(error, "its buffer file " + uri + " cannot be read");
        }
      }
      // Only a shorter buffer is an error, because the binary chunk may carry padding bytes after
      // the declared length.
      if (data.size() < b.value("byteLength", size_t{0}))
        return Fail(error, "a buffer is shorter than its byteLength");
      // One entry is added per declared buffer, in order, so that the buffer numbers in buffer
      // views can index this list directly.
      buffers_.push_back(std::move(data));
    }
    return true;
  }

  bool Build(ModelAsset& model, std::string& error) {
    const json& nodes = List(doc_, "nodes");
    // All nodes exist before the first is read, so a child index can be checked against the final
    // count even when it points to a later node.
    model.nodes.resize(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i)
      if (!Node(nodes[i], static_cast<int>(i), model, error)) return false;
    // Needs the children of every node, and must come before the roots are chosen, since the
    // fallback below looks for nodes without a parent.
    if (!Parents(model, error)) return false;
    const json& scenes = List(doc_, "scenes");
    const int sceneIndex = doc_.value("scene", 0);
    if (sceneIndex >= 0 && sceneIndex < static_cast<int>(scenes.size())) {
      for (const json& n : List(scenes[static_cast<size_t>(sceneIndex)], "nodes")) {
        const int root = n.get<int>();
        if (root < 0 || root >= static_cast<int>(model.nodes.size()))
          return Fail(error, "a node reference is out of range");
        model.roots.push_back(root);
      }
    } else {
      // With no usable scene, every node without a parent becomes a root.
      for (int i = 0; i < static_cast<int>(model.nodes.size()); ++i)
        if (model.nodes[static_cast<size_t>(i)].parent < 0) model.roots.push_back(i);
    }
    for (const json& m : List(doc_, "meshes"))
      if (!Mesh(m, model, error)) return false;
    for (const json& m : List(doc_, "materials")) model.materials.push_back(Material(m));
    for (const json& s : List(doc_, "skins"))
      if (!Skin(s, model, error)) return false;
    for (const json& a : List(doc_, "animations"))
      if (!Clip(a, model, error)) return false;
    // Nodes are read before meshes and skins, so these indexes can only be checked now. The
    // default of -1, meaning none, passes.
    for (const ModelNode& n : model.nodes) {
      if (n.mesh >= static_cast<int>(model.meshes.size()) ||
          n.skin >= static_cast<int>(model.skins.size()))
        return Fail(error, "a node names a missing mesh or skin");
    }
    for (const ModelMesh& mesh : model.meshes)
      for (const ModelPrimitive& p : mesh.primitives)
        if (p.material >= static_cast<int>(model.materials.size()))
          return Fail(error, "a primitive names a missing material");
    return true;
  }

 private:
  static bool Fail(std::string& error, const std::string& what) {
    error = what;
    return false;
  }

  // The member `key` of `object` itself, or `fallback` when it has none: the JSON library's
  // value() returns a copy, and copying the lists of nodes, accessors and animations for every
  // mesh and material was most of a model's load. Like value(), a value that is not an object
  // throws the library's type error (a malformed file).
  static const json& Member(const json& object, const char* key, const json& fallback) {
    // On a value that is not an object, at() throws, which ends the load with the library's
    // message.
    if (!object.is_object()) return object.at(key);
    const auto it = object.find(key);
    return it == object.end() ? fallback : *it;
  }
  static const json& List(const json& object, const char* key) {
    // Static because a reference to it is returned and must outlive the call.
    static const json empty = json::array();
    return Member(object, key, empty);
  }
  static const json& Fields(const json& object, const char* key) {
    static const json empty = json::object();
    return Member(object, key, empty);
  }

  bool Node(const json& node, int index, ModelAsset& model, std::string& error) {
    ModelNode& out = model.nodes[static_cast<size_t>(index)];
    out.name = node.value("name", "");
    // A node has either a matrix or separate translation, rotation and scale. With a matrix, rest
    // is not filled from the file and WorldMatrices uses the matrix in its place. The 16 numbers
    // are copied in file order, which glTF defines as column by column.
    if (node.contains("matrix") && node["matrix"].size() == 16) {
      out.hasMatrix = true;
      for (int i = 0; i < 16; ++i)
        out.matrix.m[i] = node["matrix"][static_cast<size_t>(i)].get<float>();
    } else {
      // Reads up to as many numbers as the default has and keeps the default for the others: a
      // scale of [2] gives 2, 1, 1. The rotation default 0, 0, 0, 1 is the quaternion x, y, z, w
      // for no turn.
      auto vec = [&](const char* key, std::vector<float> def) {
        if (node.contains(key))
          for (size_t i = 0; i < def.size() && i < node[key].size(); ++i)
            def[i] = node[key][i].get<float>();
        return def;
      };
      const auto t = vec("translation", {0, 0, 0});
      const auto r = vec("rotation", {0, 0, 0, 1});
      const auto s = vec("scale", {1, 1, 1});
      out.rest = {{t[0], t[1], t[2]}, {r[0], r[1], r[2], r[3]}, {s[0], s[1], s[2]}};
    }
    out.mesh = node.value("mesh", -1);
    out.skin = node.value("skin", -1);
    for (const json& c : List(node, "children")) {
      const int child = c.get<int>();
      if (child < 0 || child >= static_cast<int>(model.nodes.size()) || child == index)
        return Fail(error, "a node reference is out of range");
      out.children.push_back(child);
    }
    return true;
  }

  // Every node has at most one parent and the tree has no loops.
  static bool Parents(ModelAsset& model, std::string& error) {
    // Turns the child lists into parent links. A second claim on the same child is refused here,
    // so the upward walk below has a single path to follow.
    for (size_t i = 0; i < model.nodes.size(); ++i)
      for (int c : model.nodes[i].children) {
        ModelNode& child = model.nodes[static_cast<size_t>(c)];
        if (child.parent >= 0) return Fail(error, "a node has two parents");
        child.parent = static_cast<int>(i);
      }
    for (size_t i = 0; i < model.nodes.size(); ++i) {
      int at = model.nodes[i].parent;
      // Climbs from each node to its root. Without a loop a climb passes fewer nodes than the
      // model has, so going beyond that count proves a loop. Two nodes that are each other's child
      // would be climbed in turn until steps is 3, more than 2. WorldMatrices starts at nodes
      // without a parent and would never reach such a loop.
      for (size_t steps = 0; at >= 0; ++steps, at = model.nodes[static_cast<size_t>(at)].parent)
        if (steps > model.nodes.size()) return Fail(error, "the node tree has a loop");
    }
    return true;
  }

  // Reads accessor `index` as floats (`components` per element); false if it is not readable.
  // Normalized unsigned bytes and shorts (weights may come so) are scaled to 0..1.
  bool Floats(int index, int components, std::vector<float>& out, std::string& error) {
    const json& acc = Accessor(index);
    const int type = acc.value("componentType", 0);
    // The types accepted are float (5126), unsigned byte (5121) and unsigned short (5123). Other
    // types get size 0 and are refused, as are integers not marked normalized, since they have no
    // defined scale to 0..1.
    const int size = type == 5126 ? 4 : type == 5121 ? 1 : type == 5123 ? 2 : 0;
    if (size == 0 || (type != 5126 && !acc.value("normalized", false)))
      return Fail(error, "vertex data must be float");
    return Raw(
        acc, components, size,
        [&](const char* p) {
          if (type == 5126) {
            float f;
            // Copied rather than read through a float pointer, because the bytes in the buffer
            // need not be aligned for a float.
            std::memcpy(&f, p, 4);
            out.push_back(f);
          } else if (type == 5121) {
            // The cast comes first because char may be signed: byte 255 must give 1.0, not -1/255.
            out.push_back(static_cast<uint8_t>(*p) / 255.0f);
          } else {
            uint16_t v;
            std::memcpy(&v, p, 2);
            out.push_back(v / 65535.0f);
          }
        },
        error);
  }

  // Reads accessor `index` as unsigned integers (indices, joint numbers).
  bool Integers(int index, int components, std::vector<uint32_t>& out, std::string& error) {
    const json& acc = Accessor(index);
    const int type = acc.value("componentType", 0);
    const int size = type == 5121 ? 1 : type == 5123 ? 2 : type == 5125 ? 4 : 0;
    if (size == 0) return Fail(error, "indices must be unsigned integers");
    return Raw(
        acc, components, size,
        [&](const char* p) {
          // Cleared first, because a 1- or 2-byte value fills only part of it. glTF data is
          // little-endian, so on a little-endian machine the copied bytes are the low ones and the
          // number comes out right.
          uint32_t v = 0;
          std::memcpy(&v, p, static_cast<size_t>(size));
          out.push_back(v);
        },
        error);
  }

  // A bad index, including the -1 that Clip passes for a missing sampler field, throws instead of
  // returning false. ModelAsset::Parse catches it and reports the file as malformed.
  const json& Accessor(int index) {
    const json& accessors = doc_["accessors"];
    if (index < 0 || index >= static_cast<int>(accessors.size()))
      throw std::out_of_range("an accessor reference is out of range");
    return accessors[static_cast<size_t>(index)];
  }

  // Walks an accessor and calls `take` with a pointer to each component, element by element, so
  // callers collect a flat list: x0, y0, z0, x1 and so on.
  template <class F>
  bool Raw(const json& acc, int components, int size, F&& take, std::string& error) {
    if (!acc.contains("bufferView")) return Fail(error, "sparse accessors are not supported");
    const json& view = doc_["bufferViews"][acc["bufferView"].get<size_t>()];
    const size_t buffer = view.value("buffer", size_t{0});
    if (buffer >= buffers_.size()) return Fail(error, "a buffer view names a missing buffer");
    const std::string& data = buffers_[buffer];
    const size_t count = acc.value("count", size_t{0});
    const size_t elem = static_cast<size_t>(components * size);
    // Without a byteStride the elements are packed, so three floats step by 12 bytes. An
    // interleaved buffer gives a larger step, for example 32 when position, normal and texture
    // coordinates share one record.
    const size_t stride = view.value("byteStride", elem);
    // The view's offset is counted from the buffer and the accessor's from the view, so the two
    // add up.
    const size_t start = view.value("byteOffset", size_t{0}) + acc.value("byteOffset", size_t{0});
    if (count > 0 && start + (count - 1) * stride + elem > data.size())
      return Fail(error, "an accessor runs past the end of its buffer");
    for (size_t i = 0; i < count; ++i)
      for (int c = 0; c < components; ++c)
        take(data.data() + start + i * stride + static_cast<size_t>(c * size));
    return true;
  }

  bool Mesh(const json& mesh, ModelAsset& model, std::string& error) {
    ModelMesh out;
    out.name = mesh.value("name", "");
    for (const json& prim : List(mesh, "primitives")) {
      // A primitive without a mode counts as triangles, which is mode 4 in glTF. Others are left
      // out without an error, so a mesh may end up with no primitives.
      if (prim.value("mode", 4) != 4) continue;  // triangles only
      const json& attrs = Fields(prim, "attributes");
      if (!attrs.contains("POSITION")) return Fail(error, "a primitive has no positions");
      std::vector<float> pos, nor, uv, weights;
      std::vector<uint32_t> joints;
      if (!Floats(attrs["POSITION"].get<int>(), 3, pos, error)) return false;
      if (attrs.contains("NORMAL") && !Floats(attrs["NORMAL"].get<int>(), 3, nor, error))
        return false;
      if (attrs.contains("TEXCOORD_0") && !Floats(attrs["TEXCOORD_0"].get<int>(), 2, uv, error))
        return false;
      // Skinning needs both: SkinPositions reads a weight for each joint number.
      if (attrs.contains("JOINTS_0") != attrs.contains("WEIGHTS_0"))
        return Fail(error, "a primitive has joints without weights or weights without joints");
      if (attrs.contains("JOINTS_0") &&
          (!Integers(attrs["JOINTS_0"].get<int>(), 4, joints, error) ||
           !Floats(attrs["WEIGHTS_0"].get<int>(), 4, weights, error)))
        return false;
      const size_t count = pos.size() / 3;
      ModelPrimitive p;
      for (size_t i = 0; i < count; ++i)
        p.positions.push_back({pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]});
      // Normals are kept only when there is one for each position, and the same goes for texture
      // coordinates below. Otherwise the list stays empty, so it is either empty or as long as the
      // positions.
      if (nor.size() == pos.size())
        for (size_t i = 0; i < count; ++i)
          p.normals.push_back({nor[i * 3], nor[i * 3 + 1], nor[i * 3 + 2]});
      if (uv.size() / 2 == count)
        for (size_t i = 0; i < count; ++i) p.uvs.push_back({uv[i * 2], uv[i * 2 + 1]});
      if (!joints.empty()) {
        if (joints.size() != count * 4 || weights.size() != count * 4)
          return Fail(error, "joints or weights do not match the positions");
        for (size_t i = 0; i < count; ++i) {
          std::array<uint16_t, 4> j{};
          std::array<float, 4> w{};
          float sum = 0;
          for (size_t k = 0; k < 4; ++k) {
            // Clamped, not just narrowed: 65537 would wrap to 1 and name a real joint. At 65535 it
            // lies beyond the joint limit of a skin, and SkinPositions leaves it out.
            j[k] = static_cast<uint16_t>(std::min<uint32_t>(joints[i * 4 + k], 0xffff));
            w[k] = weights[i * 4 + k];
            sum += w[k];
          }
          // Exporters round weights; make them add up to one so a vertex keeps its size.
          if (sum > 0)
            for (float& x : w) x /= sum;
          p.joints.push_back(j);
          p.weights.push_back(w);
        }
      }
      // Without indices the vertices are used in order, so later code can rely on an index list in
      // both cases.
      if (prim.contains("indices")) {
        if (!Integers(prim["indices"].get<int>(), 1, p.indices, error)) return false;
      } else {
        for (uint32_t i = 0; i < count; ++i) p.indices.push_back(i);
      }
      for (uint32_t i : p.indices)
        if (i >= count) return Fail(error, "an index is out of range");
      // Drops an incomplete last triangle: 8 indices become 8 / 3 * 3 = 6. The range check above
      // has already covered the dropped ones, so a bad index there still fails the model.
      p.indices.resize(p.indices.size() / 3 * 3);
      // Materials are read after meshes, so Build checks this index at its end; -1 means no
      // material.
      p.material = prim.value("material", -1);
      out.primitives.push_back(std::move(p));
    }
    model.meshes.push_back(std::move(out));
    return true;
  }

  ModelMaterial Material(const json& material) {
    ModelMaterial out;
    const json& pbr = Fields(material, "pbrMetallicRoughness");
    if (pbr.contains("baseColorFactor") && pbr["baseColorFactor"].size() == 4) {
      // glTF gives the factor in linear light; the engine's colours (materials, pictures) are
      // sRGB and drawn as they are, so the factor is converted, or every model looks darker and
      // more saturated than it was made.
      const json& f = pbr["baseColorFactor"];
      // Only the colour channels are converted; alpha is a coverage value, not light, and is taken
      // as it is.
      out.baseColor = {LinearToSrgb(f[0].get<float>()), LinearToSrgb(f[1].get<float>()),
                       LinearToSrgb(f[2].get<float>()), f[3].get<float>()};
    }
    if (pbr.contains("baseColorTexture")) {
      // The picture is found in two steps: the material names a texture, and the texture's
      // "source" names an image. If an index on the way is missing or out of range, the material
      // is kept without a picture.
      const int tex = pbr["baseColorTexture"].value("index", -1);
      const json& textures = List(doc_, "textures");
      const json& images = List(doc_, "images");
      if (tex >= 0 && tex < static_cast<int>(textures.size())) {
        const int image = textures[static_cast<size_t>(tex)].value("source", -1);
        if (image >= 0 && image < static_cast<int>(images.size()))
          Image(images[static_cast<size_t>(image)], out);
      }
    }
    return out;
  }

  // A base-colour image is a file beside the model ("uri"), or its encoded bytes inside one of the
  // model's buffers ("bufferView", as a .glb embeds it). One that cannot be found is left out, so
  // the part keeps its colour.
  void Image(const json& image, ModelMaterial& out) {
    if (image.contains("uri") && image["uri"].is_string()) {
      const std::string uri = image["uri"].get<std::string>();
      if (uri.rfind("data:", 0) == 0) {
        const size_t comma = uri.find(',');
        if (comma == std::string::npos || !DecodeBase64(uri.substr(comma + 1), out.imageBytes))
          out.imageBytes.clear();
      } else {
        // Only the name is kept here; this code does not open the picture file.
        out.texture = uri;
      }
      return;
    }
    if (!image.contains("bufferView") || !image["bufferView"].is_number_unsigned()) return;
    const json& views = List(doc_, "bufferViews");
    const size_t index = image["bufferView"].get<size_t>();
    if (index >= views.size()) return;
    const json& view = views[index];
    const size_t buffer = view.value("buffer", size_t{0});
    const size_t start = view.value("byteOffset", size_t{0});
    const size_t length = view.value("byteLength", size_t{0});
    // The start is checked before it is subtracted, so the unsigned difference cannot wrap. With
    // 100 bytes, a start of 90 and a length of 20, 20 > 10 and the image is left out.
    if (buffer >= buffers_.size() || start > buffers_[buffer].size() ||
        length > buffers_[buffer].size() - start)
      return;
    out.imageBytes = buffers_[buffer].substr(start, length);
  }

  // A skin lists node indexes. The joint numbers stored per vertex are positions in this list, not
  // node numbers, so its order must be kept.
  bool Skin(const json& skin, ModelAsset& model, std::string& error) {
    ModelSkin out;
    for (const json& j : List(skin, "joints")) {
      const int node = j.get<int>();
      if (node < 0 || node >= static_cast<int>(model.nodes.size()))
        return Fail(error, "a skin joint is out of range");
      out.joints.push_back(node);
    }
    if (out.joints.size() > static_cast<size_t>(ModelAsset::kMaxJoints))
      return Fail(error, "a skin has more than 64 joints");
    // One matrix per joint even when the file gives none, since JointMatrices indexes both lists
    // together. Those not filled below keep the default value of Matrix4x4.
    out.inverseBind.resize(out.joints.size());
    if (skin.contains("inverseBindMatrices")) {
      std::vector<float> m;
      if (!Floats(skin["inverseBindMatrices"].get<int>(), 16, m, error)) return false;
      if (m.size() != out.joints.size() * 16)
        return Fail(error, "a skin's inverse bind matrices do not match its joints");
      for (size_t i = 0; i < out.joints.size(); ++i)
        std::copy(m.begin() + static_cast<long>(i * 16), m.begin() + static_cast<long>(i * 16 + 16),
                  out.inverseBind[i].m);
    }
    model.skins.push_back(std::move(out));
    return true;
  }

  bool Clip(const json& animation, ModelAsset& model, std::string& error) {
    ModelClip out;
    out.name = animation.value("name", "");
    const json& samplers = List(animation, "samplers");
    for (const json& channel : List(animation, "channels")) {
      const json& target = Fields(channel, "target");
      const std::string path = target.value("path", "");
      ModelChannel c;
      if (path == "translation")
        c.path = ModelChannel::Path::Translation;
      else if (path == "rotation")
        c.path = ModelChannel::Path::Rotation;
      else if (path == "scale")
        c.path = ModelChannel::Path::Scale;
      else
        continue;  // morph weights: not animated here
      c.node = target.value("node", -1);
      if (c.node < 0 || c.node >= static_cast<int>(model.nodes.size()))
        return Fail(error, "an animation channel names a missing node");
      const int s = channel.value("sampler", -1);
      if (s < 0 || s >= static_cast<int>(samplers.size()))
        return Fail(error, "an animation channel names a missing sampler");
      const json& sampler = samplers[static_cast<size_t>(s)];
      const std::string interpolation = sampler.value("interpolation", "LINEAR");
      c.step = interpolation == "STEP";
      // A rotation key holds the four numbers of a quaternion; translation and scale keys hold
      // three.
      const int width = c.path == ModelChannel::Path::Rotation ? 4 : 3;
      std::vector<float> values;
      if (!Floats(sampler.value("input", -1), 1, c.times, error) ||
          !Floats(sampler.value("output", -1), width, values, error))
        return false;
      if (interpolation == "CUBICSPLINE") {
        // In-tangent, value, out-tangent per key: keep the values and play them linearly.
        if (values.size() != c.times.size() * static_cast<size_t>(width) * 3)
          return Fail(error, "an animation sampler's keys and values do not match");
        // Picks the middle one of the three groups. For key 1 with width 3 the index starts at (1
        // * 3 + 1) * 3 = 12: numbers 9 to 11 are the in-tangent, 12 to 14 the value and 15 to 17
        // the out-tangent.
        for (size_t k = 0; k < c.times.size(); ++k)
          for (int i = 0; i < width; ++i)
            c.values.push_back(
                values[(k * 3 + 1) * static_cast<size_t>(width) + static_cast<size_t>(i)]);
      } else {
        // SampleClip indexes the values by key number without a check of its own, so each key must
        // have a full set here.
        if (values.size() != c.times.size() * static_cast<size_t>(width))
          return Fail(error, "an animation sampler's keys and values do not match");
        c.values = std::move(values);
      }
      // A channel without keys is dropped, because SampleClip would read a first value that does
      // not exist.
      if (c.times.empty()) continue;
      // Locate does a binary search, which needs ascending times. Equal times are allowed. The
      // order also makes the last time the channel's largest, which the clip's duration relies on.
      if (!std::is_sorted(c.times.begin(), c.times.end()))
        return Fail(error, "an animation sampler's times are not in order");
      out.duration = std::max(out.duration, c.times.back());
      out.channels.push_back(std::move(c));
    }
    model.clips.push_back(std::move(out));
    return true;
  }

  // The model's directory, against which buffer file names are resolved.
  std::filesystem::path dir_;
  json doc_;
  // The binary chunk of a container file; empty for plain JSON.
  std::string glb_;
  std::vector<std::string> buffers_;
};

// The key before `time` and how far towards the next one it is (0 for STEP or past the ends).
void Locate(const ModelChannel& c, float time, size_t& key, size_t& next, float& t) {
  // Finds the first key later than `time`. If that is the very first key, the time lies before the
  // clip's motion and the first value is held.
  const auto it = std::upper_bound(c.times.begin(), c.times.end(), time);
  if (it == c.times.begin()) {
    key = next = 0;
    t = 0;
    return;
  }
  // For times 0, 1, 3 and time 2 the search finds 3, so key is 1, next is 2 and t is (2 - 1) / (3
  // - 1) = 0.5. At time 5 key is 2 and next is held at 2, so the last value stays.
  key = static_cast<size_t>(it - c.times.begin()) - 1;
  next = std::min(key + 1, c.times.size() - 1);
  const float span = c.times[next] - c.times[key];
  // The span is zero when key is the last one and next equals it; the test avoids dividing by it.
  t = c.step || span <= 0 ? 0 : (time - c.times[key]) / span;
}

}  // namespace

// The first clip wins if several share the name. The -1 for an unknown name can be passed on to
// SampleClip, which then leaves the pose as it is.
int ModelAsset::FindClip(const std::string& name) const {
  for (size_t i = 0; i < clips.size(); ++i)
    if (clips[i].name == name) return static_cast<int>(i);
  return -1;
}

// Gives one entry per node, in node order, which is the layout that SampleClip and WorldMatrices
// index.
std::vector<NodePose> ModelAsset::RestPose() const {
  std::vector<NodePose> pose;
  pose.reserve(nodes.size());
  for (const ModelNode& n : nodes) pose.push_back(n.rest);
  return pose;
}

// Overwrites only the parts of the pose that the clip animates, so start from RestPose unless
// older values are meant to remain. The time is not wrapped: for a looping clip the caller must
// bring it into the clip's duration.
void ModelAsset::SampleClip(int clip, float time, std::vector<NodePose>& pose) const {
  if (clip < 0 || clip >= static_cast<int>(clips.size())) return;
  for (const ModelChannel& c : clips[static_cast<size_t>(clip)].channels) {
    if (c.node >= static_cast<int>(pose.size())) continue;
    size_t key, next;
    float t;
    Locate(c, time, key, next, t);
    NodePose& p = pose[static_cast<size_t>(c.node)];
    if (c.path == ModelChannel::Path::Rotation) {
      // Values are stored flat, four per rotation key, so key 2 starts at index 8.
      const float* a = &c.values[key * 4];
      const float* b = &c.values[next * 4];
      p.rotation = MathUtil::Slerp({a[0], a[1], a[2], a[3]}, {b[0], b[1], b[2], b[3]}, t);
    } else {
      const float* a = &c.values[key * 3];
      const float* b = &c.values[next * 3];
      const Vec3 v = MathUtil::Lerp({a[0], a[1], a[2]}, {b[0], b[1], b[2]}, t);
      (c.path == ModelChannel::Path::Translation ? p.translation : p.scale) = v;
    }
  }
}

void ModelAsset::WorldMatrices(const std::vector<NodePose>& pose,
                               std::vector<Matrix4x4>& world) const {
  world.assign(nodes.size(), Matrix4x4::Identity());
  // Parents before children: walk down from every node without a parent.
  std::vector<int> stack;
  // Starts from all parentless nodes and not from `roots`, so nodes outside the chosen scene get
  // their matrices too.
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].parent < 0) stack.push_back(static_cast<int>(i));
  while (!stack.empty()) {
    const size_t i = static_cast<size_t>(stack.back());
    stack.pop_back();
    const ModelNode& n = nodes[i];
    // A pose shorter than the node list is allowed; the remaining nodes take their rest pose.
    const NodePose& p = i < pose.size() ? pose[i] : n.rest;
    const Matrix4x4 local =
        n.hasMatrix ? n.matrix : Matrix4x4::TRS(p.translation, p.rotation, p.scale);
    // The parent's matrix is on the left, so a point goes through the node's own transform first.
    // The parent's entry is final by now, because a node is pushed only after its parent has been
    // computed.
    world[i] = n.parent < 0 ? local : world[static_cast<size_t>(n.parent)] * local;
    for (int c : n.children) stack.push_back(c);
  }
}

void ModelAsset::JointMatrices(int skin, const std::vector<Matrix4x4>& world,
                               std::vector<Matrix4x4>& joints) const {
  // Cleared before the check, so an invalid skin gives an empty list and not the matrices of an
  // earlier call.
  joints.clear();
  if (skin < 0 || skin >= static_cast<int>(skins.size())) return;
  const ModelSkin& s = skins[static_cast<size_t>(skin)];
  // `world` must have an entry for every node, as WorldMatrices produces. The inverse bind matrix
  // takes a vertex from the mesh's space into the joint's space, and the joint's world matrix then
  // carries it to the current pose.
  for (size_t i = 0; i < s.joints.size(); ++i)
    joints.push_back(world[static_cast<size_t>(s.joints[i])] * s.inverseBind[i]);
}

void ModelAsset::SkinPositions(const ModelPrimitive& primitive,
                               const std::vector<Matrix4x4>& joints, std::vector<Vec3>& out) {
  out.resize(primitive.positions.size());
  for (size_t v = 0; v < primitive.positions.size(); ++v) {
    const Vec3 p = primitive.positions[v];
    // A primitive without skin data keeps its positions, so callers can treat both kinds alike.
    if (primitive.joints.empty()) {
      out[v] = p;
      continue;
    }
    Vec3 sum;
    // Moves the vertex by each of its joints and averages the results by weight: with weights 0.75
    // and 0.25 and results at x = 4 and x = 8, x becomes 3 + 2 = 5.
    for (size_t k = 0; k < 4; ++k) {
      const float w = primitive.weights[v][k];
      const size_t j = primitive.joints[v][k];
      // A joint number beyond the matrices given is skipped, and the other weights are not scaled
      // up to make up for it.
      if (w == 0 || j >= joints.size()) continue;
      sum = sum + joints[j].MultiplyPoint(p) * w;
    }
    out[v] = sum;
  }
}

void BlendPoses(const std::vector<NodePose>& a, const std::vector<NodePose>& b, float t,
                std::vector<NodePose>& out) {
  // Poses of different length are blended over their common nodes only, so the result can be
  // shorter than one of them.
  out.resize(std::min(a.size(), b.size()));
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = {MathUtil::Lerp(a[i].translation, b[i].translation, t),
              MathUtil::Slerp(a[i].rotation, b[i].rotation, t),
              MathUtil::Lerp(a[i].scale, b[i].scale, t)};
}

std::shared_ptr<ModelAsset> ModelAsset::Parse(const std::string& bytes,
                                              const std::filesystem::path& dir,
                                              std::string& error) {
  auto model = std::make_shared<ModelAsset>();
  Reader reader(dir);
  // The JSON library throws on type mismatches deep inside a malformed file; a bad model must
  // only cost its own use.
  try {
    // Build reads the JSON and buffers that Parse collected, so the order is fixed. On failure the
    // partly filled model is dropped and the caller gets null.
    if (!reader.Parse(bytes, error) || !reader.Build(*model, error)) return nullptr;
  } catch (const std::exception& e) {
    error = std::string("malformed glTF: ") + e.what();
    return nullptr;
  }
  return model;
}

std::shared_ptr<Asset> ModelAsset::Load(const std::filesystem::path& file, std::string& error) {
  std::string bytes;
  if (!ReadFile(file, bytes)) {
    error = "file not found";
    return nullptr;
  }
  // Buffer files are named relative to the model, so its own directory is passed along.
  return Parse(bytes, file.parent_path(), error);
}

}  // namespace cp
