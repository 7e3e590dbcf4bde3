// The general board on its two screens: the panel's rows made from the board with the player's row from its
// own template, the book page's rows highlighted for the player, an empty board and a failed download.
#include <gmock/gmock.h>

#include "cloud_fixture.h"
#include "state/leaderboard_screens.h"
#include "text/font_formatter_base.h"

using statetest::CloudTest;

namespace {

// A formatter that only keeps its raw text and colour.
class ProbeText : public game::FontFormatterBase {
 public:
  using Base = game::FontFormatterBase;
  static void describe(engine::TypeBuilder<ProbeText>& b) { b.field("text", &ProbeText::text); }
  std::string text;
  // Starts as neither of the page's row colours, so a row that was never coloured fails the colour
  // check.
  engine::Color color = engine::Color::clear;
  engine::Color textColor() const override { return color; }
  void setTextColor(engine::Color c) override { color = c; }
  std::string rawText() const override { return text; }
  void setRawText(const std::string& value) override { text = value; }
};

// A row template "NAME" with the three texts Rank, Name and Points.
std::string rowTemplate(const std::string& name) {
  // The template starts inactive. The tests rely on that to tell it from its copies, which must be
  // active while the template stays off.
  return R"({"name": ")" + name + R"(", "active": false, "children": [
      {"name": "Rank", "components": [{"type": "ProbeText"}]},
      {"name": "Name", "components": [{"type": "ProbeText"}]},
      {"name": "Points", "components": [{"type": "ProbeText"}]}]})";
}

std::string pageRow(int position) {
  const std::string p = std::to_string(position);
  // The paths are absolute, so a row works only under Loader/Page: position 3 becomes Row3 with
  // the texts Loader/Page/Row3/A, B and C, of which A takes the rank and B the name. Error and
  // Disconnected start inactive, so finding one active means the row switched it on.
  return R"({"name": "Row)" + p + R"(", "children": [
      {"name": "Error", "active": false}, {"name": "Disconnected", "active": false},
      {"name": "A", "components": [{"type": "ProbeText"}]}, {"name": "B", "components": [{"type": "ProbeText"}]},
      {"name": "C", "components": [{"type": "ProbeText"}]}],
     "components": [{"type": "SyncronizeTextWithLeaderboard", "position": )" +
         p + R"(, "waiter": "Loader/Page",
       "formatters": ["Loader/Page/Row)" +
         p + "/A\", \"Loader/Page/Row" + p + "/B\", \"Loader/Page/Row" + p +
         R"(/C"],
       "enableInError": ["Loader/Page/Row)" +
         p + R"(/Error"],
       "enableWhenDisconnected": ["Loader/Page/Row)" +
         p + R"(/Disconnected"],
       "baseColor": [0, 0, 0, 1], "highlightedColor": [1, 0, 0, 1]}]})";
}

class LeaderboardScreensTest : public CloudTest {
 protected:
  // The scene text below names ProbeText as a component type, which the registry must know to
  // build it.
  void registerTestTypes(engine::Registry& r) override { r.add<ProbeText>("ProbeText"); }

