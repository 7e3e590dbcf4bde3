/*
 * Evaluates small trees of nodes that compute a number or a condition for one item descriptor. A
 * node fetches its operands through operandValue, which passes the same descriptor down, marks the
 * operand as being computed and so stops at loops. Leaves read constants, descriptor fields or
 * named text parameters; inner nodes combine the results. Configuration faults give 0 or false
 * with an error line, so a text can still be filled.
 */
#include "state/info_values.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/component_log.h"
#include "engine/format.h"
#include "engine/object.h"
#include "state/object_viewer_info.h"
#include "text/internationalization_named_parameter.h"

namespace game {

namespace {

// Two's-complement wrapping: the arithmetic runs on unsigned values, whose overflow is defined, and the
// result converts back modulo 2^32.
int wrapped(uint32_t v) { return static_cast<int>(v); }
// Going through uint32_t avoids signed overflow, which is undefined in C++.
uint32_t bits(int v) { return static_cast<uint32_t>(v); }

// A float truncated toward zero, saturated at the int range; NaN gives 0.
int truncated(float f) {
  // NaN must be caught first, since it fails both comparisons below and would reach a cast with an
  // undefined result.
  if (std::isnan(f)) return 0;
  // The bound is 2^31, which a float holds exactly; the largest int, 2^31 - 1, has no exact float.
  // Values in between lose their fraction: 2.9 gives 2 and -2.9 gives -2.
  if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (f <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(f);
}

// Shared by both operandValue overloads; Result{} is 0 for integers and false for conditions. The
// flag sits on the operand, not on the owner, so a loop entered by calling computeValue directly
// on a node goes through that node once more before it is refused.
template <class Node, class Result>
Result computeOperand(engine::Component& owner, std::string_view field, const engine::Ref<Node>& ref,
                      ObjectViewerInfo* info) {
  Node* node = ref.get();
  if (!node) {
    engine::logError(owner, "the operand \"" + std::string(field) + "\" is not set; it counts as " +
                                (std::is_same_v<Result, bool> ? "false" : "0"));
    return Result{};
  }
  // Only a node still being computed further up the call chain is refused. One node used for both
  // value1 and value2 is fine, since its flag is cleared between the two reads.
  if (node->computing) {
    engine::logError(owner, "the operand \"" + std::string(field) + "\" (" + node->object().path() +
                                ") leads back to itself; it counts as " +
                                (std::is_same_v<Result, bool> ? "false" : "0"));
    return Result{};
  }
  node->computing = true;
  // The destructor clears the flag after the value is computed, and also when computeValue throws;
  // otherwise the node would count as a loop from then on.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{node->computing};
  return node->computeValue(info);
}

}  // namespace

int operandValue(engine::Component& owner, std::string_view field, const engine::Ref<InfoValue>& node,
                 ObjectViewerInfo* info) {
  return computeOperand<InfoValue, int>(owner, field, node, info);
}

bool operandValue(engine::Component& owner, std::string_view field, const engine::Ref<InfoBoolValue>& node,
                  ObjectViewerInfo* info) {
  return computeOperand<InfoBoolValue, bool>(owner, field, node, info);
}

int namedParameterInt(const std::string& name, int fallback) {
  return engine::parseInt(InternationalizationNamedParameter::getValue(name)).value_or(fallback);
}

// ---- Integers ----

void InfoCustomValue::describe(engine::TypeBuilder<InfoCustomValue>& b) { b.field("value", &InfoCustomValue::value); }

void InfoStandardValue::describe(engine::TypeBuilder<InfoStandardValue>& b) {
  b.field("valueType", &InfoStandardValue::valueType).field("defaultValue", &InfoStandardValue::defaultValue);
}

int InfoStandardValue::computeValue(ObjectViewerInfo* info) {
  if (!info) return defaultValue;
  switch (valueType) {
    case Value::Total: return info->totalObjects();
    case Value::Max: return info->maximumObjects;
    case Value::Selected: return info->selectedObjects;
    case Value::Owned: return info->ownedObjects;
    case Value::Buyed: return info->buyedObjects;
    case Value::HungryGiven: return truncated(info->feedCenter);
    case Value::HungryHalfSize: return truncated(info->feedHalfSize);
    // The subtraction is done on floats and truncated afterwards: a center of 2.5 and a half size
    // of 0.75 give 1, while truncating each first would give 2.
    case Value::HungryMin: return truncated(info->feedCenter - info->feedHalfSize);
    case Value::HungryMax: return truncated(info->feedCenter + info->feedHalfSize);
    case Value::BuyQuantity: return info->buyQuantity;
    // The item supplies the name of the parameter, and the number is read from that parameter's
    // current text.
    case Value::ObjectiveParameter: return namedParameterInt(info->connectedObjectiveParameter, defaultValue);
    case Value::CoinsGiven: return info->coinReceived;
    case Value::ParentPoints: return info->parentPoints;
    case Value::ExtraDays: return info->extraDays;
  }
  // Reached when valueType holds a number outside the enumeration; the result is then 0, not
  // defaultValue.
  return 0;
}

void InfoNamedParameterValue::describe(engine::TypeBuilder<InfoNamedParameterValue>& b) {
  b.field("parameterName", &InfoNamedParameterValue::parameterName)
      .field("defaultValue", &InfoNamedParameterValue::defaultValue);
}

void InfoOperation::describe(engine::TypeBuilder<InfoOperation>& b) {
  b.field("value1", &InfoOperation::value1)
      .field("value2", &InfoOperation::value2)
      .field("operation", &InfoOperation::operation);
}

// Plus, Minus and Times wrap modulo 2^32: 2147483647 + 1 gives -2147483648. Division and modulus
// need the divisors 0 and -1 handled before the machine operation; otherwise -7 and 2 give -3 and
// -1.
int InfoOperation::combine(Operation operation, int a, int b) {
  switch (operation) {
    case Operation::Plus: return wrapped(bits(a) + bits(b));
    case Operation::Minus: return wrapped(bits(a) - bits(b));
    case Operation::Times: return wrapped(bits(a) * bits(b));
    case Operation::Divides:
      if (b == 0) return a;
      if (b == -1) return wrapped(0u - bits(a));  // INT_MIN / -1 does not fit: it wraps to INT_MIN
      return a / b;
    case Operation::Modulus:
      if (b == 0) return a;
      if (b == -1) return 0;  // also INT_MIN % -1, which the machine division cannot compute
      return a % b;
  }
  return 0;
}

// Both operands are computed before combining, so a fault in either one is reported whatever the
// operation is.
int InfoOperation::computeValue(ObjectViewerInfo* info) {
  const int a = operandValue(*this, "value1", value1, info);
  const int b = operandValue(*this, "value2", value2, info);
  return combine(operation, a, b);
}

void InfoIfOperation::describe(engine::TypeBuilder<InfoIfOperation>& b) {
  b.field("condition", &InfoIfOperation::condition)
      .field("trueCase", &InfoIfOperation::trueCase)
      .field("falseCase", &InfoIfOperation::falseCase);
}

int InfoIfOperation::computeValue(ObjectViewerInfo* info) {
  // An unset operand in the branch not taken causes no error line; an unset condition counts as
  // false and leads to falseCase.
  if (operandValue(*this, "condition", condition, info)) return operandValue(*this, "trueCase", trueCase, info);
  return operandValue(*this, "falseCase", falseCase, info);
}

// ---- Conditions ----

void InfoBoolCustomValue::describe(engine::TypeBuilder<InfoBoolCustomValue>& b) {
  b.field("value", &InfoBoolCustomValue::value);
}

void InfoStandardBoolValue::describe(engine::TypeBuilder<InfoStandardBoolValue>& b) {
  b.field("valueType", &InfoStandardBoolValue::valueType);
}

bool InfoStandardBoolValue::computeValue(ObjectViewerInfo* info) {
  return valueType == Value::Consumable && info && info->consumable;
}

void InfoBoolIntOperation::describe(engine::TypeBuilder<InfoBoolIntOperation>& b) {
  b.field("value1", &InfoBoolIntOperation::value1)
      .field("value2", &InfoBoolIntOperation::value2)
      .field("operation", &InfoBoolIntOperation::operation);
}

// An unset operand takes part as 0, so EqualTo with both operands unset is true.
bool InfoBoolIntOperation::computeValue(ObjectViewerInfo* info) {
  const int a = operandValue(*this, "value1", value1, info);
  const int b = operandValue(*this, "value2", value2, info);
  switch (operation) {
    case Operation::EqualTo: return a == b;
    case Operation::DifferentTo: return a != b;
    case Operation::GreaterThan: return a > b;
    case Operation::GreaterOrEqualThan: return a >= b;
    case Operation::LesserThan: return a < b;
    case Operation::LesserOrEqualThan: return a <= b;
  }
  return false;
}

void InfoBoolOperation::describe(engine::TypeBuilder<InfoBoolOperation>& b) {
  b.field("value1", &InfoBoolOperation::value1)
      .field("value2", &InfoBoolOperation::value2)
      .field("operation", &InfoBoolOperation::operation);
}

bool InfoBoolOperation::computeValue(ObjectViewerInfo* info) {
  // Reading into locals first keeps && and || from skipping the second operand, whose error lines
  // would otherwise depend on the first value.
  const bool a = operandValue(*this, "value1", value1, info);
  const bool b = operandValue(*this, "value2", value2, info);
  switch (operation) {
    case Operation::And: return a && b;
    case Operation::Or: return a || b;
  }
  return false;
}

void InfoBoolUnaryOperation::describe(engine::TypeBuilder<InfoBoolUnaryOperation>& b) {
  b.field("operation", &InfoBoolUnaryOperation::operation).field("value", &InfoBoolUnaryOperation::value);
}

bool InfoBoolUnaryOperation::computeValue(ObjectViewerInfo* info) {
  const bool v = operandValue(*this, "value", value, info);
  // An unset operand reads as false, so Not turns it into true.
  return operation == Operation::Not && !v;
}

}  // namespace game
