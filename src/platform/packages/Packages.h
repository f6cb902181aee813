#pragma once
// The ready-made packages as one unit the platform's set-up installs into a new engine: their
// components in the registry, and a fresh run of the kits that keep state for one run (the
// advert networks and the analytics service).
namespace cp {

class Engine;

/// Registers every package component scene data may name and starts the kits' run afresh.
void InstallPackages(Engine& engine);

}  // namespace cp
