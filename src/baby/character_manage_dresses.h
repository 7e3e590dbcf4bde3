#pragma once
// CharacterManageDresses: the garments the baby wears. It puts garments on (an instance of the wardrobe
// item's template that plays the baby's clips) and takes them off, hides the body parts and hair layers
// they cover and keeps the worn list in the save record "dressed". Garments that share a slot replace
// each other. Every change is saved at once; the room puts the saved garments on again in its first frame.
#include <string>
#include <vector>

#include "baby/character_modifier.h"
#include "controls/editor_event.h"
#include "engine/animation/animation.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/render/renderer.h"
#include "engine/routine.h"
#include "state/base_data.h"

namespace game {

class CharacterDress;
class CharacterGenerateChild;
class ConnectedTemplate;
class GenerateChildren;
class ObjectViewerInfo;
class ObjectOwnerDresses;
class SwapScene;

class CharacterManageDresses : public CharacterModifier {
 public:
  using Base = CharacterModifier;
  // The saved record, section "dressed": the item keys of the worn garments, in the order put on.
  class DressingData : public BaseData {
   public:
    std::vector<std::string> dresses;  // "dresses"
    std::string hairAccessory;         // not saved
    void dataStream() override;
    // Empties the list without saving; Reset() empties it and saves.
    void reset();
    void Reset();
    const std::vector<std::string>& Dresses() const { return dresses; }
  };

  // Garment slots: garments that share one replace each other.
  enum class DressPart { Trunk = 0, Legs = 1, Feet = 2, Hat = 3, Socks = 4, Bib = 5, HairAccessory = 6, Earring = 7 };
  // Body renderers, by their index in `parts`.
  enum class BodyPart { Diaper = 0, Upper = 1, Lower = 2, Feet = 3, Trunk = 4, Arms = 5, Hips = 6, Legs = 7 };

  static void describe(engine::TypeBuilder<CharacterManageDresses>& b);

  // ---- Configured ----
  std::vector<engine::Ref<engine::Renderer>> parts;       // by BodyPart
  std::vector<engine::Ref<engine::Renderer>> hidedParts;  // hidden while the garments are hidden
  engine::Ref<Character> child;
  EditorEvent<> changedDresses;  // after the garments changed
  std::string dressingDataString = "dressed";
  bool locked = false;  // dressing is locked while a game runs

  // ---- Run time ----
  std::vector<engine::Ref<CharacterDress>> dresses;  // worn, in the order put on
  bool rescan = false;
  bool isHide = false;
  bool started = false;
  engine::Ref<ObjectOwnerDresses> owner;
  engine::Ref<SwapScene> scene;
  DressingData* dressingData = nullptr;  // the record, null without a store that holds it
  engine::Ref<engine::Animation> babyAnimation;
  engine::Ref<CharacterGenerateChild> generateChild;

  void initialize(Character* character) override;
  void start() override;

  // Puts the saved garments on: each key of the record, in order, that one of the descriptors carries (a
  // later descriptor with the same key wins), through the wardrobe's dressing (Dress::addElement, which
  // counts the item as inserted and in use). Keys no descriptor carries are dropped at the next save.
  // `controller` is the room controller whose baby this is; without one the garments go on this manager.
  void load(const std::vector<ObjectViewerInfo*>& infos, GenerateChildren* controller);
  // Puts one garment on, made from the template that `dressObject` names, for the wardrobe item `info`;
  // returns it, or null when the template is missing or is no garment.
  CharacterDress* addDress(ConnectedTemplate* dressObject, ObjectViewerInfo* info);
  void deleteDress(CharacterDress* dress);
  void fastDeleteDress(CharacterDress* dress);
  void endDeleting();
  void deleteAllDresses();
  bool withPajama() const;
  bool hide() const { return isHide; }
  void setHide(bool value);
  void actuate();
  void save();

 private:
  void setup();
  // The saved list with each garment once, at its last entry (an error line when it repeats any).
  std::vector<std::string> wornOnce(const std::vector<std::string>& saved) const;
  void showPart(engine::Renderer* r, bool show);
  void logWorn() const;
  engine::Routine rescanAtEndOfFrame();
  engine::Routine raiseChangedNextFrame();
  bool rescanPending_ = false;
  bool quiet_ = false;  // while restoring: one transcript line at the end
};

}  // namespace game
