/*
 * Runs the onGUI pass of the drawing phase and records what the behaviours draw as a list of
 * calls. The constructor hooks runPass into the world's drawing phase and the destructor unhooks
 * it, so the world must outlive this object. During a pass the drawing functions fill in a
 * GuiDrawCall and hand it to record, which stamps it with the current caller, matrix and colour.
 */
#include "engine/render/immediate_gui.h"

#include "engine/log.h"
#include "engine/world.h"

namespace engine {

ImmediateGui::ImmediateGui(World& world) : world_(world) {
  handler_ = world.addPhaseHandler(Phase::Drawing, [this] { runPass(); });
}

ImmediateGui::~ImmediateGui() { world_.removePhaseHandler(handler_); }

void ImmediateGui::runPass() {
  // The drawing behaviours among loaded objects, found again only when some behaviour started or stopped running.
  if (world_.runningVersion() != clientsVersion_) {
    clientsVersion_ = world_.runningVersion();
    clients_.clear();
    world_.forEachObject([&](Object& o) {
      for (Component* c : o.components())
        if (auto* gui = dynamic_cast<IImmediateGui*>(c))
          if (auto* b = dynamic_cast<Behaviour*>(c); b && b->enabled()) clients_.push_back({Ref<Component>(c), gui});
      return true;
    });
  }
  auto clients = clients_;  // a drawing behaviour may turn others on or off
  calls_.clear();
  ++passes_;
  inPass_ = true;
  for (auto& client : clients) {
    // A null component also makes the cast null, so the check below covers both a missing
    // component and a disabled one.
    Component* c = client.component.get();
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!b || !b->isActiveAndEnabled()) continue;  // turned off by an earlier one
    caller_ = c;
    matrix_ = Mat4(1);
    color = Color::white;
    world_.guardedCall(c, "onGUI", [&] { client.gui->onGUI(*this); });
  }
  caller_ = nullptr;
  inPass_ = false;
}

bool ImmediateGui::record(GuiDrawCall call) {
  if (!inPass_) {
    Log::warning("Immediate-mode drawing outside onGUI is ignored");
    return false;
  }
  call.caller = caller_;
  call.matrix = matrix_;
  call.color = color;
  // Inverted infinities let the first corner set both bounds. All four corners are needed: a 10 by
  // 10 square turned 45 degrees about its centre spans about 14.1, yet its min and max corners
  // alone would give a box of zero width.
  Vec2 lo(INFINITY), hi(-INFINITY);
  for (Vec2 corner :
       {call.rect.min(), call.rect.max(), Vec2(call.rect.x, call.rect.yMax()), Vec2(call.rect.xMax(), call.rect.y)}) {
    Vec2 p = Vec2(matrix_ * Vec4(corner, 0, 1));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  call.screenRect = Rect::fromMinMax(lo, hi);
  calls_.push_back(std::move(call));
  return true;
}

namespace {
GuiDrawCall textureCall(Rect r, std::shared_ptr<Texture> texture) {
  GuiDrawCall call;
  call.kind = GuiDrawCall::Kind::Texture;
  call.rect = r;
  call.texture = std::move(texture);
  return call;
}
}  // namespace

void ImmediateGui::drawTexture(Rect r, std::shared_ptr<Texture> texture, ScaleMode mode) {
  GuiDrawCall call = textureCall(r, std::move(texture));
  call.scaleMode = mode;
  record(std::move(call));
}

void ImmediateGui::drawTextureWithTexCoords(Rect r, std::shared_ptr<Texture> texture, Rect texCoords) {
  GuiDrawCall call = textureCall(r, std::move(texture));
  call.texCoords = texCoords;
  record(std::move(call));
}

void ImmediateGui::label(Rect r, std::string_view text) {
  GuiDrawCall call;
  call.kind = GuiDrawCall::Kind::Label;
  call.rect = r;
  call.text = text;
  record(std::move(call));
}

std::string ImmediateGui::textField(std::string_view name, Rect r, std::string_view text) {
  std::string result(text);
  // Typed text is handed over once, and only during a pass, so it waits until the focused field is
  // next drawn. Taking it before recording makes the recorded text match the returned one.
  if (inPass_ && !name.empty() && name == focused_ && typed_) {
    result = std::move(*typed_);
    typed_.reset();
  }
  GuiDrawCall call;
  call.kind = GuiDrawCall::Kind::TextField;
  call.rect = r;
  call.text = result;
  call.control = name;
  record(std::move(call));
  return result;
}

void ImmediateGui::rotateAroundPivot(float degrees, Vec2 pivot) {
  // Read right to left: move the pivot to the origin, turn, move back. With pivot (100, 50) and 90
  // degrees, (110, 50) goes to (100, 60).
  Mat4 turn = glm::translate(Mat4(1), Vec3(pivot, 0)) * glm::mat4_cast(maths::angleAxis(degrees, {0, 0, 1})) *
              glm::translate(Mat4(1), Vec3(-pivot, 0));
  // Multiplying on the left applies the turn after the existing matrix, so the pivot is in already
  // transformed coordinates.
  matrix_ = turn * matrix_;
}

Vec2 ImmediateGui::screenToGui(Vec2 screen) const {
  // The flip is its own inverse, which is why guiToScreen can reuse it: at height 1080, y 100
  // becomes 980 and then 100 again.
  return {screen.x, static_cast<float>(world_.app().screenHeight) - screen.y};
}

}  // namespace engine