  void startScreens() {
    // The panel starts inactive so that a test can choose when it loads, after filling the board
    // and setting the sign-in state. The page has only rows 3 and 10, enough to see a place inside
    // the list and its last one.
    start(R"(, {"name": "Panel", "active": false, "components": [{"type": "MyLeaderboardManager",
          "playerRow": "Loader/Panel/Other", "thisPlayerRow": "Loader/Panel/Mine",
          "playerRank": "Loader/Panel/Other/Rank", "playerName": "Loader/Panel/Other/Name",
          "playerPoints": "Loader/Panel/Other/Points", "thisPlayerRank": "Loader/Panel/Mine/Rank",
          "thisPlayerName": "Loader/Panel/Mine/Name", "thisPlayerPoints": "Loader/Panel/Mine/Points"}],
        "children": [)" +
          rowTemplate("Other") + ", " + rowTemplate("Mine") + R"(]},
        {"name": "Page", "components": [{"type": "UpdaterWaiterLeaderboard"}], "children": [)" +
          pageRow(3) + ", " + pageRow(10) + "]}");
    sync()->stopDataSync();
  }
  // `others` accounts scoring 1000, 990, ...; the player scores just below the one ranked `rank` - 1.
  void fillBoard(int others, int rank) {
    // Scores fall by 10 for each account: p1 gets 9990, p2 9980, p3 9970.
    for (int i = 1; i <= others; ++i) {
      const std::string id = "p" + std::to_string(i);
      services().addAccount(id, "Name" + std::to_string(i));
      services().postScore("general", id, 10000 - 10 * i);
    }
    // The 5 puts the player between two accounts and avoids a tie. For rank 3 the score is 10000 -
    // 20 - 5 = 9975, below p2 with 9980 and above p3 with 9970. The rank must lie within 1 to
    // others + 1, or too few accounts stand above the player.
    services().postScore("general", services().playerId, 10000 - 10 * (rank - 1) - 5);
  }
  game::MyLeaderboardManager* panel() {
    return testing_support::objectAt(world(), "Loader/Panel")->getComponent<game::MyLeaderboardManager>();
  }
  game::UpdaterWaiterLeaderboard* page() {
    return testing_support::objectAt(world(), "Loader/Page")->getComponent<game::UpdaterWaiterLeaderboard>();
  }
  static std::string text(engine::Object* o, const char* child) {
    // Looks at direct children only. A missing text gives "?", which fails the comparison with the
    // text a test expects.
    for (engine::Object* c : o->children())
      if (c->name() == child) return c->getComponent<ProbeText>()->text;
    return "?";
  }
  ProbeText* pageText(int position, const char* child) {
    return testing_support::objectAt(world(), "Loader/Page/Row" + std::to_string(position) + "/" + child)
        ->getComponent<ProbeText>();
  }
  // Reads the object's own flag, so an inactive template counts as inactive even while the panel
  // above it is active.
  bool active(const std::string& path) { return testing_support::objectAt(world(), path)->activeSelf(); }
  void openPanel() {
    // Activation starts the load, so an open panel must be deactivated before this can load it
    // again.
    testing_support::objectAt(world(), "Loader/Panel")->setActive(true);
    answer();
  }
  void refreshPage() {
    page()->doUpdate();
    answer();
  }
};

struct RankCase {
  const char* what;
  int others, rank;
  // Counted from 0, while rank and page positions count from 1: rank 3 is at index 2. A player
  // below the list takes the last row, so rank 57 is at index 9 and on page row 10.
  size_t mineAt;         // the row copy made from the player's template
  const char* mineRank;  // its rank text
  int highlighted;       // the page row shown in the highlighted colour
};

class RankedPlayer : public LeaderboardScreensTest, public testing::WithParamInterface<RankCase> {};

