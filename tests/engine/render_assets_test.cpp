// Textures (pixels, JPEG and PNG, the temporary pool), materials and shaders, meshes and skinning, and the
// render resources and components read from data.
#include <gmock/gmock.h>

#include "engine/render/light.h"
#include "engine/render/quality.h"
#include "engine/render/screen_picture.h"
#include "engine/render/sprite.h"
#include "render_fixture.h"

using namespace engine;
using namespace rendertest;

namespace {

// ---- Textures ----

class RenderTextures : public RenderFixture {
 protected:
  // Bottom half red, top half blue: an upside-down codec shows.
  static Texture2D twoBands(int w, int h) {
    // Each pixel is written below, so the texture's initial content never matters to the tests
    // that use it.
    Texture2D t(w, h);
    // Row 0 is the bottom row. The division is a whole-number one, so twoBands(64, 48) is red in
    // rows 0 to 23 and blue in 24 to 47, and an odd height would give the extra row to blue.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) t.setPixel(x, y, y < h / 2 ? Color::red : Color::blue);
    return t;
  }
  // Compares each colour channel on its own and leaves alpha out. A tolerance of 0.08 allows about
  // 20 steps of 255.
  static bool near(Color a, Color b, float tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
  }
};

TEST_F(RenderTextures, jpegAtQuality70ReadsBackWithItsSizeAndColours) {
  Texture2D source = twoBands(64, 48);
  auto jpeg = source.encodeToJPG(70);
  // Stops the test here if encoding gave too little, since the next lines index into the bytes.
  ASSERT_GT(jpeg.size(), 4u);
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);  // a JPEG start-of-image marker
  // Starts with another size and format than the source, so the 64 x 48 checked below can only
  // come from the file.
  Texture2D back(2, 2, TextureFormat::RGB24, false);
  ASSERT_TRUE(back.loadImage(jpeg));
  EXPECT_EQ(back.width(), 64);
  EXPECT_EQ(back.height(), 48);
  // JPEG is lossy, hence the tolerance. Both samples lie well away from the border between rows 23
  // and 24, where the codec may mix red and blue: row 5 is deep in the red band, row 40 deep in
  // the blue one.
  EXPECT_TRUE(near(back.getPixel(10, 5), Color::red, 0.08f));
  EXPECT_TRUE(near(back.getPixel(50, 40), Color::blue, 0.08f));
  // A lower quality makes a smaller file of the same picture.
  EXPECT_LT(source.encodeToJPG(10).size(), jpeg.size());
}

