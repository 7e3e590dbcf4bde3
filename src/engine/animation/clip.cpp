/*
 * Loads keyframed clips from JSON, fires their timed events and blends their curves onto an object
 * tree. A pose binds each curve to a channel. A blended frame runs beginLayer, add for the layer's
 * clips and endLayer, repeated from the lowest layer up, then apply. Channels carry the running
 * sums between those calls, and two index lists remember which ones the layer and the frame
 * touched. Event firing is separate: it works on unwrapped time and needs no pose.
 */
#include "engine/animation/clip.h"

#include <algorithm>
#include <cmath>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "engine/render/renderer.h"
#include "engine/world.h"

namespace engine {

// The match is case-sensitive. An unknown name returns false and leaves `out` as it was.
bool parseWrapMode(const std::string& s, WrapMode& out) {
  static const std::pair<const char*, WrapMode> names[] = {{"Default", WrapMode::Default},
                                                           {"Once", WrapMode::Once},
                                                           {"Loop", WrapMode::Loop},
                                                           {"PingPong", WrapMode::PingPong},
                                                           {"ClampForever", WrapMode::ClampForever}};
  for (auto& [n, m] : names)
    if (s == n) return out = m, true;
  return false;
}

const std::string& AnimationClip::clipName() const {
  // Derived on first use and then kept: "props/door/open" gives "open". A name from the file or
  // setClipName is already there and wins.
  if (clipName_.empty()) {
    const std::string& n = name();
    auto slash = n.rfind('/');
    clipName_ = slash == std::string::npos ? n : n.substr(slash + 1);
  }
  return clipName_;
}

void AnimationClip::addEvent(AnimationEvent e) {
  // upper_bound places the event after those with the same time, so forward playback fires equal
  // times in the order they were added.
  auto it = std::upper_bound(events.begin(), events.end(), e.time,
                             [](float t, const AnimationEvent& x) { return t < x.time; });
  events.insert(it, std::move(e));
}

void AnimationClip::setCurve(std::string path, std::string property, AnimationCurve c) {
  // A match is replaced in place: a pose's binding refers to curves by their index, so the order
  // must not shift.
  for (auto& cc : curves)
    if (cc.path == path && cc.property == property) return void(cc.curve = std::move(c));
  curves.push_back({std::move(path), std::move(property), std::move(c)});
}

std::shared_ptr<AnimationClip> AnimationClip::copy() const {
  auto c = std::make_shared<AnimationClip>();
  c->length = length;
  c->wrapMode = wrapMode;
  c->events = events;
  c->curves = curves;
  c->setName(name());
  c->clipName_ = clipName();
  return c;
}

// Members that are absent keep the defaults of the class. A malformed one logs the file and the
// fault and gives null, so a half-read clip is not returned.
std::shared_ptr<Resource> AnimationClip::load(const Json& j, const std::string& file) {
  auto bad = [&](const std::string& what) -> std::shared_ptr<Resource> {
    Log::error(file + ": " + what);
    return nullptr;
  };
  auto c = std::make_shared<AnimationClip>();
  if (j.contains("length")) {
    if (!j["length"].is_number()) return bad("length: expected a number");
    c->length = j["length"].get<float>();
  }
  if (j.contains("name") && j["name"].is_string()) c->clipName_ = j["name"].get<std::string>();
  if (j.contains("wrapMode")) {
    if (!j["wrapMode"].is_string() || !parseWrapMode(j["wrapMode"].get<std::string>(), c->wrapMode))
      return bad("wrapMode: expected Once, Loop, PingPong or ClampForever");
    // "Default" is accepted as a name but stored as Once, so a loaded clip has a definite mode.
    if (c->wrapMode == WrapMode::Default) c->wrapMode = WrapMode::Once;
  }
  if (j.contains("events")) {
    if (!j["events"].is_array()) return bad("events: expected an array");
    for (size_t i = 0; i < j["events"].size(); ++i) {
      const Json& e = j["events"][i];
      if (!e.is_object() || !e.contains("function") || !e["function"].is_string() ||
          (e.contains("time") && !e["time"].is_number()))
        return bad("events[" + std::to_string(i) + "]: expected {\"time\": seconds, \"function\": name}");
      AnimationEvent ev;
      ev.time = e.value("time", 0.0f);
      ev.function = e["function"].get<std::string>();
      if (e.contains("argument")) {
        const Json& a = e["argument"];
        // The integer test must come before the general number test, which integers also pass: 3
        // arrives as an int, 3.5 as a float. Null, arrays and objects leave the argument unset.
        if (a.is_boolean()) ev.argument = a.get<bool>();
        else if (a.is_number_integer()) ev.argument = a.get<int>();
        else if (a.is_number()) ev.argument = a.get<float>();
        else if (a.is_string()) ev.argument = a.get<std::string>();
      }
      // Goes through addEvent, so the file may list events in any order.
      c->addEvent(std::move(ev));
    }
  }
  if (j.contains("curves")) {
    if (!j["curves"].is_array()) return bad("curves: expected an array");
    for (size_t i = 0; i < j["curves"].size(); ++i) {
      const Json& e = j["curves"][i];
      ClipCurve cc;
      if (!e.is_object() || !e.contains("property") || !e["property"].is_string() ||
          (e.contains("path") && !e["path"].is_string()) || !e.contains("keys") ||
          !AnimationCurve::fromJson(e["keys"], cc.curve))
        return bad("curves[" + std::to_string(i) +
                   "]: expected {\"path\", \"property\", \"keys\": [[t, v, in, out], ...]}");
      cc.path = e.value("path", std::string());
      cc.property = e["property"].get<std::string>();
      c->curves.push_back(std::move(cc));
    }
  }
  return c;
}

float wrapTime(float t, float length, WrapMode mode) {
  // A clip without length has only time 0; this also keeps a zero divisor away from fmod.
  if (length <= 0) return 0;
  switch (mode) {
    case WrapMode::Loop: {
      float r = std::fmod(t, length);
      // fmod keeps the sign of t, so negative times are shifted up: with length 2, -0.5 becomes
      // 1.5.
      return r < 0 ? r + length : r;
    }
    case WrapMode::PingPong: {
      // A full cycle is there and back, two lengths. With length 2, time 3 is past the turn and
      // maps to 4 - 3 = 1.
      float r = std::fmod(t, 2 * length);
      if (r < 0) r += 2 * length;
      return r <= length ? r : 2 * length - r;
    }
    default: return std::clamp(t, 0.0f, length);
  }
}

namespace {

void callEvent(const AnimationEvent& e, Object& target) {
  // Receivers are collected first: an event may add or remove components.
  std::vector<std::pair<Ref<Component>, const MethodInfo*>> calls;
  for (Component* c : target.components())
    if (c->type())
      if (const MethodInfo* m = c->type()->method(e.function)) calls.emplace_back(Ref<Component>(c), m);
  for (auto& [ref, m] : calls) {
    Component* c = ref.get();
    // A receiver called earlier in this loop may have destroyed this one.
    if (!c) continue;
    c->world().guardedCall(c, e.function.c_str(), [&] {
      if (!m->call(*c, e.argument)) Log::error("Animation event " + e.function + ": argument of the wrong type");
    });
  }
}

// Fires events with local time in the interval between lo and hi; `loClosed`/`hiClosed` include the ends;
// `descending` calls them from the top.
void fireLocal(const AnimationClip& clip, float lo, float hi, bool loClosed, bool hiClosed, bool descending,
               Object& target) {
  std::vector<const AnimationEvent*> due;
  // An event exactly on an end counts only if that end is closed, which lets neighbouring
  // intervals share a time without firing it twice.
  for (const AnimationEvent& e : clip.events)
    if ((e.time > lo || (loClosed && e.time == lo)) && (e.time < hi || (hiClosed && e.time == hi))) due.push_back(&e);
  if (descending) std::reverse(due.begin(), due.end());
  // Copies: a receiver may change the clip's events.
  std::vector<AnimationEvent> copies;
  copies.reserve(due.size());
  for (auto* e : due) copies.push_back(*e);
  for (auto& e : copies) {
    // An event may destroy the target; the remaining events are then dropped.
    if (!target.isAlive()) return;
    callEvent(e, target);
  }
}

}  // namespace

void fireEvents(const AnimationClip& clip, WrapMode mode, float from, float to, bool includeFrom, Object& target) {
  if (clip.events.empty() || (from == to && !includeFrom)) return;
  const float len = clip.length;
  const bool forward = to >= from;
  if (mode != WrapMode::Loop && mode != WrapMode::PingPong) {
    float a = std::clamp(from, 0.0f, len), b = std::clamp(to, 0.0f, len);
    // Both times lie beyond the same end, so nothing is crossed. With length 2, moving from 2.5 to
    // 3 clamps to 2 and 2, and without this test an event at 2 would fire again on each such move.
    if (a == b && !(includeFrom && from == a)) return;
    // The end at `to` is closed and the one at `from` is open unless includeFrom is set, so
    // successive calls that continue from the last `to` do not repeat an event.
    if (forward) fireLocal(clip, a, b, includeFrom, true, false, target);
    else fireLocal(clip, b, a, true, includeFrom, true, target);
    return;
  }
  if (len <= 0) return;
  // One pass per clip length, at most 64 per frame. A time on a pass boundary belongs to both passes
  // (the end of one and the start of the next): events at the end and at 0 each fire once.
  float lo = std::min(from, to), hi = std::max(from, to);
  long first, last;
  if (forward) {
    // Forward, a boundary time counts as the start of the next pass. With length 2, moving from
    // 1.5 to 4 gives passes 0 to 2, and pass 2 covers just its local time 0.
    first = static_cast<long>(std::floor(lo / len));
    last = static_cast<long>(std::floor(hi / len));
  } else {
    // Backward, a boundary time counts as the end of the pass below: with length 2, time 4 is the
    // end of pass 1.
    first = static_cast<long>(std::ceil(lo / len)) - 1;
    last = static_cast<long>(std::ceil(hi / len)) - 1;
  }
  // After a very long step the passes nearest to `to` are kept and the earlier ones dropped.
  if (last - first > 64) {
    if (forward) first = last - 64;
    else last = first + 64;
  }
  for (long i = 0; i <= last - first; ++i) {
    // Passes are visited in the direction of travel, starting at `from`.
    long k = forward ? first + i : last - i;
    float base = k * len;
    // The part of this pass that was travelled, as local time between 0 and len.
    float a = std::max(lo, base) - base, b = std::min(hi, base + len) - base;
    if (a > b) continue;
    // Only the end that lies at `from` depends on includeFrom; inner boundaries and the end at
    // `to` are closed.
    bool lowClosed = forward ? (k == first ? includeFrom : true) : true;
    bool highClosed = forward ? true : (k == last ? includeFrom : true);
    // Odd passes run backwards. Comparing with 0 also covers negative passes, where -1 % 2 is -1.
    bool reversed = mode == WrapMode::PingPong && (k % 2 != 0);
    // Mirroring swaps the ends together with their closed flags and flips the calling order: with
    // length 2, 0.25 to 1 becomes 1 to 1.75.
    if (reversed) fireLocal(clip, len - b, len - a, highClosed, lowClosed, forward, target);
    else fireLocal(clip, a, b, lowClosed, highClosed, !forward, target);
  }
}

// ---- Pose ----

namespace {
// Context for writing a plain number into a component field: such a value refers to no object or
// resource, so the lookups give null and errors go to the log.
class ValueContext : public LoadContext {
 public:
  Object* resolveObject(std::string_view) override { return nullptr; }
  std::shared_ptr<Resource> loadResource(std::string_view) override { return nullptr; }
  Component* componentByTypeName(Object&, std::string_view) override { return nullptr; }
  void error(std::string_view m) override { Log::error(std::string("Animation: ") + std::string(m)); }
};
}  // namespace

int Pose::channelFor(const std::string& path, const std::string& property) {
  Channel c;
  // A path that finds nothing still gets a channel, so indices keep matching the curves; reads
  // then give 0 and writes do nothing.
  Object* target = path.empty() ? root_ : root_->findPath(path);
  c.target = Ref<Object>(target);
  c.raw = target;
  // Splits at the first dot: "localPosition.y" gives head "localPosition" and tail "y", which is
  // axis 1.
  auto dot = property.find('.');
  std::string head = property.substr(0, dot), tail = dot == std::string::npos ? "" : property.substr(dot + 1);
  int axis = tail == "x" ? 0 : tail == "y" ? 1 : tail == "z" ? 2 : -1;
  if (head == "localPosition" && axis >= 0) c.kind = Kind::Position;
  else if (head == "localEulerAngles" && axis >= 0) c.kind = Kind::Euler;
  else if (head == "localScale" && axis >= 0) c.kind = Kind::Scale;
  else if (property == "active") c.kind = Kind::Active;
  else if (head == "material" && !tail.empty()) c.kind = Kind::Material, c.name = tail;
  else if (!tail.empty() && target) {
    for (Component* comp : target->components())
      if (comp->type() && comp->type()->name == head)
        if (const FieldInfo* f = comp->type()->field(tail)) {
          c.kind = Kind::Field;
          c.component = Ref<Component>(comp);
          c.field = f;
          break;
        }
  }
  // Kinds without an axis use 0, so that they compare equal below.
  c.axis = std::max(axis, 0);
  c.root = path.empty() && c.kind == Kind::Position;
  // Clips that animate the same value must share one channel, otherwise their weights could not be
  // blended together.
  for (size_t i = 0; i < channels_.size(); ++i) {
    const Channel& o = channels_[i];
    if (o.target.get() == target && o.kind == c.kind && o.axis == c.axis && o.name == c.name && o.field == c.field &&
        o.component.get() == c.component.get())
      return static_cast<int>(i);
  }
  channels_.push_back(std::move(c));
  return static_cast<int>(channels_.size()) - 1;
}

const std::vector<int>& Pose::bind(const AnimationClip& clip) {
  // The binding is reused while the curve count is the same. After changing a curve's path or
  // property without changing the count, call rebind(). The returned reference lasts until another
  // clip is bound or rebind() runs.
  for (auto& [c, b] : bindings_)
    if (c == &clip && b.size() == clip.curves.size()) return b;
  std::vector<int> b;
  for (const ClipCurve& cc : clip.curves) b.push_back(channelFor(cc.path, cc.property));
  for (auto& [c, old] : bindings_)
    if (c == &clip) return old = std::move(b);
  bindings_.emplace_back(&clip, std::move(b));
  return bindings_.back().second;
}

void Pose::rebind() {
  // This also forgets the last root value, so the next apply() reports no root motion. Call it
  // between frames, since sums in progress are lost.
  channels_.clear();
  bindings_.clear();
  layerTouched_.clear();
  frameTouched_.clear();
}

void Pose::beginLayer() {
  refresh();  // endLayer reads current values through the plain pointers
  layerTouched_.clear();
}

void Pose::add(const AnimationClip& clip, float t, float w, bool additive) {
  if (w <= 0) return;
  const std::vector<int>& b = bind(clip);
  for (size_t i = 0; i < b.size(); ++i) {
    Channel& ch = channels_[b[i]];
    if (ch.kind == Kind::None) continue;
    const AnimationCurve& curve = clip.curves[i].curve;
    float v = curve.evaluate(t);
    // The first contribution in this layer clears the old sums and lists the channel for endLayer.
    if (!ch.inLayer) {
      ch.inLayer = true;
      ch.acc = ch.wsum = ch.add = 0;
      layerTouched_.push_back(b[i]);
    }
    if (additive) {
      // Only the change from the first key counts: first key 1, current value 1.5 and weight 0.5
      // add 0.25. wsum stays untouched, so additive clips do not dilute the others.
      ch.add += w * (v - (curve.keys().empty() ? 0 : curve.keys().front().value));
    } else {
      ch.acc += w * v;
      ch.wsum += w;
    }
  }
}

void Pose::endLayer(float layerWeight) {
  for (int idx : layerTouched_) {
    Channel& ch = channels_[idx];
    ch.inLayer = false;
    // The layer fully replaces what is below. The margin under 1 allows for rounding in summed
    // weights.
    bool full = ch.wsum >= 0.999f && layerWeight >= 1;
    if (!ch.hasResult) {
      ch.hasResult = true;
      frameTouched_.push_back(idx);
      // The first layer to touch a channel blends over the object's current value. A full layer
      // never uses it, so the read is skipped.
      if (!full || ch.wsum <= 0) ch.result = read(ch);
    }
    float blended;
    // Above 1 the sum is normalised: values 2 and 4 at weight 1 each give 6 / 2 = 3. Below, the
    // rest comes from the lower result: value 4 at weight 0.25 over 2 gives 1 + 0.75 * 2 = 2.5.
    if (ch.wsum > 1) blended = ch.acc / ch.wsum;
    else if (ch.wsum >= 0.999f) blended = ch.acc / ch.wsum;
    else blended = ch.acc + (1 - ch.wsum) * ch.result;
    ch.result = full ? blended : ch.result + (blended - ch.result) * std::clamp(layerWeight, 0.0f, 1.0f);
    ch.result += ch.add * std::clamp(layerWeight, 0.0f, 1.0f);
  }
  layerTouched_.clear();
}

void Pose::apply() {
  refresh();
  deltaPosition = Vec3(0);
  for (int idx : frameTouched_) {
    Channel& ch = channels_[idx];
    ch.hasResult = false;
    if (ch.root && rootMotion) {
      // The first apply has no earlier value to compare with, so it only records one.
      if (ch.hadRoot) deltaPosition[ch.axis] = ch.result - ch.lastRoot;
      ch.lastRoot = ch.result;
      ch.hadRoot = true;
      continue;
    }
    write(ch, ch.result);
  }
  frameTouched_.clear();
}

void Pose::refresh() {
  long e = root_->world().destroyEpoch();
  // Plain pointers are looked up again only when the epoch has moved. read and write use them
  // directly, so a refresh has to come first.
  if (e == epoch_) return;
  epoch_ = e;
  for (Channel& ch : channels_) ch.raw = ch.target.get();
}

void Pose::writeDirect(const AnimationClip& clip, float t) {
  // Channels that bind adds after this hold a pointer just looked up, so refreshing beforehand is
  // enough.
  refresh();
  const std::vector<int>& b = bind(clip);
  for (size_t i = 0; i < b.size(); ++i) {
    Channel& ch = channels_[b[i]];
    if (ch.kind != Kind::None) write(ch, clip.curves[i].curve.evaluate(t));
  }
}

float Pose::read(Channel& c) {
  Object* o = c.raw;
  if (!o) return 0;
  switch (c.kind) {
    case Kind::Position: return o->transform().localPosition()[c.axis];
    case Kind::Euler: return o->transform().localEulerAngles()[c.axis];
    case Kind::Scale: return o->transform().localScale()[c.axis];
    case Kind::Active: return o->activeSelf() ? 1 : 0;
    case Kind::Material:
      if (auto* r = o->getComponent<Renderer>()) return r->material()->getFloat(c.name);
      return 0;
    default: return 0;
  }
}

void Pose::write(Channel& c, float v) {
  Object* o = c.raw;
  if (!o) return;
  Transform& t = o->transform();
  switch (c.kind) {
    // A channel holds one axis, so the other two are read back and kept. The setter is skipped
    // when nothing changes.
    case Kind::Position: {
      Vec3 p = t.localPosition();
      if (p[c.axis] != v) p[c.axis] = v, t.setLocalPosition(p);
      break;
    }
    case Kind::Euler: {
      Vec3 e = t.localEulerAngles();
      e[c.axis] = v;
      t.setLocalEulerAngles(e);
      break;
    }
    case Kind::Scale: {
      Vec3 s = t.localScale();
      if (s[c.axis] != v) s[c.axis] = v, t.setLocalScale(s);
      break;
    }
    case Kind::Active:
      // Exactly 0.5 counts as off, and setActive is called only on a real change.
      if ((v > 0.5f) != o->activeSelf()) o->setActive(v > 0.5f);
      break;
    case Kind::Material:
      if (auto* r = o->getComponent<Renderer>()) r->material()->setFloat(c.name, v);
      break;
    case Kind::Field:
      // The component may be gone while its object lives on, so it is checked through its own
      // reference.
      if (Component* comp = c.component.get()) {
        ValueContext ctx;
        c.field->read(*comp, Json(v), ctx);
      }
      break;
    default: break;
  }
}

}  // namespace engine
