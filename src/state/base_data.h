#pragma once
// BaseData: the base of every saved record. A record's dataStream() calls one typed operation per value in
// a fixed key order; the same calls load the values from the record's JSON object or save them into it,
// depending on the direction set by load() or save(). While saving, each value is compared with the
// comparison base (the object last loaded, or the object last written when the store last took the change
// mark), as a load would read it, and a difference raises the change mark; the store turns that mark into
// the "updated" flag of the cloud copy's record. Values streamed with isChanging false never raise it.
//
// Encodings: strings as JSON strings; bools as JSON booleans; 32- and 64-bit ints as JSON strings holding
// decimal text; floats as JSON numbers (at most seven significant digits in the text); arrays as JSON
// arrays (ints inside them as numbers); dictionaries as JSON objects in insertion order (int values as
// numbers); dates as "yyyy-MM-dd HH:mm:ssZ" of the clock reading, without any zone conversion.
// Reading: a missing member keeps the value; a member that cannot be converted keeps it too, except that a
// non-boolean reads as false, a non-number float as 0 and a non-string text as empty. A string int is read
// as 64-bit decimal text whose low 32 bits give the value; a number int is truncated toward zero (numbers
// outside the 32-bit range keep the value).
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/datetime.h"
#include "engine/field_codec.h"
#include "state/ordered_map.h"

namespace engine {
class World;
}

namespace game {

class DataField;

using StringDictionary = OrderedMap<std::string>;
using IntDictionary = OrderedMap<int>;
// A JSON object of a record, shared between the record (as its current or comparison object) and the
// text being built or read.
using DataNode = std::shared_ptr<engine::Json>;

// A value given to or taken from a named property (SetValue / GetValue).
using PropertyValue = std::variant<bool, int, float, std::string>;

// A named property a record offers to interface controls: a getter and, unless read-only, a setter that
// does what the record's own setter does (saving included).
class BaseData;
struct RecordProperty {
  enum class Kind { Bool, Int, Float, String };
  std::string name;
  Kind kind;
  PropertyValue (*get)(const BaseData& record);
  void (*set)(BaseData& record, const PropertyValue& value);  // null when read-only
};

class BaseData {
 public:
  // The most days an age or a count of days can hold: the span of the calendar, year 1 to 9999.
  static constexpr int kMaxDays = static_cast<int>(engine::DateTime::kMaxTicks / engine::TimeSpan::kTicksPerDay);

  BaseData() = default;
  BaseData(const BaseData&) = delete;
  BaseData& operator=(const BaseData&) = delete;
  virtual ~BaseData() = default;

  // The record's text form; the class name unless a record says otherwise.
  virtual std::string ToString() const;
  // Streams every value in key order (see the file comment).
  virtual void dataStream() = 0;
  // The change mark, taken: returns it, clears it and makes the object last written the comparison base.
  virtual bool changeSync();

  // Loads the values from `node` (nothing for a null node); `node` becomes the comparison base.
  void load(DataNode node);
  // Writes the values into `node` (nothing for a null node); the caller keeps the node.
  void save(DataNode node);
  // Writes the values as the record's section of a save text and returns its object. When every value
  // equals what the object this record wrote last holds, that object is returned again unchanged, so the
  // objects a save writes are never modified afterwards and an unchanged one need not be serialised again.
  DataNode saveSection();
  // Saves the whole store (at once, or when the section is bound to its store); nothing without a section.
  void change();
  // The comparison base becomes the object last written; the change mark stays.
  void discardChanges();
  void manageChange(bool val) { changed_ = changed_ || val; }
  // While held (nested holds count), change() saves nothing.
  void holdSaves() { ++savesHeld_; }
  void releaseSaves() { --savesHeld_; }
  bool savesHeld() const { return savesHeld_ > 0; }
  bool changed() const { return changed_; }
  void setChanged(bool value) { changed_ = value; }

  // Typed operations, called from dataStream().
  void dataString(std::string& value, std::string_view name, bool isChanging = true);
  void dataBool(bool& value, std::string_view name, bool isChanging = true);
  void dataInt(int& value, std::string_view name, bool isChanging = true);
  void dataInt64(int64_t& value, std::string_view name, bool isChanging = true);
  // dataInt for a count or age that a load keeps within [lo, hi]: a loaded value outside is one error line
  // naming the section and the key, and the nearest bound is used.
  void dataIntWithin(int& value, std::string_view name, int lo, int hi, bool isChanging = true);
  void dataFloat(float& value, std::string_view name, bool isChanging = true);
  void dataFloatArray(std::vector<float>& value, std::string_view name, bool isChanging = true);
  void dataIntArray(std::vector<int>& value, std::string_view name, bool isChanging = true);
  void dataStringArray(std::vector<std::string>& value, std::string_view name, bool isChanging = true);
  void dataStringDictionary(StringDictionary& value, std::string_view name, bool isChanging = true);
  void dataIntDictionary(IntDictionary& value, std::string_view name, bool isChanging = true);
  void dataDateTime(engine::DateTime& value, std::string_view name, bool isChanging = true);