TEST_F(RenderTextures, aFilesFirstRowIsTheTopOfTheTexture) {
  // A 1 x 2 RGB PNG made by hand: blue above red.
  const std::vector<std::uint8_t> file = {
      0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
      0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0x16, 0xE3, 0x21, 0x70, 0x00, 0x00, 0x00,
      0x0E, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x60, 0x60, 0xF8, 0x0F, 0x84, 0x0C, 0x00, 0x08, 0x00, 0x01,
      0xFF, 0x08, 0x0E, 0x33, 0xA3, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  Texture2D t;
  ASSERT_TRUE(t.loadImage(file));
  // The file's last row lands in row 0. A loader that copied rows in file order would give blue
  // here.
  EXPECT_EQ(t.getPixel(0, 0), Color::red);  // rows run from the bottom
  EXPECT_EQ(t.getPixel(0, 1), Color::blue);
  // Written and read again, it stays the right way up (so encoding writes the top row first).
  Texture2D back;
  // A round trip alone could not show a flip made by both the encoder and the loader, as the two
  // would cancel out. That is why the hand-made file is checked first.
  ASSERT_TRUE(back.loadImage(t.encodeToPNG()));
  EXPECT_EQ(back.getPixel(0, 1), Color::blue);
}

TEST_F(RenderTextures, pngKeepsEveryPixelAndAlphaUnlessTheFormatHasNone) {
  Texture2D source = twoBands(5, 4);
  // One pixel with partial alpha in the red band, so that a lost alpha channel shows. The test
  // compares the stored data of the two textures, not the colour given here, because 0.5 falls
  // between two 8-bit steps (127 and 128).
  source.setPixel(2, 1, Color{0.2f, 0.4f, 0.6f, 0.5f});
  Texture2D back;
  ASSERT_TRUE(back.loadImage(source.encodeToPNG()));
  EXPECT_EQ(back.rgba(), source.rgba());

  Texture2D rgb(5, 4, TextureFormat::RGB24, false);
  rgb.setPixel(2, 1, Color{0.2f, 0.4f, 0.6f, 0.5f});
  // A format without alpha drops the 0.5 at the write and reads back as opaque.
  EXPECT_EQ(rgb.getPixel(2, 1).a, 1.0f);
  // `back` still holds the first picture with its half-transparent pixel. Loading into it again
  // must replace that pixel, alpha included.
  ASSERT_TRUE(back.loadImage(rgb.encodeToPNG()));
  EXPECT_EQ(back.rgba(), rgb.rgba());

  // Bytes that are no picture leave the texture as it was.
  EXPECT_FALSE(back.loadImage({1, 2, 3, 4, 5}));
  EXPECT_EQ(back.width(), 5);
}

TEST_F(RenderTextures, pixelsAreClampedCopiedAndGuardedByReadability) {
  Texture2D t = twoBands(4, 4);
  // Reads clamp each coordinate by itself: (-3, 0) becomes (0, 0) in the red band, and (9, 9)
  // becomes (3, 3), the blue corner of the 4 x 4 texture.
  EXPECT_EQ(t.getPixel(-3, 0), Color::red);  // clamped to the edges
  EXPECT_EQ(t.getPixel(9, 9), Color::blue);
  // Writes do not clamp as reads do. If this one did, it would turn (3, 3) green, and the copy
  // below, which carries that pixel to (2, 2), would show it.
  t.setPixel(7, 7, Color::green);  // outside: ignored
  Texture2D dst(3, 3);
  // Takes a 4 x 4 block from (2, 1) of the source and puts it at (1, 0). Source columns 2 and 3
  // and rows 1 to 3 exist and fit, so they fill columns 1 and 2 and rows 0 to 2 here. Column 0 is
  // never written and stays clear.
  dst.copyFrom(t, 2, 1, 4, 4, 1, 0);  // the parts beyond either texture are skipped
  EXPECT_EQ(dst.getPixel(0, 0), Color::clear);
  EXPECT_EQ(dst.getPixel(1, 0), Color::red);
  EXPECT_EQ(dst.getPixel(2, 2), Color::blue);
  // Four colours for a 3 x 3 texture: the count has to match width times height, and a mismatch is
  // logged as an error.
  dst.setPixels(std::vector<Color>(4, Color::white));
  EXPECT_EQ(log.count(LogLevel::Error, "setPixels needs 9"), 1);
  dst.apply();
  dst.apply(false);
  // Both forms of apply() count, whatever the argument.
  EXPECT_EQ(dst.applyCount(), 2);

  t.readable = false;
  t.setName("locked");
  // With `readable` off, a read gives clear instead of the red that is stored there, and encoding
  // gives no bytes. Each of the two refusals logs its own error, which makes the count of 2 below.
  EXPECT_EQ(t.getPixel(0, 0), Color::clear);
  EXPECT_TRUE(t.encodeToPNG().empty());
  EXPECT_EQ(log.count(LogLevel::Error, "\"locked\" is not readable"), 2);
}

TEST_F(RenderTextures, temporaryRenderTexturesAreReusedAfterRelease) {
  // The pool is static and outlives a test. The exact counts below rely on the fixture's
  // TearDown(), which empties it after every test.
  auto a = RenderTexture::getTemporary(64, 32, 16);
  auto b = RenderTexture::getTemporary(64, 32, 16);
  // Equal sizes are not enough for sharing: as long as the first texture is not released, a second
  // request must get another one.
  EXPECT_NE(a, b);
  EXPECT_EQ(a->pixels().width(), 64);
  EXPECT_EQ(RenderTexture::temporaryInUse(), 2);
  RenderTexture::releaseTemporary(a);
  EXPECT_EQ(RenderTexture::temporaryInUse(), 1);
  // Only `a` has been released while `b` is still out, so the matching request must hand back `a`
  // itself and not make a new texture.
  EXPECT_EQ(RenderTexture::getTemporary(64, 32, 16), a);
  EXPECT_NE(RenderTexture::getTemporary(64, 32, 24), a);  // another depth is another texture
}

TEST_F(RenderTextures, texturesAndSpritesLoadFromPictureFiles) {
  Texture2D picture = twoBands(8, 6);
  auto png = picture.encodeToPNG();
  // The view is built with an explicit length because PNG data contains zero bytes, and a plain C
  // string would end at the first of them.
  writeFile("resources/pics/bands.png", std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
  // The "file" entry is given relative to the folder of the resource: "bands.png" is found in
  // resources/pics, next to the JSON.
  writeResource("pics/bands", R"({"kind": "texture", "file": "bands.png", "readable": false})");
  // The rectangle counts pixels from the bottom, like texture rows. With y 3 and height 3 it
  // covers rows 3 to 5 of 6, which is the blue half.
  writeResource("pics/top", R"({"kind": "sprite", "texture": "pics/bands", "rect": {"x": 0, "y": 3, "width": 8,
    "height": 3}, "pivot": [0.5, 0], "pixelsPerUnit": 3, "border": [1, 0, 1, 0]})");
  writeResource("pics/missing", R"({"kind": "texture", "file": "nowhere.png"})");

  auto tex = world().resources().load<Texture2D>("pics/bands");
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->width(), 8);
  EXPECT_EQ(tex->height(), 6);
  EXPECT_FALSE(tex->readable);
  // rgba() still gives the data of a texture marked as not readable, whereas getPixel() and
  // encodeToPNG() refuse.
  EXPECT_EQ(tex->rgba(), picture.rgba());
  auto sprite = world().resources().load<Sprite>("pics/top");
  ASSERT_NE(sprite, nullptr);
  // The sprite refers to its texture by resource name and must end up with the very object loaded
  // above, not a second copy of the picture.
  EXPECT_EQ(sprite->texture, tex);
  // Size in world units is pixels divided by pixelsPerUnit: 8 / 3 wide and 3 / 3 = 1 high.
  EXPECT_EQ(sprite->size(), Vec2(8.0f / 3, 1));
  EXPECT_EQ(sprite->border, Vec4(1, 0, 1, 0));
  EXPECT_EQ(sprite->averageColor(), Color::blue);  // only the top band

  EXPECT_EQ(world().resources().load<Texture2D>("pics/missing"), nullptr);
  EXPECT_EQ(log.count(LogLevel::Error, "pics/missing.json: $.file: cannot open"), 1);
}

