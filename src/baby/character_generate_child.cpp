/*
 * Dresses the baby's model to match its record: hair model and texture, eyes, skin, cap and
 * deformations. initialize does the whole look once and calls setupHair for the hair part;
 * changeHair writes a new number into the record and runs that part again. Textures are loaded by
 * a number put into a path and handed to setter plug-ins, which apply them when switched on. The
 * methods share one current record, either the component's own or one given from outside.
 */
#include "baby/character_generate_child.h"

#include <algorithm>

#include "baby/character_dress.h"
#include "baby/character_manage_dresses.h"
#include "engine/component_log.h"
#include "engine/format.h"
#include "engine/log.h"
#include "engine/world.h"

namespace game {

void CharacterGenerateChild::describe(engine::TypeBuilder<CharacterGenerateChild>& b) {
  using G = CharacterGenerateChild;
  b.field("maleHairs", &G::maleHairs)
      .field("femaleHairs", &G::femaleHairs)
      .field("eyes", &G::eyes)
      .field("eyesBase", &G::eyesBase)
      .field("hairSetTextures", &G::hairSetTextures)
      .field("maleHairAdd", &G::maleHairAdd)
      .field("femaleHairAdd", &G::femaleHairAdd)
      .field("hairMaterialReference", &G::hairMaterialReference)
      .field("eyeRenderers", &G::eyeRenderers)
      .field("hairMaleModel", &G::hairMaleModel)
      .field("hairFemaleModel", &G::hairFemaleModel)
      .field("hairModel", &G::hairModel)
      .field("hairMaterial", &G::hairMaterial)
      .field("hairTargetMale", &G::hairTargetMale)
      .field("hairTargetFemale", &G::hairTargetFemale)
      .field("extraModelsMale", &G::extraModelsMale)
      .field("extraModelsFemale", &G::extraModelsFemale)
      .field("extraModelsMaleHairs", &G::extraModelsMaleHairs)
      .field("extraModelsFemaleHairs", &G::extraModelsFemaleHairs)
      .field("blackTexture", &G::blackTexture)
      .field("whiteTexture", &G::whiteTexture)
      .field("brownTexture", &G::brownTexture)
      .field("deformator", &G::deformator)
      .field("whiteMaleHairs", &G::whiteMaleHairs)
      .field("whiteFemaleHairs", &G::whiteFemaleHairs)
      .field("blackMaleHairs", &G::blackMaleHairs)
      .field("blackFemaleHairs", &G::blackFemaleHairs)
      .field("bodyTextures", &G::bodyTextures)
      .field("capModel", &G::capModel)
      .method("setupHair", &G::setupHair)
      .method("changeHair", &G::changeHair)
      .method("showHair", &G::showHair)
      .method("hideHair", &G::hideHair);
}

// The own record makes `babyData_` valid from the start. Members are initialised in the order of
// their declaration, so `ownData_` has to be declared before `babyData_`.
CharacterGenerateChild::CharacterGenerateChild() : ownData_(std::make_unique<BabyData>()), babyData_(ownData_.get()) {}

// Keeps a pointer, not a copy, so the given record must outlive its use here; null goes back to
// the own record. Nothing is redrawn by this call, and initialize reads eyes, skin and cap just
// once, so the record should be set before it.
void CharacterGenerateChild::setBabyData(BabyData* record) { babyData_ = record ? record : ownData_.get(); }

namespace {

// Switches an instance plug-in on; one that was off at its initialisation builds its instance now.
void switchOn(CharacterAddInstance* add) {
  if (!add) return;
  add->setEnabled(true);
  // An instance that already exists is kept; without a character there is nothing to build it for
  // yet.
  if (!add->instanceObject() && add->character) add->reinit();
}

// A texture setter gets the texture and is switched on, which applies it (now, or at its initialisation).
void giveTexture(CharacterSetTexture* setter, const std::shared_ptr<engine::Texture>& texture) {
  if (!setter) return;
  setter->texture = texture;
  // Switching on is what applies the texture, so a setter that is already on goes off first;
  // otherwise the new texture would bring no change of state.
  if (setter->enabled()) setter->setEnabled(false);
  setter->setEnabled(true);
}

}  // namespace

// An empty format means that no texture is configured and gives null without a warning; a path
// that fails to load gives null with one.
std::shared_ptr<engine::Texture> CharacterGenerateChild::loadTexture(const std::string& format, int number) const {
  if (format.empty()) return nullptr;
  const std::string path = engine::formatText(format, {number});
  auto texture = world().resources().load<engine::Texture>(path);
  if (!texture) engine::logWarning(*this, "no texture \"" + path + "\"");
  return texture;
}

void CharacterGenerateChild::initialize(Character* character) {
  if (initialized) return;
  if (character) character_ = character;
  dresses = getComponent<CharacterManageDresses>();
  // Set before setupHair, which calls initialize when the flag is still false: setting it later
  // would make the two call each other without end. `dresses` is fetched earlier too, as setupHair
  // ends by using it.
  initialized = true;
  setupHair();
  BabyData& record = babyData();
  if (record.cap) switchOn(capModel.get());
  eyeTexture = loadTexture(eyes, record.eyeNumber + eyesBase);
  // Binds the record's own list rather than a copy, so later changes to the record show on the
  // model.
  if (CharacterDeformations* d = deformator.get()) d->bindValues(&record.deformations);
  // Colour 1 is brown and 0 is white; every other number takes the black texture.
  const std::string& skin = record.color == 1 ? brownTexture : record.color == 0 ? whiteTexture : blackTexture;
  skinTexture = skin.empty() ? nullptr : world().resources().load<engine::Texture>(skin);
  if (!skinTexture && !skin.empty()) engine::logWarning(*this, "no texture \"" + skin + "\"");
  for (const auto& setter : bodyTextures) giveTexture(setter.get(), skinTexture);
  for (const auto& r : eyeRenderers)
    if (engine::Renderer* renderer = r.get()) renderer->material()->setTexture("_MainTex", eyeTexture);
  logLook();
}

void CharacterGenerateChild::setupHair() {
  // When this is the first call, initialize runs the hair setup once inside itself and the steps
  // below then run a second time; the model is already the right one by then and is not rebuilt.
  if (!initialized) initialize(nullptr);
  BabyData& record = babyData();
  const bool male = record.male;
  const auto& extraHairs = male ? extraModelsMaleHairs : extraModelsFemaleHairs;
  const auto& extraModels = male ? extraModelsMale : extraModelsFemale;
  std::shared_ptr<engine::TemplateResource> model = male ? hairMaleModel : hairFemaleModel;
  // Hair numbers listed as extra replace the default model of the sex by position: with extra
  // hairs {5, 9}, number 9 is at index 1 and takes the second extra model. If the model list is
  // shorter than that, the default stays. The record's own number is compared here, without the
  // base that the texture number gets.
  auto listed = std::find(extraHairs.begin(), extraHairs.end(), record.hairNumber);
  if (listed != extraHairs.end()) {
    const size_t at = static_cast<size_t>(listed - extraHairs.begin());
    if (at < extraModels.size()) model = extraModels[at];
  }
  if (CharacterMaterialReferenceFromInstance* m = hairMaterial.get())
    m->targetName = male ? hairTargetMale : hairTargetFemale;
  CharacterAddInstance* add = (male ? maleHairAdd : femaleHairAdd).get();
  switchOn(add);
  if (CharacterMaterialReferenceFromInstance* m = hairMaterialReference.get()) m->instance = add;
  hairTexture = loadTexture(male ? maleHairs : femaleHairs, normalizedHairNumber(record));
  // A new hair number that shares the current model skips the rebuild and just gets another
  // texture below.
  if (CharacterAddInstance* h = hairModel.get(); h && h->model != model) {
    h->model = model;
    h->reinit();
  }
  // If the texture could not be loaded, the setters keep the one they had.
  if (hairTexture)
    for (const auto& setter : hairSetTextures) giveTexture(setter.get(), hairTexture);
  // Comes last, once the hair model is in place, because garments can name a hair layer to hide.
  if (CharacterManageDresses* d = dresses.get()) d->actuate();
}

// Takes a number in the textures' numbering and stores it without the base of the baby's sex, the
// reverse of normalizedHairNumber: with a base of 10, 13 is stored as 3 and the texture loaded is
// 13 again. The record has to be written first, since setupHair reads the number from it.
void CharacterGenerateChild::changeHair(int h) {
  BabyData& record = babyData();
  record.hairNumber = h - (record.male ? maleHairsBase : femaleHairsBase);
  record.change();
  setupHair();
  engine::Log::info("baby: hair " + std::to_string(record.hairNumber));
}

int CharacterGenerateChild::normalizedHairNumber(const BabyData& record) {
  return record.hairNumber + (record.male ? maleHairsBase : femaleHairsBase);
}

void CharacterGenerateChild::showHair(bool show) {
  if (CharacterAddInstance* h = hairModel.get()) h->show(show);
}

void CharacterGenerateChild::hideHair(int layer) {
  if (CharacterAddInstance* h = hairModel.get()) h->hide(layer);
}

// The groups on the object are collected at the first call and kept, so groups added later are not
// found. The match is made anew at each call and follows changes of sex or hair number; the first
// group that fits wins, and null means that none does.
CharacterHairSetup* CharacterGenerateChild::hairGroup() {
  if (!groupsFound_) {
    for (CharacterHairSetup* g : object().getComponents<CharacterHairSetup>()) hairGroups_.emplace_back(g);
    groupsFound_ = true;
  }
  const BabyData& record = babyData();
  for (const auto& ref : hairGroups_)
    if (CharacterHairSetup* g = ref.get())
      if (g->male == record.male &&
          std::find(g->hairColors.begin(), g->hairColors.end(), record.hairNumber) != g->hairColors.end())
        return g;
  return nullptr;
}

// One transcript line with the look and what the baby wears.
void CharacterGenerateChild::logLook() const {
  const BabyData& record = *babyData_;
  // Stays empty without a dress manager or garments, and the line then says "nothing".
  std::string worn;
  if (const CharacterManageDresses* d = dresses.get())
    for (const auto& g : d->dresses)
      if (g) worn += (worn.empty() ? "" : ", ") + g->object().name();
  engine::Log::info("baby: a " + std::string(record.male ? "boy" : "girl") + ", skin " + std::to_string(record.color) +
                    ", eyes " + std::to_string(record.eyeNumber) + ", hair " + std::to_string(record.hairNumber) +
                    ", wearing " + (worn.empty() ? std::string("nothing") : worn));
}

}  // namespace game
