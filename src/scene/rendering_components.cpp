/*
 * Most components here do their work once, in awake or start, and a few go on each frame or
 * through a routine. Their describe functions bind member names to fields and callable methods.
 * Setup usually finds a renderer, camera or animator first and, if it is missing, writes an error
 * line and leaves the scene as it was. Components that keep a material fetch it in start and test
 * it before use, so a failed start leaves later updates idle. The camera components hand a texture
 * to a camera's target, and they differ in when they take it back.
 */
#include "scene/rendering_components.h"

#include <cmath>
#include <string>

#include "baby/generate_children.h"
#include "engine/component_log.h"
#include "engine/configured_check.h"
#include "engine/object.h"
#include "engine/render/light.h"
#include "engine/render/quality.h"
#include "engine/ui/graphic.h"
#include "engine/world.h"

namespace game {

namespace {

// The renderer on c's object, or null after an error line saying what needed it.
engine::Renderer* rendererOf(engine::Component& c, std::string_view purpose) {
  auto* r = c.getComponent<engine::Renderer>();
  if (!r) engine::logError(c, "no renderer on its object: " + std::string(purpose));
  return r;
}

// The listed renderers that exist; a missing entry is an error line naming its index.
std::vector<engine::Renderer*> listedRenderers(engine::Component& c,
                                               const std::vector<engine::Ref<engine::Renderer>>& list) {
  // The result can be shorter than the list, even empty, so an index into it is not an index into
  // the configured list.
  std::vector<engine::Renderer*> out;
  for (size_t i = 0; i < list.size(); ++i) {
    if (engine::Renderer* r = list[i].get()) out.push_back(r);
    else engine::logError(c, "renderers[" + std::to_string(i) + "] is missing: it is left as it is");
  }
  return out;
}

}  // namespace

// ---- CrossFadeFloat ----

void CrossFadeFloat::describe(engine::TypeBuilder<CrossFadeFloat>& b) {
  b.field("onChangeValue", &CrossFadeFloat::onChangeValue)
      .field("currentValue", &CrossFadeFloat::currentValue)
      .field("speed", &CrossFadeFloat::speed)
      .method("CrossFade", &CrossFadeFloat::CrossFade);
}

void CrossFadeFloat::start() {
  // A negative speed would move the value away from every target and never end the fade.
  engine::checkConfigured(*this, "speed", speed, 1, 0);
  // Listeners get the initial value here, so they agree with currentValue before any fade runs.
  onChangeValue.raise(currentValue);
}

void CrossFadeFloat::CrossFade(float stop) {
  // Two fades at once would both move currentValue, perhaps in opposite directions, and neither
  // might end.
  stopRoutine("fade");
  startRoutine("fade", fade(stop));
}

engine::Routine CrossFadeFloat::fade(float stop) {
  // The direction is fixed once, before the loop. A value already at stop counts as rising, fails
  // the strict test and ends without a yield or an event.
  const bool rising = currentValue <= stop;
  while (rising ? currentValue < stop : currentValue > stop) {
    co_yield nullptr;
    const float step = speed * static_cast<float>(world().deltaTime());
    currentValue += rising ? step : -step;
    // The last step is cut to land exactly on stop, which also ends the loop. From 0 to 1 at speed
    // 2 with frames of 0.3 s, the value goes 0.6, then 1.2, which becomes 1.
    if (rising ? currentValue >= stop : currentValue <= stop) currentValue = stop;
    onChangeValue.raise(currentValue);
  }
}

// ---- CombineMeshes ----

void CombineMeshes::awake() {
  auto* own = getComponent<engine::MeshFilter>();
  if (!own) {
    engine::logError(*this, "no mesh holder (MeshFilter) on its object: nothing is merged");
    return;
  }
  std::vector<engine::CombineInstance> entries;
  // The matrices have to be read in this loop, before the object is moved to the origin below;
  // afterwards they would no longer give the original places.
  for (engine::MeshFilter* h : object().getComponentsInChildren<engine::MeshFilter>()) {
    // A holder without a mesh adds nothing to the merge and stays active.
    if (!h->mesh) continue;
    // Each sub-mesh needs its own entry, so a mesh with three sub-meshes adds three entries with
    // the same matrix.
    for (int s = 0; s < h->mesh->subMeshCount(); ++s)
      entries.push_back({h->mesh, h->transform().localToWorldMatrix(), s});
    // Its own object holds the merge: hiding it would hide the result and everything below.
    if (h != own) h->object().setActive(false);
  }
  // The merge is built in a new mesh because the object's present mesh may itself be one of the
  // sources.
  auto merged = std::make_shared<engine::Mesh>();
  merged->combineMeshes(entries, true, true);
  own->mesh = std::move(merged);
  // The vertices already hold world positions: left at x = 5, the object would draw them 5 units
  // too far along x.
  transform().setPosition(engine::Vec3(0));
  transform().setRotation(engine::maths::identity());
}

// ---- AnimateTexture ----

void AnimateTexture::describe(engine::TypeBuilder<AnimateTexture>& b) {
  b.field("speed", &AnimateTexture::speed)
      .field("noiseSpeed", &AnimateTexture::noiseSpeed)
      .field("secondaryNoiseSpeed", &AnimateTexture::secondaryNoiseSpeed)
      .field("offset", &AnimateTexture::offset)
      .field("offsetNoise", &AnimateTexture::offsetNoise)
      .field("offsetSecondaryNoise", &AnimateTexture::offsetSecondaryNoise);
}

void AnimateTexture::start() {
  if (engine::Renderer* r = rendererOf(*this, "no texture is animated")) material = r->material();
}

void AnimateTexture::update() {
  if (!material) return;
  const float dt = static_cast<float>(world().deltaTime());
  // Writes the phase, then advances it; the remainder keeps the sign of the phase.
  auto channel = [&](const char* property, float& phase, float rate) {
    material->setFloat(property, phase);
    // Keeps the phase within one turn: 0.95 plus 0.1 gives 0.05, and with a negative rate -0.95
    // minus 0.1 gives -0.05.
    phase = std::fmod(phase + rate * dt, 1.0f);
  };
  channel("_Offset", offset, speed);
  // A zero noiseSpeed ends the whole update, so the secondary noise moves only when both noise
  // speeds are non-zero. A skipped channel is not written to the material either.
  if (noiseSpeed == 0) return;
  channel("_AnimationNoise", offsetNoise, noiseSpeed);
  if (secondaryNoiseSpeed == 0) return;
  channel("_AnimationSecondaryNoise", offsetSecondaryNoise, secondaryNoiseSpeed);
}

// ---- MatchTimeOfTheDay ----

void MatchTimeOfTheDay::describe(engine::TypeBuilder<MatchTimeOfTheDay>& b) {
  b.field("updateTime", &MatchTimeOfTheDay::updateTime).field("parameter", &MatchTimeOfTheDay::parameter);
}

void MatchTimeOfTheDay::start() {
  if (!getComponent<engine::Animator>()) {
    engine::logError(*this, "no animator on its object: the time of day is not shown");
    return;
  }
  engine::checkConfigured(*this, "updateTime", updateTime, 60, 0);
  startRoutine("follow", follow());
}

engine::Routine MatchTimeOfTheDay::follow() {
  for (;;) {
    // The animator is looked up on every pass because it may be removed while the routine waits;
    // the loop then goes on without writing. At 06:00 the value is 0.25, at 18:00 it is 0.75.
    if (auto* animator = getComponent<engine::Animator>())
      animator->setFloat(parameter, static_cast<float>(world().clock().localNow().timeOfDay().totalDays()));
    co_yield engine::WaitSeconds{updateTime};
  }
}

// ---- RandomDeformator ----

void RandomDeformator::describe(engine::TypeBuilder<RandomDeformator>& b) {
  b.field("animator", &RandomDeformator::animator)
      .field("standardDeviation", &RandomDeformator::standardDeviation)
      .field("parameters", &RandomDeformator::parameters);
}

// The deviation is kept as data; no random number would reach the animator, so none is drawn.
void RandomDeformator::start() {
  engine::Animator* a = animator.get();
  if (!a) {
    // With nothing listed there is nothing to reset, so a missing animator is not reported.
    if (!parameters.empty()) engine::logError(*this, "no animator: the deformations are left as they are");
    return;
  }
  for (int i = 0; i < a->layerCount(); ++i) {
    const std::string name = a->layerName(i);
    for (const std::string& p : parameters)
      if (p == name) {
        // The layer's name serves as the name of the float parameter too, so one listed string
        // resets both. Names must match exactly, and a listed name without a layer is passed over
        // silently.
        a->setLayerWeight(i, 0);
        a->setFloat(name, 0);
        break;
      }
  }
}

// ---- SetupMaterialAlpha ----

void SetupMaterialAlpha::describe(engine::TypeBuilder<SetupMaterialAlpha>& b) {
  b.field("material", &SetupMaterialAlpha::material)
      .method("SetupAlpha", &SetupMaterialAlpha::SetupAlpha)
      .method("SetupAlphaInverted", &SetupMaterialAlpha::SetupAlphaInverted);
}

void SetupMaterialAlpha::SetupAlpha(float alpha) {
  // The renderer's material is kept in the field after the first successful call, so later calls
  // skip the lookup. After a failure the next call tries again.
  if (!material)
    if (engine::Renderer* r = rendererOf(*this, "no material to fade")) material = r->material();
  if (!material) return;
  // The whole colour is read back first so that red, green and blue survive the change of alpha.
  engine::Color c = material->color();
  c.a = alpha;
  material->setColor(c);
}

// ---- ChangeMaterial, ChangeTexture ----

void ChangeMaterial::describe(engine::TypeBuilder<ChangeMaterial>& b) {
  b.field("material", &ChangeMaterial::material)
      .field("renderers", &ChangeMaterial::renderers)
      .field("onlyNight", &ChangeMaterial::onlyNight);
}

void ChangeMaterial::start() {
  // Tested before the material, so a daytime room gives no error for a missing one. The flag is
  // read just once, so it must be set before this start runs.
  if (onlyNight && !GenerateChildren::isNight) return;
  if (!material) {
    engine::logError(*this, "no material: the renderers keep theirs");
    return;
  }
  for (engine::Renderer* r : listedRenderers(*this, renderers)) r->setMaterial(material);
}

void ChangeTexture::describe(engine::TypeBuilder<ChangeTexture>& b) {
  b.field("texture", &ChangeTexture::texture)
      .field("renderers", &ChangeTexture::renderers)
      .field("onlyNight", &ChangeTexture::onlyNight);
}

void ChangeTexture::start() {
  if (onlyNight && !GenerateChildren::isNight) return;
  if (!texture) {
    engine::logError(*this, "no texture: the renderers keep theirs");
    return;
  }
  // Only the main texture changes here; the rest of each renderer's material stays, whereas
  // ChangeMaterial replaces the material as a whole.
  for (engine::Renderer* r : listedRenderers(*this, renderers)) r->material()->setMainTexture(texture);
}

// ---- ChangeMaterialImage ----

void ChangeMaterialImage::describe(engine::TypeBuilder<ChangeMaterialImage>& b) {
  b.field("image", &ChangeMaterialImage::image);
}

void ChangeMaterialImage::start() {
  if (engine::Renderer* r = rendererOf(*this, "the image is not shown")) material_ = r->material();
}

void ChangeMaterialImage::lateUpdate() {
  // Comparing first avoids a write on frames where nothing changed. A texture set by other code
  // earlier in the frame is replaced here, and a new value of image is picked up the same way.
  if (material_ && material_->mainTexture() != image) material_->setMainTexture(image);
}

// ---- ChangeMaterialWithPlatform ----

void ChangeMaterialWithPlatform::describe(engine::TypeBuilder<ChangeMaterialWithPlatform>& b) {
  b.field("materials", &ChangeMaterialWithPlatform::materials);
}

void ChangeMaterialWithPlatform::awake() {
  const std::string& running = world().app().platform;
  for (const PlatformMaterial& m : materials) {
    if (m.platform != running) continue;
    // The renderer is looked up only after a match, so an object with no entry for this platform
    // keeps its material without an error line.
    if (engine::Renderer* r = rendererOf(*this, "the material for " + running + " is not given"))
      r->setMaterial(m.material);
    // The search ends at the first match even when no renderer was found; later entries for the
    // same platform are ignored.
    return;
  }
}

// ---- SetupScreenTexture ----

void SetupScreenTexture::start() {
  const engine::App& app = world().app();
  engine::Vec3 s = transform().localScale();
  // At 1920 x 1080 a y scale of 1 becomes about 1.78. A height of zero leaves the scale alone
  // instead of dividing by it.
  if (app.screenHeight > 0) s.y *= static_cast<float>(app.screenWidth) / static_cast<float>(app.screenHeight);
  transform().setLocalScale(s);
  // Sent after the scale is set, so receivers that measure the object see its final size.
  world().broadcast(&object(), "generateRectMessage");
  world().broadcast(&object(), "setupPushable");
}

// ---- BackgroundRowList ----

void BackgroundRowList::describe(engine::TypeBuilder<BackgroundRowList>& b) {
  b.field("lines", &BackgroundRowList::lines)
      .field("elementToChange", &BackgroundRowList::elementToChange)
      .method("SetElementToChange", &BackgroundRowList::SetElementToChange)
      .method("ChangeElement", &BackgroundRowList::ChangeElement);
}

void BackgroundRowList::ChangeElement(std::shared_ptr<engine::Sprite> s) {
  // The size is cast to int so that a negative index is compared as a signed number. With an empty
  // list every index is refused.
  if (elementToChange < 0 || elementToChange >= static_cast<int>(lines.size())) {
    engine::logError(*this, "elementToChange " + std::to_string(elementToChange) + " is outside lines (" +
                                std::to_string(lines.size()) + " entries): nothing is replaced");
    return;
  }
  lines[static_cast<size_t>(elementToChange)] = std::move(s);
  layout();
}

void BackgroundRowList::onEnable() { layout(); }

void BackgroundRowList::lateUpdate() {
  std::vector<engine::Object*> now = object().children();
  // The four-iterator form also compares lengths, so added or removed children count as a
  // difference. The stored pointers are only compared, never followed, so a destroyed child does
  // no harm.
  if (!std::equal(now.begin(), now.end(), laidOut_.begin(), laidOut_.end())) layout();
}

void BackgroundRowList::layout() {
  std::vector<engine::Object*> now = object().children();
  // Recorded before the test for empty lines; otherwise lateUpdate would see a difference and call
  // layout again on every frame.
  laidOut_.assign(now.begin(), now.end());
  if (lines.empty()) return;
  // With 3 lines, child 4 shows lines[1]. A child without a picture still uses up its index, so
  // the pattern does not shift.
  for (size_t i = 0; i < now.size(); ++i)
    if (auto* picture = now[i]->getComponent<engine::Image>()) picture->sprite = lines[i % lines.size()];
}

// ---- CopyModel ----

void CopyModel::describe(engine::TypeBuilder<CopyModel>& b) { b.field("model", &CopyModel::model); }

namespace {

void copyChildren(engine::Object& from, engine::Object& to) {
  // Where the child counts differ, only the pairs both sides have are copied; the surplus children
  // keep their pose.
  const int n = std::min(from.childCount(), to.childCount());
  for (int i = 0; i < n; ++i) {
    engine::Object *a = from.child(i), *b = to.child(i);
    b->transform().setLocalPosition(a->transform().localPosition());
    b->transform().setLocalRotation(a->transform().localRotation());
    b->transform().setLocalScale(a->transform().localScale());
    copyChildren(*a, *b);
  }
}

}  // namespace

void CopyModel::update() {
  // The pose of the two top objects is not copied, so the copy can stand anywhere while its parts
  // follow the model.
  if (engine::Object* m = model.get()) copyChildren(*m, object());
}

// ---- TestVisibility ----

void TestVisibility::describe(engine::TypeBuilder<TestVisibility>& b) {
  // Each name is bound twice: as the field that holds the event and as the method that raises it.
  b.field("onBecameVisible", &TestVisibility::onBecameVisible)
      .field("onBecameInvisible", &TestVisibility::onBecameInvisible)
      .method("onBecameVisible", &TestVisibility::becameVisible)
      .method("onBecameInvisible", &TestVisibility::becameInvisible);
}

// ---- Emission ----

void Emission::describe(engine::TypeBuilder<Emission>& b) { b.field("color", &Emission::color); }

void Emission::onEnable() {
  // The colour is handed over only here, so a change to color while enabled shows after the next
  // enable.
  if (engine::Renderer* r = rendererOf(*this, "no emissive colour is given"))
    world().service<engine::RenderSettings>().setEmissive(*r, color);
}

void Emission::onDisable() {
  // A direct lookup is used because a missing renderer was already reported on enabling.
  if (auto* r = getComponent<engine::Renderer>())
    world().service<engine::RenderSettings>().setEmissive(*r, engine::Color{0, 0, 0, 1});
}

// ---- DynamicGISetup, RecalculateLighting ----

void DynamicGISetup::awake() { world().service<engine::QualitySettings>().setLevel("Room", true); }

void RecalculateLighting::awake() {
  engine::Vec3 sum(0);
  probes = 0;
  for (engine::LightProbeGroup* g : world().findObjectsOfType<engine::LightProbeGroup>())
    for (engine::Vec3 p : g->probePositions) {
      // Probe positions are relative to their group, so they are brought into world space before
      // being summed. Each probe weighs the same, whatever the size of its group.
      sum += g->transform().transformPoint(p);
      ++probes;
    }
  // Probes at (0, 0, 0) and (2, 4, 0) give (1, 2, 0); without any probe the average is zero rather
  // than a division by zero.
  average = probes > 0 ? sum / static_cast<float>(probes) : engine::Vec3(0);
}

// ---- GetCameraTexture ----

void GetCameraTexture::describe(engine::TypeBuilder<GetCameraTexture>& b) {
  b.field("referenceCamera", &GetCameraTexture::referenceCamera)
      .field("width", &GetCameraTexture::width)
      .field("height", &GetCameraTexture::height);
}

void GetCameraTexture::start() {
  engine::Camera* cam = referenceCamera.get();
  if (!cam) {
    engine::logError(*this, "no referenceCamera: no snapshot is taken");
    return;
  }
  engine::Renderer* r = rendererOf(*this, "the snapshot has nowhere to show");
  if (!r) return;
  engine::checkConfigured(*this, "width", width, 256, 1, 8192);
  engine::checkConfigured(*this, "height", height, 256, 1, 8192);
  texture = std::make_shared<engine::RenderTexture>(width, height, 16);
  engine::Object& holder = cam->object();
  // The object is active only for the render: it is switched off at the end whatever its state was
  // before.
  holder.setActive(true);
  // The camera draws into the snapshot once and then goes back to its own target.
  std::shared_ptr<engine::RenderTexture> previous = cam->targetTexture;
  cam->targetTexture = texture;
  cam->render();
  cam->targetTexture = previous;
  r->material()->setMainTexture(texture);
  holder.setActive(false);
}

// ---- RenderWithMaterialCamera ----

void RenderWithMaterialCamera::describe(engine::TypeBuilder<RenderWithMaterialCamera>& b) {
  b.field("baseShader", &RenderWithMaterialCamera::baseShader)
      .field("depth", &RenderWithMaterialCamera::depth)
      .method("cleanUp", &RenderWithMaterialCamera::cleanUp);
}

std::shared_ptr<engine::RenderTexture> RenderWithMaterialCamera::getTexture() {
  // At most one pooled texture is held at a time, so the one returned earlier must not be used
  // after another call.
  cleanUp();
  auto* cam = getComponent<engine::Camera>();
  if (!cam) {
    engine::logError(*this, "no camera on its object: nothing is rendered");
    return nullptr;
  }
  texture_ = engine::RenderTexture::getTemporary(
      cam->pixelWidth(), cam->pixelHeight(), 16,
      depth ? engine::RenderTextureFormat::Depth : engine::RenderTextureFormat::Default);
  // Unlike the snapshot above, the camera keeps this target until cleanUp, which then sets it to
  // null rather than to an earlier target.
  cam->targetTexture = texture_;
  cam->renderWithShader(baseShader, "");
  return texture_;
}

// The pooled texture goes back, and the camera stops drawing into it (the pool may hand it to another user).
void RenderWithMaterialCamera::cleanUp() {
  if (!texture_) return;
  // A target that other code has set in the meantime is left in place.
  if (auto* cam = getComponent<engine::Camera>())
    if (cam->targetTexture == texture_) cam->targetTexture = nullptr;
  engine::RenderTexture::releaseTemporary(texture_);
  // Forgetting the texture makes a second cleanUp, such as the one from onDestroy, return early
  // instead of releasing it twice.
  texture_.reset();
}

}  // namespace game

namespace engine {

bool FieldCodec<game::PlatformMaterial>::read(const Json& j, game::PlatformMaterial& v, LoadContext& ctx) {
  if (!j.is_object()) return ctx.error(std::string("expected an object, found ") + jsonTypeName(j)), false;
  bool ok = true;
  if (j.contains("platform")) {
    PathScope scope(ctx, ".platform");
    // The read stands before "&& ok" so that it runs even after an earlier failure; the material
    // read below relies on this to report its own errors too. An absent key is no error and leaves
    // the member as it was.
    ok = FieldCodec<std::string>::read(j["platform"], v.platform, ctx) && ok;
  }
  if (j.contains("material")) {
    PathScope scope(ctx, ".material");
    ok = FieldCodec<std::shared_ptr<Material>>::read(j["material"], v.material, ctx) && ok;
  }
  return ok;
}

}  // namespace engine
