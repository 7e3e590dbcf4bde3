// The objectives book and the help videos played from the console on the bundled room: the book's cover dragged
// open lists the day's objectives under their headings, and the video button opens the video that fits the
// day's drawn objectives in a panel whose buttons drive it.
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bundled_fixture.h"

namespace {

using testing::HasSubstr;
using testing::Not;

class BundledBook : public testing_support::BundledGame {
 protected:
  static constexpr const char* kOpen = "drag 1040 1250 840 1250\nwait 2\n";
  static constexpr const char* kClose = "drag 840 1250 1040 1250\nwait 2\n";
  // In the arms at ten, the bottle's level slid and the bottle dropped on the baby: the feed is done; a tap
  // sends its card away.
  static constexpr const char* kFeed =
      "drag 120 408 540 960\nwait 34\ndrag 400 1520 680 1520\nwait 1\ndrag 120 1608 540 960\nwait 8\n"
      "tap 540 960\nwait 0.5\ntap 540 960\nwait 2\n";
  static constexpr const char* kTen = "clock set 2025-01-01 10:00\nwait 2\n";

  // The rows of the n-th opening of the book, in the order they stand.
  static std::vector<std::string> rows(const std::string& t, int n = 1) {
    size_t at = std::string::npos;
    for (int i = 0; i < n; ++i)
      if ((at = t.find("book: open: ", at + 1)) == std::string::npos) return {};
    const size_t from = at + std::string("book: open: ").size();
    std::string line = t.substr(from, t.find('\n', from) - from);
    std::vector<std::string> out;
    for (size_t start = 0; start <= line.size();) {
      const size_t comma = line.find(", ", start);
      out.push_back(line.substr(start, comma - start));
      if (comma == std::string::npos) break;
      start = comma + 2;
    }
    return out;
  }
  static int index(const std::vector<std::string>& rows, const std::string& row) {
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i] == row || rows[i].rfind(row + " (", 0) == 0) return static_cast<int>(i);
    return -1;
  }
  // The objectives drawn for the day, as the book's numbered rows name them.
  static std::vector<std::string> drawn(const std::vector<std::string>& rows) {
    std::vector<std::string> out;
    for (const std::string& r : rows)
      if (r.rfind("Drawn", 0) == 0 && r.find(" (") != std::string::npos && r.back() == ')') {
        const size_t open = r.find(" (") + 2;
        out.push_back(r.substr(open, r.size() - 1 - open));
      }
    return out;
  }
};

TEST_F(BundledBook, theOpenedBookListsTheDaysObjectivesUnderTheirHeadings) {
  const std::string t = play(std::string(kTen) + kOpen + kClose + kFeed + kOpen);
  EXPECT_THAT(after(t, "drag 1040 1250 840 1250"), HasSubstr("book: open\n"));
  EXPECT_THAT(after(t, "drag 840 1250 1040 1250"), HasSubstr("book: closed"));

  // At ten the feed, the bath and the morning diaper are due; the afternoon diaper and a cure are not.
  const std::vector<std::string> before = rows(t);
  ASSERT_EQ(before.size(), 11u) << t;
  EXPECT_EQ(index(before, "Active"), 0);
  for (const char* due : {"Feed", "Wash", "DiaperMorning"}) {
    EXPECT_GT(index(before, due), index(before, "Active")) << due;
    EXPECT_LT(index(before, due), index(before, "NotActive")) << due;
  }
  for (const char* later : {"DiaperAfternoon", "Illness"}) {
    EXPECT_GT(index(before, later), index(before, "NotActive")) << later;
    EXPECT_LT(index(before, later), index(before, "Completed")) << later;
  }
  EXPECT_EQ(index(before, "Failed"), 10);
  EXPECT_EQ(drawn(before).size(), 2u) << t;

  // Fed, the feed stands among the done ones.
  const std::vector<std::string> fed = rows(t, 2);
  EXPECT_GT(index(fed, "Feed"), index(fed, "Completed")) << t;
  EXPECT_LT(index(fed, "Feed"), index(fed, "Failed"));
  EXPECT_EQ(drawn(fed), drawn(before));
  EXPECT_THAT(t, Not(HasSubstr("error")));
  EXPECT_THAT(t, Not(HasSubstr("warning")));
}

TEST_F(BundledBook, aCoverLetGoEarlyFallsBackClosed) {
  const std::string t = play(std::string(kTen) + "drag 1040 1250 1000 1250\nwait 2\n");
  EXPECT_THAT(t, HasSubstr("book: let go, closing"));
  EXPECT_THAT(t, Not(HasSubstr("book: open")));
}

TEST_F(BundledBook, theVideoButtonOpensTheVideoOfTheDaysDrawnObjectivesAndItsButtonsDriveIt) {
  const std::string t =
      play(std::string(kTen) + kOpen + kClose +
           "tap 200 1820\nwait 1\ntap 300 960\nwait 2\ntap 450 960\nwait 1\ntap 300 960\nwait 8\ntap 750 960\n"
           "wait 1\ntap 900 1480\nwait 1\ntap 200 1820\nwait 1\nback\nwait 1\n");
  // The list's first video whose objective is drawn today, else the room's.
  const std::vector<std::string> today = drawn(rows(t));
  std::string clip = "room";
  for (const char* video : {"walk", "toys", "hug"})
    if (clip == "room" && std::find(today.begin(), today.end(), video) != today.end()) clip = video;
  const std::string panel = after(t, "tap 200 1820");
  EXPECT_THAT(panel, HasSubstr("video: open: ")) << t;
  EXPECT_THAT(panel, HasSubstr("(" + clip + ")\n"));
  EXPECT_THAT(after(t, "tap 300 960"), HasSubstr("video: " + clip + " playing"));
  EXPECT_THAT(after(t, "tap 450 960"), HasSubstr("video: " + clip + " paused"));
  EXPECT_THAT(after(t, "tap 300 960", 2), HasSubstr("video: " + clip + " ended"));
  EXPECT_THAT(upTo(after(t, "tap 750 960"), "tap 900 1480"), HasSubstr("video: " + clip + " playing"));
  EXPECT_THAT(upTo(after(t, "tap 900 1480"), "tap 200 1820"), HasSubstr("video: closed"));
  // The back key takes the panel away too.
  EXPECT_THAT(after(t, "back"), HasSubstr("video: closed"));
  EXPECT_THAT(t, Not(HasSubstr("error")));
  EXPECT_THAT(t, Not(HasSubstr("warning")));
}

}  // namespace
