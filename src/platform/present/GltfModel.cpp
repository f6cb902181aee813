#include "platform/present/GltfModel.h"

#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/math/Matrix4x4.h"

namespace cp {

using nlohmann::json;

namespace {

bool ReadFile(const std::filesystem::path& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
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
    if (c == '=') break;
    const int v = value(c);
    if (v < 0) return false;
    acc = (acc << 6) | v;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((acc >> bits) & 0xff));
    }
  }
  return true;
}

class Reader {
 public:
  Reader(const std::filesystem::path& file, const std::filesystem::path& root)
      : dir_(file.parent_path()), root_(root) {}

  bool Parse(const std::string& bytes, std::string& error) {
    std::string text = bytes;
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
        const std::string chunk = bytes.substr(at + 8, length);
        if (type == 0x4E4F534A) {
          text = chunk;
          haveJson = true;
        } else if (type == 0x004E4942) {
          glb_ = chunk;
        }
        at += 8 + length;
      }
      if (!haveJson) return Fail(error, "no JSON chunk");
    }
    doc_ = json::parse(text, nullptr, false);
    if (doc_.is_discarded() || !doc_.is_object()) return Fail(error, "not valid glTF JSON");
    if (!doc_.contains("asset") || doc_["asset"].value("version", "") != "2.0")
      return Fail(error, "not a glTF 2.0 file");
    for (const json& b : doc_.value("buffers", json::array())) {
      std::string data;
      if (!b.contains("uri")) {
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
      if (data.size() < b.value("byteLength", size_t{0}))
        return Fail(error, "a buffer is shorter than its byteLength");
      buffers_.push_back(std::move(data));
    }
    return true;
  }

  bool Build(std::vector<MeshData>& parts, std::string& error) {
    std::vector<int> roots;
    const json scenes = doc_.value("scenes", json::array());
    const int sceneIndex = doc_.value("scene", 0);
    if (sceneIndex >= 0 && sceneIndex < static_cast<int>(scenes.size())) {
      for (const json& n : scenes[static_cast<size_t>(sceneIndex)].value("nodes", json::array()))
        roots.push_back(n.get<int>());
    } else {
      for (int i = 0; i < static_cast<int>(doc_.value("nodes", json::array()).size()); ++i)
        roots.push_back(i);
    }
    for (int n : roots)
      if (!Node(n, Matrix4x4::Identity(), parts, error, 0)) return false;
    if (parts.empty()) return Fail(error, "no triangles");
    return true;
  }

 private:
  static bool Fail(std::string& error, const std::string& what) {
    error = what;
    return false;
  }

  bool Node(int index, const Matrix4x4& parent, std::vector<MeshData>& parts, std::string& error,
            int depth) {
    const json& nodes = doc_["nodes"];
    if (depth > 64 || index < 0 || index >= static_cast<int>(nodes.size()))
      return Fail(error, "a node reference is out of range");
    const json& node = nodes[static_cast<size_t>(index)];
    Matrix4x4 local;
    if (node.contains("matrix") && node["matrix"].size() == 16) {
      for (int i = 0; i < 16; ++i) local.m[i] = node["matrix"][static_cast<size_t>(i)].get<float>();
    } else {
      auto vec = [&](const char* key, std::vector<float> def) {
        if (node.contains(key))
          for (size_t i = 0; i < def.size() && i < node[key].size(); ++i)
            def[i] = node[key][i].get<float>();
        return def;
      };
      const auto t = vec("translation", {0, 0, 0});
      const auto r = vec("rotation", {0, 0, 0, 1});
      const auto s = vec("scale", {1, 1, 1});
      local = Matrix4x4::TRS({t[0], t[1], t[2]}, {r[0], r[1], r[2], r[3]}, {s[0], s[1], s[2]});
    }
    const Matrix4x4 world = parent * local;
    if (node.contains("mesh") && !Mesh(node["mesh"].get<int>(), world, parts, error)) return false;
    for (const json& child : node.value("children", json::array()))
      if (!Node(child.get<int>(), world, parts, error, depth + 1)) return false;
    return true;
  }

  // Reads accessor `index` as floats (`components` per element); false if it is not readable.
  bool Floats(int index, int components, std::vector<float>& out, std::string& error) {
    const json& acc = doc_["accessors"][static_cast<size_t>(index)];
    if (acc.value("componentType", 0) != 5126) return Fail(error, "vertex data must be float");
    return Raw(
        acc, components, 4,
        [&](const char* p) {
          float f;
          std::memcpy(&f, p, 4);
          out.push_back(f);
        },
        error);
  }

  bool Indices(int index, std::vector<uint32_t>& out, std::string& error) {
    const json& acc = doc_["accessors"][static_cast<size_t>(index)];
    const int type = acc.value("componentType", 0);
    const int size = type == 5121 ? 1 : type == 5123 ? 2 : type == 5125 ? 4 : 0;
    if (size == 0) return Fail(error, "indices must be unsigned integers");
    return Raw(
        acc, 1, size,
        [&](const char* p) {
          uint32_t v = 0;
          std::memcpy(&v, p, static_cast<size_t>(size));
          out.push_back(v);
        },
        error);
  }

  template <class F>
  bool Raw(const json& acc, int components, int size, F&& take, std::string& error) {
    if (!acc.contains("bufferView")) return Fail(error, "sparse accessors are not supported");
    const json& view = doc_["bufferViews"][acc["bufferView"].get<size_t>()];
    const size_t buffer = view.value("buffer", size_t{0});
    if (buffer >= buffers_.size()) return Fail(error, "a buffer view names a missing buffer");
    const std::string& data = buffers_[buffer];
    const size_t count = acc.value("count", size_t{0});
    const size_t elem = static_cast<size_t>(components * size);
    const size_t stride = view.value("byteStride", elem);
    const size_t start = view.value("byteOffset", size_t{0}) + acc.value("byteOffset", size_t{0});
    if (count > 0 && start + (count - 1) * stride + elem > data.size())
      return Fail(error, "an accessor runs past the end of its buffer");
    for (size_t i = 0; i < count; ++i)
      for (int c = 0; c < components; ++c)
        take(data.data() + start + i * stride + static_cast<size_t>(c * size));
    return true;
  }

  bool Mesh(int index, const Matrix4x4& world, std::vector<MeshData>& parts, std::string& error) {
    const json& meshes = doc_["meshes"];
    if (index < 0 || index >= static_cast<int>(meshes.size()))
      return Fail(error, "a mesh reference is out of range");
    const Matrix4x4 normalMatrix = world.Inverse();
    for (const json& prim : meshes[static_cast<size_t>(index)].value("primitives", json::array())) {
      if (prim.value("mode", 4) != 4) continue;  // triangles only
      const json attrs = prim.value("attributes", json::object());
      if (!attrs.contains("POSITION")) return Fail(error, "a primitive has no positions");
      std::vector<float> pos, nor, uv;
      if (!Floats(attrs["POSITION"].get<int>(), 3, pos, error)) return false;
      if (attrs.contains("NORMAL") && !Floats(attrs["NORMAL"].get<int>(), 3, nor, error))
        return false;
      if (attrs.contains("TEXCOORD_0") && !Floats(attrs["TEXCOORD_0"].get<int>(), 2, uv, error))
        return false;
      const size_t count = pos.size() / 3;
      MeshData part;
      for (size_t i = 0; i < count; ++i) {
        Vec3 p = world.MultiplyPoint({pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]});
        Vec3 n = nor.size() == pos.size() ? Vec3{nor[i * 3], nor[i * 3 + 1], nor[i * 3 + 2]}
                                          : Vec3{0, 1, 0};
        // Normals go through the inverse transpose.
        n = {
            normalMatrix.at(0, 0) * n.x + normalMatrix.at(1, 0) * n.y + normalMatrix.at(2, 0) * n.z,
            normalMatrix.at(0, 1) * n.x + normalMatrix.at(1, 1) * n.y + normalMatrix.at(2, 1) * n.z,
            normalMatrix.at(0, 2) * n.x + normalMatrix.at(1, 2) * n.y +
                normalMatrix.at(2, 2) * n.z};
        const float len = n.Magnitude();
        if (len > 0) n = n / len;
        const Vec2 t = uv.size() / 2 == count ? Vec2{uv[i * 2], 1.0f - uv[i * 2 + 1]} : Vec2{};
        part.AddVertex({-p.x, p.y, p.z}, {-n.x, n.y, n.z}, t);
      }
      if (prim.contains("indices")) {
        if (!Indices(prim["indices"].get<int>(), part.indices, error)) return false;
      } else {
        for (uint32_t i = 0; i < count; ++i) part.indices.push_back(i);
      }
      for (uint32_t i : part.indices)
        if (i >= count) return Fail(error, "an index is out of range");
      part.indices.resize(part.indices.size() / 3 * 3);
      // Mirroring x flips the winding; swap two corners to keep faces pointing outwards.
      for (size_t i = 0; i + 2 < part.indices.size(); i += 3)
        std::swap(part.indices[i + 1], part.indices[i + 2]);
      if (prim.contains("material")) MaterialOf(prim["material"].get<int>(), part);
      parts.push_back(std::move(part));
    }
    return true;
  }

  void MaterialOf(int index, MeshData& part) {
    const json& materials = doc_.value("materials", json::array());
    if (index < 0 || index >= static_cast<int>(materials.size())) return;
    const json pbr =
        materials[static_cast<size_t>(index)].value("pbrMetallicRoughness", json::object());
    if (pbr.contains("baseColorFactor") && pbr["baseColorFactor"].size() == 4) {
      const json& f = pbr["baseColorFactor"];
      part.baseColor = {f[0].get<float>(), f[1].get<float>(), f[2].get<float>(), f[3].get<float>()};
    }
    if (pbr.contains("baseColorTexture")) {
      const int tex = pbr["baseColorTexture"].value("index", -1);
      const json& textures = doc_.value("textures", json::array());
      const json& images = doc_.value("images", json::array());
      if (tex >= 0 && tex < static_cast<int>(textures.size())) {
        const int image = textures[static_cast<size_t>(tex)].value("source", -1);
        if (image >= 0 && image < static_cast<int>(images.size()) &&
            images[static_cast<size_t>(image)].contains("uri"))
          part.texture =
              std::filesystem::relative(
                  dir_ / images[static_cast<size_t>(image)]["uri"].get<std::string>(), root_)
                  .generic_string();
      }
    }
  }

  std::filesystem::path dir_, root_;
  json doc_;
  std::string glb_;
  std::vector<std::string> buffers_;
};

}  // namespace

bool GltfModel::Load(const std::filesystem::path& file, const std::filesystem::path& assetsRoot,
                     std::vector<MeshData>& parts, std::string& error) {
  std::string bytes;
  if (!ReadFile(file, bytes)) {
    error = "file not found";
    return false;
  }
  Reader reader(file, assetsRoot);
  // The JSON library throws on type mismatches deep inside a malformed file; a bad model must
  // only cost its own drawing.
  try {
    if (!reader.Parse(bytes, error) || !reader.Build(parts, error)) return false;
  } catch (const std::exception& e) {
    error = std::string("malformed glTF: ") + e.what();
    parts.clear();
    return false;
  }
  return true;
}

}  // namespace cp
