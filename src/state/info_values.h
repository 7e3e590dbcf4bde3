#pragma once
// The expression nodes over an item descriptor: integer nodes (InfoValue) and condition nodes
// (InfoBoolValue). Integer arithmetic wraps on overflow like two's-complement machine integers; no node
// has undefined behaviour for any input.
#include <string>
#include <string_view>

#include "engine/ref.h"
#include "engine/registry.h"
#include "state/info_value.h"

namespace game {

// The value of an operand node of `owner`. An unset operand, or one whose value is already being computed
// (a loop of nodes), is an error line naming the owner and the field, and gives 0 (false).
int operandValue(engine::Component& owner, std::string_view field, const engine::Ref<InfoValue>& node,
                 ObjectViewerInfo* info);
bool operandValue(engine::Component& owner, std::string_view field, const engine::Ref<InfoBoolValue>& node,
                  ObjectViewerInfo* info);
// The named text parameter `name` read as a decimal integer, or `fallback` when it does not read as one
// (a parameter never set reads as the text "DEFAULT").
int namedParameterInt(const std::string& name, int fallback);

// ---- Integers ----

class InfoCustomValue : public InfoValue {
 public:
  using Base = InfoValue;
  static void describe(engine::TypeBuilder<InfoCustomValue>& b);
  int value = 0;
  int computeValue(ObjectViewerInfo*) override { return value; }
};

// A value of the item; `defaultValue` without an item, and for ObjectiveParameter when the parameter does
// not read as a number.
class InfoStandardValue : public InfoValue {
 public:
  using Base = InfoValue;
  static void describe(engine::TypeBuilder<InfoStandardValue>& b);
  enum class Value {
    Total = 0,
    Max = 1,
    Selected = 2,
    Owned = 3,
    Buyed = 4,
    HungryGiven = 5,
    HungryHalfSize = 6,
    HungryMin = 7,
    HungryMax = 8,
    BuyQuantity = 9,
    ObjectiveParameter = 10,
    CoinsGiven = 11,
    ParentPoints = 12,
    ExtraDays = 13,
  };
  Value valueType = Value::Total;
  int defaultValue = -1;
  int computeValue(ObjectViewerInfo* info) override;
};

class InfoNamedParameterValue : public InfoValue {
 public:
  using Base = InfoValue;
  static void describe(engine::TypeBuilder<InfoNamedParameterValue>& b);
  std::string parameterName;
  int defaultValue = -1;
  int computeValue(ObjectViewerInfo*) override { return namedParameterInt(parameterName, defaultValue); }
};

class InfoOperation : public InfoValue {
 public:
  using Base = InfoValue;
  static void describe(engine::TypeBuilder<InfoOperation>& b);
  // Divides truncates toward zero; like Modulus it gives value1 for a divisor 0, and for -1 the wrapped
  // negation. Modulus has the sign of value1 and gives 0 for -1. Any other operation gives 0.
  enum class Operation { Plus = 0, Minus = 1, Times = 2, Divides = 3, Modulus = 4 };
  engine::Ref<InfoValue> value1, value2;
  Operation operation = Operation::Plus;
  int computeValue(ObjectViewerInfo* info) override;
  // The arithmetic alone.
  static int combine(Operation operation, int a, int b);
};

// Only the chosen branch is computed.
class InfoIfOperation : public InfoValue {
 public:
  using Base = InfoValue;
  static void describe(engine::TypeBuilder<InfoIfOperation>& b);
  engine::Ref<InfoBoolValue> condition;
  engine::Ref<InfoValue> trueCase, falseCase;
  int computeValue(ObjectViewerInfo* info) override;
};

// ---- Conditions ----

class InfoBoolCustomValue : public InfoBoolValue {
 public:
  using Base = InfoBoolValue;
  static void describe(engine::TypeBuilder<InfoBoolCustomValue>& b);
  bool value = false;
  bool computeValue(ObjectViewerInfo*) override { return value; }
};

// Consumable: the item is consumable (false without an item); false for any other value.
class InfoStandardBoolValue : public InfoBoolValue {
 public:
  using Base = InfoBoolValue;
  static void describe(engine::TypeBuilder<InfoStandardBoolValue>& b);
  enum class Value { Consumable = 0 };
  Value valueType = Value::Consumable;
  bool computeValue(ObjectViewerInfo* info) override;
};

// A comparison of two integers; false for any other operation.
class InfoBoolIntOperation : public InfoBoolValue {
 public:
  using Base = InfoBoolValue;
  static void describe(engine::TypeBuilder<InfoBoolIntOperation>& b);
  enum class Operation {
    EqualTo = 0,
    DifferentTo = 1,
    GreaterThan = 2,
    GreaterOrEqualThan = 3,
    LesserThan = 4,
    LesserOrEqualThan = 5
  };
  engine::Ref<InfoValue> value1, value2;
  Operation operation = Operation::EqualTo;
  bool computeValue(ObjectViewerInfo* info) override;
};

// And, Or; false for any other operation. Both operands are always computed.
class InfoBoolOperation : public InfoBoolValue {
 public:
  using Base = InfoBoolValue;
  static void describe(engine::TypeBuilder<InfoBoolOperation>& b);
  enum class Operation { And = 0, Or = 1 };
  engine::Ref<InfoBoolValue> value1, value2;
  Operation operation = Operation::And;
  bool computeValue(ObjectViewerInfo* info) override;
};

// Not; false for any other operation.
class InfoBoolUnaryOperation : public InfoBoolValue {
 public:
  using Base = InfoBoolValue;
  static void describe(engine::TypeBuilder<InfoBoolUnaryOperation>& b);
  enum class Operation { Not = 0 };
  Operation operation = Operation::Not;
  engine::Ref<InfoBoolValue> value;
  bool computeValue(ObjectViewerInfo* info) override;
};

// A marker type of text nodes; it has no fields or operations.
class InfoStringValue : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<InfoStringValue>&) {}
};

}  // namespace game
