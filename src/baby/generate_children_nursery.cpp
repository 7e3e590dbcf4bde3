/*
 * Fills a nursery with the player's newborn and randomly varied others, and separately places the
 * one baby of the outdoor scene. In the nursery a routine picks the cots, makes the instances,
 * then runs passes over them for sex, skin and hair, calmness and bonnet, sharing one random
 * generator. Lists indexed by newborn number tie the passes together, and number 0 is the
 * player's, in cot 0. The sex pass must precede the hair and bonnet passes, which read the sex.
 * Outdoors the baby is made and marked as outdoor at creation, and start-up operations run
 * afterwards.
 */
#include "baby/generate_children_nursery.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "baby/character.h"
#include "baby/character_base.h"
#include "baby/character_deformations.h"
#include "baby/character_generate_child.h"
#include "baby/character_nursery_movements.h"
#include "baby/generate_children.h"
#include "baby/growth_manager.h"
#include "controls/gui_info.h"
#include "engine/component_log.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/world.h"
#include "scene/show_objects.h"
#include "scene/swap_scene.h"
#include "state/baby_data.h"
#include "state/data.h"
#include "state/data_field.h"

namespace game {
namespace {
// The cots the other newborns are drawn from.
constexpr int kCotPool = 4;

// Asked only from a pass's third turn on, since the first two turns have fixed outcomes.
bool evenChance(engine::Random& r) { return r.nextDouble() < 0.5; }

// A template instance under `parent` with zero local position, no rotation and unit scale, switched on.
engine::Object* placeUnder(engine::World& world, const engine::TemplateResource& t, engine::Object* parent) {
  // The instance takes its place from the parent alone: the resets below drop whatever offset,
  // turn or scale the template carries.
  engine::Object* made = world.instantiate(t, parent);
  if (!made) return nullptr;
  made->transform().setLocalPosition(engine::Vec3(0));
  made->transform().setLocalRotation(engine::maths::identity());
  made->transform().setLocalScale(engine::Vec3(1));
  made->setActive(true);
  return made;
}

// Null when there is no store or no field of that name. Callers test the store themselves, so a
// missing record is logged only when a store exists.
BabyData* namedBabyRecord(Data* store, const std::string& name) {
  if (!store) return nullptr;
  DataField* field = (*store)[name];
  return field ? field->dataAs<BabyData>() : nullptr;
}
}  // namespace

void GenerateChildrenNursery::describe(engine::TypeBuilder<GenerateChildrenNursery>& b) {
  using N = GenerateChildrenNursery;
  b.field("babyPositions", &N::babyPositions)
      .field("babyTemplate", &N::babyTemplate)
      .field("targs", &N::targs)
      .field("maleMaterial", &N::maleMaterial)
      .field("femaleMaterial", &N::femaleMaterial)
      .field("standardDeviation", &N::standardDeviation)
      .field("generator", &N::generator)
      .field("babyData", &N::babyData)
      .field("extraDeformations", &N::extraDeformations);
}

// A random order of 0 to count - 1, each number once, by drawing from the numbers left. With count
// 3 and draws 1, 1, 0 it takes 1 from {0,1,2}, 2 from {0,2}, then 0, giving 1, 2, 0. A count of 0
// gives an empty order.
std::vector<int> GenerateChildrenNursery::GetIndexes(engine::Random& r, int count) {
  std::vector<int> left, order;
  for (int i = 0; i < count; ++i) left.push_back(i);
  while (!left.empty()) {
    const int k = r.next(static_cast<int>(left.size()));
    order.push_back(left[k]);
    left.erase(left.begin() + k);
  }
  return order;
}

engine::Routine GenerateChildrenNursery::fadeIn() {
  engine::Random r = engine::Random::fromClock();
  try {
    // A failure is logged and goes no further, so the routine still reaches its one-frame wait.
    // Newborns made before the failure stay in the list.
    createNewborns(r);
  } catch (const std::exception& e) {
    engine::logError(*this, std::string("the newborns: ") + e.what());
  }
  // The newborns' own components start in the next frame and put their looks on.
  co_yield nullptr;
}

void GenerateChildrenNursery::createNewborns(engine::Random& r) {
  newborns.clear();
  cots.clear();
  if (!babyTemplate) throw std::runtime_error("no newborn template (\"babyTemplate\")");
  // The others' cots are drawn from 1..4, the n-th newborn's among the first n of them: n newborns need n + 1
  // cots and at most four newborns fit the pool. More would be drawn outside the pool or the cots.
  const int cotCount = static_cast<int>(babyPositions.size());
  // Five cots allow min(4, 4) = 4 newborns and three allow 2. A single cot still allows 1, because
  // the player's newborn needs only cot 0.
  const int limit = cotCount == 0 ? 0 : std::max(1, std::min(kCotPool, cotCount - 1));
  int count = maxBabies;
  if (count > limit) {
    engine::logError(*this, std::to_string(maxBabies) + " newborns but " + std::to_string(cotCount) +
                                " cots for at most " + std::to_string(kCotPool) + " of them: " + std::to_string(limit) +
                                " are made");
    count = limit;
  }
  // Also stops a negative count, which would become a huge size in the assign below.
  if (count <= 0) return;

  // The cots: the player's first, the others drawn from the pool.
  cots.assign(count, 0);
  std::vector<int> pool;
  for (int c = 1; c <= kCotPool; ++c) pool.push_back(c);
  // The bound i + 1 shrinks along with the pool, so k stays inside it and no cot is given twice.
  // With count 4 and draws 3, 0, 1, newborn 3 gets cot 4, newborn 2 cot 1 and newborn 1 cot 3 from
  // the remaining {2,3}.
  for (int i = count - 1; i >= 1; --i) {
    const int k = r.next(i + 1);
    cots[i] = pool[k];
    pool.erase(pool.begin() + k);
  }

  Data* store = SwapScene::DataOf(swapScene());
  BabyData* playerRecord = namedBabyRecord(store, babyData);
  if (store && !playerRecord)
    engine::logError(*this, "the save store has no baby record \"" + babyData + "\": the player's newborn looks new");

  std::vector<CharacterGenerateChild*> looks(count, nullptr);
  std::vector<CharacterNurseryMovements*> movements(count, nullptr);
  for (int j = 0; j < count; ++j) {
    engine::Object* made = placeUnder(world(), *babyTemplate, babyPositions[cots[j]].get());
    // Stored even when null, so that newborns[j] keeps matching cots[j].
    newborns.emplace_back(made);
    if (!made) {
      engine::logError(*this, "the newborn template gave no object");
      continue;
    }
    made->setName(made->name() + " " + std::to_string(j));
    looks[j] = made->getComponentInChildren<CharacterGenerateChild>(true);
    movements[j] = made->getComponentInChildren<CharacterNurseryMovements>(true);
    if (!looks[j]) engine::logError(*this, "the newborn template has no CharacterGenerateChild");
    // Done before the passes below, so that they read the player's sex from the saved record.
    if (looks[j] && j == 0 && playerRecord) looks[j]->setBabyData(playerRecord);
    if (looks[j] && j > 0) {
      auto* deformations = made->getComponentInChildren<CharacterDeformations>(true);
      const int n = deformations ? static_cast<int>(deformations->deformations.size()) : 0;
      std::vector<float> values;
      for (int k = 0; k < n; ++k) {
        // The last extraDeformations entries get -1 instead of a random value: with 10
        // deformations and 2 extra, entries 8 and 9.
        if (k >= n - extraDeformations) {
          values.push_back(-1);
          continue;
        }
        const double u1 = r.nextDouble(), u2 = r.nextDouble();
        // Box-Muller: two uniform numbers give one normally distributed value, then scaled and
        // centred on 0.5. With a deviation of 0.2, z = 1 gives 0.7, while z = 3 gives 1.1 and is
        // clamped to 1.
        const double z = std::sqrt(-2.0 * std::log(u1)) * std::sin(2.0 * std::numbers::pi * u2);
        const double v = standardDeviation * z + 0.5;
        // A u1 of 0 makes the root infinite, and infinity times a zero sine is NaN. The clamp
        // would let NaN through, hence the middle value instead.
        values.push_back(std::isnan(v) ? 0.5f : static_cast<float>(std::clamp(v, 0.0, 1.0)));
      }
      looks[j]->babyData().deformations = std::move(values);
    }
    if (movements[j]) movements[j]->seedGenerator = generator;
  }

  // Null for a newborn without a look component; the passes below then skip its record.
  auto record = [&](int j) -> BabyData* { return looks[j] ? &looks[j]->babyData() : nullptr; };
  // Plates are indexed by cot, not by newborn, and the list may be shorter than the cots.
  auto plate = [&](int j) -> engine::Renderer* {
    const size_t at = static_cast<size_t>(cots[j]);
    return at < targs.size() ? targs[at].get() : nullptr;
  };

  // Sex: the player's newborn keeps its own; then a boy, a girl and any.
  int p = 0;
  // The player's newborn uses up a turn too: in the order 0, 2, 1, newborn 2 has p = 1 and becomes
  // a girl, and newborn 1 is left to chance.
  for (int idx : GetIndexes(r, count)) {
    engine::Renderer* targ = plate(idx);
    if (targ) targ->object().setActive(true);
    BabyData* rec = record(idx);
    if (rec && idx != 0) rec->male = p == 0 ? true : p == 1 ? false : evenChance(r);
    if (targ && rec) targ->setSharedMaterial(rec->male ? maleMaterial : femaleMaterial);
    ++p;
  }
  // Skin and hair of the others: a black one, a white one, then any.
  int q = 0;
  // Here the player's newborn takes no turn: in the order 2, 0, 1, newborn 2 is black and newborn
  // 1 white. One without a record still uses its turn.
  for (int idx : GetIndexes(r, count)) {
    if (engine::Renderer* targ = plate(idx)) targ->object().setActive(true);
    if (idx == 0) continue;
    BabyData* rec = record(idx);
    if (!rec) {
      ++q;
      continue;
    }
    const bool black = q == 0 ? true : q == 1 ? false : evenChance(r);
    rec->setBlack(black);
    CharacterGenerateChild* look = looks[idx];
    const std::vector<int>& hairs = black ? (rec->male ? look->blackMaleHairs : look->blackFemaleHairs)
                                          : (rec->male ? look->whiteMaleHairs : look->whiteFemaleHairs);
    // An empty list leaves nothing to draw from, so the hair number already in the record stays.
    if (hairs.empty())
      engine::logError(*this, std::string("the newborn template has no ") + (black ? "black " : "white ") +
                                  (rec->male ? "male" : "female") + " hairs: the newborn keeps hair " +
                                  std::to_string(rec->hairNumber));
    else rec->hairNumber = hairs[r.next(static_cast<int>(hairs.size()))];
    ++q;
  }
  // Calm or restless: a calm one, a restless one, then any.
  int k = 0;
  // The player's newborn takes part here on equal terms, so it too can be the calm or the restless
  // one.
  for (int idx : GetIndexes(r, count)) {
    if (movements[idx]) movements[idx]->isQuiet = k == 0 ? true : k == 1 ? false : evenChance(r);
    ++k;
  }
  // The bonnet on the first girl met; the player's flag lives in memory only (the room clears it).
  for (int idx : GetIndexes(r, count)) {
    BabyData* rec = record(idx);
    if (rec && !rec->male) {
      rec->cap = true;
      break;
    }
  }

  for (int j = 0; j < count; ++j) {
    BabyData* rec = record(j);
    std::string line =
        "nursery: " + std::string(j == 0 ? "the player's newborn" : "a newborn") + " in cot " + std::to_string(cots[j]);
    if (rec) line += std::string(", a ") + (rec->male ? "boy" : "girl") + (rec->cap ? " with a bonnet" : "");
    if (movements[j]) line += movements[j]->isQuiet ? ", calm" : ", restless";
    engine::Log::info(line);
  }
}

void GenerateChildrenOutdoor::describe(engine::TypeBuilder<GenerateChildrenOutdoor>& b) {
  using O = GenerateChildrenOutdoor;
  b.field("scene", &O::scene)
      .field("child", &O::child)
      .field("growthManager", &O::growthManager)
      .field("babyDataString", &O::babyDataString);
}

// Makes the baby below this object and prepares it in steps: outdoor state first, then the saved
// record, then the look, and growth last. Without a template or an instance it stops early, and
// growth is not initialised.
void GenerateChildrenOutdoor::awake() {
  guiInfo = object().getComponentInParent<GUIInfo>(true);
  if (!child) {
    engine::logError(*this, "no baby template (\"child\"): no baby outdoors");
    return;
  }
  engine::Object* made = placeUnder(world(), *child, &object());
  if (!made) {
    engine::logError(*this, "the baby template gave no object");
    return;
  }
  baby = made;
  if (CharacterBase* cb = made->getComponentInChildren<CharacterBase>(true)) {
    // The state is copied, changed and set back whole, so its other values are kept.
    CharacterBase::State s = cb->state();
    s.outdoor = true;
    cb->setState(s);
    cb->updateCollections();
    // The behaviour starts from the default record when it initialises, a frame or so later: the flag is
    // written again then, or the baby would behave as in the room.
    if (!cb->initialized()) startRoutine("keepOutdoor", keepOutdoor(cb));
  }
  Character* character = made->getComponentInChildren<Character>(true);
  if (character) character->environment = Character::Environment::Outdoor;
  if (auto* looks = made->getComponentInChildren<CharacterGenerateChild>(true)) {
    Data* store = SwapScene::DataOf(scene.get());
    if (BabyData* record = namedBabyRecord(store, babyDataString)) looks->setBabyData(record);
    else if (store) engine::logError(*this, "the save store has no baby record \"" + babyDataString + "\"");
    // Follows setBabyData, so that the look is initialised with the saved record already in place.
    looks->initialize(character);
  }
  if (GrowthManager* growth = growthManager.get()) growth->initialize();
  engine::Log::info("outdoor: the baby is out");
}

// Waits frame by frame until the behaviour has initialised, then sets the flag again if it was
// lost. The reference is tested on each round and once more after the loop, because the baby may
// be gone by then.
engine::Routine GenerateChildrenOutdoor::keepOutdoor(engine::Ref<CharacterBase> behaviour) {
  while (behaviour && !behaviour->initialized()) co_yield nullptr;
  if (CharacterBase* cb = behaviour.get())
    if (!cb->state().outdoor) cb->changeState([](CharacterBase::State& s) { s.outdoor = true; });
}

// The operations sit on this object, not on the baby, and run even when no baby was made.
void GenerateChildrenOutdoor::start() {
  for (GenerateChildrenOperation* op : object().getComponents<GenerateChildrenOperation>()) op->operate();
}

}  // namespace game