TEST_F(RenderTextures, aRenderTextureLargerThanTheLargestSideIsRefused) {
  writeResource("rt/huge", R"({"kind": "renderTexture", "width": 64, "height": 100000})");
  // One pixel past the limit on one side only. The error must name the side at fault, here
  // $.width, while "rt/huge" above does the same for $.height.
  writeResource("rt/wide", R"({"kind": "renderTexture", "width": 8193, "height": 2})");
  // The limit itself is allowed. A height of 1 keeps the texture small in memory.
  writeResource("rt/largest", R"({"kind": "renderTexture", "width": 8192, "height": 1})");
  EXPECT_EQ(world().resources().load<RenderTexture>("rt/huge"), nullptr);
  EXPECT_EQ(world().resources().load<RenderTexture>("rt/wide"), nullptr);
  EXPECT_EQ(log.count(LogLevel::Error, "rt/huge.json: $.height: expected a positive number of pixels, at most 8192"),
            1);
  EXPECT_EQ(log.count(LogLevel::Error, "rt/wide.json: $.width: expected a positive number of pixels, at most 8192"), 1);
  auto largest = world().resources().load<RenderTexture>("rt/largest");
  ASSERT_NE(largest, nullptr);
  EXPECT_EQ(largest->width(), 8192);
}

// ---- Materials ----

class RenderMaterials : public RenderFixture {};

TEST_F(RenderMaterials, aRenderersOwnMaterialIsACopyMadeOnFirstAccess) {
  auto shared = colored(Color::red);
  shared->setName("Red");
  auto* a = box("A", {0, 0, 5}, {1, 1, 1}, Color::white);
  auto* b = box("B", {0, 0, 5}, {1, 1, 1}, Color::white);
  a->setSharedMaterial(shared);
  b->setSharedMaterial(shared);

  // Changing the shared material changes every renderer using it.
  shared->setColor(Color::green);
  EXPECT_EQ(a->paintColor(), Color::green);
  EXPECT_EQ(b->paintColor(), Color::green);

  // The first access copies the shared material as it is now, so the copy is green, not the red it
  // was created with. The copy also takes the slot, which is why sharedMaterial() returns it
  // afterwards.
  auto own = a->material();
  EXPECT_NE(own, shared);
  EXPECT_EQ(own->name(), "Red (Instance)");
  EXPECT_EQ(own->color(), Color::green);
  EXPECT_EQ(a->material(), own);  // made once
  EXPECT_EQ(a->sharedMaterial(), own);
  own->setColor(Color::blue);
  EXPECT_EQ(a->paintColor(), Color::blue);
  // `b` never asked for a material of its own, so it still paints with the shared one and sees
  // nothing of the blue.
  EXPECT_EQ(b->paintColor(), Color::green);
  EXPECT_EQ(shared->color(), Color::green);
  // Putting another material in the slot makes the next access copy again.
  a->setSharedMaterial(shared);
  // The first call makes the new copy and the next line gets that same copy. `own` is still held
  // here, so its address cannot be reused and the pointer comparison is reliable.
  EXPECT_NE(a->material(), own);
  EXPECT_NE(a->material(), shared);
  // A renderer without material gets a standard one of its own.
  Object* bare = world().createObject("Bare");
  auto* r = bare->addComponent<MeshRenderer>();
  ASSERT_NE(r->material(), nullptr);
  EXPECT_TRUE(r->material()->hasProperty("_MainTex"));
}

