// The composition of a new engine: every engine service in its place in the frame, the engine's
// types and asset kinds, the device's state for a new run, and the packages. This is the top of
// the engine: it may include every engine folder, and nothing below includes it.
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/device/MoveInput.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/packages/Packages.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneManager.h"
#include "platform/setup/PlatformTypes.h"

namespace cp {

void InstallPlatform(Engine& engine) {
  // First of all services, so that a finished load switches scenes before the others end the
  // frame.
  engine.Service<SceneManager>();
  engine.SetAudioBackend(std::make_unique<SilentAudioBackend>());
  Device::Reset();
  RegisterPlatformTypes(engine.Registry());
  InstallPackages(engine);
  RegisterPlatformAssets(engine.Assets());
  MoveInput::Reset();
  // Every engine has navigation and a physics world. In each fixed step the agents walk first,
  // then bodies move and trigger zones report what entered and left.
  engine.Service<NavigationWorld>();
  engine.Service<PhysicsWorld>();
}

}  // namespace cp
