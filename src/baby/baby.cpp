/*
 * Builds a baby model from its records and keeps it growing. SetupBaby does the building; it is
 * reached from Baby::start with stored records, or from InstantiateBaby, which picks a weighted
 * description, instantiates the template and gives the baby a status of its own. Hair, following
 * objects and garments are separate meshes bound to the base skeleton with currentBounds, so the
 * bounds are generated before anything is bound. The growth routine then derives the age from the
 * clock and drives teeth, eyebrows and animator values. The codecs at the end read the nested
 * records from JSON and remap object references on cloning.
 */
#include "baby/baby.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "care/dress.h"
#include "engine/component_log.h"
#include "engine/configured_check.h"
#include "engine/log.h"
#include "engine/world.h"

namespace game {

// ---- Garment table ----

const std::map<std::string, std::string>& ObjectSavingReferences::Objects() const {
  // The table is built at the first call and kept, so later changes to objects do not show in it.
  // If an id occurs twice, the last entry wins.
  if (!table_) {
    table_.emplace();
    for (const Object& o : objects) (*table_)[o.id] = o.obj;
  }
  return *table_;
}

namespace {

// One malformed entry rejects the whole table: the error names its position, such as $.objects[2],
// and no resource is returned.
std::shared_ptr<engine::Resource> loadClothesReferences(const engine::Json& j, const std::string& file) {
  auto refs = std::make_shared<ClothesReferences>();
  if (!j.contains("objects") || !j["objects"].is_array()) {
    engine::Log::error(file + ": $.objects: expected a list of {\"id\", \"obj\"}");
    return nullptr;
  }
  for (size_t i = 0; i < j["objects"].size(); ++i) {
    const engine::Json& o = j["objects"][i];
    if (!o.is_object() || !o.contains("id") || !o["id"].is_string() || !o.contains("obj") || !o["obj"].is_string()) {
      engine::Log::error(file + ": $.objects[" + std::to_string(i) + "]: expected {\"id\": text, \"obj\": template}");
      return nullptr;
    }
    refs->objects.push_back({o["id"].get<std::string>(), o["obj"].get<std::string>()});
  }
  return refs;
}

// Pulls an index that is out of range to the nearest end: in a list of three, 5 gives the last
// element and -1 the first. The list must not be empty, since there would be no valid upper bound;
// callers test that first.
template <class T>
const T& clamped(const std::vector<T>& list, int index) {
  return list[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1))];
}

}  // namespace

void registerClothesReferences(engine::World& w) { w.resources().addKind("clothesReferences", loadClothesReferences); }

// ---- Baby ----

void Baby::describe(engine::TypeBuilder<Baby>& b) {
  b.field("dressReferences", &Baby::dressReferences)
      .field("baseSkeleton", &Baby::baseSkeleton)
      .field("followingObjects", &Baby::followingObjects)
      .field("hideList", &Baby::hideList)
      .field("bodyParts", &Baby::bodyParts)
      .field("otherParts", &Baby::otherParts)
      .field("ClothesLayers", &Baby::ClothesLayers)
      .field("teethCouples", &Baby::teethCouples)
      .field("eyes", &Baby::eyes)
      .field("eyebrows", &Baby::eyebrows)
      .field("bottomReferences", &Baby::bottomReferences)
      .field("defaultMaleHairModel", &Baby::defaultMaleHairModel)
      .field("defaultFemaleHairModel", &Baby::defaultFemaleHairModel)
      .field("defaultMaleHairLayer", &Baby::defaultMaleHairLayer)
      .field("defaultFemaleHairLayer", &Baby::defaultFemaleHairLayer)
      .field("maleHairModels", &Baby::maleHairModels)
      .field("femaleHairModels", &Baby::femaleHairModels)
      .field("maleHairTexture", &Baby::maleHairTexture)
      .field("femaleHairTexture", &Baby::femaleHairTexture)
      .field("bodyTextures", &Baby::bodyTextures)
      .field("eyeColors", &Baby::eyeColors)
      .field("deformations", &Baby::deformations)
      .field("eyebrowsDays", &Baby::eyebrowsDays)
      .field("eyebrowsDaysFinished", &Baby::eyebrowsDaysFinished)
      .field("startingScaleDay", &Baby::startingScaleDay)
      .field("stoppingScaleDay", &Baby::stoppingScaleDay)
      .field("updateGrowthInterval", &Baby::updateGrowthInterval)
      .field("saveData", &Baby::saveData)
      .field("setupClothes", &Baby::setupClothes)
      .field("grow", &Baby::grow)
      .field("onBabyCreated", &Baby::onBabyCreated)
      .field("DressesTickness", &Baby::DressesTickness)
      .method("SetupTrigger", &Baby::SetupTrigger)
      .method("GenerateCurrentBounds", &Baby::GenerateCurrentBounds);
}