TEST_F(RenderMaterials, theMaterialsListIsACopyToWriteBack) {
  auto first = colored(Color::red), second = colored(Color::green);
  auto* r = box("R", {0, 0, 5}, {1, 1, 1}, Color::white);
  r->setMaterials({first, second});
  // Reading the list has a side effect: it replaces the shared materials in the renderer's slots
  // with copies. Use sharedMaterials to look at the slots without that.
  auto list = r->materials();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_NE(list[0], first);  // own copies of every slot
  EXPECT_NE(list[1], second);
  list[1]->setColor(Color::blue);  // the copies are the renderer's: this counts at once
  // The slot and the list entry point to the same copy, so a colour set through either shows in
  // both, while `second` stays green.
  EXPECT_EQ(r->sharedMaterials[1]->color(), Color::blue);
  EXPECT_EQ(second->color(), Color::green);
  auto replacement = colored(Color::white);
  list[0] = replacement;  // changing the list does not, until it is written back
  EXPECT_NE(r->sharedMaterials[0], replacement);
  r->setMaterials(list);
  EXPECT_EQ(r->sharedMaterials[0], replacement);
  // Slot 1 got back the copy that materials() had made earlier. It is recognised as the renderer's
  // own, so changes made to it are not lost to a fresh copy.
  EXPECT_EQ(r->materials()[1], list[1]);  // already its own: no new copy
}

