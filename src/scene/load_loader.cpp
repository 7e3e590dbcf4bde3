/*
 * Requests the permission and changes scene within one start() call, so the user's answer may come
 * only after the loader scene has begun.
 */
#include "scene/load_loader.h"

#include "engine/world.h"

namespace game {
namespace {
const char* kMicrophone = "android.permission.RECORD_AUDIO";
}

void LoadLoader::describe(engine::TypeBuilder<LoadLoader>& b) { b.field("loader", &LoadLoader::loader); }

void LoadLoader::start() {
  engine::App& app = world().app();
  // The check avoids asking again once the permission is granted.
  if (!app.hasPermission(kMicrophone)) app.requestPermission(kMicrophone);
  world().loadScene(loader);
}

}  // namespace game