  // Named properties. SetValue converts the value to the property's type ("True"/"False" in any case for
  // bools, decimal text for numbers) and assigns it through the property's setter; GetValue converts the
  // property's value to T. An unknown name, a read-only property or a value that does not convert throws
  // std::invalid_argument and leaves the record unchanged.
  virtual std::span<const RecordProperty> properties() const { return {}; }
  void SetValue(std::string_view name, const PropertyValue& value);
  template <class T>
  T GetValue(std::string_view name) const;

  // The section that owns the record; null for a record outside any store.
  DataField* dataField = nullptr;
  // The object last loaded or written; one that saveSection() returned is never to be modified.
  const DataNode& currentNode() const { return currentNode_; }
  const DataNode& oldNode() const { return oldNode_; }
  bool loading() const { return loading_; }

  // The world the record lives in: its store's, else the current one (null outside any world).
  engine::World* world() const;
  // The device clock's local and universal time (the system clock outside any world).
  engine::DateTime localNow() const;
  engine::DateTime utcNow() const;

 protected:
  // The member of the object being loaded, or null.
  const engine::Json* loadMember(std::string_view name) const;
  // Writes a member into the object being saved, replacing (and moving to the end) one of that name.
  void saveMember(std::string_view name, engine::Json value);
  // While a save checks the values against the object written last: that object's next member when it has
  // this name, else null. A value equal to it is taken with keepMember(); any other goes to saveMember().
  const engine::Json* reusableMember(std::string_view name) const;
  void keepMember();
  // The member of the comparison base, when change tracking applies to this value; null otherwise.
  const engine::Json* oldMember(std::string_view name, bool isChanging, bool* hasBase) const;

 private:
  const RecordProperty& property(std::string_view name) const;
  PropertyValue propertyValue(std::string_view name) const;

  // The save being streamed. While `reused` is set, the values are checked against its members in order
  // (`kept` of them so far matched); from the first difference on they are written into `members`.
  struct Writer {
    const engine::Json::object_t* reused = nullptr;
    size_t kept = 0;
    std::vector<std::pair<std::string, engine::Json>> members;
  };
  void stream(Writer& writer);
  static void startWriting(Writer& writer);
  // One typed operation: `Codec` says how values of type V are read, compared and written.
  template <class Codec, class V>
  void dataValue(V& value, std::string_view name, bool isChanging);

  DataNode currentNode_;
  DataNode oldNode_;
  Writer* writer_ = nullptr;     // the save being streamed, or null
  bool currentWritten_ = false;  // currentNode_ is an object saveSection() made
  bool loading_ = false;
  bool changed_ = false;
  int savesHeld_ = 0;
};

// Holds a record's saves for a scope.
class SaveHold {
 public:
  explicit SaveHold(BaseData& record) : record_(record) { record_.holdSaves(); }
  ~SaveHold() { record_.releaseSaves(); }
  SaveHold(const SaveHold&) = delete;
  SaveHold& operator=(const SaveHold&) = delete;

 private:
  BaseData& record_;
};

// Conversions of named property values (invariant culture); throw std::invalid_argument.
PropertyValue convertProperty(const PropertyValue& value, RecordProperty::Kind kind);

template <class T>
T BaseData::GetValue(std::string_view name) const {
  PropertyValue v = propertyValue(name);
  if constexpr (std::is_same_v<T, bool>) return std::get<bool>(convertProperty(v, RecordProperty::Kind::Bool));
  else if constexpr (std::is_same_v<T, int>) return std::get<int>(convertProperty(v, RecordProperty::Kind::Int));
  else if constexpr (std::is_same_v<T, float>) return std::get<float>(convertProperty(v, RecordProperty::Kind::Float));
  else if constexpr (std::is_same_v<T, std::string>)
    return std::get<std::string>(convertProperty(v, RecordProperty::Kind::String));
  else static_assert(sizeof(T) == 0, "GetValue: bool, int, float or std::string");
}

// Sums of saved counts may exceed an int (the values come from files); they saturate instead.
inline int saturatedInt(int64_t value) {
  return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int>(value);
}

// Number texts and conversions shared by the encodings.
namespace record_encoding {
// A float as a JSON number (the exact float value; the save text writes it with at most seven
// significant digits); non-finite values become 0.
engine::Json floatNumber(float value);
// The float a load reads from a member; nullopt when it is not a number or outside the float range.
std::optional<float> readFloat(const engine::Json& member);
// The int a load reads from a member (see the file comment); nullopt when it does not convert.
std::optional<int> readInt(const engine::Json& member);
std::optional<int64_t> readInt64(const engine::Json& member);
}  // namespace record_encoding

}  // namespace game