TEST_F(RenderMaterials, shadersAndMaterialsComeFromDataAndGlobalsFillUnsetFloats) {
  writeResource("shaders/highlight", R"({"kind": "shader", "properties": {"_Color": "color", "_MainTex": "texture",
    "_HighlightColor": "color", "_HighlightFactor": "range", "_Offset": "vector"}})");
  writeResource("materials/glow", R"({"kind": "material", "shader": "shaders/highlight", "color": [1, 0, 0, 0.5],
    "floats": {"_HighlightFactor": 0.25}, "colors": {"_HighlightColor": [0, 1, 0]},
    "vectors": {"_Offset": [1, 2, 3, 4]}})");
  // Names a shader that does not exist, for the failure checked at the end of the test.
  writeResource("materials/broken", R"({"kind": "material", "shader": "shaders/none"})");
  loadScene(
      R"({"objects": [{"name": "Lamp", "components": [{"type": "MeshRenderer", "material": "materials/glow"}]}]})");
  auto* r = world().find("Lamp")->getComponent<MeshRenderer>();
  auto m = r->sharedMaterial();
  ASSERT_NE(m, nullptr);
  // The scene and a direct load share one material object. Reading it with material() instead
  // would have put a copy in the slot and broken this comparison.
  EXPECT_EQ(m, world().resources().load<Material>("materials/glow"));
  EXPECT_TRUE(m->hasProperty("_HighlightColor"));
  EXPECT_FALSE(m->hasProperty("_SwapFactor"));
  // The fourth number is alpha. Where it is left out, as in "_HighlightColor", alpha is 1, so that
  // colour equals the opaque green below.
  EXPECT_EQ(m->color(), (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(m->getColor("_HighlightColor"), Color::green);
  EXPECT_FLOAT_EQ(m->getFloat("_HighlightFactor"), 0.25f);
  EXPECT_EQ(m->getVector("_Offset"), Vec4(1, 2, 3, 4));
  // The shader declares this property but the material gives no value: hasProperty() asks about
  // the declaration, getTexture() about the value.
  EXPECT_EQ(m->getTexture("_MainTex"), nullptr);

  // The order matters here. The global answers only as long as the material has no value of its
  // own; after setFloat() the material answers 1 and the global stays 3. Globals are static, so
  // the fixture resets them after each test.
  Material::setGlobalFloat("_StartFade", 3);
  EXPECT_FLOAT_EQ(m->getFloat("_StartFade"), 3);
  m->setFloat("_StartFade", 1);
  EXPECT_FLOAT_EQ(m->getFloat("_StartFade"), 1);
  EXPECT_FLOAT_EQ(Material::getGlobalFloat("_StartFade"), 3);

  EXPECT_EQ(world().resources().load<Material>("materials/broken"), nullptr);
  EXPECT_EQ(log.count(LogLevel::Error, "materials/broken.json: $.shader: no shader \"shaders/none\""), 1);
}

// ---- Meshes ----

class RenderMeshes : public RenderFixture {
 protected:
  // A unit square at z = 0 facing -z. Its corners are bottom left, bottom right, top left and top
  // right, and uv2 repeats x and y of each corner, which makes the expected lightmap values easy
  // to work out.
  static std::shared_ptr<Mesh> quad() {
    auto m = std::make_shared<Mesh>();
    m->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    m->normals = std::vector<Vec3>(4, Vec3(0, 0, -1));
    m->uv2 = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    m->setTriangles({0, 2, 1, 2, 3, 1});
    return m;
  }
};

TEST_F(RenderMeshes, combiningAppliesMatricesAndMergesOrKeepsSubMeshes) {
  auto a = quad(), b = quad();
  b->uv2.clear();  // b has no lightmap coordinates
  Mat4 moved = glm::translate(Mat4(1), Vec3(10, 0, 0));
  Mat4 turned = glm::mat4_cast(maths::angleAxis(90, {0, 1, 0}));  // -z turns to -x
  Mesh merged;
  // The last member of the first entry scales uv2 by its first two numbers and shifts it by the
  // other two. The second entry leaves it at its default.
  merged.combineMeshes({{a, moved, 0, {0.5f, 0.5f, 0.25f, 0}}, {b, turned}});
  ASSERT_EQ(merged.vertices.size(), 8u);
  EXPECT_EQ(merged.subMeshCount(), 1);
  // The vertices of `b` follow the four of `a`, so each of its indices grows by 4: 0, 2, 1 becomes
  // 4, 6, 5.
  EXPECT_THAT(merged.triangles(), testing::ElementsAre(0, 2, 1, 2, 3, 1, 4, 6, 5, 6, 7, 5));
  EXPECT_EQ(merged.vertices[3], Vec3(11, 1, 0));
  // Vertex 5 is corner 1 of `b`: the quarter turn takes (1, 0, 0) to (0, 0, -1). Rotation leaves
  // small rounding errors, so turned values are compared approximately.
  EXPECT_TRUE(maths::approximately(merged.vertices[5], Vec3(0, 0, -1)));
  EXPECT_TRUE(maths::approximately(merged.normals[4], Vec3(-1, 0, 0)));
  // Corner 3 of `a` has uv2 (1, 1): 1 * 0.5 + 0.25 = 0.75 and 1 * 0.5 + 0 = 0.5.
  EXPECT_EQ(merged.uv2[3], Vec2(0.75f, 0.5f));  // scaled and offset
  // A source without uv2 is filled up with zeros, so that uv2 still has one entry per vertex.
  EXPECT_EQ(merged.uv2[7], Vec2(0));
  EXPECT_TRUE(maths::approximately(merged.bounds.min(), Vec3(0, 0, -1)));
  EXPECT_TRUE(maths::approximately(merged.bounds.max(), Vec3(11, 1, 0)));

  Mesh separate;
  separate.combineMeshes({{a, moved}, {b, moved}}, false);
  EXPECT_EQ(separate.subMeshCount(), 2);
  // Separate sub-meshes still share one vertex list, so the second one's indices are shifted by 4
  // as well.
  EXPECT_THAT(separate.getTriangles(1), testing::ElementsAre(4, 6, 5, 6, 7, 5));
  Mesh untransformed;
  // The last argument turns the matrices off: corner 3 stays at (1, 1, 0) and does not move to x =
  // 11.
  untransformed.combineMeshes({{a, moved}}, true, false);
  EXPECT_EQ(untransformed.vertices[3], Vec3(1, 1, 0));

  // Triangles must name existing vertices.
  merged.setTriangles({0, 1, 99});
  EXPECT_EQ(log.count(LogLevel::Error, "triangle index 99"), 1);
  // The bad list is refused as a whole, although 0 and 1 are valid, and the earlier 12 indices
  // remain.
  EXPECT_EQ(merged.triangles().size(), 12u);
}

TEST_F(RenderMeshes, bakingGivesTheCurrentPoseBlendedByWeights) {
  Object* body = world().createObject("Body");
  body->transform().setPosition({0, 0, 5});
  Object* hip = world().createObject("Hip", body);
  Object* knee = world().createObject("Knee", body);
  knee->transform().setLocalPosition({0, 1, 0});
  auto* skin = body->addComponent<SkinnedMeshRenderer>();
  auto mesh = std::make_shared<Mesh>();
  mesh->vertices = {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}};
  mesh->setTriangles({0, 1, 2});
  BoneWeight onHip, between, onKnee;
  // The index is not set here, so this vertex relies on the default of 0, the hip. The four
  // weights of each vertex add up to 1.
  onHip.weight = {1, 0, 0, 0};
  between.boneIndex = {0, 1, 0, 0};
  between.weight = {0.5f, 0.5f, 0, 0};
  onKnee.boneIndex = {1, 0, 0, 0};
  onKnee.weight = {1, 0, 0, 0};
  mesh->boneWeights = {onHip, between, onKnee};
  // Bind poses: mesh space (the body's) to each bone's space, as they stand now.
  Mat4 bodyToWorld = body->transform().localToWorldMatrix();
  // Must be taken before the knee moves, as they record the rest pose. The hip sits on the body,
  // so its matrix is the identity; the knee's shifts by -1 in y. Their order has to match `bones`,
  // since boneIndex selects from both.
  mesh->bindposes = {hip->transform().worldToLocalMatrix() * bodyToWorld,
                     knee->transform().worldToLocalMatrix() * bodyToWorld};
  // The vertices were assigned directly, so the bounds are computed here; skin->bounds() below
  // depends on them.
  mesh->recalculateBounds();
  skin->sharedMesh = mesh;
  skin->bones = {Ref<Object>(hip), Ref<Object>(knee)};

  Mesh baked;
  skin->bakeMesh(baked);
  ASSERT_EQ(baked.vertices.size(), 3u);
  // In the rest pose each bone's matrix cancels its bind pose, so baking returns the original
  // vertices. They are in the body's space: z is 0, not the body's 5.
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(maths::approximately(baked.vertices[i], mesh->vertices[i])) << i;

  knee->transform().setLocalPosition({2, 1, 0});  // the knee moves 2 along x
  skin->bakeMesh(baked);
  EXPECT_TRUE(maths::approximately(baked.vertices[0], Vec3(0, 0, 0)));
  // The hip alone would leave this vertex at (0, 1, 0) and the knee alone would carry it to (2, 1,
  // 0). Half of each gives x = 1.
  EXPECT_TRUE(maths::approximately(baked.vertices[1], Vec3(1, 1, 0)));
  EXPECT_TRUE(maths::approximately(baked.vertices[2], Vec3(2, 2, 0)));
  EXPECT_THAT(baked.triangles(), testing::ElementsAre(0, 1, 2));

  // Bounds: the local box in the root bone's space, else the mesh's under the renderer.
  EXPECT_EQ(skin->bounds(), Bounds::fromMinMax({0, 0, 5}, {0, 2, 5}));
  // The knee now stands at (2, 1, 5) in the world. The local box reaches 1 to each side of its
  // centre, which gives (1, 0, 4) to (3, 2, 6).
  skin->rootBone = Ref<Object>(knee);
  skin->localBounds = Bounds{{0, 0, 0}, {1, 1, 1}};
  EXPECT_EQ(skin->bounds(), Bounds::fromMinMax({1, 0, 4}, {3, 2, 6}));
}

