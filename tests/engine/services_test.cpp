// The navigation agent, the game-services client (sign-in, scores, saved games), the gallery, the review
// flow and notifications, and the video player. Service answers arrive in the Input phase frames later.
#include <gmock/gmock.h>

#include <cmath>

#include "engine/files.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/render/texture.h"
#include "engine/services/device_services.h"
#include "engine/services/gallery.h"
#include "engine/services/game_services.h"
#include "engine/services/service_callbacks.h"
#include "engine/services/services_types.h"
#include "engine/services/video_player.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

// Counts the "videoEnded" messages its object receives.
class VideoEndSink : public Behaviour {
 public:
  using Base = Behaviour;
  int ended = 0;
  void videoEnded() { ++ended; }
  // Registering the name is what lets a message sent as the string "videoEnded" reach the counter.
  // If the string here and the message name drift apart, sink->ended stays 0 in the activation
  // test, even though the player's own loopPointReached event still counts.
  static void describe(TypeBuilder<VideoEndSink>& b) { b.method("videoEnded", &VideoEndSink::videoEnded); }
};

class ServicesFixture : public testing_support::WorldFixture {
 protected:
  void registerTestTypes(Registry& r) override { r.add<VideoEndSink>("VideoEndSink"); }
  GameServices& games() { return world().service<GameServices>(); }
  Gallery& gallery() { return world().service<Gallery>(); }
  // Leaves the client set up and signed in. The flag true matters to the saved-game tests, since
  // open answers NotSetUp after setUp(false). Two steps are needed because the answer arrives on
  // the second frame after the call. ASSERT_TRUE returns only from this helper, so after a failed
  // sign-in the calling test runs on and reports further failures.
  void signedIn() {
    games().setUp(true);
    bool done = false;
    games().signIn(false, [&](bool ok, std::string) { done = ok; });
    steps(2);
    ASSERT_TRUE(done);
  }
  // Encodes a real picture, because pickImage and loadImage look at the content and answer nothing
  // for a file that merely has an image name.
  static std::vector<std::uint8_t> png(int w, int h) {
    Texture2D t(w, h);
    t.fill(Color(1, 0, 0, 1));
    return t.encodeToPNG();
  }
  // The view carries an explicit length, so a zero byte inside the encoded picture does not end
  // the data early as it would in a C string.
  void writeBytes(const std::string& path, const std::vector<std::uint8_t>& b) {
    world().files().write(path, std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
  }
};

// ---- Navigation ----

using NavigationAgent = ServicesFixture;

TEST_F(NavigationAgent, acceleratesToItsSpeedArrivesWithinTheStoppingDistanceAndStays) {
  Object* o = world().createObject("Walker");
  o->transform().setPosition({0, 1, 0});
  auto* agent = o->addComponent<NavMeshAgent>();
  agent->speed = 4;
  agent->acceleration = 8;
  agent->stoppingDistance = 0.5f;
  agent->setDestination({6, 7, 8});                                 // 10 away on the ground plane
  steps(2);                                                         // start, then the first move
  EXPECT_NEAR(glm::length(agent->velocity()), 8.f / 60 * 2, 1e-4);  // two frames of acceleration, not full speed
  steps(58);
  // Ten minus the remaining distance is the distance covered so far.
  EXPECT_LT(10 - agent->remainingDistance(), 4.0f);  // under one second at no more than its speed
  EXPECT_GT(agent->remainingDistance(), 0.5f);
  steps(120);
  EXPECT_LE(agent->remainingDistance(), 0.5f + 1e-3f);
  EXPECT_GE(agent->remainingDistance(), 0.5f - 1e-3f);  // it stops at the stopping distance, not on the goal
  EXPECT_EQ(agent->velocity(), Vec3(0));
  const Vec3 rest = o->transform().position();
  // The goal lies at height 7, yet the agent keeps its own height of 1. Height takes part neither
  // in the movement nor in the remaining distance.
  EXPECT_FLOAT_EQ(rest.y, 1);
  EXPECT_NEAR(rest.z / rest.x, 8.f / 6, 1e-3);  // the straight line toward the goal
  steps(30);
  // Exact equality is intended: an arrived agent must not creep or jitter around the stopping
  // distance, not even by a rounding error.
  EXPECT_EQ(o->transform().position(), rest);
}

// With updatePosition off the agent simulates a position of its own and leaves the transform to
// the game. The game can write a position back through setNextPosition, and the simulation then
// continues from there instead of from where it had run ahead to.
TEST_F(NavigationAgent, withoutUpdatePositionOnlyNextPositionMovesAndWritingItResyncs) {
  Object* o = world().createObject("Walker");
  auto* agent = o->addComponent<NavMeshAgent>();
  agent->updatePosition = false;
  agent->setDestination({10, 0, 0});
  steps(30);
  EXPECT_EQ(o->transform().position(), Vec3(0));
  const float advanced = agent->nextPosition().x;
  EXPECT_GT(advanced, 0.f);
  // Root motion moved the object a little; the game hands that back to the agent.
  o->transform().setPosition({0.5f, 0, 0});
  agent->setNextPosition(o->transform().position());
  // 10 - 0.5 = 9.5, read before another step runs, so the write takes effect at once.
  EXPECT_FLOAT_EQ(agent->remainingDistance(), 9.5f);
  steps(1);
  EXPECT_GT(agent->nextPosition().x, 0.5f);
  EXPECT_LT(agent->nextPosition().x, advanced);  // it goes on from the written position
  EXPECT_EQ(o->transform().position(), Vec3(0.5f, 0, 0));
}

// Setting isStopped freezes the agent but keeps its destination: clearing the flag later sets it
// moving again without a new setDestination call.
TEST_F(NavigationAgent, stoppedAgentHoldsItsPlace) {
  Object* o = world().createObject("Walker");
  auto* agent = o->addComponent<NavMeshAgent>();
  agent->setDestination({0, 0, 10});
  steps(10);
  agent->isStopped = true;
  // One frame passes before the place is recorded, so whatever the agent still does in the frame
  // that first sees the flag is not counted as drift.
  steps(1);
  const Vec3 held = o->transform().position();
  steps(20);
  EXPECT_EQ(o->transform().position(), held);
  EXPECT_EQ(agent->velocity(), Vec3(0));
  agent->isStopped = false;
  steps(2);
  EXPECT_GT(o->transform().position().z, held.z);
}

// ---- Sign-in ----

using ServicesSignIn = ServicesFixture;

// Each row runs one sign-in on a fresh GameServices and checks the whole timing: no answer inside
// the call, none after one step, exactly one after the second step and no repeat later. The
// signed-in state must change together with the answer, not before it.
TEST_F(ServicesSignIn, answersArriveInTheInputPhaseFramesLaterNeverInsideTheCall) {
  struct Case {
    const char* label;
    bool silent, offline, cancel, signedBefore;
    bool ok;
    std::string text;
  };
  const Case cases[] = {
      {"interactive", false, false, false, false, true, "player"},
      {"silent after an interactive sign-in", true, false, false, true, true, "player"},
      {"silent for a new account", true, false, false, false, false, "sign-in required"},
      {"offline", false, true, false, false, false, "no network"},
      {"cancelled by the player", false, false, true, false, false, "sign-in cancelled"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // All rows share one world and its files. Without this removal the marker of an earlier
    // successful row would make the "silent for a new account" row succeed.
    world().files().remove("services/players/player/signed_in");
    if (c.signedBefore) {  // an earlier session on this device
      // A separate client stands for the earlier session, so what it knew can reach g only through
      // the world, such as the files. The two steps let its answer arrive while it still exists.
      // Passing nullptr shows that the callback is optional.
      GameServices earlier(world());
      earlier.setUp(true);
      earlier.signIn(false, nullptr);
      steps(2);
    }
    GameServices g(world());  // this session
    g.setUp(true);
    if (c.offline) g.offline = "no network";
    g.cancelInteractiveSignIn = c.cancel;
    int calls = 0;
    // The starting value is the opposite of the expected one, so a callback that never ran, or
    // passed nothing on, cannot look like a pass. The Idle stage below serves the same purpose.
    bool ok = !c.ok;
    std::string text;
    Stage stage = Stage::Idle;
    g.signIn(c.silent, [&](bool k, std::string t) {
      ++calls;
      ok = k;
      text = std::move(t);
      stage = world().stage();
    });
    EXPECT_EQ(calls, 0);
    steps(1);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(g.isSignedIn());
    steps(1);
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(stage, Stage::Input);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(g.isSignedIn(), c.ok);
    steps(3);
    EXPECT_EQ(calls, 1);
  }
}

// Both requests are made in the same frame, so with a delay of 4 both fall due on the fourth step
// and must come back in the order they were asked. Whether a score is accepted is settled when it
// is requested, so the sign-in answer delivered just before it does not help.
TEST_F(ServicesSignIn, delayIsConfigurableAndAnswersKeepRequestOrder) {
  world().service<ServiceCallbacks>().delayFrames = 4;
  games().setUp(false);
  std::vector<std::string> order;
  games().signIn(false, [&](bool, std::string) { order.push_back("sign-in"); });
  games().reportScore("high", 1, [&](bool ok) { order.push_back(ok ? "score ok" : "score refused"); });
  steps(3);
  EXPECT_TRUE(order.empty());
  steps(1);
  // The score was asked for before the sign-in answer arrived: refused.
  EXPECT_EQ(order, (std::vector<std::string>{"sign-in", "score refused"}));
}

// A missing setUp is reported through the ordinary delayed callback with an explanatory text, so a
// caller that waits for the answer is not left hanging.
TEST_F(ServicesSignIn, nothingWorksBeforeSetUp) {
  std::string text;
  games().signIn(false, [&](bool, std::string t) { text = std::move(t); });
  steps(2);
  EXPECT_FALSE(games().isSignedIn());
  EXPECT_THAT(text, testing::HasSubstr("not set up"));
}

// ---- Scores and profiles ----

using ServicesScores = ServicesFixture;

// The other players' scores are posted straight to the board, while the signed-in player's go
// through reportScore. The board then holds ann 500, player 300 and bob 100, as the later report
// of 200 is accepted but does not replace the 300.
TEST_F(ServicesScores, reportedScoreIsRankedAmongOtherPlayersAndBestIsKept) {
  games().addAccount("ann", "Ann");
  games().addAccount("bob", "Bob");
  games().postScore("high", "ann", 500);
  games().postScore("high", "bob", 100);
  signedIn();
  std::vector<bool> reports;
  games().reportScore("high", 300, [&](bool ok) { reports.push_back(ok); });
  games().reportScore("high", 200, [&](bool ok) { reports.push_back(ok); });  // lower: the best stays
  steps(2);
  EXPECT_EQ(reports, (std::vector<bool>{true, true}));

  std::vector<ScoreRow> top, centred;
  bool valid = false;
  ServiceStatus status = ServiceStatus::Failed;
  games().loadScores("high", 10, false, [&](bool v, ServiceStatus s, std::vector<ScoreRow> r) {
    valid = v;
    status = s;
    top = std::move(r);
  });
  // With room for one row and centring on, the player's own row is returned. It keeps rank 2, its
  // place on the whole board, rather than being numbered from 1 within the returned rows.
  games().loadScores("high", 1, true, [&](bool, ServiceStatus, std::vector<ScoreRow> r) { centred = std::move(r); });
  steps(2);
  EXPECT_TRUE(valid);
  EXPECT_EQ(status, ServiceStatus::Ok);
  ASSERT_EQ(top.size(), 3u);
  const std::pair<std::string, std::string> expected[] = {{"ann", "500"}, {"player", "300"}, {"bob", "100"}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(top[i].rank, i + 1);
    EXPECT_EQ(top[i].playerId, expected[i].first);
    EXPECT_EQ(top[i].formattedValue, expected[i].second);
  }
  ASSERT_EQ(centred.size(), 1u);
  EXPECT_EQ(centred[0].playerId, "player");
  EXPECT_EQ(centred[0].rank, 2);

  std::map<std::string, std::string> names;
  games().loadDisplayNames({"ann", "player", "ghost"}, [&](auto n) { names = std::move(n); });
  steps(2);
  // An unknown id is left out of the answer instead of being given an empty name, so callers must
  // be ready for fewer entries than they asked for.
  EXPECT_EQ(names, (std::map<std::string, std::string>{{"ann", "Ann"}, {"player", "Player"}}));
}

// Runs the same pair of requests in two failing states and tells them apart by status. Both must
// leave the stored board untouched.
TEST_F(ServicesScores, requestsFailWhenSignedOutOrOffline) {
  games().postScore("high", "ann", 500);
  games().setUp(false);
  auto load = [&](ServiceStatus expected) {
    // All results start out as success, so each has to be overwritten by a callback for the checks
    // to hold.
    bool valid = true, reported = true;
    ServiceStatus status = ServiceStatus::Ok;
    games().reportScore("high", 900, [&](bool ok) { reported = ok; });
    games().loadScores("high", 10, false, [&](bool v, ServiceStatus s, std::vector<ScoreRow>) {
      valid = v;
      status = s;
    });
    steps(2);
    EXPECT_FALSE(reported);
    EXPECT_FALSE(valid);
    EXPECT_EQ(status, expected);
  };
  load(ServiceStatus::NotSignedIn);
  // Signing in has to come before offline is set, because an offline client refuses the sign-in as
  // well and the second round would then not show a signed-in player without network.
  signedIn();
  games().offline = "no network";
  load(ServiceStatus::Offline);
  EXPECT_EQ(world().files().read("services/boards/high/ann"), "500");
  EXPECT_FALSE(world().files().exists("services/boards/high/player"));
}

// ---- Saved games ----

using ServicesSavedGames = ServicesFixture;

// A conflict is a second copy of the same save, and the following open settles it by time: 60
// seconds after the commit wins, 60 seconds before it loses. Both rows use the same save, so the
// second row opens what the first one left and overwrites it with "mine" again.
TEST_F(ServicesSavedGames, conflictingCopyResolvesToTheNewest) {
  struct Case {
    const char* label;
    double otherSaved;  // seconds from the commit
    std::string expected;
  };
  const Case cases[] = {{"second device newer", 60, "theirs"}, {"second device older", -60, "mine"}};
  signedIn();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SavedGameHandle handle;
    ServiceStatus status = ServiceStatus::Failed;
    games().open("default", [&](ServiceStatus s, SavedGameHandle h) {
      status = s;
      handle = h;
    });
    steps(2);
    ASSERT_EQ(status, ServiceStatus::Ok);
    bool committed = false;
    games().commit(handle, "mine", "default save", [&](bool ok) { committed = ok; });
    steps(2);
    EXPECT_TRUE(committed);
    // Must follow the finished commit, since the offset is counted from the commit's time.
    games().injectConflict("default", "theirs", c.otherSaved);

    games().open("default", [&](ServiceStatus s, SavedGameHandle h) {
      status = s;
      handle = h;
    });
    steps(2);
    ASSERT_EQ(status, ServiceStatus::Ok);
    // The read uses the handle from the second open, the one that met the conflict.
    std::string bytes;
    games().read(handle, [&](std::string b) { bytes = std::move(b); });
    steps(2);
    EXPECT_EQ(bytes, c.expected);
    // Resolved: only the winner is left.
    EXPECT_EQ(world().files().list("services/players/player/saves/default").size(), 2u);
  }
}

// Damage is injected for a single read: of two reads queued together, the first comes back altered
// and the second intact, which also shows that the stored data was not touched. Setting the client
// up again with false then takes saved games away, and open reports that as NotSetUp.
TEST_F(ServicesSavedGames, corruptedReadAndMissingSetUp) {
  signedIn();
  SavedGameHandle handle;
  games().open("default", [&](ServiceStatus, SavedGameHandle h) { handle = h; });
  steps(2);
  games().commit(handle, R"({"level": 3})", "default save", nullptr);
  steps(2);
  games().corruptNextRead = true;
  std::vector<std::string> reads;
  games().read(handle, [&](std::string b) { reads.push_back(std::move(b)); });
  games().read(handle, [&](std::string b) { reads.push_back(std::move(b)); });
  steps(2);
  ASSERT_EQ(reads.size(), 2u);
  EXPECT_NE(reads[0], R"({"level": 3})");
  EXPECT_EQ(reads[1], R"({"level": 3})");  // only the next read is damaged

  games().setUp(false);
  ServiceStatus status = ServiceStatus::Ok;
  games().open("default", [&](ServiceStatus s, SavedGameHandle) { status = s; });
  steps(2);
  EXPECT_EQ(status, ServiceStatus::NotSetUp);
}

// ---- Gallery ----

using ServicesGallery = ServicesFixture;

// Album and file name are each accepted only as one plain path part: separators of either kind, a
// parent step and an empty name are refused. A refusal returns false and writes nothing.
TEST_F(ServicesGallery, fileNamesThatLeaveTheAlbumAreRefused) {
  const std::vector<uint8_t> bytes = {0xFF, 0xD8, 0xFF};
  for (const char* name : {"../escape.jpg", "sub/inner.jpg", "back\\slash.jpg", "", ".."}) {
    SCOPED_TRACE(name);
    // Clearing first makes the count belong to this name alone, so exactly one warning per refused
    // name is checked rather than a running total.
    log.clear();
    EXPECT_FALSE(gallery().saveImage("Nidora", name, bytes));
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
  }
  EXPECT_FALSE(gallery().saveImage("../Nidora", "shot.jpg", bytes));
  EXPECT_TRUE(world().files().list("albums/Nidora").empty());
  EXPECT_TRUE(world().files().list("").empty() || !world().files().exists("escape.jpg"));

  EXPECT_TRUE(gallery().saveImage("Nidora", "shot.jpg", bytes));
  // The bytes are stored exactly as given, without being decoded or encoded again.
  EXPECT_EQ(world().files().read("albums/Nidora/shot.jpg"), std::string("\xFF\xD8\xFF"));
}

// Before answering, the gallery checks that the chosen file can be read as an image. A text file
// named notes.png, a missing file and a cancelled pick all give the same empty answer, and none of
// them is logged as an error.
TEST_F(ServicesGallery, pickAnswersOnlyReadableImagesFramesLater) {
  writeBytes("albums/a/pic.png", png(4, 4));
  world().files().write("albums/a/notes.png", "not a picture");
  struct Case {
    std::optional<std::string> configured;
    std::optional<std::string> expected;
  };
  const Case cases[] = {{"albums/a/pic.png", "albums/a/pic.png"},
                        {"albums/a/notes.png", std::nullopt},
                        {"albums/a/missing.png", std::nullopt},
                        {std::nullopt, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.configured.value_or("(nothing picked)"));
    gallery().pickResult = c.configured;
    int calls = 0;
    // Starts with a value that is neither expected result, so an empty answer has to be delivered
    // by the callback and cannot be mistaken for the initial state.
    std::optional<std::string> got = "unset";
    gallery().pickImage([&](std::optional<std::string> p) {
      ++calls;
      got = std::move(p);
    });
    EXPECT_EQ(calls, 0);
    steps(2);
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(got, c.expected);
  }
  EXPECT_EQ(log.count(LogLevel::Error), 0);
}

// Covers the order in which an answer is chosen: pickResult if it is set, otherwise lastSaved if
// pickLastSaved is on, otherwise nothing. The saved files are real pictures because unreadable
// ones would be answered as nothing.
TEST_F(ServicesGallery, aHostWithoutPickerAnswersThePictureSavedLast) {
  auto pick = [&] {
    std::optional<std::string> got = "unset";
    gallery().pickImage([&](std::optional<std::string> p) { got = std::move(p); });
    steps(2);
    return got;
  };
  const auto bytes = png(4, 4);
  ASSERT_TRUE(gallery().saveImage("Nidora", "first.png", bytes));
  ASSERT_TRUE(gallery().saveImage("Nidora", "second.png", bytes));
  EXPECT_EQ(gallery().lastSaved, "albums/Nidora/second.png");
  EXPECT_EQ(pick(), std::nullopt) << "only when asked for";
  gallery().pickLastSaved = true;
  EXPECT_EQ(pick(), "albums/Nidora/second.png");
  gallery().pickResult = "albums/Nidora/first.png";
  EXPECT_EQ(pick(), "albums/Nidora/first.png") << "a configured answer comes first";
}

// The longer side decides the scale: 1024 has to become 512, a factor of 0.5, so the height goes
// from 300 to 150. A picture already within the limit keeps its 100 × 50 and is not enlarged.
// Content that is not an image and absent files give no texture and log no error.
TEST_F(ServicesGallery, loadedImageFitsTheLimitKeepingItsAspect) {
  writeBytes("big.png", png(1024, 300));
  writeBytes("small.png", png(100, 50));
  world().files().write("text.jpg", "hello");
  auto big = gallery().loadImage("big.png", 512);
  ASSERT_TRUE(big);
  EXPECT_EQ(big->width(), 512);
  EXPECT_EQ(big->height(), 150);
  EXPECT_FALSE(big->readable);
  auto small = gallery().loadImage("small.png", 512);
  ASSERT_TRUE(small);
  EXPECT_EQ(small->width(), 100);
  EXPECT_EQ(small->height(), 50);
  EXPECT_FALSE(gallery().loadImage("text.jpg", 512));
  EXPECT_FALSE(gallery().loadImage("absent.jpg", 512));
  EXPECT_EQ(log.count(LogLevel::Error), 0);
}

// ---- Review and notifications ----

using ServicesReview = ServicesFixture;

// The two stages are separate requests, each answered frames later: first request the flow, then
// launch it. The launch callback carries no result, so the game learns only that the flow ended.
TEST_F(ServicesReview, requestThenLaunchOrAnInjectedError) {
  auto& review = world().service<ReviewService>();
  std::vector<std::string> events;
  review.error = "unavailable";
  review.requestReviewFlow([&](bool ok) { events.push_back(ok ? "ready" : "failed"); });
  EXPECT_TRUE(events.empty());
  steps(2);
  // The error is cleared only after the first answer has arrived, so this test does not depend on
  // whether the client reads it at the call or at the answer.
  review.error.reset();
  review.requestReviewFlow([&](bool ok) { events.push_back(ok ? "ready" : "failed"); });
  steps(2);
  review.launchReviewFlow([&] { events.push_back("ended"); });
  // The launch is counted when it is carried out, not when it is asked for.
  EXPECT_EQ(review.shownCount(), 0);
  steps(2);
  EXPECT_EQ(events, (std::vector<std::string>{"failed", "ready", "ended"}));
  EXPECT_EQ(review.shownCount(), 1);

  auto& notes = world().service<LocalNotifications>();
  notes.schedule("Come back", "Your garden misses you", 3600);
  // A schedule call made without any preparation leaves the count at zero.
  EXPECT_EQ(notes.scheduledCount(), 0);
}

// ---- Video ----

using ServicesVideo = ServicesFixture;

// A clip of 0.5 s lasts 30 frames. After 15 it is at 50 percent, after 29 it has not ended, and by
// 32 it has; the spare frames on both sides absorb rounding. The clip name "intro" is found under
// videos/.
TEST_F(ServicesVideo, activationStartsItAndTheEndEventFollowsItsLength) {
  writeResource("videos/intro", R"({"kind": "videoClip", "length": 0.5})");
  Object* o = world().createObject("Screen");
  o->setActive(false);
  auto* sink = o->addComponent<VideoEndSink>();
  auto* v = o->addComponent<VideoPlayer>();
  v->clipName = "intro";
  int ends = 0;
  v->loopPointReached.add([&](VideoPlayer&) { ++ends; });
  steps(3);
  EXPECT_FALSE(v->isPlaying());
  // Activation prepares and starts the clip inside the call itself, so both states are checked
  // before any step.
  o->setActive(true);
  EXPECT_TRUE(v->isPrepared());
  EXPECT_TRUE(v->isPlaying());
  steps(15);  // a quarter second
  EXPECT_NEAR(v->progress(), 50, 0.5);
  steps(14);
  EXPECT_EQ(ends, 0);
  steps(3);
  EXPECT_EQ(ends, 1);
  // The end is announced in two ways, through the event and as a message to the behaviours on the
  // player's object, and each must arrive exactly once.
  EXPECT_EQ(sink->ended, 1);
  EXPECT_FALSE(v->isPlaying());
  steps(60);
  EXPECT_EQ(ends, 1);
}

// A clip of 0.25 s ends every 15 frames, so the ends fall on frames 15, 30, 45 and 60. The
// sixty-first step gives the fourth end room for rounding in the summed time. Pausing keeps the
// time, while stopping sets it back to 0.
TEST_F(ServicesVideo, loopingRaisesAtEachEndAndPauseHoldsTime) {
  writeResource("clips/loop", R"({"kind": "videoClip", "length": 0.25})");
  Object* o = world().createObject("Screen");
  auto* v = o->addComponent<VideoPlayer>();
  v->playOnAwake = false;
  v->isLooping = true;
  v->clipName = "clips/loop";  // not under videos/: found by its own name
  int ends = 0;
  v->loopPointReached.add([&](VideoPlayer&) { ++ends; });
  v->play();
  steps(61);
  EXPECT_EQ(ends, 4);
  EXPECT_TRUE(v->isPlaying());
  v->pause();
  const double held = v->time();
  steps(10);
  EXPECT_EQ(v->time(), held);
  EXPECT_FALSE(v->isPlaying());
  v->stop();
  EXPECT_EQ(v->time(), 0);
}

// A failed prepare reports in four ways: it returns false, raises errorReceived with the clip's
// name, sets hasError and logs a warning. Calling play afterwards does not throw or start
// anything.
TEST_F(ServicesVideo, missingClipIsTheErrorStateAndPlaysNothing) {
  Object* o = world().createObject("Screen");
  auto* v = o->addComponent<VideoPlayer>();
  v->playOnAwake = false;
  v->clipName = "nowhere";
  std::string reported;
  v->errorReceived.add([&](VideoPlayer&, const std::string& e) { reported = e; });
  EXPECT_FALSE(v->prepare());
  v->play();
  steps(5);
  EXPECT_TRUE(v->hasError());
  EXPECT_FALSE(v->isPrepared());
  EXPECT_FALSE(v->isPlaying());
  EXPECT_THAT(reported, testing::HasSubstr("nowhere"));
  // At least one rather than exactly one, as prepare and play may each warn.
  EXPECT_GE(log.count(LogLevel::Warning, "nowhere"), 1);
}

}  // namespace