// Gives this baby a status record that it owns and points babyStatusData at it, replacing a record
// shared through DataType. Repeated calls return the same record.
BabyStatusData& Baby::ownStatus() {
  if (!ownStatus_) ownStatus_ = std::make_unique<BabyStatusData>();
  babyStatusData = ownStatus_.get();
  return *ownStatus_;
}

void Baby::start() {
  // A baby made by InstantiateBaby is built already; building again would add a second hair model and a
  // second growth routine.
  if (setUp_) return;
  CharacterManageDresses::DressingData* dressing = nullptr;
  // Records assigned beforehand are kept and only the absent ones are fetched. If a fetch throws,
  // those fetched before it stay, and SetupBaby deals with a null baby record.
  try {
    if (!babyStatusData) babyStatusData = DataType<BabyStatusData>();
    if (!babyData) babyData = DataType<BabyData>();
    if (setupClothes) dressing = DataType<CharacterManageDresses::DressingData>();
  } catch (const std::exception& e) {
    engine::logError(*this, e.what());
  }
  SetupBaby(babyData, dressing);
}

// Days since creation, with the fraction, counted from whole seconds: 129600 seconds and 2 extra
// days give 1.5 + 2 = 3.5. Without a status the age is 0.
float Baby::age() const {
  if (!babyStatusData) return 0;
  const double seconds = std::floor((world().clock().localNow() - babyStatusData->creationTime).totalSeconds());
  return static_cast<float>(seconds / 86400.0) + static_cast<float>(babyStatusData->extraDays);
}

void Baby::SetupBaby(BabyData* baby, CharacterManageDresses::DressingData* dressing) {
  if (!baby) {
    engine::logError(*this, "no \"baby\" record; the model keeps its looks");
    return;
  }
  // Set only once there is a record, so a failed attempt does not stop start() from trying again.
  setUp_ = true;
  babyData = baby;
  engine::SkinnedMeshRenderer* skeleton = baseSkeleton.get();
  animator = skeleton ? skeleton->object().getComponentInParent<engine::Animator>(true) : nullptr;
  if (!animator) engine::logWarning(*this, "no animator above the skeleton");
  // Skin.
  if (!bodyTextures.empty()) {
    const auto& skin = clamped(bodyTextures, baby->color);
    for (const auto& r : bodyParts)
      if (engine::Renderer* renderer = r.get()) renderer->material()->setTexture("_MainTex", skin);
  }
  // Face.
  if (engine::Animator* a = animator.get()) {
    // Parameter names and values are paired by position; surplus entries on either side are
    // ignored.
    const size_t n = std::min(baby->deformations.size(), deformations.size());
    for (size_t i = 0; i < n; ++i) a->setFloat(deformations[i], baby->deformations[i]);
  }
  // Hair and following objects are bound with these bounds further down, so they have to be
  // current by then.
  GenerateCurrentBounds();
  // Eyes.
  if (!eyeColors.empty()) {
    const auto& eye = clamped(eyeColors, baby->eyeNumber);
    for (const auto& r : eyes)
      if (engine::Renderer* renderer = r.get()) renderer->material()->setTexture("_MainTex", eye);
  }
  // Hair textures are counted from 1: hairNumber 1 takes index 0, and 0 is clamped to the same
  // texture. Hair and eyebrows share the result, which is null when the list is empty.
  const auto& hairTextures = baby->male ? maleHairTexture : femaleHairTexture;
  std::shared_ptr<engine::Texture> hairTexture =
      hairTextures.empty() ? nullptr : clamped(hairTextures, baby->hairNumber - 1);
  setupHair(hairTexture);
  setupEyebrows(hairTexture);
  if (engine::Object* h = hairInstance.get()) bindToSkeleton(*h);
  // SetupBaby may run more than once, and growing_ keeps a later run from starting a second loop.
  // Without a status there is no age to grow by.
  if (babyStatusData && grow && !growing_) {
    growing_ = true;
    startRoutine("growth", growth());
  }
  for (const auto& o : followingObjects)
    if (engine::Object* f = o.get()) bindToSkeleton(*f);
  // A null dressing leaves the present clothes alone, whereas an empty list of dresses takes them
  // off.
  if (dressing) SetupClothes(dressing->dresses);
  engine::Log::info("baby model: " + std::string(baby->male ? "boy" : "girl") + ", skin " +
                    std::to_string(baby->color) + ", eyes " + std::to_string(baby->eyeNumber) + ", hair " +
                    std::to_string(baby->hairNumber) + ", day " + std::to_string(static_cast<int>(age())));
  // Raised last, so listeners find the hair, bindings and clothes in place.
  onBabyCreated.raise();
}

