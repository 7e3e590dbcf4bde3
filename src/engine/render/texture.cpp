/*
 * Holds pictures as four bytes a pixel with the bottom row first, whatever their format, and
 * converts them to and from PNG and JPEG, whose rows start at the top. The get, set, copy and
 * encode methods refuse an unreadable texture, while resize, fill, averageColor and loadImage do
 * not ask. Code that writes pixels here keeps alpha at 255 for RGB24. Render textures wrap such a
 * picture, and temporary ones come from one shared pool, taken by getTemporary and given back by
 * releaseTemporary.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cstring>

#include "engine/log.h"
#include "engine/render/render_system.h"
#include "engine/world.h"

// The picture codecs, compiled here with internal linkage so no other copy can clash with them.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace engine {
namespace {

// The encoder may deliver one picture in many pieces, so each call appends to the vector passed as
// context.
void appendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  auto* p = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), p, p + size);
}

// Rows from the top, as picture files store them, with `channels` bytes a pixel.
std::vector<std::uint8_t> topDownRows(const std::vector<std::uint8_t>& rgba, int w, int h, int channels) {
  std::vector<std::uint8_t> out(static_cast<size_t>(w) * h * channels);
  for (int y = 0; y < h; ++y) {
    // Flips the rows: with h 4, output row 0 comes from stored row 3. With three channels the
    // inner loop leaves out alpha.
    const std::uint8_t* src = rgba.data() + static_cast<size_t>(h - 1 - y) * w * 4;
    std::uint8_t* dst = out.data() + static_cast<size_t>(y) * w * channels;
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < channels; ++c) dst[x * channels + c] = src[x * 4 + c];
  }
  return out;
}

}  // namespace

// ---- Texture2D ----

Texture2D::Texture2D(int width, int height, bool mipmaps, bool linear)
    : Texture2D(width, height, TextureFormat::RGBA32, mipmaps, linear) {}

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipmaps, bool linear) : format_(format) {
  this->mipmaps = mipmaps;
  this->linear = linear;
  // Must come after format_ is set, because resize reads it to choose the starting alpha.
  resize(width, height);
}

bool Texture2D::checkReadable(const char* what) const {
  if (readable) return true;
  Log::error("Texture \"" + name() + "\" is not readable: " + what + " ignored");
  return false;
}

Color Texture2D::getPixel(int x, int y) const {
  // The size test also guards the clamps below, whose upper limit would be -1 for an empty
  // texture. Coordinates outside read the nearest edge pixel, so x -3 gives column 0.
  if (!checkReadable("getPixel") || width_ == 0 || height_ == 0) return Color::clear;
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const std::uint8_t* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
  return Color::fromBytes(p[0], p[1], p[2], p[3]);
}

void Texture2D::setPixel(int x, int y, Color c) {
  // Pixels outside are dropped, not clamped as in getPixel, so drawing past the edge does not
  // smear onto it.
  if (!checkReadable("setPixel") || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  auto b = c.toBytes();
  if (format_ == TextureFormat::RGB24) b[3] = 255;
  std::memcpy(&rgba_[(static_cast<size_t>(y) * width_ + x) * 4], b.data(), 4);
}

std::vector<Color> Texture2D::getPixels() const {
  if (!checkReadable("getPixels")) return {};
  std::vector<Color> out(static_cast<size_t>(width_) * height_);
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = Color::fromBytes(rgba_[i * 4], rgba_[i * 4 + 1], rgba_[i * 4 + 2], rgba_[i * 4 + 3]);
  return out;
}

void Texture2D::setPixels(const std::vector<Color>& pixels) {
  if (!checkReadable("setPixels")) return;
  // The list must match the size exactly or nothing is written; the loop below indexes rgba_ by
  // list position and would overrun it with a longer list.
  if (pixels.size() != static_cast<size_t>(width_) * height_) {
    Log::error("Texture \"" + name() + "\": setPixels needs " + std::to_string(width_ * height_) + " colours, got " +
               std::to_string(pixels.size()));
    return;
  }
  for (size_t i = 0; i < pixels.size(); ++i) {
    auto b = pixels[i].toBytes();
    if (format_ == TextureFormat::RGB24) b[3] = 255;
    std::memcpy(&rgba_[i * 4], b.data(), 4);
  }
}

void Texture2D::copyFrom(const Texture2D& source, int srcX, int srcY, int width, int height, int dstX, int dstY) {
  if (!checkReadable("copyFrom") || !source.checkReadable("copyFrom")) return;
  for (int y = 0; y < height; ++y) {
    int sy = srcY + y, dy = dstY + y;
    // Clips against both textures, keeping the offset between them: 4 columns copied from srcX 0
    // to dstX -1 fill columns 0 to 2 from source columns 1 to 3.
    if (sy < 0 || sy >= source.height_ || dy < 0 || dy >= height_) continue;
    for (int x = 0; x < width; ++x) {
      int sx = srcX + x, dx = dstX + x;
      if (sx < 0 || sx >= source.width_ || dx < 0 || dx >= width_) continue;
      std::uint8_t* d = &rgba_[(static_cast<size_t>(dy) * width_ + dx) * 4];
      std::memcpy(d, &source.rgba_[(static_cast<size_t>(sy) * source.width_ + sx) * 4], 4);
      if (format_ == TextureFormat::RGB24) d[3] = 255;
    }
  }
}

void Texture2D::readPixels(Rect source, int dstX, int dstY, bool recalculateMipmaps) {
  const Texture2D* from = nullptr;
  // An active render texture takes precedence over the current world's screen. With neither, this
  // texture stays as it was.
  if (RenderTexture::active) from = &RenderTexture::active->pixels();
  else if (World* w = World::current()) from = &installRender(*w).screen();
  if (!from) return;
  copyFrom(*from, maths::roundToInt(source.x), maths::roundToInt(source.y), maths::roundToInt(source.width),
           maths::roundToInt(source.height), dstX, dstY);
}

// Writes land in rgba_ at once, so this only counts the calls.
void Texture2D::apply(bool) { ++applies_; }

void Texture2D::resize(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  // The old picture is dropped, not scaled, and every pixel starts as transparent black. Negative
  // sizes have become 0 by now, which leaves the buffer empty.
  rgba_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
  if (format_ == TextureFormat::RGB24)
    for (size_t i = 3; i < rgba_.size(); i += 4) rgba_[i] = 255;
}

void Texture2D::fill(Color c) {
  auto b = c.toBytes();
  if (format_ == TextureFormat::RGB24) b[3] = 255;
  for (size_t i = 0; i < rgba_.size(); i += 4) std::memcpy(&rgba_[i], b.data(), 4);
}

Color Texture2D::averageColor() const {
  size_t n = static_cast<size_t>(width_) * height_;
  if (n == 0) return Color::white;
  // Doubles keep the byte sums exact: a white 4096 by 4096 picture adds up to about 4.3 billion
  // per channel, beyond where a float can still count in ones.
  double sum[4] = {0, 0, 0, 0};
  for (size_t i = 0; i < n; ++i)
    for (int c = 0; c < 4; ++c) sum[c] += rgba_[i * 4 + c];
  auto mean = [&](int c) { return static_cast<float>(sum[c] / (255.0 * n)); };
  return {mean(0), mean(1), mean(2), mean(3)};
}

std::vector<std::uint8_t> Texture2D::encodeToJPG(int quality) const {
  std::vector<std::uint8_t> out;
  if (!checkReadable("encodeToJPG") || width_ == 0 || height_ == 0) return out;
  // JPEG has no alpha, so three channels are written and transparent pixels keep their plain
  // colour.
  auto rows = topDownRows(rgba_, width_, height_, 3);
  stbi_write_jpg_to_func(appendBytes, &out, width_, height_, 3, rows.data(), std::clamp(quality, 1, 100));
  return out;
}

std::vector<std::uint8_t> Texture2D::encodeToPNG() const {
  std::vector<std::uint8_t> out;
  if (!checkReadable("encodeToPNG") || width_ == 0 || height_ == 0) return out;
  int channels = format_ == TextureFormat::RGB24 ? 3 : 4;
  auto rows = topDownRows(rgba_, width_, height_, channels);
  // The last argument is the length of a row in bytes, which must match the tightly packed rows
  // built above.
  stbi_write_png_to_func(appendBytes, &out, width_, height_, channels, rows.data(), width_ * channels);
  return out;
}

bool Texture2D::loadImage(const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty()) return false;
  int w = 0, h = 0, channels = 0;
  // The size first: a small file may claim a picture too large to hold.
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels) || w > kMaxTextureSide ||
      h > kMaxTextureSide)
    return false;
  // The final 4 asks for RGBA whatever the file holds, while `channels` reports the file's own
  // count. The members change only after this succeeds, so a failed load keeps the old picture.
  std::uint8_t* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data) return false;
  width_ = w;
  height_ = h;
  rgba_.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    std::memcpy(&rgba_[static_cast<size_t>(y) * w * 4], data + static_cast<size_t>(h - 1 - y) * w * 4,
                static_cast<size_t>(w) * 4);
  stbi_image_free(data);
  // The texture's format outlasts the load, so a picture with alpha read into an RGB24 texture
  // becomes opaque.
  if (format_ == TextureFormat::RGB24)
    for (size_t i = 3; i < rgba_.size(); i += 4) rgba_[i] = 255;
  return true;
}

// ---- RenderTexture ----

std::shared_ptr<RenderTexture> RenderTexture::active;

namespace {
// The entry shares ownership, so a released texture stays alive for reuse until the pool is
// cleared.
struct PoolEntry {
  std::shared_ptr<RenderTexture> texture;
  bool inUse = false;
};
std::vector<PoolEntry>& pool() {
  static std::vector<PoolEntry> entries;
  return entries;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat format)
    : depth_(depthBits), format_(format), pixels_(width, height) {
  // The size is read back from pixels_, which turns negative values into 0, so the two agree.
  width_ = pixels_.width();
  height_ = pixels_.height();
}

std::shared_ptr<RenderTexture> RenderTexture::getTemporary(int width, int height, int depthBits,
                                                           RenderTextureFormat format) {
  // Reuse needs the same size, depth and format. The pixels are not cleared, so a reused texture
  // still holds what was last drawn into it.
  for (auto& e : pool())
    if (!e.inUse && e.texture->width() == width && e.texture->height() == height && e.texture->depth() == depthBits &&
        e.texture->format() == format) {
      e.inUse = true;
      return e.texture;
    }
  auto t = std::make_shared<RenderTexture>(width, height, depthBits, format);
  t->setName("TempBuffer " + std::to_string(pool().size()));
  pool().push_back({t, true});
  return t;
}

void RenderTexture::releaseTemporary(const std::shared_ptr<RenderTexture>& t) {
  // A texture that is not in the pool matches nothing and is ignored. The caller's pointer stays
  // valid after release, but the next getTemporary may hand the same texture to someone else.
  for (auto& e : pool())
    if (e.texture == t) e.inUse = false;
}

int RenderTexture::temporaryInUse() {
  return static_cast<int>(std::count_if(pool().begin(), pool().end(), [](const PoolEntry& e) { return e.inUse; }));
}

// Textures still held elsewhere live on outside the pool: they no longer count as in use, and
// releasing them later does nothing.
void RenderTexture::clearTemporaryPool() { pool().clear(); }

}  // namespace engine
