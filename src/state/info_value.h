#pragma once
// The bases of the small expression nodes that fill interface texts about an item: an integer or a condition
// computed for one item descriptor.
#include "engine/component.h"
#include "engine/registry.h"

namespace game {

class ObjectViewerInfo;

class InfoValue : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<InfoValue>&) {}
  virtual int computeValue(ObjectViewerInfo* info) = 0;
};

class InfoBoolValue : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<InfoBoolValue>&) {}
  virtual bool computeValue(ObjectViewerInfo* info) = 0;
};

}  // namespace game