// Picks the hair by exact number, falling back to the default model for the sex. A matching entry
// replaces the model even if its own is empty, which leaves the baby without hair. The layer falls
// back in steps: the entry's layer, the default layer, then the baby's own object.
void Baby::setupHair(const std::shared_ptr<engine::Texture>& hairTexture) {
  const bool male = babyData->male;
  std::shared_ptr<engine::TemplateResource> model = male ? defaultMaleHairModel : defaultFemaleHairModel;
  engine::Object* layer = (male ? defaultMaleHairLayer : defaultFemaleHairLayer).get();
  for (const HairModel& h : male ? maleHairModels : femaleHairModels)
    if (h.number == babyData->hairNumber) {
      model = h.model;
      if (h.layer) layer = h.layer.get();
      break;
    }
  if (!layer) layer = &object();
  if (engine::Object* old = hairInstance.get()) world().destroy(old);
  // Cleared before the early returns, so that SetupBaby does not bind the hair that was just
  // destroyed.
  hairInstance = nullptr;
  if (!model) return;
  engine::Object* made = world().instantiate(*model, layer);
  if (!made) return;
  hairInstance = made;
  for (engine::Renderer* r : made->getComponentsInChildren<engine::Renderer>(true))
    r->material()->setTexture("_MainTex", hairTexture);
}

void Baby::setupEyebrows(const std::shared_ptr<engine::Texture>& hairTexture) {
  engine::Object* brows = eyebrows.get();
  if (!brows) return;
  const float span = eyebrowsDaysFinished - eyebrowsDays;
  const float a = age();
  // Opacity rises linearly between the two days: with 2 and 6, an age of 3 gives (3 - 2) / 4 =
  // 0.25. If the span is not positive, the division is avoided and the brows go from clear to
  // opaque at eyebrowsDays.
  const float t = span > 0 ? std::clamp((a - eyebrowsDays) / span, 0.0f, 1.0f) : (a >= eyebrowsDays ? 1.0f : 0.0f);
  for (engine::Renderer* r : brows->getComponentsInChildren<engine::Renderer>(true)) {
    auto m = r->material();
    m->setTexture("_MainTex", hairTexture);
    m->setColor("_Color", engine::Color{1, 1, 1, t});
  }
}

void Baby::bindToSkeleton(engine::Object& o) {
  if (engine::SkinnedMeshRenderer* skeleton = baseSkeleton.get())
    ExtendedSkinnedMeshRenderer::CopyBonesTo(*skeleton, o, currentBounds);
}