TEST_P(RankedPlayer, panelAndPageShowTheTopListWithThePlayersOwnRow) {
  const RankCase& c = GetParam();
  startScreens();
  fillBoard(c.others, c.rank);
  signIn();
  answer();
  openPanel();
  auto& rows = panel()->rows;
  // Both boards hold more than ten entries, 12 and 61 with the player, so the list is cut at ten.
  // The check is fatal because the lines below index into rows.
  ASSERT_EQ(rows.size(), 10u);
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_TRUE(rows[i]->activeSelf());
    // A copy keeps its template's name, which shows which template the row came from.
    EXPECT_EQ(rows[i]->name(), i == c.mineAt ? "Mine" : "Other") << "row " << i;
  }
  EXPECT_EQ(text(rows[c.mineAt].get(), "Rank"), c.mineRank);
  EXPECT_EQ(text(rows[c.mineAt].get(), "Name"), "Player");
  EXPECT_EQ(text(rows[0].get(), "Rank"), "1.");
  EXPECT_EQ(text(rows[0].get(), "Name"), "Name1");
  EXPECT_EQ(text(rows[0].get(), "Points"), "9990");
  EXPECT_FALSE(active("Loader/Panel/Other"));
  EXPECT_FALSE(active("Loader/Panel/Mine"));

  refreshPage();
  EXPECT_FALSE(page()->error);
  EXPECT_FALSE(page()->updating);
  // Exactly one of the two rows is highlighted in each case, so the other one checks the base
  // colour.
  for (int position : {3, 10}) {
    const engine::Color expected = position == c.highlighted ? engine::Color{1, 0, 0, 1} : engine::Color::black;
    EXPECT_EQ(pageText(position, "A")->color, expected) << "page row " << position;
    EXPECT_FALSE(active("Loader/Page/Row" + std::to_string(position) + "/Error"));
  }
  EXPECT_EQ(pageText(3, "A")->text, "3");
  // The last row gives way to a player ranked below it and shows the true rank, 57; otherwise it
  // shows its own position. Ranks on the page have no dot, unlike those on the panel.
  EXPECT_EQ(pageText(10, "A")->text, c.highlighted == 10 ? std::to_string(c.rank) : "10");
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Leaderboard, RankedPlayer,
                         testing::Values(RankCase{"third", 11, 3, 2, "3.", 3},
                                         RankCase{"beyondTheTopList", 60, 57, 9, "57.", 10}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(LeaderboardScreensTest, noBoardWhileSignedOutShowsNothingAndTheDisconnectedState) {
  startScreens();
  // The service does have a board, so the empty panel below comes from being signed out and not
  // from a lack of scores.
  fillBoard(3, 2);
  store()->getData<game::PlayGames::PlayGamesData>("playGames")->connected = false;
  std::vector<std::string> raised;
  for (auto [name, event] : {std::pair{"loaded", &panel()->whenLoaded},
                             {"notLoaded", &panel()->whenNotLoaded},
                             {"loadingEmpty", &panel()->whenLoadingEmpty},
                             {"loadingNotEmpty", &panel()->whenLoadingNotEmpty}})
    event->listeners.add([&raised, n = std::string(name)] { raised.push_back(n); });
  // The listeners must be in place before the panel opens, since the events are raised during the
  // opening.
  openPanel();
  // The match is exact in order and number, so "loaded" and "loadingEmpty" must not be raised at
  // all.
  EXPECT_THAT(raised, testing::ElementsAre("notLoaded", "loadingNotEmpty"));
  EXPECT_TRUE(panel()->rows.empty());

  refreshPage();
  EXPECT_FALSE(page()->error);                    // a failure while signed out is not an error
  EXPECT_TRUE(active("Loader/Page/Row3/Error"));  // but there is no board at all to show
  EXPECT_EQ(pageText(3, "A")->text, "");
  EXPECT_EQ(pageText(3, "B")->text, "");
}

TEST_F(LeaderboardScreensTest, failedDownloadKeepsThePanelsRowsAndShowsThePagesError) {
  startScreens();
  fillBoard(12, 5);
  signIn();
  answer();
  // Fills the page while the service still answers. The check on Name3 proves that the row had
  // text, so the empty text at the end means it was cleared.
  refreshPage();
  ASSERT_EQ(pageText(3, "B")->text, "Name3");
  openPanel();
  ASSERT_EQ(panel()->rows.size(), 10u);

  services().offline = "no network";
  testing_support::objectAt(world(), "Loader/Panel")->setActive(false);
  openPanel();  // shows the last board, then the refresh fails
  EXPECT_EQ(panel()->rows.size(), 10u);
  EXPECT_EQ(text(panel()->rows[0].get(), "Name"), "Name1");

  refreshPage();
  EXPECT_TRUE(page()->error);
  EXPECT_TRUE(active("Loader/Page/Row3/Error"));
  // The page blanks its rows on a failure, whereas the panel above keeps its last ten.
  EXPECT_EQ(pageText(3, "B")->text, "");
  // The failed download must not leave an operation pending.
  EXPECT_FALSE(playGames()->operation);
}

TEST_F(LeaderboardScreensTest, refreshLoopThatCannotReconnectHoldsNothing) {
  start(R"(, {"name": "Screen", "components": [{"type": "Leaderboard", "refreshTime": 60}]})");
  sync()->stopDataSync();
  // The record wants the player signed in, but no sign-in of this device can succeed silently.
  ASSERT_TRUE(store()->getData<game::PlayGames::PlayGamesData>("playGames")->connected);
  // Confirms the starting point: the record says connected while the service is not, the mismatch
  // that makes the loop try to sign in.
  ASSERT_FALSE(playGames()->isConnected());
  answer();
  answer();
  EXPECT_FALSE(playGames()->isConnected());
  // Nothing may be left over from the failed attempts: no pending operation, no state change in
  // progress and no board.
  EXPECT_FALSE(playGames()->operation);
  EXPECT_EQ(playGames()->changingState, 0);
  EXPECT_FALSE(playGames()->leaderboard.has_value());
}

}  // namespace
