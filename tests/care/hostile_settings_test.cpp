// Configured numbers of the care components that would make an allocation run away: each is reported with
// its component, object and field, the field's default is used and the game goes on.
#include <gtest/gtest.h>

#include <string>

#include "care/book_text.h"
#include "support/world_fixture.h"

namespace {

struct Hostile {
  const char* json;  // the fields set on the page's BookText, as JSON members
  const char* line;  // the error line
  float used;        // the multiplier used afterwards
  int width;         // the render width made from the 64 x 32 page texture
};

const Hostile kCases[] = {
    {R"("multiplier": 1000000)", R"(BookText on "Page": multiplier is 1000000, expected from 0 to 128; using 1)", 1,
     64},
    {R"("multiplier": -2)", R"(BookText on "Page": multiplier is -2, expected from 0 to 128; using 1)", 1, 64},
};

class HostileCareTest : public testing_support::WorldFixture, public testing::WithParamInterface<Hostile> {};

TEST_P(HostileCareTest, isReportedOnceAndTheDefaultIsUsed) {
  const Hostile& h = GetParam();
  writeResource("pages/page", R"({"kind": "renderTexture", "width": 64, "height": 32})");
  loadScene(std::string(R"({"objects": [{"name": "Page", "components": [{"type": "Camera"},
      {"type": "BookText", "texture": "pages/page", )") +
            h.json + "}]}]}");
  auto* page = world().find("Page")->getComponent<game::BookText>();
  ASSERT_NE(page, nullptr);
  steps(3);
  page->resetFrames();
  steps(2);
  const std::string errors = errorLines();
  const std::string expected = std::string(h.line) + "\n";
  EXPECT_NE(errors.find(expected), std::string::npos) << errors;
  EXPECT_EQ(errors.find(expected), errors.rfind(expected)) << "reported once:\n" << errors;
  EXPECT_FLOAT_EQ(page->multiplier, h.used);
  ASSERT_NE(page->renderTexture(), nullptr) << "the page still renders";
  EXPECT_EQ(page->renderTexture()->width(), h.width);
  EXPECT_TRUE(page->updated);
}

INSTANTIATE_TEST_SUITE_P(BookPage, HostileCareTest, testing::ValuesIn(kCases));

}  // namespace
