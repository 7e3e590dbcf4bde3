/*
 * Reads the render resource kinds from JSON, tracks cameras and renderers, and paints a simple
 * picture of what a camera sees. The loaders are registered with the world's resources when a
 * RenderSystem is made; each returns null after logging an error with the JSON path. In the
 * rendering phase the renderers' visibility is updated first, then the cameras' onPostRender
 * events are raised in depth order. Painting is separate: paint fills flat boxes, far to near,
 * with no depth buffer, and puts the screen pictures on top.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/immediate_gui.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/quality.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_picture.h"
#include "engine/render/sprite.h"
#include "engine/world.h"

namespace engine {
namespace {

// ---- Reading the render resource files ----

// Reports "FILE: $.PATH: message" and gives false.
struct FileErrors {
  const std::string& file;
  bool operator()(const std::string& path, const std::string& message) const {
    Log::error(file + ": $" + path + ": " + message);
    // The constant false serves the bool readers directly; loaders that return pointers drop it
    // with the comma operator and give nullptr.
    return false;
  }
};

// Needs exactly n numbers and room for n floats at out; callers pass the address of a first member
// such as v.x and count on the others following it in memory. Numbers before a bad element have
// already been written when it fails.
bool readNumbers(const Json& j, float* out, int n, const std::string& path, const FileErrors& fail) {
  if (!j.is_array() || static_cast<int>(j.size()) != n)
    return fail(path, "expected an array of " + std::to_string(n) + " numbers");
  for (int i = 0; i < n; ++i) {
    if (!j[i].is_number()) return fail(path, "expected an array of " + std::to_string(n) + " numbers");
    out[i] = j[i].get<float>();
  }
  return true;
}

// The vector type sets how many numbers an element needs: two for Vec2, three for Vec3. A bad
// fifth vertex is reported under ".vertices[4]".
template <class V>
bool readVectors(const Json& j, std::vector<V>& out, const std::string& path, const FileErrors& fail) {
  if (!j.is_array()) return fail(path, "expected an array");
  out.clear();
  for (size_t i = 0; i < j.size(); ++i) {
    V v(0);
    if (!readNumbers(j[i], &v.x, V::length(), path + "[" + std::to_string(i) + "]", fail)) return false;
    out.push_back(v);
  }
  return true;
}

bool readInts(const Json& j, std::vector<int>& out, const std::string& path, const FileErrors& fail) {
  if (!j.is_array()) return fail(path, "expected an array of indices");
  out.clear();
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number_integer()) return fail(path + "[" + std::to_string(i) + "]", "expected an index");
    out.push_back(j[i].get<int>());
  }
  return true;
}

// Takes three or four numbers, and three leave alpha at 1. Text forms such as "#RRGGBB" are not
// accepted here, unlike in readColor.
bool readColorValue(const Json& j, Color& out, const std::string& path, const FileErrors& fail) {
  float c[4] = {0, 0, 0, 1};
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return fail(path, "expected a colour [r, g, b, a]");
  if (!readNumbers(j, c, static_cast<int>(j.size()), path, fail)) return false;
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

// An absent key counts as success and leaves the default in place, so calls can be chained and
// only a value of the wrong type stops the load.
bool readFlag(const Json& j, const char* key, bool& out, const FileErrors& fail) {
  if (!j.contains(key)) return true;
  if (!j[key].is_boolean()) return fail(std::string(".") + key, "expected true or false");
  out = j[key].get<bool>();
  return true;
}

std::shared_ptr<Resource> loadTexture(const Json& j, const std::string& file) {
  FileErrors fail{file};
  if (!j.contains("file") || !j["file"].is_string())
    return fail(".file", "a texture needs the name of its picture file"), nullptr;
  std::string picture = j["file"].get<std::string>(), error;
  auto read = readFileNextTo(file, picture, error);
  if (!read) return fail(".file", error), nullptr;
  std::vector<std::uint8_t> bytes(read->begin(), read->end());
  auto t = std::make_shared<Texture2D>();
  if (!t->loadImage(bytes))
    return fail(".file", picture + " is not a PNG or JPEG picture of at most " + std::to_string(kMaxTextureSide) +
                             " pixels a side"),
           nullptr;
  if (!readFlag(j, "readable", t->readable, fail) || !readFlag(j, "mipmaps", t->mipmaps, fail) ||
      !readFlag(j, "linear", t->linear, fail))
    return nullptr;
  return t;
}

std::shared_ptr<Resource> loadRenderTexture(const Json& j, const std::string& file) {
  FileErrors fail{file};
  int size[2] = {0, 0};
  const char* keys[2] = {"width", "height"};
  for (int i = 0; i < 2; ++i) {
    // Compared as a double, so a number beyond int's range cannot wrap into range.
    if (!j.contains(keys[i]) || !j[keys[i]].is_number_integer() || j[keys[i]].get<double>() <= 0 ||
        j[keys[i]].get<double>() > kMaxTextureSide)
      return fail(std::string(".") + keys[i],
                  "expected a positive number of pixels, at most " + std::to_string(kMaxTextureSide)),
             nullptr;
    size[i] = j[keys[i]].get<int>();
  }
  int depth = 24;
  if (j.contains("depth")) {
    if (!j["depth"].is_number_integer()) return fail(".depth", "expected a number of bits"), nullptr;
    depth = j["depth"].get<int>();
  }
  auto format = RenderTextureFormat::Default;
  if (j.contains("format")) {
    // A format that is not a string becomes empty text and so ends in the same error as an unknown
    // name.
    std::string f = j["format"].is_string() ? j["format"].get<std::string>() : "";
    if (f == "ARGB32") format = RenderTextureFormat::ARGB32;
    else if (f == "Depth") format = RenderTextureFormat::Depth;
    else if (f != "Default") return fail(".format", "expected \"ARGB32\", \"Depth\" or \"Default\""), nullptr;
  }
  return std::make_shared<RenderTexture>(size[0], size[1], depth, format);
}

std::shared_ptr<Resource> loadSprite(Resources& res, const Json& j, const std::string& file) {
  FileErrors fail{file};
  if (!j.contains("texture") || !j["texture"].is_string())
    return fail(".texture", "a sprite needs the name of its texture"), nullptr;
  // The texture has to load first, since the default rectangle below is its full size.
  auto texture = res.load<Texture2D>(j["texture"].get<std::string>());
  if (!texture) return fail(".texture", "no texture \"" + j["texture"].get<std::string>() + "\""), nullptr;
  Rect rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  if (j.contains("rect")) {
    const Json& r = j["rect"];
    if (r.is_array()) {
      if (!readNumbers(r, &rect.x, 4, ".rect", fail)) return nullptr;
    } else if (r.is_object()) {
      // Keys left out keep the whole texture's values: {"width": 16} on a 64 by 32 texture gives x
      // 0, y 0, width 16, height 32.
      for (auto [key, dst] :
           {std::pair{"x", &rect.x}, {"y", &rect.y}, {"width", &rect.width}, {"height", &rect.height}})
        if (r.contains(key)) {
          if (!r[key].is_number()) return fail(std::string(".rect.") + key, "expected a number"), nullptr;
          *dst = r[key].get<float>();
        }
    } else {
      return fail(".rect", "expected {\"x\", \"y\", \"width\", \"height\"}"), nullptr;
    }
  }
  Vec2 pivot(0.5f);
  Vec4 border(0);
  float ppu = 100;
  if (j.contains("pivot") && !readNumbers(j["pivot"], &pivot.x, 2, ".pivot", fail)) return nullptr;
  if (j.contains("border") && !readNumbers(j["border"], &border.x, 4, ".border", fail)) return nullptr;
  if (j.contains("pixelsPerUnit")) {
    if (!j["pixelsPerUnit"].is_number() || !(j["pixelsPerUnit"].get<float>() > 0))
      return fail(".pixelsPerUnit", "expected a positive number"), nullptr;
    ppu = j["pixelsPerUnit"].get<float>();
  }
  return Sprite::create(texture, rect, pivot, ppu, border);
}

std::shared_ptr<Resource> loadShader(const Json& j, const std::string& file) {
  FileErrors fail{file};
  auto shader = std::make_shared<Shader>();
  // A shader without properties is valid; hasProperty is then false for every name.
  if (!j.contains("properties")) return shader;
  if (!j["properties"].is_object()) return fail(".properties", "expected {\"_Name\": \"type\", ...}"), nullptr;
  for (auto& [name, type] : j["properties"].items()) {
    std::string t = type.is_string() ? type.get<std::string>() : "";
    ShaderPropertyType kind;
    if (t == "float" || t == "range") kind = ShaderPropertyType::Float;
    else if (t == "color") kind = ShaderPropertyType::Color;
    else if (t == "vector") kind = ShaderPropertyType::Vector;
    else if (t == "texture") kind = ShaderPropertyType::Texture;
    else
      return fail(".properties." + name, "expected \"float\", \"range\", \"color\", \"vector\" or \"texture\""),
             nullptr;
    shader->properties[name] = kind;
  }
  return shader;
}

// Fills the material step by step and hands it out only when every part was read. A shader or
// texture that it names and that cannot be loaded fails the whole material.
std::shared_ptr<Resource> loadMaterial(Resources& res, const Json& j, const std::string& file) {
  FileErrors fail{file};
  auto shader = Shader::standard();
  if (j.contains("shader")) {
    if (!j["shader"].is_string()) return fail(".shader", "expected a shader name"), nullptr;
    shader = res.load<Shader>(j["shader"].get<std::string>());
    if (!shader) return fail(".shader", "no shader \"" + j["shader"].get<std::string>() + "\""), nullptr;
  }
  auto m = std::make_shared<Material>(shader);
  // Read before "colors", so a "_Color" entry there overrides this one.
  if (j.contains("color")) {
    Color c;
    if (!readColorValue(j["color"], c, ".color", fail)) return nullptr;
    m->setColor(c);
  }
  // Walks one optional object of named values and passes each entry to read with its full path,
  // such as ".floats._F". A missing object counts as success; the first failing entry ends the
  // walk.
  auto eachOf = [&](const char* key, auto&& read) {
    if (!j.contains(key)) return true;
    if (!j[key].is_object()) return fail(std::string(".") + key, "expected {\"_Name\": value, ...}");
    for (auto& [name, value] : j[key].items())
      if (!read(name, value, std::string(".") + key + "." + name)) return false;
    return true;
  };
  bool ok = eachOf("floats",
                   [&](const std::string& name, const Json& v, const std::string& path) {
                     if (!v.is_number()) return fail(path, "expected a number");
                     m->setFloat(name, v.get<float>());
                     return true;
                   }) &&
            eachOf("colors",
                   [&](const std::string& name, const Json& v, const std::string& path) {
                     Color c;
                     if (!readColorValue(v, c, path, fail)) return false;
                     m->setColor(name, c);
                     return true;
                   }) &&
            eachOf("vectors",
                   [&](const std::string& name, const Json& v, const std::string& path) {
                     Vec4 x(0);
                     if (!readNumbers(v, &x.x, 4, path, fail)) return false;
                     m->setVector(name, x);
                     return true;
                   }) &&
            eachOf("textures", [&](const std::string& name, const Json& v, const std::string& path) {
              if (!v.is_string()) return fail(path, "expected a texture name");
              auto t = res.load<Texture>(v.get<std::string>());
              if (!t) return fail(path, "no texture \"" + v.get<std::string>() + "\"");
              m->setTexture(name, t);
              return true;
            });
  return ok ? m : nullptr;
}

std::shared_ptr<Resource> loadMesh(const Json& j, const std::string& file) {
  FileErrors fail{file};
  auto mesh = std::make_shared<Mesh>();
  // Vertices are read ahead of the triangles, because the index checks below compare with their
  // count.
  if (j.contains("vertices") && !readVectors(j["vertices"], mesh->vertices, ".vertices", fail)) return nullptr;
  if (j.contains("normals") && !readVectors(j["normals"], mesh->normals, ".normals", fail)) return nullptr;
  if (j.contains("uv") && !readVectors(j["uv"], mesh->uv, ".uv", fail)) return nullptr;
  if (j.contains("uv2") && !readVectors(j["uv2"], mesh->uv2, ".uv2", fail)) return nullptr;
  // Sub-meshes with the JSON path of each list.
  std::vector<std::pair<std::vector<int>, std::string>> lists;
  // "subMeshes" wins when both keys are present; "triangles" becomes a single sub-mesh.
  if (j.contains("subMeshes")) {
    if (!j["subMeshes"].is_array()) return fail(".subMeshes", "expected an array of triangle lists"), nullptr;
    for (size_t i = 0; i < j["subMeshes"].size(); ++i) lists.push_back({{}, ".subMeshes[" + std::to_string(i) + "]"});
  } else if (j.contains("triangles")) {
    lists.push_back({{}, ".triangles"});
  }
  // Must come before the loop, since setTriangles refuses a sub-mesh index at or above the count.
  // A mesh without lists still gets one empty sub-mesh.
  mesh->setSubMeshCount(std::max<int>(1, static_cast<int>(lists.size())));
  for (size_t i = 0; i < lists.size(); ++i) {
    auto& [triangles, path] = lists[i];
    if (!readInts(j.contains("subMeshes") ? j["subMeshes"][i] : j["triangles"], triangles, path, fail)) return nullptr;
    if (triangles.size() % 3 != 0) return fail(path, "the number of indices is not a multiple of 3"), nullptr;
    // Mesh::setTriangles makes the same checks, but it would only log and leave the sub-mesh
    // empty; testing here names the JSON path and fails the load.
    for (int index : triangles)
      if (index < 0 || index >= static_cast<int>(mesh->vertices.size()))
        return fail(path, "index " + std::to_string(index) + " is out of the vertex range"), nullptr;
    mesh->setTriangles(std::move(triangles), static_cast<int>(i));
  }
  // setTriangles has already updated the bounds for listed triangles; this covers a mesh with
  // vertices only.
  mesh->recalculateBounds();
  return mesh;
}

std::shared_ptr<Resource> loadShaderVariants(const Json& j, const std::string& file) {
  FileErrors fail{file};
  auto c = std::make_shared<ShaderVariantCollection>();
  if (!j.contains("shaders")) return c;
  if (!j["shaders"].is_array()) return fail(".shaders", "expected an array of shader names"), nullptr;
  for (const auto& s : j["shaders"]) {
    if (!s.is_string()) return fail(".shaders", "expected an array of shader names"), nullptr;
    c->shaders.push_back(s.get<std::string>());
  }
  return c;
}

// ---- Painting ----

// Covers the pixels whose centres lie in [x0, x1) x [y0, y1), within `clip`; blends unless `replace`.
void fillBox(Texture2D& out, float x0, float y0, float x1, float y1, const Rect& clip, Color c, bool replace) {
  // Clipping comes first, as floats; the integer limits below then also hold the box inside the
  // texture, because the pixel writes are not checked.
  x0 = std::max(x0, clip.x), y0 = std::max(y0, clip.y);
  x1 = std::min(x1, clip.xMax()), y1 = std::min(y1, clip.yMax());
  // A pixel's centre is at its index plus 0.5, so ceil(x - 0.5) is the first pixel with its centre
  // at or after x: 1.5 to 3.5 covers pixels 1 and 2. Boxes that share an edge do not both paint a
  // pixel there.
  int ix0 = std::max(0, static_cast<int>(std::ceil(x0 - 0.5f)));
  int iy0 = std::max(0, static_cast<int>(std::ceil(y0 - 0.5f)));
  int ix1 = std::min(out.width(), static_cast<int>(std::ceil(x1 - 0.5f)));
  int iy1 = std::min(out.height(), static_cast<int>(std::ceil(y1 - 0.5f)));
  if (ix0 >= ix1 || iy0 >= iy1) return;
  auto src = c.toBytes();
  float a = maths::clamp01(c.a);
  auto& px = out.rgba();
  bool rgb = out.format() == TextureFormat::RGB24;
  for (int y = iy0; y < iy1; ++y) {
    std::uint8_t* row = px.data() + (static_cast<size_t>(y) * out.width()) * 4;
    for (int x = ix0; x < ix1; ++x) {
      std::uint8_t* d = row + x * 4;
      if (replace || a >= 1) {
        for (int k = 0; k < 4; ++k) d[k] = src[k];
      } else {
        // Blending by alpha: source 200 at alpha 0.25 over 100 gives 50 + 75 = 125.
        for (int k = 0; k < 3; ++k) d[k] = static_cast<std::uint8_t>(std::lround(src[k] * a + d[k] * (1 - a)));
        // Coverage builds up instead: alpha 0.5 over an empty pixel gives 128, over an opaque one
        // 255.
        d[3] = static_cast<std::uint8_t>(std::lround(255 * a + d[3] * (1 - a)));
      }
      // RGB24 has no alpha of its own, so the fourth byte is held at 255.
      if (rgb) d[3] = 255;
    }
  }
}

}  // namespace

// ---- The render system ----

RenderSystem::RenderSystem(World& world) : world_(world) {
  Resources& res = world.resources();
  res.addKind("texture", loadTexture);
  res.addKind("renderTexture", loadRenderTexture);
  res.addKind("sprite", [&res](const Json& j, const std::string& f) { return loadSprite(res, j, f); });
  res.addKind("shader", loadShader);
  res.addKind("material", [&res](const Json& j, const std::string& f) { return loadMaterial(res, j, f); });
  res.addKind("mesh", loadMesh);
  res.addKind("shaderVariantCollection", loadShaderVariants);
  handler_ = world.addPhaseHandler(Phase::Rendering, [this] { renderFrame(); });
  world.service<ImmediateGui>();
}

// The handler's lambda holds this; left in place, it would call renderFrame on a destroyed object.
RenderSystem::~RenderSystem() { world_.removePhaseHandler(handler_); }

// The size is compared on each call, so fetch the screen anew after the app's size may have
// changed; a reference kept from before is not resized until this is called again.
Texture2D& RenderSystem::screen() {
  const App& app = world_.app();
  if (screen_.width() != app.screenWidth || screen_.height() != app.screenHeight)
    screen_.resize(app.screenWidth, app.screenHeight);
  return screen_;
}

// Gives plain pointers to the objects that still exist, in list order. They are a snapshot: code
// that may destroy objects while walking has to hold Refs instead, as updateVisibility and
// renderFrame do.
template <class T>
static std::vector<T*> alive(const std::vector<Ref<T>>& list) {
  std::vector<T*> out;
  for (auto& r : list)
    if (T* t = r.get()) out.push_back(t);
  return out;
}

std::vector<Camera*> RenderSystem::cameras() const { return alive(cameras_); }
std::vector<Renderer*> RenderSystem::renderers() const { return alive(renderers_); }

// Removing first prevents duplicates and moves a camera that is added again to the end, which
// decides its place among cameras of equal depth.
void RenderSystem::add(Camera* c) {
  remove(c);
  cameras_.emplace_back(c);
}
void RenderSystem::remove(Camera* c) {
  // Also sweeps out references whose object is gone.
  std::erase_if(cameras_, [c](const Ref<Camera>& r) { return !r || r.get() == c; });
}
void RenderSystem::add(Renderer* r) {
  remove(r);
  renderers_.emplace_back(r);
}
void RenderSystem::remove(Renderer* r) {
  std::erase_if(renderers_, [r](const Ref<Renderer>& x) { return !x || x.get() == r; });
}

void RenderSystem::updateVisibility() {
  struct View {
    const Camera* camera;
    Mat4 viewProjection;
  };
  std::vector<View> views;
  for (Camera* c : cameras())
    if (c->isActiveAndEnabled()) views.push_back({c, c->projectionMatrix() * c->worldToCameraMatrix()});
  // Hooks may turn renderers on or off: walk a copy and look each one up again.
  auto list = renderers_;
  for (auto& ref : list) {
    Renderer* r = ref.get();
    // Inactive renderers are passed over, so this method leaves their visibility as it was.
    if (!r || !r->isActiveAndEnabled()) continue;
    Bounds b = r->bounds();
    int layer = r->object().layer();
    // One camera that draws the layer and has the bounds in its frustum is enough; with no active
    // camera every renderer tested becomes not visible.
    bool seen = std::any_of(views.begin(), views.end(), [&](const View& v) {
      return v.camera->drawsLayer(layer) && Camera::inFrustum(v.viewProjection, b);
    });
    r->setVisible(seen);
  }
}

void RenderSystem::renderFrame() {
  updateVisibility();
  // A copy, since handlers of onPostRender may add or remove cameras.
  std::vector<Ref<Camera>> order(cameras_.begin(), cameras_.end());
  // Lower depth goes first, and equal depths keep the order of adding: depths 1, 0, 1 run as
  // second, first, third.
  std::stable_sort(order.begin(), order.end(),
                   [](const Ref<Camera>& a, const Ref<Camera>& b) { return a && b && a->depth < b->depth; });
  // Checked again at its turn, because an earlier handler may have switched the camera off or
  // destroyed it.
  for (auto& ref : order)
    if (Camera* c = ref.get(); c && c->isActiveAndEnabled()) c->onPostRender.raise(*c);
}

void RenderSystem::paint(const Camera& camera, Texture2D& out) {
  int w = camera.targetWidth(), h = camera.targetHeight();
  if (out.width() != w || out.height() != h) out.resize(w, h);
  Rect view = camera.pixelRect();
  // A skybox is painted as the plain background colour. With other clear flags this step is
  // skipped and the boxes go over the pixels already there.
  if (camera.clearFlags == CameraClearFlags::Skybox || camera.clearFlags == CameraClearFlags::SolidColor)
    fillBox(out, view.x, view.y, view.xMax(), view.yMax(), view, camera.backgroundColor, true);

  // The renderers in view, far to near.
  Mat4 toCamera = camera.worldToCameraMatrix();
  Mat4 projection = camera.projectionMatrix();
  Mat4 viewProjection = projection * toCamera;
  struct Item {
    Renderer* renderer;
    Bounds bounds;
    float distance;
  };
  std::vector<Item> items;
  for (Renderer* r : renderers()) {
    if (!r->isActiveAndEnabled() || !camera.drawsLayer(r->object().layer())) continue;
    Bounds b = r->bounds();
    if (!Camera::inFrustum(viewProjection, b)) continue;
    items.push_back({r, b, maths::multiplyPoint3x4(toCamera, b.center).z});
  }
  // Distance is the camera-space z of the bounds' centre. Nearer boxes must be painted later to
  // cover the farther ones; equal distances keep the order of adding.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });
  for (const Item& item : items) {
    Vec2 lo(INFINITY), hi(-INFINITY);
    for (Vec3 corner : item.bounds.corners()) {
      Vec3 v = maths::multiplyPoint3x4(toCamera, corner);
      // Under perspective, dividing by a w of zero or less would blow up the point or flip it to
      // the other side. With a near plane of 0.3, a corner at z -2 is projected from 0.3.
      v.z = std::max(v.z, camera.nearClipPlane);  // corners behind the near plane are drawn on it
      Vec4 clip = projection * Vec4(v, 1);
      Vec2 ndc = Vec2(clip) / clip.w;
      // From -1..1 to pixels of the view: with x 100 and width 200, ndc 0.5 lands at 100 + 0.75 *
      // 200 = 250.
      Vec2 p{view.x + (ndc.x * 0.5f + 0.5f) * view.width, view.y + (ndc.y * 0.5f + 0.5f) * view.height};
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    fillBox(out, lo.x, lo.y, hi.x, hi.y, view, item.renderer->paintColor(), false);
  }

  // The screen-space overlay on top, lowest z first.
  std::vector<ScreenPicture*> pictures;
  for (ScreenPicture* p : world_.findObjectsOfType<ScreenPicture>())
    if (p->enabled() && camera.drawsLayer(p->object().layer())) pictures.push_back(p);
  std::stable_sort(pictures.begin(), pictures.end(), [](ScreenPicture* a, ScreenPicture* b) {
    return a->transform().position().z < b->transform().position().z;
  });
  for (ScreenPicture* p : pictures) {
    Rect r = p->screenRect(camera);
    Color c = p->drawnColor();
    // No texels are drawn: the texture only tints the box by its average colour.
    if (p->texture) c = c * p->texture->averageColor();
    fillBox(out, r.x, r.y, r.xMax(), r.yMax(), view, c, false);
  }
}

// The RenderSystem constructor registers the loaders, so call this before loading render
// resources.
RenderSystem& installRender(World& world) { return world.service<RenderSystem>(); }

std::shared_ptr<Texture2D> renderToTexture(Camera& camera, int width, int height) {
  // Sizes of zero or less mean the camera's target size, read here before the target is exchanged.
  if (width <= 0) width = camera.targetWidth();
  if (height <= 0) height = camera.targetHeight();
  auto target = RenderTexture::getTemporary(width, height, 24);
  // Remembered so that the camera gets its own target back after the render.
  auto own = camera.targetTexture;
  camera.targetTexture = target;
  camera.render();
  camera.targetTexture = own;
  auto picture = std::make_shared<Texture2D>(width, height, TextureFormat::RGB24, false);
  // The pixels are copied out because the temporary is released on the next line and must not be
  // used after that.
  picture->copyFrom(target->pixels(), 0, 0, width, height, 0, 0);
  RenderTexture::releaseTemporary(target);
  return picture;
}

}  // namespace engine
