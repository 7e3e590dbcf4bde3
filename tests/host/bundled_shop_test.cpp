// The room's coin shop played from the console: the shop button (972, 960) enters the shop, whose carousel
// opens on the items for sale; a step right centres the pacifier, the buy button (540, 400) buys it, and the
// back button (120, 1820) closes the carousel, then leaves. The console's get reads the coin balance.
#include <gmock/gmock.h>

#include <regex>

#include "bundled_fixture.h"

namespace {

using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

class BundledShop : public testing_support::BundledGame {
 protected:
  static constexpr const char* kRoute =
      "get objects unusedCoins\ntap 972 960\nwait 2\nswipe right\nwait 1\ntap 540 400\nwait 1\n"
      "get objects unusedCoins\ntap 120 1820\nwait 1\ntap 120 1820\nwait 2\n";
  static int balanceAfter(const std::string& t, const std::string& command, int n = 1) {
    std::smatch m;
    const std::string rest = after(t, command, n);
    return std::regex_search(rest, m, std::regex("objects\\.unusedCoins = (-?\\d+)")) ? std::stoi(m[1]) : -1;
  }
};

TEST_F(BundledShop, buyingThePacifierSpendsItsCoinsOnceAndMakesItOwned) {
  const std::string t = play(kRoute);
  const int before = balanceAfter(t, "get objects unusedCoins", 1);
  ASSERT_GE(before, 150) << t;
  EXPECT_THAT(after(t, "tap 972 960"), HasSubstr("shop: entering"));
  EXPECT_THAT(after(t, "swipe right"), HasSubstr("shop: \"Pacifier\" for 150 coins"));
  const std::string bought = after(t, "tap 540 400");
  EXPECT_THAT(bought, HasSubstr("shop: " + std::to_string(before - 150) + " coins"));
  EXPECT_THAT(bought, HasSubstr("shop: \"pacifier\" owned (1 copy)"));
  EXPECT_EQ(balanceAfter(t, "get objects unusedCoins", 2), before - 150);
  EXPECT_THAT(after(t, "tap 120 1820", 1), HasSubstr("shop viewer: closed by the back key"));
  EXPECT_THAT(after(t, "tap 120 1820", 2), ContainsRegex("shop: leaving(.|\n)*shop: left"));
  EXPECT_THAT(t, Not(HasSubstr("error:")));
}

TEST_F(BundledShop, tooFewCoinsShowTheNoticeAndSpendNothing) {
  const std::string t = play(std::string("set objects winCoins -1000\n") + kRoute);
  const int before = balanceAfter(t, "get objects unusedCoins", 1);
  ASSERT_LT(before, 150);
  const std::string refused = after(t, "tap 540 400");
  EXPECT_THAT(refused, HasSubstr("shop: message box open"));
  EXPECT_THAT(refused, Not(HasSubstr("owned")));
  EXPECT_EQ(balanceAfter(t, "get objects unusedCoins", 2), before);
  // The first back tap closes the notice, which gives the shop its buttons back.
  EXPECT_THAT(after(t, "tap 120 1820", 1), HasSubstr("shop: message box closed"));
}

TEST_F(BundledShop, getReadsSavedValuesAndNamesWhatThereIs) {
  const std::string t = play("get objects usedCoins\nget objects nothing\nget nowhere usedCoins\n");
  EXPECT_THAT(after(t, "get objects usedCoins"), HasSubstr("objects.usedCoins = \"0\""));
  EXPECT_THAT(after(t, "get objects nothing"),
              HasSubstr("the record \"objects\" has no key \"nothing\" (keys: owned, buyed,"));
  EXPECT_THAT(after(t, "get objects nothing"), HasSubstr("unusedCoins, totalCoins)"));
  EXPECT_THAT(after(t, "get nowhere usedCoins"), HasSubstr("the save store has no record \"nowhere\""));
}

}  // namespace