TEST_F(RenderMeshes, meshFilesHoldSubMeshesAndNameTheirFaults) {
  writeResource("meshes/two", R"({"kind": "mesh", "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0], [1, 1, 1]],
    "subMeshes": [[0, 2, 1], [1, 2, 3]]})");
  writeResource("meshes/bad", R"({"kind": "mesh", "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]],
    "subMeshes": [[0, 2, 1], [0, 1, 3]]})");
  auto two = world().resources().load<Mesh>("meshes/two");
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->subMeshCount(), 2);
  EXPECT_THAT(two->getTriangles(1), testing::ElementsAre(1, 2, 3));
  // The file gives no bounds; they are worked out from the vertices on loading.
  EXPECT_EQ(two->bounds, Bounds::fromMinMax({0, 0, 0}, {1, 1, 1}));
  // Three vertices allow indices 0 to 2. One bad index in the second sub-mesh refuses the whole
  // mesh, the good first one included.
  EXPECT_EQ(world().resources().load<Mesh>("meshes/bad"), nullptr);
  EXPECT_EQ(log.count(LogLevel::Error, "meshes/bad.json: $.subMeshes[1]: index 3 is out of the vertex range"), 1);
}

// ---- Components and resources from data ----

class RenderData : public RenderFixture {};

TEST_F(RenderData, componentsReadTheirConfiguredFields) {
  Texture2D white(4, 4);
  white.fill(Color::white);
  auto png = white.encodeToPNG();
  writeFile("resources/ui/white.png", std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
  writeResource("ui/white", R"({"kind": "texture", "file": "white.png"})");
  writeResource("ui/dot", R"({"kind": "sprite", "texture": "ui/white", "pixelsPerUnit": 4})");
  writeResource("rt/shot", R"({"kind": "renderTexture", "width": 32, "height": 16, "depth": 16})");
  writeResource("meshes/tri", R"({"kind": "mesh", "vertices": [[0, 0, 0], [1, 0, 0], [0, 2, 0]],
    "triangles": [0, 2, 1], "uv": [[0, 0], [1, 0], [0, 1]]})");
  loadScene(R"({"objects": [
    {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 40, "orthographic": true,
      "orthographicSize": 3, "clearFlags": "SolidColor", "backgroundColor": "#FF000080", "cullingMask": 5,
      "rect": {"x": 0, "y": 0.5, "width": 1, "height": 0.5}, "depth": 2, "targetTexture": "rt/shot"}]},
    {"name": "Sun", "rotation": [50, 0, 0], "components": [{"type": "Light", "lightType": "Directional"}]},
    {"name": "Lamp", "components": [{"type": "Light", "color": [1, 0.5, 0], "intensity": 2.5}]},
    {"name": "Probes", "components": [{"type": "LightProbeGroup", "probePositions": [[0, 1, 0], [2, 1, 0]]}]},
    {"name": "Tri", "components": [{"type": "MeshFilter", "mesh": "meshes/tri"}, {"type": "MeshRenderer"}]},
    {"name": "Dot", "components": [{"type": "SpriteRenderer", "sprite": "ui/dot", "color": [0, 0, 1], "flipY": true}]},
    {"name": "Overlay", "position": [0.5, 0.5, 3], "scale": [0, 0, 1], "components": [{"type": "ScreenPicture",
      "texture": "ui/white", "color": [0.5, 0.5, 0.5, 0.25], "pixelInset": {"x": -8, "y": -4, "width": 16, "height": 8}},
      {"type": "ScreenText", "text": "Hello", "fontSize": 24}]}]})");
  // Checked before the faulty scene is loaded at the end, so it proves that every field above was
  // accepted.
  EXPECT_EQ(log.count(LogLevel::Error), 0);
  Camera* cam = Camera::main(world());
  ASSERT_NE(cam, nullptr);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 40);
  EXPECT_TRUE(cam->orthographic);
  EXPECT_EQ(cam->clearFlags, CameraClearFlags::SolidColor);
  // The last two hex digits are alpha: 80 is 128 of 255.
  EXPECT_EQ(cam->backgroundColor, (Color::fromBytes(255, 0, 0, 128)));
  // The mask 5 is 101 in binary, so layers 0 and 2 are drawn and layer 1 is not.
  EXPECT_TRUE(cam->drawsLayer(2));
  EXPECT_FALSE(cam->drawsLayer(1));
  // The camera's rectangle is a fraction of its 32 x 16 target: y = 0.5 * 16 = 8, with a height of
  // 8.
  EXPECT_EQ(cam->pixelRect(), (Rect{0, 8, 32, 8}));
  EXPECT_EQ(world().find("Sun")->getComponent<Light>()->type, LightType::Directional);
  auto* lamp = world().find("Lamp")->getComponent<Light>();
  // No lightType was given, so this is the default.
  EXPECT_EQ(lamp->type, LightType::Point);
  EXPECT_EQ(lamp->color, (Color{1, 0.5f, 0, 1}));
  EXPECT_FLOAT_EQ(lamp->intensity, 2.5f);
  EXPECT_THAT(world().find("Probes")->getComponent<LightProbeGroup>()->probePositions,
              testing::ElementsAre(Vec3(0, 1, 0), Vec3(2, 1, 0)));
  auto* tri = world().find("Tri")->getComponent<MeshRenderer>();
  EXPECT_EQ(tri->bounds(), Bounds::fromMinMax({0, 0, 0}, {1, 2, 0}));
  auto* dot = world().find("Dot")->getComponent<SpriteRenderer>();
  EXPECT_EQ(dot->color, Color::blue);
  // Without a rectangle the sprite takes the whole 4 x 4 texture, 1 unit wide at 4 pixels per
  // unit. Without a pivot it is centred on its object.
  EXPECT_EQ(dot->bounds(), Bounds::fromMinMax({-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}));
  auto* pic = world().find("Overlay")->getComponent<ScreenPicture>();
  // The position is a fraction of the camera's rectangle: its middle is (16, 12). The inset then
  // shifts the corner by (-8, -4) to (8, 8) and, as the scale is 0, alone sets the size.
  EXPECT_EQ(pic->screenRect(*cam), (Rect{8, 8, 16, 8}));
  // The configured colour is doubled for drawing: 0.5 becomes 1 and the alpha of 0.25 becomes 0.5.
  EXPECT_EQ(pic->drawnColor(), (Color{1, 1, 1, 0.5f}));
  EXPECT_EQ(world().find("Overlay")->getComponent<ScreenText>()->text, "Hello");

  // Bad values name the field.
  loadScene(R"({"objects": [{"name": "Bad", "components": [{"type": "Camera", "clearFlags": "Sky",
    "backgroundColor": "red"}]}]})",
            "Bad");
  EXPECT_EQ(log.count(LogLevel::Error, "unknown value \"Sky\""), 1);
  // Both faults of the same component are reported: the unknown clearFlags value does not end the
  // reading of its other fields.
  EXPECT_EQ(log.count(LogLevel::Error, "expected a colour"), 1);
}

