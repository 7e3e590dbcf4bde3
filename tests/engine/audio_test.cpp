// The audio clock, sources (scheduling, looping, pitch, volume), clips from data and WAV files, mixer
// snapshots, and the microphone with the pitch detector.
#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/audio_types.h"
#include "engine/audio/microphone.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

// Shared ground for the audio tests: a world with its AudioSystem, and helpers for sources and
// clips. With the output at 48000 Hz and frames of 1/60 s, each step moves the audio clock by 800
// samples, and the expected positions below are built on that number.
class AudioFixture : public testing_support::WorldFixture {
 protected:
  // Can go once the engine's own registration includes the audio area.
  void registerTestTypes(Registry& r) override {}
  AudioSystem& audio() { return world().service<AudioSystem>(); }
  // A source on a new object, not playing on enable.
  AudioSource* source(std::shared_ptr<AudioClip> clip, bool loop = false, Object* on = nullptr) {
    // Passing an object puts several sources on it; without one each source gets an object to
    // itself.
    Object* o = on ? on : world().createObject("Speaker");
    auto* s = o->addComponent<AudioSource>();
    // Cleared before a frame is run, so that a source starts when the test calls play() and its
    // positions count from there.
    s->playOnAwake = false;
    s->clip = std::move(clip);
    s->loop = loop;
    return s;
  }
  // The length is in samples, not seconds: 48000 samples at the default rate last one second.
  // Clips are mono and can be used without filling in data, since most tests look at positions and
  // volumes.
  static std::shared_ptr<AudioClip> clip(int samples, int frequency = 48000) {
    return AudioClip::create("clip", samples, 1, frequency);
  }
};

// ---- The clock ----

using AudioClock = AudioFixture;

TEST_F(AudioClock, advancesByUnscaledTimeToTheSampleWithoutDrift) {
  // Stopping world time shows that the audio clock runs on unscaled time: world().time() is still
  // 0 at the end of the second.
  world().setTimeScale(0);
  steps(1);
  EXPECT_EQ(audio().dspSamples(), 800);
  steps(59);
  EXPECT_EQ(audio().dspSamples(), 48000);  // sixty 1/60 s frames are one second, not a rounding off it
  EXPECT_DOUBLE_EQ(audio().dspTime(), 1.0);
  EXPECT_EQ(world().time(), 0);

  // Changing the rate keeps the time in seconds and restates the sample count in the new unit. One
  // second becomes 44100 samples, and the half second that follows adds 22050; keeping the old
  // count of 48000 would make dspTime() jump.
  audio().setOutputSampleRate(44100);
  EXPECT_DOUBLE_EQ(audio().dspTime(), 1.0);
  world().step(0.5);
  EXPECT_EQ(audio().dspSamples(), 44100 + 22050);
}

// ---- Scheduling ----

using AudioScheduling = AudioFixture;

