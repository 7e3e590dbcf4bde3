/*
 * Turns records into JSON objects and back, tracks whether they changed, and sets their properties
 * by name. A record lists its values once in dataStream(), and each typed call ends in
 * dataValue(): on a load it reads from currentNode_, on a save it compares with oldNode_, which
 * may set changed_, and writes through the Writer. saveSection() keeps the object written last for
 * as long as the values match it in order, and builds a new one from the first difference on.
 * changeSync() and discardChanges() move the comparison base to the current node.
 */
#include "state/base_data.h"

#include <cxxabi.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <typeinfo>
#include <unordered_set>

#include "engine/format.h"
#include "engine/log.h"
#include "engine/world.h"
#include "state/data_field.h"

namespace game {
using engine::Json;

namespace record_encoding {

// JSON has no NaN or infinity, so these become 0. A finite float widens to double exactly and
// reads back as the same float.
Json floatNumber(float value) { return Json(std::isfinite(value) ? static_cast<double>(value) : 0.0); }

std::optional<float> readFloat(const Json& member) {
  if (!member.is_number()) return std::nullopt;
  double d = member.get<double>();
  // Written as a negated comparison so that NaN is refused as well as numbers beyond the float
  // range, such as 1e39.
  if (!(std::fabs(d) <= std::numeric_limits<float>::max())) return std::nullopt;
  return static_cast<float>(d);
}

namespace {
// A number truncated toward zero, when the result fits the integer type N.
template <class N>
std::optional<N> truncated(const Json& member) {
  // The library counts unsigned numbers as integers too, and reading a large one as int64_t would
  // wrap; they are left to the next branch.
  if (member.is_number_integer() && !member.is_number_unsigned()) {
    auto v = member.get<int64_t>();
    if (v < std::numeric_limits<N>::min() || v > std::numeric_limits<N>::max()) return std::nullopt;
    return static_cast<N>(v);
  }
  if (member.is_number_unsigned()) {
    auto v = member.get<uint64_t>();
    if (v > static_cast<uint64_t>(std::numeric_limits<N>::max())) return std::nullopt;
    return static_cast<N>(v);
  }
  // 2.9 gives 2 and -2.9 gives -2.
  double d = std::trunc(member.get<double>());
  // The bounds are powers of two, exact as doubles: [-2^(b-1), 2^(b-1)).
  constexpr double limit = static_cast<double>(std::numeric_limits<N>::max()) + 1.0;
  // NaN fails both comparisons and is refused here. The check must precede the cast, which is
  // undefined for a value that does not fit.
  if (!(d >= -limit && d < limit)) return std::nullopt;
  return static_cast<N>(d);
}
}  // namespace

// Text is parsed as 64 bits and cut to the low 32, so "4294967297" gives 1, whereas the plain
// number 4294967297 is refused. A member that is neither text nor number counts as 0.
std::optional<int> readInt(const Json& member) {
  if (member.is_string()) {
    auto v = engine::parseInt64(member.get_ref<const std::string&>());
    if (!v) return std::nullopt;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(*v)));
  }
  if (!member.is_number()) return 0;
  return truncated<int>(member);
}

std::optional<int64_t> readInt64(const Json& member) {
  if (member.is_string()) return engine::parseInt64(member.get_ref<const std::string&>());
  // Unlike readInt(), a member of another type is a failure here, not 0, so the caller's value
  // stays.
  if (!member.is_number()) return std::nullopt;
  return truncated<int64_t>(member);
}

}  // namespace record_encoding

namespace {
using namespace record_encoding;

std::string decimal(int64_t value) {
  // The longest int64_t has 19 digits and a sign, so 24 characters are enough and the conversion
  // cannot fail.
  char buffer[24];
  auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, r.ptr);
}

const std::string& textOf(const Json& member) {
  // Static because a reference to it is returned when the member is not text.
  static const std::string none;
  return member.is_string() ? member.get_ref<const std::string&>() : none;
}

