/*
 * Places buttons from the positions of other things. The sliding one works in two stages: setup()
 * takes a snapshot of the reference button's position and icon rectangle, then expansion() turns
 * the bar's expansion into a sideways offset from that snapshot, so setup() has to run first and
 * again when the reference moves or changes size. The one tied to a world object keeps no
 * snapshot: it projects its target afresh at each setup() and does not follow it in between.
 */
#include "controls/button_positioning.h"

#include "controls/my_button.h"
#include "engine/render/camera.h"
#include "engine/world.h"

namespace game {

void ButtonPositioning::describe(engine::TypeBuilder<ButtonPositioning>& b) {
  b.field("reference", &ButtonPositioning::reference)
      .field("selfSize", &ButtonPositioning::selfSize)
      .field("refSize", &ButtonPositioning::refSize)
      .field("interSize", &ButtonPositioning::interSize)
      .field("multiplier", &ButtonPositioning::multiplier)
      .field("enableInStart", &ButtonPositioning::enableInStart)
      .field("copyPositionOnDisabling", &ButtonPositioning::copyPositionOnDisabling)
      .field("directPosition", &ButtonPositioning::directPosition)
      .method("setup", &ButtonPositioning::setup)
      .method("expansion", &ButtonPositioning::expansion)
      .method("resizeIconInterSpace", &ButtonPositioning::resizeIconInterSpace);
}

void ButtonPositioning::setup() {
  button = getComponent<MyButton>();
  MyButton* ref = reference.get();
  if (!ref) return;
  // Read in the same space that expansion() writes in; changing directPosition afterwards needs
  // another setup().
  const engine::Vec3 p = directPosition ? ref->transform().position() : ref->position();
  refPosition = {p.x, p.y};
  iconSize = ref->size();
}

void ButtonPositioning::expansion(float e) {
  lastExpansion = e;
  MyButton* own = button.get();
  if (!own) return;
  // With the default factors, an own width of 100, an icon width of 80 and an inter-space of 10,
  // the offset is 50 + 40 + 10 = 100, so e = 0.5 puts the button 50 to the right of the reference.
  const float offset =
      multiplier * (selfSize * own->size().width + refSize * iconSize.width + interSize * iconInterSpace);
  const engine::Vec2 at = refPosition + engine::Vec2(offset * e, 0);
  if (directPosition) {
    own->transform().setPosition({at.x, at.y, own->transform().position().z});
  } else {
    own->setPosition({at.x, at.y, own->position().z});
  }
}

void ButtonPositioning::resizeIconInterSpace(float space) {
  iconInterSpace = space;
  // Replays the last expansion, 1 until expansion() is first called, so the new spacing shows at
  // once.
  expansion(lastExpansion);
}

void ButtonPositioning::start() {
  if (!enableInStart) return;
  setup();
  sendMessageUpwards("resendGuiSetup");
}

void ButtonPositioning::onDisable() {
  if (engine::Object* copy = copyPositionOnDisabling.get()) copy->transform().setPosition(transform().position());
}

void ButtonPositioningReference::describe(engine::TypeBuilder<ButtonPositioningReference>& b) {
  b.field("reference", &ButtonPositioningReference::reference)
      .field("referenceCamera", &ButtonPositioningReference::referenceCamera)
      .method("setup", &ButtonPositioningReference::setup);
}

void ButtonPositioningReference::awake() {
  if (!referenceCamera) referenceCamera = engine::Camera::main(world());
}

MyButton* ButtonPositioningReference::button() const { return getComponent<MyButton>(); }

void ButtonPositioningReference::setup() {
  MyButton* own = button();
  engine::Object* target = reference.get();
  engine::Camera* camera = referenceCamera.get();
  if (!own || !target || !camera) return;
  const engine::Vec3 p = camera->worldToScreenPoint(target->transform().position());
  own->setPosition({p.x, p.y, own->position().z});
}

}  // namespace game
