#pragma once
// The bases of the small expression nodes that fill interface texts about an item: an integer or a condition
// computed for one item descriptor. The nodes are components configured in scene data; a node reads its
// operands through operandValue (info_values.h), which reports an unset operand or a loop of nodes.
#include "engine/component.h"
#include "engine/registry.h"

namespace game {

class ObjectViewerInfo;

class InfoValue : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<InfoValue>&) {}
  virtual int computeValue(ObjectViewerInfo* info) = 0;
  bool computing = false;  // run time: the node's value is being computed (a loop back to it is refused)
};

class InfoBoolValue : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<InfoBoolValue>&) {}
  virtual bool computeValue(ObjectViewerInfo* info) = 0;
  bool computing = false;  // run time: as for InfoValue
};

}  // namespace game
