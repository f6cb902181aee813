/*
 * Tracks which 2D colliders overlap and tells both objects when a trigger overlap begins or ends.
 * Each step compares all registered rectangles, lets the pair tracker split the result into begun
 * and ended pairs, and then delivers the notifications. Pairs hold handles rather than pointers,
 * because a notified component may destroy a collider that a later pair still names.
 */
#include "platform/physics/Physics2DWorld.h"

#include <algorithm>

#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace cp {
namespace {
// The object of the 2D body a collider moves with, or null.
const GameObject* BodyOf(const Collider2D& c) {
  for (const GameObject* o = &c.gameObject(); o; o = o->parent())
    if (o->GetComponent<Rigidbody2D>()) return o;
  return nullptr;
}

// Gives null when the handle finds no object or the object is not a 2D collider.
Collider2D* Live(ObjectHandle h) { return dynamic_cast<Collider2D*>(Object::Lookup(h)); }

void Deliver(const TriggerPair& p, bool enter) {
  Collider2D* first = Live(p.first);
  Collider2D* second = Live(p.second);
  if (!first || !second) return;
  const char* op = enter ? "OnTriggerEnter2D" : "OnTriggerExit2D";
  NotifyComponents(first->gameObject(), op, [&](Component& c) {
    if (enter)
      c.OnTriggerEnter2D(*second);
    else
      c.OnTriggerExit2D(*second);
  });
  // The first notification may have destroyed or switched off either side.
  first = Live(p.first);
  second = Live(p.second);
  if (!first || !second) return;
  NotifyComponents(second->gameObject(), op, [&](Component& c) {
    if (enter)
      c.OnTriggerEnter2D(*first);
    else
      c.OnTriggerExit2D(*first);
  });
}
}  // namespace

void Physics2DWorld::Register(Collider2D& collider) {
  // Registering twice must not add a second entry, or the collider would be paired twice with each
  // other one.
  if (std::find(colliders_.begin(), colliders_.end(), &collider) == colliders_.end())
    colliders_.push_back(&collider);
}

void Physics2DWorld::Unregister(Collider2D& collider) {
  std::erase(colliders_, &collider);
  std::vector<TriggerPair> gone = pairs_.Forget(collider.Handle());
  // Only queued here; Step delivers them, so no component is notified from inside the call that
  // switches the collider off.
  pendingLeaves_.insert(pendingLeaves_.end(), gone.begin(), gone.end());
}

void Physics2DWorld::Forget(Collider2D& collider) {
  std::erase(colliders_, &collider);
  pairs_.Forget(collider.Handle());
  const ObjectHandle h = collider.Handle();
  // An earlier Unregister may have queued leaves for this collider, so clearing the current pairs
  // alone would not keep it silent.
  std::erase_if(pendingLeaves_,
                [h](const TriggerPair& p) { return p.first == h || p.second == h; });
}

void Physics2DWorld::Step() {
  struct Entry {
    Collider2D* collider;
    Rect2D rect;
    const GameObject* body;
  };
  std::vector<Entry> entries;
  entries.reserve(colliders_.size());
  // Rectangles and bodies are gathered once, before any notification, so all pairs are judged on
  // the same positions.
  for (Collider2D* c : colliders_) entries.push_back({c, c->WorldRect(), BodyOf(*c)});
  std::vector<TriggerPair> now;
  for (size_t i = 0; i < entries.size(); ++i)
    for (size_t j = i + 1; j < entries.size(); ++j) {
      // Starting j after i visits each pair once: three entries give (0,1), (0,2) and (1,2).
      const Entry& a = entries[i];
      const Entry& b = entries[j];
      if (!a.collider->isTrigger && !b.collider->isTrigger) continue;
      if (!a.body && !b.body) continue;
      if (&a.collider->gameObject() == &b.collider->gameObject()) continue;
      // Colliders carried by the same body move together and are not reported against each other.
      if (a.body && a.body == b.body) continue;
      if (!a.rect.Overlaps(b.rect)) continue;
      // The trigger goes first in the pair; the last argument says whether the other side is a
      // trigger as well.
      if (a.collider->isTrigger)
        now.push_back(TriggerPair::Of(*a.collider, *b.collider, b.collider->isTrigger));
      else
        now.push_back(TriggerPair::Of(*b.collider, *a.collider, false));
    }
  std::vector<TriggerPair> began, ended;
  pairs_.Update(std::move(now), began, ended);
  std::vector<TriggerPair> leaves;
  // Emptied before delivery, so leaves queued by the notifications below wait for the next step
  // instead of changing the list being walked.
  leaves.swap(pendingLeaves_);
  // Sorting makes the order independent of the order in which colliders were switched off.
  std::sort(leaves.begin(), leaves.end());
  leaves.insert(leaves.end(), ended.begin(), ended.end());
  // Both loops walk local lists, so components may register or unregister colliders while being
  // notified.
  for (const TriggerPair& p : leaves) Deliver(p, false);
  for (const TriggerPair& p : began) Deliver(p, true);
}

}  // namespace cp