// Clears *ok for a number outside the float range but never sets it, so the caller must start it
// at true. A member that is no number gives 0 and leaves *ok alone.
float floatOf(const Json& member, bool* ok) {
  if (!member.is_number()) return 0;
  auto f = readFloat(member);
  if (!f) *ok = false;
  return f.value_or(0);
}

// Reads every element with `convert` (an optional of the element type); nullopt when one fails.
template <class V, class F>
std::optional<std::vector<V>> readArray(const Json& member, F convert) {
  if (!member.is_array()) return std::nullopt;
  std::vector<V> out;
  out.reserve(member.size());
  for (auto& item : member) {
    std::optional<V> v = convert(item);
    // All or nothing: one unreadable item refuses the whole array, so the caller's values are not
    // half replaced.
    if (!v) return std::nullopt;
    out.push_back(std::move(*v));
  }
  return out;
}

template <class V, class F>
std::optional<OrderedMap<V>> readMap(const Json& member, F convert) {
  if (!member.is_object()) return std::nullopt;
  OrderedMap<V> out;
  out.reserve(member.size());
  for (auto& [name, item] : member.get_ref<const Json::object_t&>()) {
    std::optional<V> v = convert(item);
    if (!v || !out.tryAdd(name, std::move(*v))) return std::nullopt;  // a repeated name fails too
  }
  return out;
}

std::optional<float> elementFloat(const Json& item) {
  // A null or text item counts as 0 and does not refuse the array; a number outside the float
  // range does.
  if (!item.is_number()) return 0.0f;
  return readFloat(item);
}
std::optional<std::string> elementText(const Json& item) { return textOf(item); }

}  // namespace

