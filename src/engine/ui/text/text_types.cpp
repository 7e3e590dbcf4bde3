/*
 * Gives the registry the three text component types, each under the same name as its C++ class.
 */
#include "engine/ui/text/text_types.h"

#include "engine/registry.h"
#include "engine/ui/text/legacy_text.h"
#include "engine/ui/text/rich_text.h"
#include "engine/ui/text/text_mesh.h"

namespace engine {

void registerTextTypes(Registry& r) {
  r.add<RichText>("RichText");
  r.add<LegacyText>("LegacyText");
  r.add<TextMesh>("TextMesh");
}

}  // namespace engine
