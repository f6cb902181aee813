#pragma once
// Small pieces shared by the navigation world's sources: limits, conversions from Detour's float
// triples, crowd parameters of agents and obstacles. Only those sources include this header.
#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/math/Math.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"

namespace cp::nav {

inline constexpr int kMaxCrowd = 256;
inline constexpr float kMaxAgentRadius = 2.0f;
inline constexpr float kArrived = 0.05f;  // metres: closer than this to the destination is there
inline constexpr int kAvoidance = 1;      // the crowd's medium-quality steering

/// A position as log lines show it: "(1, 0, -2.5)".
inline std::string Text(Vec3 v) {
  char text[96];
  std::snprintf(text, sizeof text, "(%g, %g, %g)", static_cast<double>(v.x),
                static_cast<double>(v.y), static_cast<double>(v.z));
  return text;
}

inline Vec3 V(const float* p) { return {p[0], p[1], p[2]}; }

inline float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

inline dtCrowdAgentParams AgentParams(const NavMeshAgent& a) {
  dtCrowdAgentParams p{};
  p.radius = std::clamp(a.radius, 0.05f, kMaxAgentRadius);
  p.height = std::max(a.height, 0.1f);
  p.maxAcceleration = std::max(a.acceleration, 0.0f);
  p.maxSpeed = (a.isStopped || !(a.speed > 0)) ? 0.0f : a.speed;
  p.collisionQueryRange = p.radius * 12;
  p.pathOptimizationRange = p.radius * 30;
  p.separationWeight = 2;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  p.obstacleAvoidanceType = kAvoidance;
  return p;
}

inline dtCrowdAgentParams ObstacleParams(const NavMeshObstacle& o) {
  dtCrowdAgentParams p{};
  p.radius = std::clamp(o.radius, 0.05f, kMaxAgentRadius);
  p.height = std::max(o.height, 0.1f);
  p.collisionQueryRange = p.radius * 4;
  p.pathOptimizationRange = 1;
  return p;
}

inline void ZeroVelocity(dtCrowdAgent& ag) {
  std::fill(ag.vel, ag.vel + 3, 0.0f);
  std::fill(ag.nvel, ag.nvel + 3, 0.0f);
  std::fill(ag.dvel, ag.dvel + 3, 0.0f);
}

}  // namespace cp::nav