// An intro looping until a scheduled end, and a second source scheduled on that same sample: each frame the
// positions follow the clock exactly, with no gap and no overlap.
TEST_F(AudioScheduling, scheduledStartAndEndLandOnTheExactSampleOfTheClock) {
  // At 48000 Hz this clip lasts 10000 samples, about 0.208 s, which is no whole number of
  // 800-sample frames. Its end therefore falls inside a frame.
  auto c = clip(10000);
  AudioSource* intro = source(c, true);
  AudioSource* next = source(c);
  steps(3);
  const double t0 = audio().dspTime() + 0.0123;  // 590.4 samples on: between frames and between samples
  // Three frames put the clock at 2400. The start time falls 590.4 samples later and is cut down
  // to sample 2990; the end is 10000 samples on, at 12990.
  const std::int64_t s0 = 2400 + 590, s1 = s0 + 10000;
  intro->playScheduled(t0);
  intro->setScheduledEndTime(t0 + c->length());
  next->playScheduled(t0 + c->length());
  // A source waiting for its start time already counts as playing, and isScheduled() is what tells
  // waiting from sounding.
  EXPECT_TRUE(intro->isPlaying());
  EXPECT_TRUE(intro->isScheduled());
  // Twenty frames take the clock from 2400 to 18400, past the handover at 12990 but short of the
  // second clip's end at 22990.
  for (int frame = 0; frame < 20; ++frame) {
    steps(1);
    std::int64_t now = audio().dspSamples();
    SCOPED_TRACE("clock at sample " + std::to_string(now));
    EXPECT_EQ(intro->isScheduled(), now <= s0);
    // At clock 3200 the intro is at 210 and at 12800 it is at 9810. The next frame, at 13600,
    // finds it stopped and back at 0, while the second source is at 610. A start rounded to a
    // frame boundary would shift these numbers.
    EXPECT_EQ(intro->timeSamples(), now > s0 && now < s1 ? (now - s0) % 10000 : 0);
    EXPECT_EQ(intro->isPlaying(), now < s1);
    EXPECT_EQ(next->isScheduled(), now <= s1);
    EXPECT_EQ(next->timeSamples(), now > s1 ? now - s1 : 0);
  }
}

TEST_F(AudioScheduling, playAfterADelayCountsAudioClockSecondsWhileTimeScaleIsZero) {
  AudioSource* s = source(clip(48000));
  world().setTimeScale(0);
  s->play(0.5);  // 24000 samples: thirty frames
  steps(29);
  EXPECT_TRUE(s->isScheduled());
  // A source that is still waiting makes no sound, so its volume reads 0 although isPlaying()
  // would say true.
  EXPECT_EQ(s->effectiveVolume(), 0);
  steps(1);
  // After thirty frames the clock stands exactly on the start sample. Nothing has been played yet,
  // so the position is still 0; the next frame plays the first 800 samples.
  EXPECT_EQ(s->timeSamples(), 0);
  steps(1);
  EXPECT_FALSE(s->isScheduled());
  EXPECT_EQ(s->timeSamples(), 800);
  EXPECT_EQ(s->effectiveVolume(), 1);
  EXPECT_EQ(world().time(), 0);
}

// ---- Positions ----

using AudioPlayback = AudioFixture;

TEST_F(AudioPlayback, positionsFollowTheClockTimesPitchAndWrapBySamples) {
  struct Case {
    int frequency;
    float pitch;
    bool loop;
    std::vector<int> positions;  // after each 800-sample frame; -1: stopped
  };
  // The clip is 1000 samples long and a frame is 800, so each run passes an end early. Looping at
  // pitch 1 goes 800, then 1600 - 1000 = 600. At pitch -1 it goes 1000 - 800 = 200, then -600 +
  // 1000 = 400. Landing exactly on an end reads as 0, not 1000.
  const Case cases[] = {
      {48000, 1, true, {800, 600, 400, 200, 0, 800}},
      {24000, 1, true, {400, 800, 200, 600, 0}},  // a clip at half the output rate moves at half speed
      {48000, 0.5f, true, {400, 800, 200, 600, 0}},
      {48000, -1, true, {200, 400, 600, 800, 0}},  // backwards from the end, wrapping to the end
      {48000, 1, false, {800, -1}},                // stops at its end
      {48000, -1, false, {200, -1}},               // stops at its start
  };
  for (const Case& k : cases) {
    SCOPED_TRACE("frequency " + std::to_string(k.frequency) + " pitch " + std::to_string(k.pitch) +
                 (k.loop ? " looping" : ""));
    // Each case gets a new source, so no position carries over. Looping sources from earlier cases
    // go on playing beside it without affecting it.
    AudioSource* s = source(clip(1000, k.frequency), k.loop);
    s->pitch = k.pitch;
    s->play();
    for (int expected : k.positions) {
      steps(1);
      EXPECT_EQ(s->isPlaying(), expected >= 0);
      // A source that has stopped is rewound and reports 0, which is why the -1 marker is raised
      // to 0 here.
      EXPECT_EQ(s->timeSamples(), std::max(expected, 0));
    }
  }
}

