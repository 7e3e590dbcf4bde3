#pragma once
// The application and the device it runs on, as plain state the host and tests set. Nothing here blocks:
// a permission request is only recorded, and the host (or a test) answers it with grant/denyPermission.
#include <set>
#include <string>
#include <vector>

#include "engine/maths.h"

namespace engine {

class App {
 public:
  // Values of sleepTimeout besides a number of seconds.
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;

  std::string dataFolder;
  std::string version = "1.0";
  std::string identifier;
  std::string systemLanguage = "English";  // the language's English name
  std::string platform = "Android";
  int screenWidth = 1080;
  int screenHeight = 1920;
  // Dots per inch of the screen; gesture thresholds in density-independent pixels scale by screenDpi / 160.
  float screenDpi = 420;
  // In screen pixels; an empty rectangle (the default) means the whole screen, see safeAreaOrScreen.
  Rect safeArea;
  int sleepTimeout = kSystemSetting;

  std::vector<std::string> openedUrls;
  bool quitRequested = false;
  std::vector<std::string> requestedPermissions;
  std::set<std::string> grantedPermissions;

  // The safe area, or the whole screen when none is set.
  Rect safeAreaOrScreen() const;

  void openURL(const std::string& url);
  void quit() { quitRequested = true; }

  bool hasPermission(const std::string& name) const { return grantedPermissions.count(name) > 0; }
  void requestPermission(const std::string& name) { requestedPermissions.push_back(name); }
  void grantPermission(const std::string& name) { grantedPermissions.insert(name); }
  void denyPermission(const std::string& name) { grantedPermissions.erase(name); }

  // $XDG_DATA_HOME/identifier, else $HOME/.local/share/identifier, else ./identifier. An XDG_DATA_HOME that
  // is not an absolute path is ignored, as the XDG convention asks.
  static std::string defaultDataFolder(const std::string& identifier);
};

}  // namespace engine
