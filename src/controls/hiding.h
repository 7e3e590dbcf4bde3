#pragma once
// Components that switch other things off while they are enabled. Scene steps and bound events enable and
// disable them; no other code calls them.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/physics/collider.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/render/renderer.h"
#include "engine/ui/text/rich_text.h"
#include "objects/drag_animation.h"
#include "objects/drop_area.h"

namespace game {

// Hides everything below its object (pictures, sounds, drop areas, colliders) while enabled and restores
// exactly what it hid when disabled: what was already off, or came on meanwhile, is left alone.
class HideBaby : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<HideBaby>&) {}
  std::vector<engine::Ref<engine::Renderer>> renderers;
  std::vector<engine::Ref<engine::AudioSource>> audioSources;
  std::vector<engine::Ref<DropArea>> dropAreas;
  std::vector<engine::Ref<engine::Collider>> colliders;
  void onEnable() override;
  void onDisable() override;
};

// While enabled, the canvas group of every scene object tagged "mainGUI" is not interactive.
class DisableMainGUI : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<DisableMainGUI>&) {}
  void onEnable() override { setInteractable(false); }
  void onDisable() override { setInteractable(true); }

 private:
  void setInteractable(bool on);
};

// Keeps `behaviours` on only while the drag-to-open object is open (requireExpansion) or only while it is
// closed (requireExpansion false); off while it animates after a drag, and off while this is disabled.
class ActivateInBook : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ActivateInBook>& b);
  engine::Ref<DragAnimation> dragAnimation;
  bool requireExpansion = true;
  std::vector<engine::Ref<engine::Behaviour>> behaviours;

  bool actived() const;
  void setup(bool enable);
  void draggedExpansion() { setup(false); }
  void changeExpansion() { setup(actived()); }
  void onEnable() override { setup(actived()); }
  void onDisable() override { setup(false); }
};

// Each frame, `disable` is enabled exactly while the advanced text on this object is empty.
class DisableWhenWithText : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<DisableWhenWithText>& b);
  engine::Ref<engine::Behaviour> disable;
  engine::Ref<engine::RichText> text;  // found when first active
  void start() override;
  void update() override;
};

}  // namespace game
