// The new-baby form on the bundled game: names typed through the on-screen keyboard reach the baby's record
// cut to the fields' length, and a field edits only while its keyboard is open.
#include <gmock/gmock.h>

#include <regex>
#include <string>

#include "bundled_fixture.h"

namespace {

using testing::HasSubstr;
using testing::Not;

class BundledSetup : public testing_support::BundledGame {};

TEST_F(BundledSetup, aTooLongNameIsCutToTheFieldAndOnlyConfirmedNamesAreKept) {
  const std::string t = playFromStart(
      std::string(kToTheSetUp) +
      // The boy's field: a name of 18 characters, confirmed; then the girl's, typed twice: the second is kept.
      "tap 540 1260\ntype Massimiliano-Eli\ntap 540 1060\ntype Sara\ntap 540 1060\ntype Anna\n"
      "get NewGame/Panel/Names/Boy TextBox text\nget NewGame/Panel/Names/Girl TextBox text\n"
      "tap 540 420\nwait 1\ntap 540 240\nwait 3\nget baby name\nget baby male\n");
  EXPECT_THAT(t, HasSubstr("text = \"Massimiliano\""));  // the field keeps 12 characters
  EXPECT_THAT(t, HasSubstr("text = \"Anna\""));
  std::smatch m;
  ASSERT_TRUE(std::regex_search(t, m, std::regex("baby.male = (true|false)")));
  EXPECT_THAT(t, HasSubstr(m[1] == "true" ? "baby.name = \"Massimiliano\"" : "baby.name = \"Anna\""));
  EXPECT_THAT(t, Not(HasSubstr("Sara\"")));
  EXPECT_THAT(t, Not(HasSubstr("error")));
  EXPECT_THAT(t, Not(HasSubstr("warning")));
}

}  // namespace