TEST_F(AudioPlayback, timeIsReadAndWrittenAndPauseKeepsIt) {
  AudioSource* s = source(clip(96000));
  // A position set before play() is where playback begins: 0.25 s at 48000 Hz is sample 12000, and
  // one frame later it is 12800.
  s->setTime(0.25);
  EXPECT_EQ(s->timeSamples(), 12000);
  s->play();
  steps(1);
  EXPECT_EQ(s->timeSamples(), 12800);
  s->pause();
  // The clock runs on for five frames during the pause. None of that time may be added on
  // resuming, so the next frame gives 13600 and not 17600.
  steps(5);
  EXPECT_TRUE(s->isPaused());
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->timeSamples(), 12800);
  s->unPause();
  steps(1);
  EXPECT_EQ(s->timeSamples(), 13600);
  s->setTimeSamples(48000);
  EXPECT_DOUBLE_EQ(s->time(), 1.0);
  // Unlike pause(), stop() gives up the position, so the play() that follows begins at 0 and not
  // at 48000.
  s->stop();
  EXPECT_EQ(s->timeSamples(), 0);
  s->play();
  s->play();  // playing again restarts
  steps(1);
  EXPECT_EQ(s->timeSamples(), 800);
}

TEST_F(AudioPlayback, sourcesAreSeparateAndOnlyActiveEnabledOnesPlay) {
  Object* o = world().createObject("Speakers");
  AudioSource* a = source(clip(48000), false, o);
  AudioSource* b = source(clip(48000), false, o);
  // getComponents returns sources of the same type in the order they were added, which the mixer
  // test relies on as well.
  ASSERT_EQ(o->getComponents<AudioSource>(), (std::vector<AudioSource*>{a, b}));
  a->play();
  steps(1);
  EXPECT_TRUE(a->isPlaying());
  EXPECT_FALSE(b->isPlaying());

  a->setEnabled(false);  // disabling stops it
  EXPECT_FALSE(a->isPlaying());
  // Cleared so that the count below covers just the play() on the disabled source, which is
  // refused with one warning.
  log.clear();
  a->play();
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(log.count(LogLevel::Warning, "disabled"), 1);
  a->setEnabled(true);

  // Deactivating the object stops its sources as disabling does. Here b is enabled, yet play() is
  // refused because its object is inactive, and the frame after leaves the position at 0.
  b->play();
  o->setActive(false);
  EXPECT_FALSE(b->isPlaying());
  b->play();
  steps(1);
  EXPECT_FALSE(b->isPlaying());
  EXPECT_EQ(b->timeSamples(), 0);
}

TEST_F(AudioPlayback, oneShotsOverlapAndEndWithTheirClip) {
  AudioSource* s = source(clip(48000));
  s->playOneShot(clip(1000), 0.5f);
  s->playOneShot(clip(2000));
  EXPECT_EQ(s->oneShotCount(), 2);
  // isPlaying() and the position belong to the source's own clip. One-shots run beside it and are
  // seen through oneShotCount() and the volume.
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->effectiveVolume(), 1);
  // Two frames are 1600 samples, past the end of the 1000-sample shot but not of the 2000-sample
  // one. The third frame reaches 2400 and ends that too, after which the volume drops to 0.
  steps(2);
  EXPECT_EQ(s->oneShotCount(), 1);
  steps(1);
  EXPECT_EQ(s->oneShotCount(), 0);
  EXPECT_EQ(s->effectiveVolume(), 0);
}

// ---- Volume and the mixer ----

using AudioVolume = AudioFixture;

