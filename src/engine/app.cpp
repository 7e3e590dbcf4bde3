/*
 * Works out the usable screen area and the data folder from plain state and the environment;
 * opening a URL only records and logs it.
 */
#include "engine/app.h"

#include <cstdlib>

#include "engine/log.h"

namespace engine {

Rect App::safeAreaOrScreen() const {
  // A rectangle with either side at 0 or below counts as unset.
  if (safeArea.width > 0 && safeArea.height > 0) return safeArea;
  return {0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
}

void App::openURL(const std::string& url) {
  openedUrls.push_back(url);
  Log::info("open URL: " + url);
}

std::string App::defaultDataFolder(const std::string& identifier) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/" + identifier;
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return std::string(home) + "/.local/share/" + identifier;
  return "./" + identifier;
}

}  // namespace engine
