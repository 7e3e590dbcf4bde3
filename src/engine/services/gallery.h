#pragma once
// The device's picture gallery, kept in the app's data folder: albums/<album>/<fileName>. Failures are
// silent for the game (false, none or null, with one log line). Picks are answered through ServiceCallbacks.
// Decided: paths are relative to the data folder; a picked path counts only when it holds a PNG or JPEG.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class World;
class Texture2D;

class Gallery {
 public:
  explicit Gallery(World& world);

  // What the picker answers (set by the host or a test); none: the player picked nothing.
  std::optional<std::string> pickResult;
  // With no pickResult, the picker answers the picture saved last in this run (the console host, which has no
  // picker screen, sets it).
  bool pickLastSaved = false;
  // The data-folder path of the picture saved last in this run, if any.
  std::optional<std::string> lastSaved;

  // Refuses an empty album or file name, or one with a path separator or "..".
  bool saveImage(const std::string& album, const std::string& fileName, const std::vector<std::uint8_t>& jpegBytes);
  // Answers the configured path when it holds a readable image, otherwise none.
  void pickImage(std::function<void(std::optional<std::string>)> callback);
  // A display texture (unreadable, with mipmaps) no larger than maxSize on its longer side, keeping the
  // aspect; null when the file is missing or not an image.
  std::shared_ptr<Texture2D> loadImage(const std::string& path, int maxSize = 512);

 private:
  std::shared_ptr<Texture2D> decode(const std::string& path, bool quiet);
  World& world_;
};

}  // namespace engine
