#pragma once
// Textures with real pixels (RGBA, 8 bits a channel, rows from the bottom), encoded to and decoded from JPEG and
// PNG; render textures that cameras draw into, with temporary ones from a pool.
// As resources: "NAME.json" holding {"kind": "texture", "file": "NAME.png", "readable": true, "mipmaps": false},
// the picture file (PNG or JPEG) named relative to that JSON file; {"kind": "renderTexture", "width": w,
// "height": h, "depth": 16} makes a render texture.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/maths.h"
#include "engine/resources.h"

namespace engine {

class Texture : public Resource {
 public:
  int width() const { return width_; }
  int height() const { return height_; }
  bool mipmaps = false;
  bool linear = false;
  // The mean colour of every pixel (white for a texture without pixels); the software picture paints with it.
  virtual Color averageColor() const = 0;

 protected:
  int width_ = 0, height_ = 0;
};

// RGB24 keeps alpha at 1 (written alpha is dropped) and encodes PNGs without an alpha channel.
enum class TextureFormat { RGBA32, ARGB32, RGB24 };

// The longest side, in pixels, of a texture read from data or a picture file; a bigger one is refused.
inline constexpr int kMaxTextureSide = 8192;

class Texture2D : public Texture {
 public:
  Texture2D() = default;
  Texture2D(int width, int height, bool mipmaps = false, bool linear = false);
  Texture2D(int width, int height, TextureFormat format, bool mipmaps, bool linear = false);
  TextureFormat format() const { return format_; }
  // Pixels can be read and written while readable (textures loaded for display only are not);
  // reading or writing an unreadable texture is an error line and no effect (reads give clear).
  bool readable = true;
  Color getPixel(int x, int y) const;    // clamped to the edges
  void setPixel(int x, int y, Color c);  // outside: ignored
  std::vector<Color> getPixels() const;  // row by row from the bottom
  // Needs width * height colours (otherwise an error line and no change).
  void setPixels(const std::vector<Color>& pixels);
  // Copies a block of another texture's pixels into this one (the parts outside either texture are skipped).
  void copyFrom(const Texture2D& source, int srcX, int srcY, int width, int height, int dstX, int dstY);
  // Copies a block of the active render target (RenderTexture::active, or the screen picture of the current
  // world when none is active) into this texture at (dstX, dstY).
  void readPixels(Rect source, int dstX, int dstY, bool recalculateMipmaps = true);
  // Makes the written pixels the ones drawn; counts how often it was called.
  void apply(bool updateMipmaps = true);
  int applyCount() const { return applies_; }
  // New size; every pixel becomes clear.
  void resize(int width, int height);
  void fill(Color c);
  Color averageColor() const override;
  const std::vector<std::uint8_t>& rgba() const { return rgba_; }
  std::vector<std::uint8_t>& rgba() { return rgba_; }

  std::vector<std::uint8_t> encodeToJPG(int quality = 75) const;
  std::vector<std::uint8_t> encodeToPNG() const;
  // Replaces size and pixels from JPEG or PNG bytes; false (texture unchanged) when they are not a picture.
  bool loadImage(const std::vector<std::uint8_t>& bytes);

 private:
  bool checkReadable(const char* what) const;
  std::vector<std::uint8_t> rgba_;
  TextureFormat format_ = TextureFormat::RGBA32;
  int applies_ = 0;
};

enum class RenderTextureFormat { ARGB32, Depth, Default };

class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, int depthBits, RenderTextureFormat format = RenderTextureFormat::Default);
  int depth() const { return depth_; }
  RenderTextureFormat format() const { return format_; }
  // What the last render into it drew.
  Texture2D& pixels() { return pixels_; }
  const Texture2D& pixels() const { return pixels_; }
  Color averageColor() const override { return pixels_.averageColor(); }
  // A pooled texture of that size; give it back with releaseTemporary. A free pooled texture of the same
  // size, depth and format is handed out again (its pixels are what was last drawn into it).
  static std::shared_ptr<RenderTexture> getTemporary(int width, int height, int depthBits = 0,
                                                     RenderTextureFormat format = RenderTextureFormat::Default);
  static void releaseTemporary(const std::shared_ptr<RenderTexture>& t);
  static int temporaryInUse();
  // Empties the pool (tests call it between cases).
  static void clearTemporaryPool();
  // The render target that reads of pixels come from (null: the screen).
  static std::shared_ptr<RenderTexture> active;

 private:
  int depth_;
  RenderTextureFormat format_;
  Texture2D pixels_;
};

}  // namespace engine
