// The title screen's account row on the bundled game: a backup taken over, the cloud upload refused while
// signed out, and the account erased only on a confirmed question, with no tap reaching the entry under the
// question's buttons.
#include <gmock/gmock.h>

#include <filesystem>
#include <string>

#include "bundled_fixture.h"

namespace {

using testing::HasSubstr;
using testing::Not;

class BundledTitle : public testing_support::BundledGame {
 protected:
  // From the loader through the scenes before the birth (each left at once by its button) and the set-up
  // screens to the nursery, with a boy's name and a girl's name.
  static std::string newGame() {
    return std::string(kToTheSetUp) +
           "tap 540 1260\ntype Luca\ntap 540 1060\ntype Anna\ntap 540 420\nwait 1\ntap 540 240\nwait 3\n";
  }
  bool backupFilesLeft() const {
    for (const auto& entry : std::filesystem::directory_iterator(appData))
      if (entry.path().filename().string().rfind("backup", 0) == 0) return true;
    return false;
  }
};

TEST_F(BundledTitle, aBackupIsTakenOverAndTheAccountIsErasedOnlyWhenConfirmed) {
  const std::string t =
      playFromStart(newGame() +
                    // A minute in the game makes the first backup of the new account.
                    "wait 65\nload Title\nwait 3\n"
                    "set baby name Paolo\ntap 270 140\nwait 1\nget baby name\nlook\ntap 540 960\nwait 1\n"
                    // Signed out, the cloud button is greyed out: no message box.
                    "tap 270 300\nwait 1\nlook\n"
                    // The erase question answered No, then Yes (its Yes lies over the new-game button).
                    "tap 810 300\nwait 1\nlook\ntap 740 660\nwait 1\nget game withAccount\n"
                    "tap 810 300\nwait 1\ntap 340 660\nwait 2\nscene\nget game withAccount\n"
                    // Without an account the erase button is greyed out too.
                    "tap 810 300\nwait 1\nlook\n");
  const std::string backup = upTo(after(t, "tap 270 140"), "tap 540 960");
  EXPECT_THAT(backup, HasSubstr("baby.name = \"Luca\""));
  EXPECT_THAT(backup, HasSubstr("\"The backup is now your game.\""));
  EXPECT_THAT(upTo(after(t, "tap 270 300"), "tap 810 300"), Not(HasSubstr("BoxPlain")));
  const std::string asked = upTo(after(t, "tap 810 300"), "tap 740 660");
  EXPECT_THAT(asked, HasSubstr("\"Erase the account? The baby stays, the backups are deleted.\""));
  EXPECT_THAT(upTo(after(t, "tap 740 660"), "tap 810 300"), HasSubstr("game.withAccount = true"));
  const std::string erased = upTo(after(t, "tap 340 660"), "tap 810 300");
  EXPECT_THAT(erased, HasSubstr("game.withAccount = false"));
  EXPECT_THAT(erased, HasSubstr("scenes: Title;"));
  EXPECT_THAT(erased, Not(HasSubstr("NewGame")));
  EXPECT_THAT(after(t, "tap 810 300", 3), Not(HasSubstr("BoxYesNo")));
  EXPECT_FALSE(backupFilesLeft());
  EXPECT_TRUE(std::filesystem::exists(appData / "save0"));
  EXPECT_THAT(t, Not(HasSubstr("error")));
  EXPECT_THAT(t, Not(HasSubstr("warning")));
}

}  // namespace
