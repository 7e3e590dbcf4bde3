#pragma once
// Immediate-mode drawing. Coordinates are pixels from the top left of the screen, y down. Once per frame, in
// the drawing phase (after the cameras), every enabled behaviour on an active object that implements
// IImmediateGui gets onGUI, in load order and then hierarchy and component order. Before each onGUI the
// matrix is reset to identity and the colour to white. Every call of the pass is recorded (the list is
// emptied when the next pass begins); calls outside a pass are dropped with a warning line.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/maths.h"
#include "engine/render/texture.h"

namespace engine {

class Component;
class ImmediateGui;
class World;

class IImmediateGui {
 public:
  virtual ~IImmediateGui() = default;
  virtual void onGUI(ImmediateGui& gui) = 0;
};

enum class ScaleMode { StretchToFill, ScaleAndCrop, ScaleToFit };

struct GuiDrawCall {
  enum class Kind { Texture, Label, TextField };
  Kind kind = Kind::Texture;
  Component* caller = nullptr;  // whose onGUI made the call
  Rect rect;                    // as given
  Rect screenRect;              // the rectangle's corners moved by the matrix, as a box
  Mat4 matrix{1};
  Color color = Color::white;
  std::shared_ptr<Texture> texture;
  Rect texCoords{0, 0, 1, 1};
  ScaleMode scaleMode = ScaleMode::StretchToFill;
  std::string text;
  std::string control;  // a text field's name
};

class ImmediateGui {
 public:
  explicit ImmediateGui(World& world);
  ~ImmediateGui();
  ImmediateGui(const ImmediateGui&) = delete;
  ImmediateGui& operator=(const ImmediateGui&) = delete;

  void drawTexture(Rect r, std::shared_ptr<Texture> texture, ScaleMode mode = ScaleMode::StretchToFill);
  // Draws the part texCoords (0..1, from the bottom left of the texture) of the texture.
  void drawTextureWithTexCoords(Rect r, std::shared_ptr<Texture> texture, Rect texCoords);
  void label(Rect r, std::string_view text);
  // Returns the text, or what was typed into the field while it had the focus.
  std::string textField(std::string_view name, Rect r, std::string_view text);
  void focusControl(std::string_view name) { focused_ = name; }
  const std::string& focusedControl() const { return focused_; }
  // Device side: replaces the focused field's text at its next draw.
  void typeText(std::string text) { typed_ = std::move(text); }

  // The matrix applied to every rectangle drawn.
  const Mat4& matrix() const { return matrix_; }
  void setMatrix(const Mat4& m) { matrix_ = m; }
  // Turns the matrix by `degrees` about `pivot` (clockwise on screen, as y points down).
  void rotateAroundPivot(float degrees, Vec2 pivot);
  Color color = Color::white;

  // Screen pixels (from the bottom left) to drawing coordinates and back.
  Vec2 screenToGui(Vec2 screen) const;
  Vec2 guiToScreen(Vec2 gui) const { return screenToGui(gui); }

  // The calls of the last (or current) pass.
  const std::vector<GuiDrawCall>& calls() const { return calls_; }
  int passCount() const { return passes_; }
  // The drawing phase's pass; the world runs it every frame.
  void runPass();

 private:
  struct Client {
    Ref<Component> component;
    IImmediateGui* gui;
  };
  std::vector<Client> clients_;
  long clientsVersion_ = -1;
  bool record(GuiDrawCall call);
  World& world_;
  int handler_ = 0;
  bool inPass_ = false;
  Component* caller_ = nullptr;
  Mat4 matrix_{1};
  std::string focused_;
  std::optional<std::string> typed_;
  std::vector<GuiDrawCall> calls_;
  int passes_ = 0;
};

}  // namespace engine