// Merges the skinned meshes of both part lists into one box in world space. Other kinds of
// renderer are passed over, and with no skinned mesh at all the bounds become empty rather than
// zero-sized.
void Baby::GenerateCurrentBounds() {
  std::optional<engine::Vec3> lo, hi;
  auto take = [&](const std::vector<engine::Ref<engine::Renderer>>& list) {
    for (const auto& r : list) {
      auto* mesh = dynamic_cast<engine::SkinnedMeshRenderer*>(r.get());
      if (!mesh) continue;
      // The local bounds are taken to be in the space of the root bone when the mesh has one,
      // otherwise in that of the mesh itself.
      const engine::Transform& space = mesh->rootBone ? mesh->rootBone->transform() : mesh->transform();
      // Each corner is compared for both ends, because a rotated or mirrored space can turn the
      // local minimum into the larger value.
      for (engine::Vec3 corner : {mesh->localBounds.min(), mesh->localBounds.max()}) {
        const engine::Vec3 p = space.transformPoint(corner);
        lo = lo ? glm::min(*lo, p) : p;
        hi = hi ? glm::max(*hi, p) : p;
      }
    }
  };
  take(bodyParts);
  take(otherParts);
  if (lo) currentBounds = MinMaxBounds{*lo, *hi};
  else currentBounds.reset();
}

void Baby::update() {
  if (transform().hasChanged) {
    // The flag is reset here, so the bounds are worked out again only after another change of the
    // transform.
    transform().hasChanged = false;
    GenerateCurrentBounds();
  }
}

// Collects the renderers that garments can hide, keyed by the name of their group object. Groups
// with equal names share one list. It runs once, so renderers added below a group later are not
// included.
void Baby::buildHideDictionary() {
  if (hideBuilt_) return;
  hideBuilt_ = true;
  for (const auto& ref : hideList)
    if (engine::Object* group = ref.get()) {
      auto& list = hideDictionary[group->name()];
      for (engine::Renderer* r : group->getComponentsInChildren<engine::Renderer>(true)) list.emplace_back(r);
    }
}

// Replaces the whole outfit: the old garments are destroyed, their effects undone, and the ids put
// on in list order. An id without a usable template is skipped and the rest still go on.
void Baby::SetupClothes(const std::vector<std::string>& ids) {
  buildHideDictionary();
  for (const auto& c : currentClothes)
    if (engine::Object* o = c.get()) world().destroy(o);
  currentClothes.clear();
  GenerateCurrentBounds();
  DressesTickness = 0;
  // Everything is shown again before the new garments hide their parts; otherwise what the
  // previous outfit covered would stay invisible.
  for (auto& [name, list] : hideDictionary)
    for (const auto& r : list)
      if (r) r->setEnabled(true);
  for (const std::string& id : ids) {
    if (!dressReferences) break;
    const auto& table = dressReferences->Objects();
    auto found = table.find(id);
    // An id unknown to the table is passed over silently, while a known id whose template does not
    // load gives a warning.
    if (found == table.end()) continue;
    auto garment = world().resources().load<engine::TemplateResource>(found->second);
    if (!garment) {
      engine::logWarning(*this, "no garment template \"" + found->second + "\"");
      continue;
    }
    // The wanted layer is written on the garment's Dressable and can be read only after
    // instantiation. The garment therefore starts under the first layer, or under the baby, and is
    // moved when a layer has the matching name.
    engine::Object* parent = ClothesLayers.empty() || !ClothesLayers[0] ? &object() : ClothesLayers[0].get();
    engine::Object* made = world().instantiate(*garment, parent);
    if (!made) continue;
    Dressable* dressable = made->getComponent<Dressable>();
    if (dressable && !dressable->layer.empty())
      for (const auto& l : ClothesLayers)
        if (l && l->name() == dressable->layer) {
          made->setParent(l.get(), false);
          break;
        }
    for (engine::SkinnedMeshRenderer* mesh : made->getComponentsInChildren<engine::SkinnedMeshRenderer>(true))
      if (engine::SkinnedMeshRenderer* skeleton = baseSkeleton.get())
        ExtendedSkinnedMeshRenderer::CopyBonesTo(*skeleton, *mesh, currentBounds);
    currentClothes.emplace_back(made);
    // A garment without a Dressable is still worn and bound, but adds no thickness and hides
    // nothing.
    if (!dressable) continue;
    // The thickest garment counts, not the sum: 0.01 and 0.03 give 0.03. VerticalPosition uses the
    // result.
    DressesTickness = std::max(DressesTickness, dressable->tickness);
    for (const std::string& name : dressable->hideNames) {
      auto group = hideDictionary.find(name);
      if (group == hideDictionary.end()) continue;
      for (const auto& r : group->second)
        if (r) r->setEnabled(false);
    }
  }
}

