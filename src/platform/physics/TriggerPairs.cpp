/*
 * Keeps the set of overlapping collider pairs from step to step and works out what changed.
 * TriggerPair::Of gives each pair a canonical order and creation serials to sort by; Update and
 * Forget rely on pairs_ staying sorted and free of duplicates.
 */
#include "platform/physics/TriggerPairs.h"

#include <algorithm>
#include <iterator>
#include <tuple>

#include "platform/core/Component.h"

namespace cp {

TriggerPair TriggerPair::Of(const Component& zone, const Component& other, bool otherIsTrigger) {
  const Component* a = &zone;
  const Component* b = &other;
  auto rank = [](const Component* c) {
    return std::make_tuple(c->gameObject().CreationSerial(), c->CreationSerial());
  };
  // Two zones can be reported either way round: with object serials 7 and 3, the one with 3 comes
  // first in both cases. Against a plain collider the zone stays first, even if it is younger.
  if (otherIsTrigger && rank(b) < rank(a)) std::swap(a, b);
  TriggerPair p;
  p.first = a->Handle();
  p.second = b->Handle();
  p.order[0] = a->gameObject().CreationSerial();
  p.order[1] = b->gameObject().CreationSerial();
  p.order[2] = a->CreationSerial();
  p.order[3] = b->CreationSerial();
  return p;
}

bool operator<(const TriggerPair& a, const TriggerPair& b) {
  return std::lexicographical_compare(a.order, a.order + 4, b.order, b.order + 4);
}

// Compares the same serials as operator<, so that duplicates lie side by side after sorting and
// unique removes them.
bool operator==(const TriggerPair& a, const TriggerPair& b) {
  return std::equal(a.order, a.order + 4, b.order);
}

void TriggerPairs::Update(std::vector<TriggerPair> now, std::vector<TriggerPair>& began,
                          std::vector<TriggerPair>& ended) {
  std::sort(now.begin(), now.end());
  now.erase(std::unique(now.begin(), now.end()), now.end());
  // Both ranges must be sorted here. If pairs_ holds A and B and now holds B and C, C began and A
  // ended.
  std::set_difference(now.begin(), now.end(), pairs_.begin(), pairs_.end(),
                      std::back_inserter(began));
  std::set_difference(pairs_.begin(), pairs_.end(), now.begin(), now.end(),
                      std::back_inserter(ended));
  pairs_ = std::move(now);
}

std::vector<TriggerPair> TriggerPairs::Forget(ObjectHandle collider) {
  std::vector<TriggerPair> gone;
  std::erase_if(pairs_, [&](const TriggerPair& p) {
    if (p.first != collider && p.second != collider) return false;
    gone.push_back(p);
    return true;
  });
  return gone;
}

}  // namespace cp
