// Skinned character benchmark: one character's frame on the CPU. The character is made in code
// the size of the game's rigged low-poly people: 40 joints in a tree (a spine of 8 with limbs of
// 4), a clip moving, turning and scaling every joint with 30 keys, and a 1,600-vertex body of
// four weights a vertex. "Pose" is what every run does (headless ones too): sample the clip and
// work out the joint matrices. "PoseAndSkin" adds moving every vertex, which only drawing needs.
// "PoseAPassenger" poses one of the game's own models walking. All report microseconds per
// character per frame as the time per iteration.
// Run: bench_SkinBench --benchmark_repetitions=3
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/storage/ModelAsset.h"

namespace cp {
namespace {

constexpr int kJoints = 40;
constexpr int kKeys = 30;
constexpr int kVertices = 1600;

ModelAsset MakeCharacter() {
  ModelAsset m;
  m.nodes.resize(kJoints + 1);
  ModelSkin skin;
  for (int j = 0; j < kJoints; ++j) {
    ModelNode& n = m.nodes[static_cast<size_t>(j)];
    // A spine of 8, then limbs of 4 hanging off spine joints in turn.
    n.parent = j == 0 ? -1 : j < 8 ? j - 1 : (j - 8) % 4 == 0 ? (j - 8) / 4 % 8 : j - 1;
    if (n.parent >= 0) m.nodes[static_cast<size_t>(n.parent)].children.push_back(j);
    n.rest.translation = {0, 0.2f, 0};
    skin.joints.push_back(j);
    skin.inverseBind.push_back(
        Matrix4x4::TRS({0, -0.2f * static_cast<float>(j % 8), 0}, {}, {1, 1, 1}));
  }
  m.roots = {0, kJoints};
  m.nodes[kJoints].mesh = 0;
  m.nodes[kJoints].skin = 0;
  m.skins.push_back(skin);
  ModelClip clip;
  clip.name = "Walk";
  clip.duration = 1;
  for (int j = 0; j < kJoints; ++j)
    for (auto path : {ModelChannel::Path::Translation, ModelChannel::Path::Rotation,
                      ModelChannel::Path::Scale}) {
      ModelChannel c;
      c.node = j;
      c.path = path;
      for (int k = 0; k < kKeys; ++k) {
        const float t = static_cast<float>(k) / (kKeys - 1);
        c.times.push_back(t);
        if (path == ModelChannel::Path::Rotation) {
          const Quat q =
              Quat::AngleAxis(30 * std::sin(t * 6.28f + static_cast<float>(j)), {1, 0, 0});
          c.values.insert(c.values.end(), {q.x, q.y, q.z, q.w});
        } else if (path == ModelChannel::Path::Translation) {
          c.values.insert(c.values.end(), {0, 0.2f, 0.01f * t});
        } else {
          c.values.insert(c.values.end(), {1, 1 + 0.05f * t, 1});
        }
      }
      clip.channels.push_back(std::move(c));
    }
  m.clips.push_back(std::move(clip));
  ModelPrimitive body;
  for (int v = 0; v < kVertices; ++v) {
    const float f = static_cast<float>(v);
    body.positions.push_back({std::sin(f), f / kVertices * 1.8f, std::cos(f)});
    const uint16_t j = static_cast<uint16_t>(v % kJoints);
    body.joints.push_back(
        {j, static_cast<uint16_t>((j + 1) % kJoints), static_cast<uint16_t>((j + 2) % kJoints), 0});
    body.weights.push_back({0.5f, 0.3f, 0.2f, 0});
  }
  m.meshes.push_back({"Body", {std::move(body)}});
  return m;
}

void Evaluate(const ModelAsset& m, float time, std::vector<NodePose>& pose,
              std::vector<Matrix4x4>& world, std::vector<Matrix4x4>& joints) {
  pose = m.RestPose();
  m.SampleClip(0, time, pose);
  m.WorldMatrices(pose, world);
  m.JointMatrices(0, world, joints);
}

void Pose(benchmark::State& state) {
  const ModelAsset m = MakeCharacter();
  std::vector<NodePose> pose;
  std::vector<Matrix4x4> world, joints;
  float time = 0;
  for (auto _ : state) {
    Evaluate(m, time, pose, world, joints);
    benchmark::DoNotOptimize(joints.data());
    time = std::fmod(time + 1.0f / 60, 1.0f);
  }
}
BENCHMARK(Pose)->Unit(benchmark::kMicrosecond);

void PoseAndSkin(benchmark::State& state) {
  const ModelAsset m = MakeCharacter();
  std::vector<NodePose> pose;
  std::vector<Matrix4x4> world, joints;
  std::vector<Vec3> skinned;
  float time = 0;
  for (auto _ : state) {
    Evaluate(m, time, pose, world, joints);
    ModelAsset::SkinPositions(m.meshes[0].primitives[0], joints, skinned);
    benchmark::DoNotOptimize(skinned.data());
    time = std::fmod(time + 1.0f / 60, 1.0f);
  }
}
BENCHMARK(PoseAndSkin)->Unit(benchmark::kMicrosecond);

// One of the game's own people (assets/models/passenger_a.glb, 17 joints) walking: the pose each
// passenger on screen costs every frame.
void PoseAPassenger(benchmark::State& state) {
  std::string error;
  std::shared_ptr<Asset> asset = ModelAsset::Load(
      std::filesystem::path(CHECKPOINT_SOURCE_ASSETS) / "models/passenger_a.glb", error);
  const auto* m = dynamic_cast<const ModelAsset*>(asset.get());
  if (!m || m->FindClip("Walk") < 0 || m->skins.empty()) {
    state.SkipWithError(("the passenger model did not load: " + error).c_str());
    return;
  }
  const int walk = m->FindClip("Walk");
  const float length = m->clips[static_cast<size_t>(walk)].duration;
  std::vector<NodePose> pose;
  std::vector<Matrix4x4> world, joints;
  float time = 0;
  for (auto _ : state) {
    pose = m->RestPose();
    m->SampleClip(walk, time, pose);
    m->WorldMatrices(pose, world);
    m->JointMatrices(0, world, joints);
    benchmark::DoNotOptimize(joints.data());
    time = std::fmod(time + 1.0f / 60, length);
  }
}
BENCHMARK(PoseAPassenger)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cp

BENCHMARK_MAIN();