void Baby::SetupTrigger(const std::string& name) {
  if (engine::Animator* a = animator.get()) a->setTrigger(name);
}

void Baby::SetupInt(const std::string& name, int value) {
  if (engine::Animator* a = animator.get()) a->setInteger(name, value);
}

// Height of the baby's underside, clothes included: the lowest bottom reference minus the
// thickness, scaled by the largest vertical scale among the references. A lowest point of 0.5, a
// thickness of 0.02 and a scale of 2 give 0.46. With no live reference, the baby's own height is
// returned.
float Baby::VerticalPosition() const {
  float scale = -std::numeric_limits<float>::infinity();
  float lowest = std::numeric_limits<float>::infinity();
  bool any = false;
  for (const auto& ref : bottomReferences)
    if (engine::Object* b = ref.get()) {
      any = true;
      scale = std::max(scale, b->transform().lossyScale().y);
      lowest = std::min(lowest, b->transform().position().y);
    }
  if (!any) return transform().position().y;
  return lowest - DressesTickness * scale;
}

// First settles which tooth of each couple comes first, then loops without end, applying the
// current age and waiting. The order is fixed before the loop, so teeth do not swap between
// passes.
engine::Routine Baby::growth() {
  engine::Random random = engine::Random::fromClock();
  auto draw = [&] { return random.next(0, 2); };
  std::vector<int> order(teethCouples.size(), 0);
  if (!order.empty()) {
    const int first = babyData ? babyData->firstTooth : -1;
    order[0] = first == 0 || first == 1 ? first : draw();
    for (size_t i = 1; i < order.size(); ++i) {
      const auto& next = babyData ? babyData->teethNextCouples : std::vector<int>{};
      // Couple 0 is stored separately as firstTooth, so couple i is found at i - 1. A missing
      // value, or one other than 0 and 1, is drawn anew.
      const bool saved = i - 1 < next.size() && (next[i - 1] == 0 || next[i - 1] == 1);
      order[i] = saved ? next[i - 1] : draw();
    }
    // Writing the order back to the record lets a later setup from the same record show the same
    // teeth first.
    if (saveData && babyData) {
      babyData->setFirstTooth(order[0]);
      babyData->setTeethNextCouples(std::vector<int>(order.begin() + 1, order.end()));
    }
  }
  for (;;) {
    // The age is read from the clock on each pass instead of being added up, so a late pass causes
    // no drift.
    const float a = age();
    for (size_t i = 0; i < teethCouples.size(); ++i) {
      const TeethCouple& c = teethCouples[i];
      // Order 0 gives toothOne the first day, and any other value swaps the days: with days 5 and
      // 8 and order 1, toothTwo shows from day 5 and toothOne from day 8.
      const float one = order[i] == 0 ? c.firstDay : c.secondDay;
      const float two = order[i] == 0 ? c.secondDay : c.firstDay;
      if (engine::SkinnedMeshRenderer* t = c.toothOne.get()) t->setEnabled(a >= one);
      if (engine::SkinnedMeshRenderer* t = c.toothTwo.get()) t->setEnabled(a >= two);
    }
    if (engine::Object* brows = eyebrows.get()) brows->setActive(a >= eyebrowsDays);
    if (engine::Animator* an = animator.get()) {
      an->setFloat("Days", a);
      const float span = stoppingScaleDay - startingScaleDay;
      // Progress through the scaling period: from day 10 to 30, an age of 15 gives 0.25. It is not
      // clamped here, so it is negative before the start and above 1 after the end. Equal days
      // give 1 instead of a division by zero.
      an->setFloat("Scale", span != 0 ? (a - startingScaleDay) / span : 1.0f);
    }
    engine::checkPeriod(*this, "updateGrowthInterval", updateGrowthInterval, kUpdateGrowthInterval);
    co_yield engine::WaitSeconds{updateGrowthInterval};
  }
}

