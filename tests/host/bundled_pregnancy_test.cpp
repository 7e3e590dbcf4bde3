// The bundled scenes before the birth: the title's new game opens the ultrasound, whose picture follows a drag
// and a pinch while its logo goes and comes back, then the ultrasound on the recognisers and the foetus sequence,
// which lead on to the set-up screens.
#include <gmock/gmock.h>

#include <string>

#include "bundled_fixture.h"

namespace {

using testing::HasSubstr;
using testing::Not;

class BundledPregnancy : public testing_support::BundledGame {
 protected:
  static constexpr const char* kToTheUltrasound = "wait 3\ntap 540 960\nwait 3\ntap 540 700\nwait 3\n";
};

TEST_F(BundledPregnancy, theNewGameGoesThroughTheScenesBeforeTheBirthToTheSetUp) {
  const std::string t = playFromStart(std::string(kToTheUltrasound) +
                                      "drag 540 960 740 760\nwait 1\npinch 540 960 200 400\nwait 7\n"
                                      "get Echography/Ultrasound echographyInput currentZoom\ntap 864 200\nwait 3\n"
                                      "pinch 540 960 200 300\ndrag 540 960 940 960\nwait 2\ntap 864 200\nwait 3\n"
                                      "wait 12\ntap 864 200\nwait 3\nscene\n");
  const std::string echography = upTo(after(t, "drag 540 960 740 760"), "tap 864 200");
  EXPECT_THAT(echography, HasSubstr("ultrasound: the logo fades away"));
  EXPECT_THAT(echography, HasSubstr("ultrasound: gesture over, the picture at (-0.005, -0.005), zoom step 1"));
  EXPECT_THAT(echography, HasSubstr("zoom step 1"));
  EXPECT_THAT(echography, HasSubstr("ultrasound: the logo is back"));
  EXPECT_THAT(echography, HasSubstr("echographyInput.currentZoom = 1"));
  const std::string feto = upTo(after(t, "pinch 540 960 200 300"), "wait 12");
  EXPECT_THAT(feto, HasSubstr("feto: zoom step 1"));
  EXPECT_THAT(feto, HasSubstr("feto: lifted, the picture at ("));
  const std::string foetus = after(t, "tap 864 200", 2);
  EXPECT_THAT(foetus, HasSubstr("foetus: the video plays"));
  EXPECT_THAT(foetus, HasSubstr("foetus: the video is over"));
  EXPECT_THAT(foetus, HasSubstr("foetus: the texts are shown"));
  EXPECT_THAT(foetus, HasSubstr("NewGame"));
  EXPECT_THAT(t, Not(HasSubstr("error")));
  EXPECT_THAT(t, Not(HasSubstr("warning")));
}

}  // namespace
