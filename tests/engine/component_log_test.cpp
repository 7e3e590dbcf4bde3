// Log lines about a component name its registered type and its object's full path, at the level asked for.
#include <gtest/gtest.h>

#include "engine/component_log.h"
#include "test_components.h"

using namespace engine;

namespace {

class ComponentLog : public enginetest::EngineTest {};

TEST_F(ComponentLog, linesStartWithTheRegisteredTypeAndTheObjectsPath) {
  // Three levels deep, so that a label with just the object's own name or its direct parent would
  // fail.
  Object* room = world().createObject("Room");
  Object* cot = world().createObject("Cot", room);
  auto* receiver = add<enginetest::Receiver>(world().createObject("baby", cot), "r");
  EXPECT_EQ(componentLabel(*receiver), "Receiver on \"Room/Cot/baby\"");

  // Starts capturing after the objects are set up, so that just the three lines below are counted.
  LogCapture log;
  logInfo(*receiver, "one");
  // Quotes in the message pass through unchanged, although the path beside them is quoted too.
  logWarning(*receiver, "two: \"quoted\"");
  logError(*receiver, "three");
  ASSERT_EQ(log.lines().size(), 3u);
  const LogLevel levels[] = {LogLevel::Info, LogLevel::Warning, LogLevel::Error};
  const char* texts[] = {"Receiver on \"Room/Cot/baby\": one", "Receiver on \"Room/Cot/baby\": two: \"quoted\"",
                         "Receiver on \"Room/Cot/baby\": three"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(log.lines()[i].level, levels[i]) << i;
    EXPECT_EQ(log.lines()[i].text, texts[i]) << i;
  }
}

}  // namespace