// ---- InstantiateBaby ----

void InstantiateBaby::describe(engine::TypeBuilder<InstantiateBaby>& b) {
  b.field("baby", &InstantiateBaby::baby)
      .field("babyData", &InstantiateBaby::babyData)
      .field("onBabyCreated", &InstantiateBaby::onBabyCreated)
      .field("combinationCounter", &InstantiateBaby::combinationCounter)
      .field("totalWeight", &InstantiateBaby::totalWeight)
      .method("CalculateTotalWeight", &InstantiateBaby::CalculateTotalWeight);
}

// One generator serves all instances, so objects that start at the same moment draw successive
// numbers instead of each seeding its own from the clock.
engine::Random& InstantiateBaby::random() {
  static engine::Random shared = engine::Random::fromClock();
  return shared;
}

void InstantiateBaby::CalculateTotalWeight() {
  totalWeight = 0;
  for (const CompleteBabyData& d : babyData) totalWeight += d.weight;
  combinationCounter = static_cast<int>(babyData.size());
}

// Walks the list, taking each weight off x until x falls inside one: with weights 1, 3 and 2, x =
// 3.5 becomes 2.5 after the first and selects the second. The last entry catches an x that
// rounding or a larger stored total carries past the end. The list must not be empty.
const CompleteBabyData& InstantiateBaby::choose(float x) const {
  for (const CompleteBabyData& d : babyData) {
    if (x < d.weight) return d;
    x -= d.weight;
  }
  return babyData.back();
}

void InstantiateBaby::start() {
  if (babyData.empty()) return;
  if (!baby) {
    engine::logError(*this, "no baby template");
    return;
  }
  engine::Object* made = world().instantiate(*baby, &object());
  Baby* b = made ? made->getComponent<Baby>() : nullptr;
  if (!b) {
    engine::logError(*this, "the template \"" + baby->name() + "\" has no Baby");
    return;
  }
  // CreateBaby takes the baby from this reference, so it is set before that call.
  babyInstance = b;
  if (totalWeight <= 0) CalculateTotalWeight();  // a list written without its sum
  // A single entry is taken without a draw, whatever its weight.
  const CompleteBabyData& chosen = babyData.size() > 1 ? choose(random().nextFloat() * totalWeight) : babyData.back();
  CreateBaby(chosen);
}

// The event and the status must be in place before SetupBaby, which starts growth only if there is
// a status and raises the event at its end.
void InstantiateBaby::CreateBaby(const CompleteBabyData& description) {
  Baby* b = babyInstance.get();
  if (!b) return;
  b->onBabyCreated = onBabyCreated;
  BabyStatusData& status = b->ownStatus();
  // The birth is dated back so that age() starts at the described value: gameDays 10 gives an age
  // of 10 plus any extra days.
  status.creationTime = world().clock().localNow().addDays(-description.gameDays);
  status.lastGrowthCalculated = status.creationTime;
  // The baby works on the description's own record, so the description has to outlive that use;
  // with saveData set, growth() writes the drawn teeth into it.
  b->SetupBaby(description.babyData.get(), description.dressingData.get());
}

}  // namespace game