TEST_F(AudioVolume, masterVolumeZeroMutesEverySource) {
  AudioSource* a = source(clip(48000), true);
  AudioSource* b = source(clip(48000), true);
  a->volume = 0.5f;
  a->play();
  b->play();
  steps(1);
  EXPECT_FLOAT_EQ(a->effectiveVolume(), 0.5f);
  EXPECT_FLOAT_EQ(b->effectiveVolume(), 1);
  // The listener's static volume and the system's master volume are one value: set to 0 here, it
  // is put back below through audio(). It multiplies each source's own volume and leaves that
  // untouched, so a returns to 0.5.
  AudioListener::setVolume(0);
  EXPECT_EQ(AudioListener::volume(), 0);
  EXPECT_EQ(a->effectiveVolume(), 0);
  EXPECT_EQ(b->effectiveVolume(), 0);
  EXPECT_TRUE(a->isPlaying());  // muted, still moving
  audio().setMasterVolume(1);
  b->mute = true;
  EXPECT_FLOAT_EQ(a->effectiveVolume(), 0.5f);
  EXPECT_EQ(b->effectiveVolume(), 0);
}

TEST_F(AudioVolume, snapshotsTransitionOverAudioClockSeconds) {
  // The first snapshot listed is the one in force after loading. The effects group has volume 1 in
  // both, so a change in it during a transition would be an error.
  writeResource("Audio/Mixer", R"({"kind": "audioMixer", "snapshots": [
      {"name": "WithMusic", "volumes": {"music": 1, "effects": 1}},
      {"name": "WithoutMusic", "volumes": {"music": 0, "effects": 1}}]})");
  writeResource("Audio/Song", R"({"kind": "audioClip", "length": 10, "frequency": 48000})");
  loadScene(R"({"objects": [{"name": "Music", "components": [
      {"type": "AudioSource", "clip": "Audio/Song", "loop": true, "mixer": "Audio/Mixer", "outputGroup": "music"},
      {"type": "AudioSource", "clip": "Audio/Song", "outputGroup": "effects"}]}]})");
  auto sources = world().find("Music")->getComponents<AudioSource>();
  ASSERT_EQ(sources.size(), 2u);
  AudioSource* music = sources[0];
  AudioSource* effects = sources[1];  // no mixer of its own: the world's first loaded one
  // Nothing called play(): a source loaded from scene data starts by itself unless told otherwise.
  EXPECT_TRUE(music->isPlaying());
  // Loading the same path gives the mixer the scene's sources already use, so transitions started
  // through this pointer are heard in their volumes.
  auto mixer = world().resources().load<AudioMixer>("Audio/Mixer");
  ASSERT_TRUE(mixer);
  EXPECT_EQ(mixer->currentSnapshot()->name, "WithMusic");
  EXPECT_EQ(music->effectiveVolume(), 1);

  world().setTimeScale(0);
  mixer->findSnapshot("WithoutMusic")->transitionTo(1);
  // The target becomes the current snapshot as soon as the transition starts, while the volumes
  // are still on their way to it.
  EXPECT_EQ(mixer->currentSnapshot()->name, "WithoutMusic");
  steps(30);
  EXPECT_FLOAT_EQ(music->effectiveVolume(), 0.5f);
  EXPECT_FLOAT_EQ(effects->effectiveVolume(), 1);
  // Turning back half-way starts from the volume heard, not from the snapshot's.
  mixer->findSnapshot("WithMusic")->transitionTo(1);
  steps(30);
  // The way back starts at 0.5, so half of it gives 0.5 + 0.5 * 0.5 = 0.75. Starting from the
  // snapshot's 0 would give 0.5 here.
  EXPECT_FLOAT_EQ(mixer->groupVolume("music"), 0.75f);
  steps(30);
  EXPECT_FLOAT_EQ(mixer->groupVolume("music"), 1);
  mixer->findSnapshot("WithoutMusic")->transitionTo(0);
  // A transition of zero seconds takes effect at once, without waiting for a frame.
  EXPECT_EQ(music->effectiveVolume(), 0);
  EXPECT_EQ(mixer->findSnapshot("Missing"), nullptr);
}