std::string BaseData::ToString() const {
  int status = 0;
  // The demangled name is allocated with malloc, hence std::free as the deleter. For BabyData it
  // is "game::BabyData", which is cut below to "BabyData"; if demangling fails, the raw type name
  // is used.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : typeid(*this).name();
  auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

// Returns whether a save found a change since the last call, then starts afresh: later saves are
// compared with the current node.
bool BaseData::changeSync() {
  bool was = changed_;
  changed_ = false;
  oldNode_ = currentNode_;
  return was;
}

void BaseData::load(DataNode node) {
  if (!node) return;
  currentNode_ = node;
  // A loaded object may hold names or forms that a save would not write, so saveSection() must not
  // take it for its own.
  currentWritten_ = false;
  loading_ = true;
  dataStream();
  // What was just loaded becomes the comparison base, so saving the same values again is no
  // change.
  oldNode_ = std::move(node);
}

namespace {
using Members = std::vector<std::pair<std::string, Json>>;

Json objectOf(Members& members) {
  Json object(Json::value_t::object);
  // Filled through the underlying container, which skips the object's search for an equal name at
  // each insertion. The names must therefore be unique already, and saveMember() sees to that.
  auto& container = static_cast<Json::object_t::Container&>(object.get_ref<Json::object_t&>());
  container.reserve(members.size());
  for (auto& [k, v] : members) container.emplace_back(std::move(k), std::move(v));
  members.clear();
  return object;
}
}  // namespace

void BaseData::stream(Writer& writer) {
  // Puts the previous writer back on leaving, also when dataStream() throws, so writer_ never
  // points to a Writer that is gone.
  struct Restore {
    BaseData& r;
    Writer* outer;
    ~Restore() { r.writer_ = outer; }
  } restore{*this, writer_};
  writer_ = &writer;
  loading_ = false;
  dataStream();
}

// Saves into the caller's node. Members already there are copied first, so names this record does
// not write survive.
void BaseData::save(DataNode node) {
  if (!node) return;
  Writer writer;
  bool wasObject = node->is_object();
  if (wasObject)
    for (auto& [k, v] : node->get_ref<const Json::object_t&>()) writer.members.emplace_back(k, v);
  currentNode_ = node;
  currentWritten_ = false;
  stream(writer);
  // Replaced only after streaming, because the node may also be the comparison base and is read
  // until then. A node that was no object stays as it is when nothing was written.
  if (wasObject || !writer.members.empty()) *node = objectOf(writer.members);
}

// Gives the very same node when nothing differs, so an unchanged section costs no new JSON. With
// a, b and c written last and b changed, a is kept, startWriting() copies it to the new list, and
// b and c are written after it.
DataNode BaseData::saveSection() {
  Writer writer;
  DataNode last = currentWritten_ && currentNode_ && currentNode_->is_object() ? currentNode_ : nullptr;
  if (last) writer.reused = &last->get_ref<const Json::object_t&>();
  else writer.members.reserve(16);
  stream(writer);
  if (writer.reused && writer.kept == writer.reused->size()) return last;
  startWriting(writer);  // fewer values than before: the matched ones
  // A new object and not an overwrite of the last one, which may still be the base that oldNode_
  // points to.
  auto node = std::make_shared<Json>(objectOf(writer.members));
  currentNode_ = node;
  currentWritten_ = true;
  return node;
}

void BaseData::change() {
  // While saves are held the request is dropped, not queued here.
  if (savesHeld_ > 0) return;
  if (dataField) dataField->change();
}

// The values of the current node stop counting as changes. The fields themselves are not rolled
// back, and changed_ stays as it is.
void BaseData::discardChanges() { oldNode_ = currentNode_; }

engine::World* BaseData::world() const {
  // The field may be gone while the record lives on, so it is checked before its world is used.
  // The fallback can be null, which the clock functions below allow for.
  if (dataField && dataField->isAlive()) return &dataField->world();
  return engine::World::current();
}

engine::DateTime BaseData::localNow() const {
  if (auto* w = world()) return w->clock().localNow();
  return engine::SystemClock().localNow();
}

engine::DateTime BaseData::utcNow() const {
  if (auto* w = world()) return w->clock().utcNow();
  return engine::SystemClock().utcNow();
}

// A null result means there is no such member, and the field being loaded then keeps its value.
const Json* BaseData::loadMember(std::string_view name) const {
  if (!currentNode_ || !currentNode_->is_object()) return nullptr;
  auto& members = currentNode_->get_ref<const Json::object_t&>();
  for (auto& [k, v] : members)
    if (k == name) return &v;
  return nullptr;
}

// Looks at the next unmatched member only, not at all of them. If dataStream() names its values in
// another order than last time, the reuse ends there and the rest is written anew.
const Json* BaseData::reusableMember(std::string_view name) const {
  if (!writer_ || !writer_->reused || writer_->kept >= writer_->reused->size()) return nullptr;
  auto& member = writer_->reused->begin()[static_cast<std::ptrdiff_t>(writer_->kept)];
  return member.first == name ? &member.second : nullptr;
}

// Call it only after reusableMember() has found the member, since neither the writer nor its
// reused object is checked here.
void BaseData::keepMember() { ++writer_->kept; }

void BaseData::startWriting(Writer& w) {
  // Already writing, so this can be called before each write.
  if (!w.reused) return;
  // The first difference: from here on the values are written, after the members matched so far.
  w.members.reserve(std::max<size_t>(w.reused->size(), 16));
  auto first = w.reused->begin();
  w.members.insert(w.members.end(), first, first + static_cast<std::ptrdiff_t>(w.kept));
  w.reused = nullptr;
}

void BaseData::saveMember(std::string_view name, Json value) {
  assert(writer_ && "saveMember outside a save");
  Writer& w = *writer_;
  startWriting(w);
  // An earlier member of that name is removed and the new one goes to the end: saving b into a, b,
  // c gives a, c, b. Names stay unique, as objectOf() needs, and the last value wins.
  for (auto it = w.members.begin(); it != w.members.end(); ++it)
    if (it->first == name) {
      w.members.erase(it);
      break;
    }
  w.members.emplace_back(std::string(name), std::move(value));
}

// *hasBase tells two null results apart: false means there is nothing to compare with, true means
// the base lacks this member, which can itself be a change.
const Json* BaseData::oldMember(std::string_view name, bool isChanging, bool* hasBase) const {
  *hasBase = isChanging && oldNode_ && oldNode_->is_object();
  if (!*hasBase) return nullptr;
  // Usually the base is the object being checked, whose names are unique: its next member is the one.
  if (writer_ && writer_->reused == &oldNode_->get_ref<const Json::object_t&>())
    if (const Json* m = reusableMember(name)) return m;
  for (auto& [k, v] : oldNode_->get_ref<const Json::object_t&>())
    if (k == name) return &v;
  return nullptr;
}

namespace {
bool sameText(const Json& item, const std::string& v) { return textOf(item) == v; }
bool sameInt(const Json& item, int v) {
  if (item.type() == Json::value_t::number_integer) return item.get<int64_t>() == v;  // what saves write
  // Older forms such as the text "5" are read as a load would read them, so they equal 5 and are
  // no change.
  std::optional<int> before = readInt(item);
  return before && *before == v;
}
bool sameFloat(const Json& item, float v) {
  std::optional<float> before = elementFloat(item);
  // NaN equals nothing, not even itself, so it counts as a change at each comparison.
  return before && *before == v;
}

// Whether a member holds exactly what writing the value gives (the same JSON type and value), so that
// the object written last can be kept.
bool holdsText(const Json& m, std::string_view v) { return m.is_string() && m.get_ref<const std::string&>() == v; }
// The bits are compared because == takes 0.0 and -0.0 as equal, and the wrong one would be kept. A
// whole number of integer type does not match, as floats are written as floating-point numbers.
bool holdsFloat(const Json& m, const Json& written) {
  return m.is_number_float() &&
         std::bit_cast<uint64_t>(m.get<double>()) == std::bit_cast<uint64_t>(written.get<double>());
}
// The exact type is asked for: the library parses a non-negative number as unsigned, while an int
// is written as a signed integer.
bool holdsInt(const Json& m, int v) { return m.type() == Json::value_t::number_integer && m.get<int64_t>() == v; }

// Whether a member is an array of the values' length whose items all `match(item, v)` their value.
template <class V, class Match>
bool arrayMatches(const Json& m, const std::vector<V>& value, Match match) {
  // The equal length also makes value[i] below a valid index.
  if (!m.is_array() || m.size() != value.size()) return false;
  auto& items = m.get_ref<const Json::array_t&>();
  for (size_t i = 0; i < items.size(); ++i)
    if (!match(items[i], value[i])) return false;
  return true;
}

// Whether a member is an object holding the map's entries in the map's order, each value matching.
template <class V, class Match>
bool mapMatchesInOrder(const Json& m, const OrderedMap<V>& value, Match match) {
  // With equal counts, the entry iterator cannot run past the map's end in the loop.
  if (!m.is_object() || m.size() != value.size()) return false;
  auto entry = value.begin();
  for (auto& [name, item] : m.get_ref<const Json::object_t&>()) {
    if (!sameKey(entry->first, name) || !match(item, entry->second)) return false;
    ++entry;
  }
  return true;
}

// Whether a map differs from the old member: entry count, a name of the old object missing from the map,
// or a value that differs as a load would read it (`same(item, v)`).
template <class V, class Same>
bool mapDiffers(const OrderedMap<V>& value, const Json& old, Same same) {
  // Usually the old object holds the map's entries in the map's order.
  if (mapMatchesInOrder(old, value, same)) return false;
  // Counts are equal and names are unique, so finding each old name in the map proves that both
  // have the same names. Order does not matter: a, b against b, a is no change, although the
  // member is written again in the new order.
  if (!old.is_object() || old.size() != value.size()) return true;
  for (auto& [name, item] : old.get_ref<const Json::object_t&>()) {
    const V* now = value.find(name);
    if (!now || !same(item, *now)) return true;
  }
  return false;
}

// Decimal text in a caller's buffer.
std::string_view decimalIn(int64_t value, char (&buffer)[24]) {
  // The result points into the buffer and has no terminating zero, so it is valid only while the
  // buffer is.
  auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return {buffer, static_cast<size_t>(r.ptr - buffer)};
}

template <class V, class Element>
Json arrayOf(const std::vector<V>& value, Element element) {
  Json array(Json::value_t::array);
  auto& items = array.get_ref<Json::array_t&>();
  items.reserve(value.size());
  for (auto& v : value) items.push_back(element(v));
  return array;
}

template <class V>
Json mapOf(const OrderedMap<V>& value) {
  Json object(Json::value_t::object);
  // Keys of the map are unique, so the object's own search for duplicates can be skipped, as in
  // objectOf().
  auto& members = static_cast<Json::object_t::Container&>(object.get_ref<Json::object_t&>());
  members.reserve(value.size());
  for (auto& [k, v] : value) members.emplace_back(k, Json(v));
  return object;
}
}  // namespace

// ---- typed operations ----

namespace {
// How one value type is kept in a record's member. A codec is made from the value being saved and holds
// its written form once, for the checks and the write:
//   read(member, value)  a load: assigns what the member converts to (or leaves the value);
//   differs(old)         the value differs from the member as a load would read it;
//   holds(m)             the member holds exactly what writing the value gives (same JSON type and value);
//   json()               the member written;
//   kMissingChanges      a missing old member counts as a change (scalars) or not (arrays and maps);
//   kKeptIsSame          holds(m) implies !differs(m), so a kept member that is the base's own needs no check.

struct TextCodec {
  // A reference and no copy: the codec lives only within one dataValue() call, while the field
  // stays in place.
  const std::string& value;
  static void read(const Json& m, std::string& value) { value = textOf(m); }
  bool differs(const Json& old) const { return !sameText(old, value); }
  bool holds(const Json& m) const { return holdsText(m, value); }
  Json json() const { return Json(value); }
  static constexpr bool kMissingChanges = true, kKeptIsSame = true;
};

struct BoolCodec {
  const bool value;
  // Only a JSON true counts as true; a number or the text "true" reads as false.
  static bool of(const Json& m) { return m.is_boolean() && m.get<bool>(); }
  static void read(const Json& m, bool& value) { value = of(m); }
  bool differs(const Json& old) const { return of(old) != value; }
  bool holds(const Json& m) const { return m.is_boolean() && m.get<bool>() == value; }
  Json json() const { return Json(value); }
  static constexpr bool kMissingChanges = true, kKeptIsSame = true;
};

// Ints and 64-bit ints as decimal text.
template <class N, std::optional<N> (*readN)(const Json&)>
struct DecimalCodec {
  // The order of these members matters, because text is made by filling buffer from value. An old
  // member holding the number 12 equals a value of 12, so nothing changed, but it does not hold
  // the text "12" and is written anew.
  const N value;
  char buffer[24];
  const std::string_view text;  // in buffer
  explicit DecimalCodec(N v) : value(v), text(decimalIn(v, buffer)) {}
  // A copy's text would still point into the buffer of the original.
  DecimalCodec(const DecimalCodec&) = delete;
  static void read(const Json& m, N& value) {
    // A member that cannot be read leaves the field as it was.
    if (auto v = readN(m)) value = *v;
  }
  bool differs(const Json& old) const {
    std::optional<N> before = readN(old);
    return !before || *before != value;
  }
  bool holds(const Json& m) const { return holdsText(m, text); }
  Json json() const { return Json(std::string(text)); }
  static constexpr bool kMissingChanges = true, kKeptIsSame = true;
};

// A non-finite float is written as 0 but compares as itself, so a kept member can still differ.
struct FloatCodec {
  const float value;
  const Json written = floatNumber(value);
  static void read(const Json& m, float& value) {
    // A member that is no number sets 0, but a number outside the float range keeps the field's
    // value.
    if (!m.is_number()) value = 0;
    else if (auto v = readFloat(m)) value = *v;
  }
  bool differs(const Json& old) const {
    bool ok = true;
    // The flag is needed because an unreadable old number comes back as 0 and would otherwise
    // equal a value of 0.
    return floatOf(old, &ok) != value || !ok;
  }
  bool holds(const Json& m) const { return holdsFloat(m, written); }
  Json json() const { return written; }
  static constexpr bool kMissingChanges = true, kKeptIsSame = false;
};

struct DateCodec {
  // Dates are compared by this text, so a detail the text does not carry is neither saved nor
  // counted as a change.
  const std::string text;
  explicit DateCodec(const engine::DateTime& value) : text(engine::toUniversalSortable(value)) {}
  static void read(const Json& m, engine::DateTime& value) {
    // Missing or unparsable text keeps the field's value; a record that wants another default must
    // set it before the call.
    if (m.is_string())
      if (auto d = engine::parseUniversalSortable(m.get_ref<const std::string&>()))
        value = d->withKind(engine::DateKind::Local);
  }
  bool differs(const Json& old) const { return textOf(old) != text; }
  bool holds(const Json& m) const { return holdsText(m, text); }
  Json json() const { return Json(text); }
  static constexpr bool kMissingChanges = true, kKeptIsSame = true;
};

// Elements of arrays and values of maps: read (an optional), same (as a load reads it), holds, json.
struct IntElement {
  using Value = int;
  static std::optional<int> read(const Json& item) { return readInt(item); }
  static bool same(const Json& item, int v) { return sameInt(item, v); }
  static bool holds(const Json& item, int v) { return holdsInt(item, v); }
  // Elements are written as JSON numbers, unlike single ints, which are written as text; reading
  // takes both.
  static Json json(int v) { return Json(v); }
  static constexpr bool kKeptIsSame = true;
};
struct TextElement {
  using Value = std::string;
  static std::optional<std::string> read(const Json& item) { return elementText(item); }
  static bool same(const Json& item, const std::string& v) { return sameText(item, v); }
  static bool holds(const Json& item, const std::string& v) { return holdsText(item, v); }
  static Json json(const std::string& v) { return Json(v); }
  static constexpr bool kKeptIsSame = true;
};
struct FloatElement {
  using Value = float;
  static std::optional<float> read(const Json& item) { return elementFloat(item); }
  static bool same(const Json& item, float v) { return sameFloat(item, v); }
  static bool holds(const Json& item, float v) { return holdsFloat(item, floatNumber(v)); }
  static Json json(float v) { return floatNumber(v); }
  static constexpr bool kKeptIsSame = false;
};

template <class E>
struct ArrayCodec {
  using V = typename E::Value;
  const std::vector<V>& value;
  static void read(const Json& m, std::vector<V>& value) {
    // A refused array leaves the old contents whole.
    if (auto v = readArray<V>(m, E::read)) value = std::move(*v);
  }
  bool differs(const Json& old) const { return !arrayMatches(old, value, E::same); }
  bool holds(const Json& m) const { return arrayMatches(m, value, E::holds); }
  Json json() const { return arrayOf(value, E::json); }
  // An array missing from the base is written but does not mark the record as changed.
  static constexpr bool kMissingChanges = false, kKeptIsSame = E::kKeptIsSame;
};

template <class E>
struct MapCodec {
  using V = typename E::Value;
  const OrderedMap<V>& value;
  static void read(const Json& m, OrderedMap<V>& value) {
    if (auto v = readMap<V>(m, E::read)) value = std::move(*v);
  }
  bool differs(const Json& old) const { return mapDiffers(value, old, E::same); }
  bool holds(const Json& m) const { return mapMatchesInOrder(m, value, E::holds); }
  Json json() const { return mapOf(value); }
  static constexpr bool kMissingChanges = false, kKeptIsSame = E::kKeptIsSame;
};
}  // namespace

// Loads when loading_, else compares with the comparison base and writes the member: the one of the
// object written last is kept when it holds what writing gives.
template <class Codec, class V>
void BaseData::dataValue(V& value, std::string_view name, bool isChanging) {
  if (loading_) {
    // Without the member the field keeps what it held before the load, which need not be its
    // default.
    if (const Json* m = loadMember(name)) Codec::read(*m, value);
    return;
  }
  const Codec codec{value};
  bool base;
  // Both lookups depend on how many members were kept so far, so they must come before
  // keepMember() moves on.
  const Json* old = oldMember(name, isChanging, &base);
  const Json* kept = reusableMember(name);
  const bool holds = kept && codec.holds(*kept);
  // The check is skipped when the kept member is itself the base's and holding implies equality.
  // If "0" was written last and the value is now 2, the member does not hold it and differs from
  // it, so changed_ is set and "2" is written. Without a base nothing counts as a change.
  if (base && (old ? !(Codec::kKeptIsSame && holds && old == kept) && codec.differs(*old) : Codec::kMissingChanges))
    changed_ = true;
  if (holds) keepMember();
  else saveMember(name, codec.json());
}

void BaseData::dataString(std::string& value, std::string_view name, bool isChanging) {
  dataValue<TextCodec>(value, name, isChanging);
}

void BaseData::dataBool(bool& value, std::string_view name, bool isChanging) {
  dataValue<BoolCodec>(value, name, isChanging);
}

void BaseData::dataInt(int& value, std::string_view name, bool isChanging) {
  dataValue<DecimalCodec<int, readInt>>(value, name, isChanging);
}

void BaseData::dataIntWithin(int& value, std::string_view name, int lo, int hi, bool isChanging) {
  dataInt(value, name, isChanging);
  // The range is applied on loading only; a save writes the value as it is. It is checked even if
  // the member was missing.
  if (!loading() || (value >= lo && value <= hi)) return;
  const int bounded = std::clamp(value, lo, hi);
  engine::Log::error("Save section \"" + (dataField ? dataField->fieldName : ToString()) + "\": \"" +
                     std::string(name) + "\" " + std::to_string(value) + " is out of range (" + std::to_string(lo) +
                     " to " + std::to_string(hi) + "); " + std::to_string(bounded) + " is used");
  // With a range of 0 to 10, a stored 12 becomes 10. The base still holds 12, so the next save
  // against it counts as a change.
  value = bounded;
}

void BaseData::dataInt64(int64_t& value, std::string_view name, bool isChanging) {
  dataValue<DecimalCodec<int64_t, readInt64>>(value, name, isChanging);
}

void BaseData::dataFloat(float& value, std::string_view name, bool isChanging) {
  dataValue<FloatCodec>(value, name, isChanging);
}

void BaseData::dataFloatArray(std::vector<float>& value, std::string_view name, bool isChanging) {
  dataValue<ArrayCodec<FloatElement>>(value, name, isChanging);
}

void BaseData::dataIntArray(std::vector<int>& value, std::string_view name, bool isChanging) {
  dataValue<ArrayCodec<IntElement>>(value, name, isChanging);
}

void BaseData::dataStringArray(std::vector<std::string>& value, std::string_view name, bool isChanging) {
  dataValue<ArrayCodec<TextElement>>(value, name, isChanging);
}

void BaseData::dataStringDictionary(StringDictionary& value, std::string_view name, bool isChanging) {
  dataValue<MapCodec<TextElement>>(value, name, isChanging);
}

void BaseData::dataIntDictionary(IntDictionary& value, std::string_view name, bool isChanging) {
  dataValue<MapCodec<IntElement>>(value, name, isChanging);
}

void BaseData::dataDateTime(engine::DateTime& value, std::string_view name, bool isChanging) {
  dataValue<DateCodec>(value, name, isChanging);
}

// ---- named properties ----

namespace {
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Never returns, which is why the cases of convertProperty() can end with it and not fall through
// to the next.
[[noreturn]] void cannotConvert(const PropertyValue& value, const char* to) {
  std::string shown = std::visit(
      [](auto& v) -> std::string {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) return "\"" + v + "\"";
        else return engine::format("{0}", v);
      },
      value);
  throw std::invalid_argument("cannot convert " + shown + " to " + to);
}
}  // namespace