TEST_F(RenderData, lightingSettingsAndQualityLevels) {
  auto* r = box("Glow", {0, 0, 5}, {1, 1, 1}, Color::white);
  auto& lighting = world().service<RenderSettings>();
  EXPECT_EQ(lighting.emissive(*r), Color::black);
  lighting.setEmissive(*r, Color::red);
  lighting.setEmissive(*r, Color::green);
  // Setting it again replaces the earlier value; the two colours are not added.
  EXPECT_EQ(lighting.emissive(*r), Color::green);

  auto& quality = world().service<QualitySettings>();
  EXPECT_EQ(quality.names(), QualitySettings::defaultNames());
  EXPECT_EQ(quality.levelName(), "High");  // the best level at first
  EXPECT_TRUE(quality.setLevel("Room", false));
  EXPECT_EQ(quality.level(), 6);
  EXPECT_FALSE(quality.lastApplyExpensiveChanges());
  quality.setLevel(2, true);
  EXPECT_EQ(quality.levelName(), "Simple");
  EXPECT_TRUE(quality.lastApplyExpensiveChanges());
  EXPECT_FALSE(quality.setLevel("Ultra"));
  EXPECT_EQ(log.count(LogLevel::Warning, "\"Ultra\""), 1);
  // An unknown name changes nothing: the level stays at the 2 set before.
  EXPECT_EQ(quality.level(), 2);
  quality.setLevel(42);
  // A number past the end is clamped to the last level, not refused.
  EXPECT_EQ(quality.level(), 7);
  // Counts the changes to "Room", 2 and 42. The refused "Ultra" is not among them.
  EXPECT_EQ(quality.changeCount(), 3);
  quality.shadows = ShadowQuality::HardOnly;
  EXPECT_EQ(world().service<QualitySettings>().shadows, ShadowQuality::HardOnly);

  writeResource("shaders/all", R"({"kind": "shaderVariantCollection", "shaders": ["Standard", "Highlight"]})");
  auto variants = world().resources().load<ShaderVariantCollection>("shaders/all");
  ASSERT_NE(variants, nullptr);
  EXPECT_THAT(variants->shaders, testing::ElementsAre("Standard", "Highlight"));
  EXPECT_FALSE(variants->isWarmedUp());
  variants->warmUp();
  EXPECT_TRUE(variants->isWarmedUp());
}

class RenderQualityFromData : public RenderFixture {};

TEST_F(RenderQualityFromData, dataReplacesTheLevelNames) {
  // Written before the service is first asked for, so the names are in place by then.
  writeResource("QualitySettings", R"({"kind": "data", "names": ["Low", "Room", "Max"], "level": 0})");
  auto& quality = world().service<QualitySettings>();
  EXPECT_THAT(quality.names(), testing::ElementsAre("Low", "Room", "Max"));
  EXPECT_EQ(quality.levelName(), "Low");
  EXPECT_TRUE(quality.setLevel("Room"));
  // The index follows the names from the data: "Room" is 1 here and 6 in the default list.
  EXPECT_EQ(quality.level(), 1);
}

}  // namespace