namespace engine {

// Absent keys keep the values v already has. Each read stands before "&& ok", so one bad field
// does not keep the others from being read and reported.
bool FieldCodec<game::Baby::HairModel>::read(const Json& j, game::Baby::HairModel& v, LoadContext& ctx) {
  if (!j.is_object()) return ctx.error("expected {\"number\", \"model\", \"layer\"}"), false;
  bool ok = true;
  if (j.contains("number")) {
    PathScope s(ctx, ".number");
    ok = FieldCodec<int>::read(j["number"], v.number, ctx) && ok;
  }
  if (j.contains("model")) {
    PathScope s(ctx, ".model");
    ok = FieldCodec<std::shared_ptr<TemplateResource>>::read(j["model"], v.model, ctx) && ok;
  }
  // A null layer counts as not given, and setupHair then uses the default layer.
  if (j.contains("layer") && !j["layer"].is_null()) {
    PathScope s(ctx, ".layer");
    ok = FieldCodec<Ref<Object>>::read(j["layer"], v.layer, ctx) && ok;
  }
  return ok;
}

void FieldCodec<game::Baby::HairModel>::copy(const game::Baby::HairModel& src, game::Baby::HairModel& dst,
                                             CloneContext& ctx) {
  dst.number = src.number;
  dst.model = src.model;
  // The layer is an object of the scene, so the clone must refer to its own counterpart; the model
  // is a resource that both can share.
  dst.layer = Ref<Object>(ctx.remap(src.layer.get()));
}

bool FieldCodec<game::Baby::TeethCouple>::read(const Json& j, game::Baby::TeethCouple& v, LoadContext& ctx) {
  if (!j.is_object()) return ctx.error("expected {\"toothOne\", \"toothTwo\", \"firstDay\", \"secondDay\"}"), false;
  bool ok = true;
  // Both teeth, and below them both days, go through one loop that pairs each key with the member
  // it fills.
  for (auto [key, ref] : {std::pair{"toothOne", &v.toothOne}, {"toothTwo", &v.toothTwo}})
    if (j.contains(key)) {
      PathScope s(ctx, std::string(".") + key);
      ok = FieldCodec<Ref<SkinnedMeshRenderer>>::read(j[key], *ref, ctx) && ok;
    }
  for (auto [key, day] : {std::pair{"firstDay", &v.firstDay}, {"secondDay", &v.secondDay}})
    if (j.contains(key)) {
      PathScope s(ctx, std::string(".") + key);
      ok = FieldCodec<float>::read(j[key], *day, ctx) && ok;
    }
  return ok;
}

void FieldCodec<game::Baby::TeethCouple>::copy(const game::Baby::TeethCouple& src, game::Baby::TeethCouple& dst,
                                               CloneContext& ctx) {
  // The plain assignment carries the days over, but also the source's tooth references, which the
  // next two statements replace with remapped ones.
  dst = src;
  dst.toothOne = Ref<SkinnedMeshRenderer>(ctx.remap(src.toothOne.get()));
  dst.toothTwo = Ref<SkinnedMeshRenderer>(ctx.remap(src.toothTwo.get()));
}

bool FieldCodec<game::CompleteBabyData>::read(const Json& j, game::CompleteBabyData& v, LoadContext& ctx) {
  if (!j.is_object()) return ctx.error("expected {\"weight\", \"gameDays\", \"babyData\", \"dressingData\"}"), false;
  bool ok = true;
  if (j.contains("weight")) {
    PathScope s(ctx, ".weight");
    ok = FieldCodec<float>::read(j["weight"], v.weight, ctx) && ok;
  }
  if (j.contains("gameDays")) {
    PathScope s(ctx, ".gameDays");
    ok = FieldCodec<int>::read(j["gameDays"], v.gameDays, ctx) && ok;
  }
  // Both records are created even if their keys are absent, so CreateBaby gets default records
  // rather than null ones.
  v.babyData = std::make_shared<game::BabyData>();
  v.dressingData = std::make_shared<game::CharacterManageDresses::DressingData>();
  for (auto [key, record] :
       {std::pair<const char*, game::BaseData*>{"babyData", v.babyData.get()}, {"dressingData", v.dressingData.get()}})
    if (j.contains(key)) {
      // A record of the wrong kind is reported and left at its defaults, and the loop goes on to
      // the other one.
      if (!j[key].is_object()) {
        PathScope s(ctx, std::string(".") + key);
        ctx.error("expected the saved form of the record");
        ok = false;
        continue;
      }
      // The record gets its own copy of the JSON, so it does not depend on the document being
      // read.
      record->load(std::make_shared<Json>(j[key]));
    }
  return ok;
}

}  // namespace engine