// ---- Clips ----

using AudioClips = AudioFixture;

// The lowest `bytes` bytes of v, least significant first, as WAV files store numbers: le(16, 4)
// gives 10 00 00 00 in hex. Higher bytes are dropped.
std::string le(std::uint32_t v, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

// A WAV file built by hand: RIFF header, an unrelated chunk of odd size, fmt, data.
std::string wav(int format, int channels, int rate, int bits, const std::string& samples) {
  // The third and fourth numbers follow from the others: stereo at 8000 Hz and 16 bits gives 32000
  // bytes per second, and 4 bytes for one sample of both channels.
  std::string fmt = le(format, 2) + le(channels, 2) + le(rate, 4) + le(rate * channels * bits / 8, 4) +
                    le(channels * bits / 8, 2) + le(bits, 2);
  // The LIST chunk states size 3, but chunks start on even offsets, so a pad byte follows that the
  // size does not count. A reader that skips just 3 bytes would look for "fmt " one byte early.
  // The pad is added as a char because a zero inside a literal would end the string.
  std::string body = "WAVE" + std::string("LIST") + le(3, 4) + "abc" + '\0' + "fmt " + le(16, 4) + fmt + "data" +
                     le(static_cast<std::uint32_t>(samples.size()), 4) + samples;
  // The RIFF size counts what follows it, from "WAVE" on, and leaves out the first eight bytes.
  return "RIFF" + le(static_cast<std::uint32_t>(body.size()), 4) + body;
}

TEST_F(AudioClips, silentClipsFromData) {
  writeResource("Silence", R"({"kind": "audioClip", "length": 2, "frequency": 22050, "channels": 2})");
  auto c = world().resources().load<AudioClip>("Silence");
  ASSERT_TRUE(c);
  // samples() counts per channel: 2 s at 22050 Hz is 44100 for stereo as for mono.
  EXPECT_EQ(c->samples(), 44100);
  EXPECT_EQ(c->channels(), 2);
  EXPECT_EQ(c->frequency(), 22050);
  EXPECT_DOUBLE_EQ(c->length(), 2.0);
  EXPECT_EQ(c->value(100, 1), 0);
}

TEST_F(AudioClips, wavFilesInSixteenBitAndFloat) {
  // Channels alternate, so these four numbers are two samples of left and right. Values are
  // divided by 32768: 16384 becomes 0.5 and -32768 exactly -1. The casts keep the 16-bit pattern
  // of negative numbers before le() takes them as unsigned.
  std::string pcm = le(static_cast<std::uint16_t>(16384), 2) + le(static_cast<std::uint16_t>(-32768), 2) +
                    le(static_cast<std::uint16_t>(-16384), 2) + le(32767, 2);
  writeFile("resources/Sounds/beep.wav", wav(1, 2, 8000, 16, pcm));
  writeResource("Sounds/Beep", R"({"kind": "audioClip", "file": "beep.wav"})");
  auto beep = world().resources().load<AudioClip>("Sounds/Beep");
  ASSERT_TRUE(beep);
  EXPECT_EQ(beep->samples(), 2);
  EXPECT_EQ(beep->channels(), 2);
  EXPECT_EQ(beep->frequency(), 8000);
  EXPECT_FLOAT_EQ(beep->value(0, 0), 0.5f);
  EXPECT_FLOAT_EQ(beep->value(0, 1), -1);
  EXPECT_FLOAT_EQ(beep->value(1, 0), -0.5f);

  float values[3] = {0.25f, -0.75f, 1};
  // The floats are copied as they lie in memory, which matches the file's byte order on a
  // little-endian machine.
  std::string f32(reinterpret_cast<const char*>(values), sizeof values);
  writeFile("resources/Sounds/float.wav", wav(3, 1, 44100, 32, f32));
  writeResource("Sounds/Float", R"({"kind": "audioClip", "file": "float.wav"})");
  auto flt = world().resources().load<AudioClip>("Sounds/Float");
  ASSERT_TRUE(flt);
  EXPECT_EQ(flt->samples(), 3);
  // The size of the vector says how many values to read. From offset 1 in a clip of three, that is
  // samples 1, 2 and then 0.
  std::vector<float> got(3);
  ASSERT_TRUE(flt->getData(got, 1));  // reading wraps round the end
  EXPECT_THAT(got, testing::ElementsAre(-0.75f, 1, 0.25f));
}

TEST_F(AudioClips, badWavFilesAreAnErrorNamingTheFile) {
  // Three separate failures: no RIFF header, a sample size of 8 bits, and a valid header with
  // neither a format nor a data chunk.
  const std::pair<const char*, std::string> cases[] = {
      {"text.wav", "not audio at all"},
      {"eight.wav", wav(1, 1, 8000, 8, "abcd")},
      {"nodata.wav", std::string("RIFF") + le(4, 4) + "WAVE"},
  };
  for (auto& [file, bytes] : cases) {
    SCOPED_TRACE(file);
    writeFile(std::string("resources/") + file, bytes);
    writeResource(file, std::string(R"({"kind": "audioClip", "file": ")") + file + "\"}");
    log.clear();
    EXPECT_FALSE(world().resources().load<AudioClip>(file));
    EXPECT_EQ(log.count(LogLevel::Error, file), 1);
  }
}

TEST_F(AudioClips, setDataWrapsRoundTheEnd) {
  auto c = AudioClip::create("c", 4, 1, 100);
  std::vector<float> in = {1, 2, 3};
  // Three values from offset 2 in a clip of four land at 2, 3 and 0; sample 1 keeps its silence.
  // An offset equal to the length is refused, not wrapped to 0.
  ASSERT_TRUE(c->setData(in, 2));
  EXPECT_EQ(c->raw(), (std::vector<float>{3, 0, 1, 2}));
  EXPECT_FALSE(c->setData(in, 4));
}

// ---- Microphone and pitch ----

class AudioMicrophone : public AudioFixture {
 protected:
  Microphone& mic() { return world().service<Microphone>(); }
  // Recording needs both a device and the permission. Tests that want sound call this before
  // start().
  void allow() {
    mic().devices = {"Built-in Microphone"};
    world().app().grantPermission("android.permission.RECORD_AUDIO");
  }
};

TEST_F(AudioMicrophone, recordsAToneThatThePitchDetectorFindsAndPlaysBackwards) {
  allow();
  // Stands in for the sound reaching the microphone: a sine that begins at phase zero with the
  // recording, so that single samples can be compared with the formula.
  mic().feedTone(440, 0.5f);
  auto rec = mic().start("", true, 1, 44100);
  ASSERT_TRUE(rec);
  EXPECT_EQ(rec->samples(), 44100);
  EXPECT_TRUE(mic().isRecording(""));
  steps(30);  // half a second of the audio clock
  // The empty name means the default device, so the recording started with "" is found under the
  // device's own name as well.
  EXPECT_EQ(mic().getPosition("Built-in Microphone"), 22050);
  for (int k : {0, 7, 1000, 22049})
    EXPECT_NEAR(rec->value(k), 0.5 * std::sin(2 * std::numbers::pi * 440 * k / 44100), 1e-5) << k;
  EXPECT_EQ(rec->value(22050), 0);  // not yet recorded
  // The detector is given the current position, because the rest of the clip is still silent. The
  // tolerance is one percent of 440 Hz.
  EXPECT_NEAR(PitchDetector().detect(*rec, mic().getPosition("")), 440, 4.4);
  steps(60);
  EXPECT_EQ(mic().getPosition(""), 66150 % 44100);  // the looping clip wraps

  mic().end("");
  EXPECT_FALSE(mic().isRecording(""));
  EXPECT_EQ(mic().getPosition(""), 0);
  // The recording stays usable after end(), which resets the microphone's position but leaves the
  // clip's samples in place.
  AudioSource* s = source(rec);
  s->pitch = -1;
  s->play();
  steps(1);
  EXPECT_EQ(s->timeSamples(), 44100 - 735);  // 800 output samples are 735 at 44100 Hz
  // Sixty-one frames of 735 samples are 44835, more than the 44100 in the clip, so the source has
  // run past the start and stopped.
  steps(60);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioMicrophone, pitchDetectorFindsPureTonesWithinOnePercent) {
  for (double hz : {80.0, 123.4, 440.0, 661.0, 1000.0}) {
    for (int rate : {44100, 16000}) {
      // The shortest stretch tested is 4096 samples at 44100 Hz, about 93 ms, which holds some
      // seven periods of the 80 Hz tone. The phase of 0.4 keeps the tone from starting at a zero
      // crossing.
      std::vector<float> x(4096);
      for (size_t i = 0; i < x.size(); ++i) x[i] = 0.3f * std::sin(2 * std::numbers::pi * hz * i / rate + 0.4);
      EXPECT_NEAR(PitchDetector::detect(x, rate), hz, hz * 0.01) << hz << " Hz at " << rate;
    }
  }
  // Silence has no pitch and is reported as 0, so callers can test for that before using the
  // result.
  EXPECT_EQ(PitchDetector::detect(std::vector<float>(4096, 0.0f), 44100), 0);
}

TEST_F(AudioMicrophone, withoutDeviceOrPermissionStartGivesASilentClipThatStaysAtZero) {
  struct Case {
    bool device, permission;
  };
  for (Case k : {Case{false, true}, Case{true, false}, Case{false, false}}) {
    SCOPED_TRACE(std::string(k.device ? "device" : "no device") + (k.permission ? ", permission" : ", no permission"));
    mic().devices.clear();
    if (k.device) mic().devices = {"Built-in Microphone"};
    // The cases share one world, so the permission granted by the first has to be taken back
    // explicitly for the others.
    if (k.permission) world().app().grantPermission("android.permission.RECORD_AUDIO");
    else world().app().denyPermission("android.permission.RECORD_AUDIO");
    mic().feedTone(440, 0.5f);
    log.clear();
    auto rec = mic().start("", true, 10, 44100);
    ASSERT_TRUE(rec);
    // The silent clip has the full length asked for, 10 s at 44100 Hz, so a caller can use it
    // without a check for null. One warning tells why nothing is heard.
    EXPECT_EQ(rec->samples(), 441000);
    EXPECT_EQ(log.count(LogLevel::Warning, "Microphone"), 1);
    steps(10);
    EXPECT_FALSE(mic().isRecording(""));
    EXPECT_EQ(mic().getPosition(""), 0);
    EXPECT_EQ(rec->value(100), 0);
    EXPECT_EQ(PitchDetector().detect(*rec, 4096), 0);
    mic().end("");
  }
}

TEST_F(AudioMicrophone, aRecordingTooLongForOneClipIsAnErrorLineAndRecordsNothing) {
  // The sample counts are 4.8 thousand million and 4 * 10^18. Both exceed a 32-bit int, so the
  // product has to be formed in a wider type before it is compared. Unlike a missing device, this
  // gives a null clip.
  for (auto [seconds, hz] : {std::pair{100000, 48000}, std::pair{2000000000, 2000000000}}) {
    log.clear();
    EXPECT_EQ(mic().start("Built-in Microphone", false, seconds, hz), nullptr);
    EXPECT_EQ(log.count(LogLevel::Error, "is too long; nothing is recorded"), 1);
    EXPECT_FALSE(mic().isRecording("Built-in Microphone"));
  }
}

}  // namespace
