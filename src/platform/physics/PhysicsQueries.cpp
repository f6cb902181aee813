// Ray casts and overlap queries of the physics world. They see the world as the last physics step
// left it, plus whatever was switched on since.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/physics/PhysicsUtil.h"
#include "platform/physics/PhysicsWorld.h"

namespace cp {
namespace {

// Shared filter of ray casts and overlaps. Bullet objects without proxy info are never hit,
// triggers only on request, and a null ignore excludes nothing.
bool Accepts(const ProxyInfo* info, const QueryOptions& options) {
  if (!info) return false;
  if (info->trigger && !options.includeTriggers) return false;
  return !(options.ignore && IsUnder(info->object, options.ignore));
}

// The collider behind a hit Bullet object (for a body, the compound child `child`).
Collider* ColliderOf(const ProxyInfo* info, int child) {
  if (!info) return nullptr;
  // A collider with its own Bullet object is named directly; otherwise the hit was on a body,
  // whose parts stand in the same order as the compound's children.
  if (info->collider) return info->collider->collider;
  if (info->body && !info->body->parts.empty()) {
    const auto& parts = info->body->parts;
    // An index outside the list falls back to the first part: with three parts, both -1 and 3 give
    // part 0.
    return parts[child >= 0 && static_cast<size_t>(child) < parts.size() ? child : 0]->collider;
  }
  return nullptr;
}

// Closest-hit ray that also remembers which compound child was struck, which Bullet's own callback
// does not keep. The options are held by reference and must outlive the cast.
struct ClosestRay final : btCollisionWorld::ClosestRayResultCallback {
  ClosestRay(const btVector3& from, const btVector3& to, const QueryOptions& o)
      : ClosestRayResultCallback(from, to), options(o) {}
  const QueryOptions& options;
  int child = -1;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Accepts(InfoOf(proxy), options);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound shape Bullet passes the child's index in the triangle index field. Each
    // accepted hit is nearer than the one before, so the last value stored belongs to the closest
    // hit.
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
};

// Collects the collider behind every touching contact of a probe object. One collider can be added
// several times, once per contact point, so the caller has to remove duplicates.
struct OverlapContacts final : btCollisionWorld::ContactResultCallback {
  OverlapContacts(const btCollisionObject* s, const QueryOptions& o) : self(s), options(o) {}
  const btCollisionObject* self;
  const QueryOptions& options;
  std::vector<Collider*> hits;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxy->m_clientObject != self && Accepts(InfoOf(proxy), options);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    // Bullet also reports points that are near but still apart; a positive distance means a gap,
    // while exactly 0 counts as touching.
    if (cp.getDistance() > 0) return 0;
    // The probe can arrive on either side of the pair, and the child index has to be taken from
    // the same side as the other object.
    const bool selfFirst = w0->getCollisionObject() == self;
    const btCollisionObject* other =
        selfFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    if (Collider* c =
            ColliderOf(static_cast<const ProxyInfo*>(other->getUserPointer()), selfFirst ? i1 : i0))
      hits.push_back(c);
    return 0;
  }
};

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

bool PhysicsWorld::RayCast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                           const QueryOptions& options) {
  // Cleared before the checks, so a rejected ray leaves no result of an earlier cast behind.
  hit = {};
  const float length = direction.Magnitude();
  // The negated comparisons also reject NaN, which a plain test for zero or less would let
  // through.
  if (!Finite(origin) || !(length > 0) || !std::isfinite(length) || !(maxDistance > 0))
    return false;
  PrepareForQuery();
  // Keeps the end point finite when the caller passes an infinite distance.
  maxDistance = std::min(maxDistance, 1e6f);
  const btVector3 from = Bt(origin);
  // Dividing by the length means the direction need not be normalised: (0, 0, 2) with distance 10
  // is scaled by 5 and ends 10 units away.
  const btVector3 to = Bt(origin + direction * (maxDistance / length));
  ClosestRay ray(from, to, options);
  world_->rayTest(from, to, ray);
  if (!ray.hasHit()) return false;
  hit.collider =
      ColliderOf(static_cast<const ProxyInfo*>(ray.m_collisionObject->getUserPointer()), ray.child);
  hit.point = ToVec(ray.m_hitPointWorld);
  hit.normal = ToVec(ray.m_hitNormalWorld);
  // The fraction runs from 0 to 1 along the limited ray, so 0.25 of a 10-unit ray is a distance of
  // 2.5.
  hit.distance = ray.m_closestHitFraction * maxDistance;
  return hit.collider != nullptr;
}

// Tests a temporary object that is never added to the world. The probe only points to the shape,
// which stays the caller's and must live until the call returns.
std::vector<Collider*> PhysicsWorld::Overlap(btCollisionShape& shape, Vec3 center, Quat rotation,
                                             const QueryOptions& options) {
  PrepareForQuery();
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(btTransform(Bt(rotation), Bt(center)));
  OverlapContacts contacts(&probe, options);
  world_->contactTest(&probe, contacts);
  std::vector<Collider*>& out = contacts.hits;
  // Ordering by creation serials, the object's first and then the collider's, makes the result
  // independent of the order in which Bullet finds contacts.
  auto rank = [](const Collider* c) {
    return std::make_tuple(c->gameObject().CreationSerial(), c->CreationSerial());
  };
  std::sort(out.begin(), out.end(), [&](Collider* a, Collider* b) { return rank(a) < rank(b); });
  // Removes only neighbouring repeats, so it depends on the sort above.
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius,
                                                   const QueryOptions& options) {
  // An unusable centre or radius, NaN and infinity included, finds nothing and never reaches
  // Bullet.
  if (!Finite(center) || !(radius > 0) || !std::isfinite(radius)) return {};
  btSphereShape sphere(radius);
  return Overlap(sphere, center, Quat{}, options);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation,
                                                const QueryOptions& options) {
  // Each half extent must be above zero, so a flat box finds nothing, even where it would cut
  // through a collider.
  if (!Finite(center) || !Finite(halfExtents) || !(halfExtents.x > 0) || !(halfExtents.y > 0) ||
      !(halfExtents.z > 0))
    return {};
  btBoxShape box(Bt(halfExtents));
  return Overlap(box, center, rotation, options);
}

}  // namespace cp