// Each case tries the types the value can hold and throws std::invalid_argument if none converts.
// For a bool, text must be "true" or "false", with case and outer spaces ignored; "1" is refused
// although the int 1 is true.
PropertyValue convertProperty(const PropertyValue& value, RecordProperty::Kind kind) {
  using Kind = RecordProperty::Kind;
  switch (kind) {
    case Kind::Bool:
      if (auto* b = std::get_if<bool>(&value)) return *b;
      if (auto* i = std::get_if<int>(&value)) return *i != 0;
      if (auto* f = std::get_if<float>(&value)) return *f != 0;
      if (auto* s = std::get_if<std::string>(&value)) {
        if (equalsIgnoreCase(trimmed(*s), "true")) return true;
        if (equalsIgnoreCase(trimmed(*s), "false")) return false;
      }
      cannotConvert(value, "a bool");
    case Kind::Int:
      if (auto* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
      if (auto* i = std::get_if<int>(&value)) return *i;
      if (auto* f = std::get_if<float>(&value)) {
        // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. NaN and results outside
        // the int range fail the next test and end in the error below.
        double r = engine::roundHalfEven(*f);
        if (r >= -2147483648.0 && r < 2147483648.0) return static_cast<int>(r);
      }
      if (auto* s = std::get_if<std::string>(&value))
        if (auto v = engine::parseInt(*s)) return *v;
      cannotConvert(value, "an int");
    case Kind::Float:
      if (auto* b = std::get_if<bool>(&value)) return *b ? 1.0f : 0.0f;
      if (auto* i = std::get_if<int>(&value)) return static_cast<float>(*i);
      if (auto* f = std::get_if<float>(&value)) return *f;
      if (auto* s = std::get_if<std::string>(&value))
        if (auto v = engine::parseFloat(*s)) return *v;
      cannotConvert(value, "a float");
    case Kind::String:
      // Converting this text back to a bool works, since the case is ignored there.
      if (auto* b = std::get_if<bool>(&value)) return std::string(*b ? "True" : "False");
      if (auto* i = std::get_if<int>(&value)) return decimal(*i);
      if (auto* f = std::get_if<float>(&value)) return engine::format("{0}", *f);
      return std::get<std::string>(value);
  }
  cannotConvert(value, "the property's type");
}

// Names match exactly, including case, so "male" does not find "Male". The reference points into
// the record's table, which must outlive the call, as a static table does.
const RecordProperty& BaseData::property(std::string_view name) const {
  for (auto& p : properties())
    if (p.name == name) return p;
  throw std::invalid_argument(ToString() + " has no property \"" + std::string(name) + "\"");
}

PropertyValue BaseData::propertyValue(std::string_view name) const { return property(name).get(*this); }

// The lookup, the read-only check and the conversion all come before the setter, so a failure in
// them leaves the record untouched. Setting "Weight" from the text "3.5" converts it to the float
// 3.5 and then calls setWeight(), which also asks for a save.
void BaseData::SetValue(std::string_view name, const PropertyValue& value) {
  const RecordProperty& p = property(name);
  if (!p.set) throw std::invalid_argument(ToString() + "." + std::string(name) + " is read-only");
  p.set(*this, convertProperty(value, p.kind));
}

}  // namespace game
