/*
 * Keeps the list of worn garment instances and makes the body, the hair and the save record follow
 * it. addDress makes an instance, takes off the garments it replaces and appends the new one,
 * while the delete methods go through fastDeleteDress and then endDeleting. Both paths call
 * actuate, which works out from the whole list what is visible, and save, which rewrites the
 * record from the same list. load feeds the saved keys back through the wardrobe's dressing.
 * actuate, load, addDress and setHide call setup first, so they may run before start.
 */
#include "baby/character_manage_dresses.h"

#include <algorithm>
#include <cassert>
#include <map>
#include <string_view>
#include <unordered_set>

#include "baby/character_dress.h"
#include "baby/character_generate_child.h"
#include "baby/generate_children.h"
#include "care/dress.h"
#include "engine/component_log.h"
#include "engine/log.h"
#include "engine/world.h"
#include "objects/connected_template.h"
#include "objects/drop_area.h"
#include "objects/object_owner_collection.h"
#include "scene/swap_scene.h"
#include "state/data.h"
#include "state/object_viewer_info.h"

namespace game {
namespace {
// With 13 unknown keys, load writes 10 separate warnings and then one line that counts the other
// 3.
constexpr int kMaxUnknownGarmentLines = 10;
}  // namespace

void CharacterManageDresses::DressingData::dataStream() { dataStringArray(dresses, "dresses"); }

void CharacterManageDresses::DressingData::reset() { dresses.clear(); }

void CharacterManageDresses::DressingData::Reset() {
  dresses.clear();
  change();
}

void CharacterManageDresses::describe(engine::TypeBuilder<CharacterManageDresses>& b) {
  using M = CharacterManageDresses;
  b.field("parts", &M::parts)
      .field("hidedParts", &M::hidedParts)
      .field("child", &M::child)
      .field("changedDresses", &M::changedDresses)
      .field("dressingDataString", &M::dressingDataString)
      .field("locked", &M::locked)
      .method("actuate", &M::actuate)
      .method("save", &M::save)
      .method("deleteAllDresses", &M::deleteAllDresses)
      .method("endDeleting", &M::endDeleting);
}

void CharacterManageDresses::initialize(Character* character) {
  if (!enabled()) return;
  // The child must be known before actuate runs, because the first actuate triggers setup, which
  // looks up generateChild through it only once. A child configured beforehand wins over the
  // character passed in.
  if (!child && character) child = character;
  if (Character* c = child.get())
    if (auto* route = c->object().getComponentInChildren<RouteStopAnimation>(true))
      babyAnimation = route->getComponent<engine::Animation>();
  actuate();
}

void CharacterManageDresses::start() { setup(); }

void CharacterManageDresses::setup() {
  if (started) return;
  // Raised before the lookups, so that a nested call returns at once instead of repeating them.
  started = true;
  owner = getComponent<ObjectOwnerDresses>();
  if (Character* c = child.get()) generateChild = c->getComponent<CharacterGenerateChild>();
  scene = SwapScene::GetScene();
  if (Data* store = SwapScene::GetData()) dressingData = store->getData<DressingData>(dressingDataString);
  if (!dressingData) engine::logWarning(*this, "no record \"" + dressingDataString + "\"; the garments are not saved");
  // Garments already listed at this point are set up here; later ones get setupDress in addDress.
  for (const auto& d : std::vector(dresses))
    if (CharacterDress* dress = d.get()) dress->fastSetup(this);
}

void CharacterManageDresses::showPart(engine::Renderer* r, bool show) {
  if (r) r->setEnabled(show);
}

// Works out visibility afresh: all parts and the hair are shown first, then each garment hides
// what it covers. A part bared by a removed garment thus comes back without a record of who hid
// it.
void CharacterManageDresses::actuate() {
  setup();
  // setHide(true) never calls back here, and setHide(false) clears isHide before it does, so the
  // two cannot call each other endlessly.
  if (isHide) {
    setHide(true);
    return;
  }
  for (const auto& p : parts) showPart(p.get(), true);
  CharacterGenerateChild* look = generateChild.get();
  if (look) look->showHair(true);
  std::vector<int> hiddenLayers;
  for (const auto& d : std::vector(dresses)) {
    CharacterDress* dress = d.get();
    if (!dress) continue;
    for (BodyPart part : dress->hideParts) {
      const auto i = static_cast<size_t>(part);
      // `parts` may be shorter than the enum: with 7 entries, a garment that hides Legs (7)
      // changes nothing here.
      if (i < parts.size()) showPart(parts[i].get(), false);
    }
    if (dress->hideHairLayer >= 0) {
      if (look) look->hideHair(dress->hideHairLayer);
      hiddenLayers.push_back(dress->hideHairLayer);
    }
  }
  // Needs its own pass, since all hidden layers must be known first: a layer covered by the last
  // garment is hidden on the first one too.
  for (const auto& d : std::vector(dresses)) {
    CharacterDress* dress = d.get();
    if (!dress) continue;
    dress->ShowWithLayers();
    for (int layer : hiddenLayers) dress->HideWithLayers(layer);
  }
  rescan = true;
  // Calls within one frame share a rescan: the first starts the routine and the others find
  // rescanPending_ set. Three garments put on in a frame cost three actuate calls but one rescan.
  if (!rescanPending_ && object().activeInHierarchy()) {
    rescanPending_ = true;
    startRoutine(rescanAtEndOfFrame());
  }
}

engine::Routine CharacterManageDresses::rescanAtEndOfFrame() {
  co_yield engine::WaitEndOfFrame{};
  rescanPending_ = false;
  if (!rescan) co_return;
  for (DropAreaCollection* areas : object().getComponents<DropAreaCollection>()) areas->rescanAreas();
  sendMessageUpwards("rescanAllAreas");
  rescan = false;
}

engine::Routine CharacterManageDresses::raiseChangedNextFrame() {
  co_yield nullptr;
  changedDresses.raise();
}

void CharacterManageDresses::load(const std::vector<ObjectViewerInfo*>& infos, GenerateChildren* controller) {
  setup();
  std::map<std::string, ObjectViewerInfo*> byIndex;
  for (ObjectViewerInfo* info : infos)
    if (info) byIndex[info->index] = info;
  if (!dressingData) return;
  // Each garment put on saves the record, which rewrites the list being walked: walk a copy.
  const std::vector<std::string> saved = wornOnce(dressingData->dresses);
  engine::Component* dresser = controller ? static_cast<engine::Component*>(controller) : this;
  // Silences the line that save would log for each garment; logWorn writes a single one at the
  // end.
  quiet_ = true;
  int unknown = 0;
  for (const std::string& index : saved) {
    auto found = byIndex.find(index);
    if (found == byIndex.end()) {
      // One line for the first few: a damaged list may name any number of garments.
      if (++unknown <= kMaxUnknownGarmentLines)
        engine::logWarning(*this, "the saved garment \"" + index + "\" is in no wardrobe; left off");
      continue;
    }
    ObjectViewerInfo* info = found->second;
    auto* garment = info->getComponent<ConnectedTemplate>();
    if (!garment) {
      engine::logWarning(*this,
                         "the wardrobe item \"" + info->object().path() + "\" names no garment template; left off");
      continue;
    }
    // A garment that fails with a standard exception must neither stop the ones after it nor leave
    // quiet_ set.
    try {
      Dress::addElement(garment, dresser, false);
    } catch (const std::exception& e) {
      engine::logError(*this, "the saved garment \"" + index + "\": " + e.what());
    }
  }
  if (unknown > kMaxUnknownGarmentLines)
    engine::logWarning(
        *this, std::to_string(unknown - kMaxUnknownGarmentLines) + " more saved garments are in no wardrobe; left off");
  quiet_ = false;
  if (!saved.empty()) logWorn();  // nothing saved: the look's own line already says so
}

// For a, b, a the backward walk keeps a and b, and the final reversal gives b, a. The set holds
// views into `saved`, which must therefore stay unchanged during the walk.
std::vector<std::string> CharacterManageDresses::wornOnce(const std::vector<std::string>& saved) const {
  // Putting a garment on again replaces its earlier self, so of repeated entries the last one counts.
  std::unordered_set<std::string_view> seen;
  std::vector<std::string> out;
  for (auto it = saved.rbegin(); it != saved.rend(); ++it)
    if (seen.insert(*it).second) out.push_back(*it);
  std::reverse(out.begin(), out.end());
  if (out.size() < saved.size())
    engine::Log::error("Save section \"" + dressingDataString + "\": \"dresses\" names " +
                       std::to_string(saved.size()) + " garments but only " + std::to_string(out.size()) +
                       " different ones; each is put on once, in the order of its last entry");
  return out;
}

CharacterDress* CharacterManageDresses::addDress(ConnectedTemplate* dressObject, ObjectViewerInfo* info) {
  setup();
  if (!dressObject) return nullptr;
  // The instance is checked before any worn garment is taken off, so a missing or unsuitable
  // template leaves the baby dressed as before.
  engine::Object* instance = world().instantiate(dressObject->templateName);
  if (!instance) {
    engine::logError(*this, "no garment template \"" + dressObject->templateName + "\"");
    return nullptr;
  }
  CharacterDress* g = instance->getComponent<CharacterDress>();
  if (!g) {
    engine::logError(*this, "the template \"" + dressObject->templateName + "\" is no garment");
    world().destroy(instance);
    return nullptr;
  }
  // The garment plays the baby's clips.
  if (engine::Animation* baby = babyAnimation.get())
    for (engine::Animation* player : instance->getComponentsInChildren<engine::Animation>(true)) {
      // Clips are added under the names of the baby's states, so one name plays the matching clip
      // on both. Queued copies and states without a clip are left out.
      for (engine::AnimationState* s : baby->states())
        if (!s->queuedCopy && s->clip) player->addClip(s->clip, s->name);
      player->setDefaultClip(baby->defaultClip());
    }
  // fastDeleteDress erases from `dresses`, hence the walk over a copy. The new garment is not
  // listed yet, so it is not compared with itself.
  for (const auto& d : std::vector(dresses))
    if (CharacterDress* worn = d.get(); worn && worn->takes(*g)) fastDeleteDress(worn);
  Character* c = child.get();
  instance->setParent(c ? &c->object() : &object(), false);
  // The local pose is cleared after parenting, so that the garment lies exactly over the
  // character, or over this object when there is no character.
  instance->transform().setLocalPosition(engine::Vec3(0));
  instance->transform().setLocalRotation(engine::maths::identity());
  instance->transform().setLocalScale(engine::Vec3(1));
  g->setupDress(c, this);
  auto* link = instance->addComponent<ConnectedObject>();
  link->connectedObject = &dressObject->object();
  g->setInfo(info);
  // Must come before actuate and save, which see only garments in the list.
  dresses.emplace_back(g);
  actuate();
  sendMessage("setupAreaActions");
  sendMessageUpwards("updateSync");
  save();
  // Listeners hear of a new garment one frame later, whereas endDeleting raises the event at once.
  if (object().activeInHierarchy()) startRoutine(raiseChangedNextFrame());
  return g;
}

// Leaves the look and the record stale: the caller refreshes them, so several garments can go in
// one update. `dress` is destroyed here and must not be used afterwards.
void CharacterManageDresses::fastDeleteDress(CharacterDress* dress) {
  assert(dress && "only a worn garment is taken off");
  // Dead references are swept out along with the garment.
  std::erase_if(dresses, [dress](const auto& d) { return !d || d.get() == dress; });
  engine::Animation* player = dress->getComponent<engine::Animation>();
  if (!player) player = dress->object().getComponentInChildren<engine::Animation>(true);
  // The character lets go of the player while it still exists; its object is destroyed below.
  if (Character* c = child.get()) c->removeModel(player);
  // A model re-parented to the character goes with its garment.
  if (player && !player->object().isChildOf(&dress->object()) && &player->object() != &dress->object())
    world().destroy(&player->object());
  world().destroy(&dress->object());
}

void CharacterManageDresses::endDeleting() {
  actuate();
  sendMessage("setupAreaActions");
  sendMessageUpwards("updateGUIInfo");
  changedDresses.raise();
  save();
}

void CharacterManageDresses::deleteDress(CharacterDress* dress) {
  fastDeleteDress(dress);
  endDeleting();
}

void CharacterManageDresses::deleteAllDresses() {
  // Garments without canHide stay on. The single endDeleting refreshes and saves once for the
  // whole batch, even when nothing was taken off.
  for (const auto& d : std::vector(dresses))
    if (CharacterDress* dress = d.get(); dress && dress->canHide) fastDeleteDress(dress);
  endDeleting();
}

bool CharacterManageDresses::withPajama() const {
  return std::any_of(dresses.begin(), dresses.end(), [](const auto& d) { return d && d->isPajama; });
}

void CharacterManageDresses::setHide(bool value) {
  setup();
  isHide = value;
  for (const auto& d : dresses)
    if (CharacterDress* dress = d.get(); dress && dress->canHide)
      for (engine::Renderer* r : dress->object().getComponentsInChildren<engine::Renderer>(false))
        r->setEnabled(!value);
  // The loop above turned on every renderer it reached, so actuate has to hide the covered parts
  // and layers again.
  if (!value) {
    actuate();
    return;
  }
  for (const auto& p : parts) showPart(p.get(), true);
  // Comes after showing `parts`, so a renderer in both lists ends up hidden.
  for (const auto& p : hidedParts) showPart(p.get(), false);
  if (CharacterGenerateChild* look = generateChild.get()) look->showHair(true);
}

void CharacterManageDresses::save() {
  if (!dressingData) return;
  std::vector<std::string> worn;
  // A garment with an empty key is worn but not recorded, so load does not bring it back.
  for (const auto& d : dresses)
    if (d && !d->key().empty()) worn.push_back(d->key());
  dressingData->dresses = std::move(worn);
  dressingData->change();
  if (!quiet_) logWorn();
}

void CharacterManageDresses::logWorn() const {
  std::string names;
  for (const auto& d : dresses)
    if (d) names += (names.empty() ? "" : ", ") + d->object().name();
  engine::Log::info("baby: wearing " + (names.empty() ? std::string("nothing") : names));
}

}  // namespace game
