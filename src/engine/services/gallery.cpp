/*
 * Stores pictures as files under albums/ and turns them back into textures. A successful save
 * records its path, which the picker can offer later; picking and loading both go through
 * decode(), so a file that is no image is turned down in either case. File errors are caught here
 * and become a false, null or empty answer.
 */
#include "engine/services/gallery.h"

#include <algorithm>
#include <cmath>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "engine/services/service_callbacks.h"
#include "engine/world.h"

namespace engine {

namespace {
// Both names become parts of a path, so separators and any ".." are refused, even inside a name
// such as "a..jpg".
bool plainName(const std::string& s) {
  return !s.empty() && s.find_first_of("/\\") == std::string::npos && s.find("..") == std::string::npos;
}
}  // namespace

Gallery::Gallery(World& world) : world_(world) {}

bool Gallery::saveImage(const std::string& album, const std::string& fileName,
                        const std::vector<std::uint8_t>& jpegBytes) {
  if (!plainName(album) || !plainName(fileName)) {
    Log::warning("gallery: refused to save '" + album + "/" + fileName + "'");
    return false;
  }
  try {
    const std::string path = "albums/" + album + "/" + fileName;
    world_.files().write(path, std::string_view(reinterpret_cast<const char*>(jpegBytes.data()), jpegBytes.size()));
    lastSaved = path;
    return true;
  } catch (const FileError& e) {
    Log::warning(std::string("gallery: ") + e.what());
    return false;
  }
}

std::shared_ptr<Texture2D> Gallery::decode(const std::string& path, bool quiet) {
  std::string bytes;
  try {
    bytes = world_.files().read(path);
  } catch (const FileError& e) {
    if (!quiet) Log::info(std::string("gallery: ") + e.what());
    return nullptr;
  }
  auto t = std::make_shared<Texture2D>();
  if (!t->loadImage(std::vector<std::uint8_t>(bytes.begin(), bytes.end()))) {
    if (!quiet) Log::info("gallery: not an image: " + path);
    return nullptr;
  }
  return t;
}

void Gallery::pickImage(std::function<void(std::optional<std::string>)> callback) {
  std::optional<std::string> answer;
  // pickResult wins even when it turns out to be unusable; there is no fallback to lastSaved then.
  const std::optional<std::string> wanted = pickResult ? pickResult : pickLastSaved ? lastSaved : std::nullopt;
  if (wanted && decode(*wanted, false)) answer = wanted;
  world_.service<ServiceCallbacks>().post([callback, answer] {
    if (callback) callback(answer);
  });
}

std::shared_ptr<Texture2D> Gallery::loadImage(const std::string& path, int maxSize) {
  auto src = decode(path, false);
  if (!src) return nullptr;
  const int w = src->width(), h = src->height();
  const int longer = std::max(w, h);
  int tw = w, th = h;
  if (maxSize > 0 && longer > maxSize) {
    // A 2000x1000 picture with maxSize 512 gives k = 0.256 and a 512x256 result. The lower bound
    // of 1 keeps a very thin picture from rounding to zero pixels.
    const double k = static_cast<double>(maxSize) / longer;
    tw = std::max(1, static_cast<int>(std::lround(w * k)));
    th = std::max(1, static_cast<int>(std::lround(h * k)));
  }
  auto out = std::make_shared<Texture2D>(tw, th, true, false);
  if (tw == w && th == h) {
    out->setPixels(src->getPixels());
  } else {
    std::vector<Color> px(static_cast<size_t>(tw) * th);
    // Takes the source pixel nearest each target pixel's centre: going from width 4 to 2 reads
    // columns 1 and 3. The index stays below w and h.
    for (int y = 0; y < th; ++y)
      for (int x = 0; x < tw; ++x)
        px[static_cast<size_t>(y) * tw + x] = src->getPixel((x * w + w / 2) / tw, (y * h + h / 2) / th);
    out->setPixels(px);
  }
  out->apply(true);
  out->readable = false;
  return out;
}

}  // namespace engine
