// The room's photo button and photo frame played from the console: a tap on the button leaves a screenshot
// in the data folder's gallery, and the frame's buttons pick it into the frame and keep it.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "bundled_fixture.h"
#include "engine/render/texture.h"

namespace {

using testing::HasSubstr;

class BundledPhoto : public testing_support::BundledGame {
 protected:
  std::vector<std::filesystem::path> album() const {
    std::vector<std::filesystem::path> files;
    const auto folder = appData / "albums" / "Nidora";
    if (std::filesystem::exists(folder))
      for (const auto& e : std::filesystem::directory_iterator(folder)) files.push_back(e.path());
    return files;
  }
};

TEST_F(BundledPhoto, aTapOnThePhotoButtonLeavesAScreenshotThatTheFrameShows) {
  const std::string t = play(
      "tap 980 1820\nwait 2\ntap 560 1820\nwait 1\ntap 980 1480\nwait 1\n"
      "get stanzetta/PhotoFrame/Frame/Picture PositionPhoto currentPath\n");
  const auto files = album();
  ASSERT_EQ(files.size(), 1u) << "one tap, one picture";
  EXPECT_EQ(files[0].extension(), ".jpg");
  std::ifstream in(files[0], std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  engine::Texture2D decoded;
  ASSERT_TRUE(decoded.loadImage(bytes)) << "a picture a person can open";
  EXPECT_EQ(decoded.width(), 1080);
  EXPECT_EQ(decoded.height(), 1920);
  EXPECT_THAT(t, HasSubstr("PositionPhoto.currentPath = \"albums/Nidora/" + files[0].filename().string() + "\""));
  // Kept: the preferences hold the framed picture.
  std::ifstream prefs(appData / "preferences.json");
  const std::string kept((std::istreambuf_iterator<char>(prefs)), std::istreambuf_iterator<char>());
  EXPECT_THAT(kept, HasSubstr(files[0].filename().string()));
}

}  // namespace
