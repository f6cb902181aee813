// Trigger zones of the physics world: after each step every zone asks Bullet what it touches
// (narrow phase), and the pairs that began or ended are delivered in creation order.
#include "platform/core/Component.h"
#include "platform/physics/PhysicsUtil.h"
#include "platform/physics/PhysicsWorld.h"

namespace cp {
namespace {

// Collects what a trigger zone touches (narrow phase: distance at most zero).
struct ZoneContacts final : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* self = nullptr;
  const ProxyInfo* info = nullptr;
  std::vector<std::pair<const ProxyInfo*, int>> hits;  // other object, compound child index

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (other == self) return false;
    const ProxyInfo* o = InfoOf(proxy);
    if (!o) return false;
    if (!info->mover && !o->mover) return false;
    return !(info->group && info->group == o->group);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    if (cp.getDistance() > 0) return 0;
    const bool selfFirst = w0->getCollisionObject() == self;
    const btCollisionObject* other =
        selfFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    hits.emplace_back(static_cast<const ProxyInfo*>(other->getUserPointer()), selfFirst ? i1 : i0);
    return 0;
  }
};

Collider* LiveCollider(ObjectHandle h) {
  auto* c = dynamic_cast<Collider*>(Object::Lookup(h));
  return c && c->isActiveAndEnabled() ? c : nullptr;
}

void Deliver(const TriggerPair& p, bool enter) {
  const char* op = enter ? "OnTriggerEnter" : "OnTriggerExit";
  for (int side = 0; side < 2; ++side) {
    // Look both up again: the previous notification may have switched either off.
    Collider* first = LiveCollider(p.first);
    Collider* second = LiveCollider(p.second);
    if (!first || !second) return;
    Collider& self = side == 0 ? *first : *second;
    Collider& other = side == 0 ? *second : *first;
    NotifyComponents(self.gameObject(), op, [&](Component& c) {
      if (enter)
        c.OnTriggerEnter(other);
      else
        c.OnTriggerExit(other);
    });
  }
}
}  // namespace

void PhysicsWorld::DeliverTriggers() {
  std::vector<TriggerPair> now;
  for (auto& c : colliders_) {
    if (!c->object || !c->info.trigger) continue;
    ZoneContacts contacts;
    contacts.self = c->object.get();
    contacts.info = &c->info;
    world_->contactTest(c->object.get(), contacts);
    for (auto [other, child] : contacts.hits) {
      Collider* hit = nullptr;
      if (other->collider) {
        hit = other->collider->collider;
      } else if (other->body && !other->body->parts.empty()) {
        const auto& parts = other->body->parts;
        hit = parts[child >= 0 && static_cast<size_t>(child) < parts.size() ? child : 0]->collider;
      }
      if (hit) now.push_back(TriggerPair::Of(*c->collider, *hit, hit->isTrigger));
    }
  }
  std::vector<TriggerPair> began, ended;
  pairs_.Update(std::move(now), began, ended);
  for (const TriggerPair& p : ended) Deliver(p, false);
  for (const TriggerPair& p : began) Deliver(p, true);
}

}  // namespace cp
