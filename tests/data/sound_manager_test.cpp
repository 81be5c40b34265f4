/*
 * Checks sound from the manager down to the audio backend: clip lookup and caching, music, button
 * sounds and playback through SDL2_mixer. Most tests put a SoundManager over a RecordingAudio,
 * whose event list shows what was loaded, played or stopped, and in which order, without a device.
 * The mixer tests write small files to a temporary folder and pick the SDL driver through the
 * environment before they create the backend. Tests on the shared SoundManager instance must set
 * its backend and sound-on callback and empty both afterwards, because it outlives them.
 */
#include "data/sound_manager.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>

#include "engine/testing.hpp"
#include "engine/ui.hpp"
#include "temp_folder.hpp"

namespace velmora {
namespace {

using Kind = RecordingAudio::Kind;
using Event = RecordingAudio::Event;

class SoundManagerTest : public ::testing::Test {
protected:
    // The callback reads missing when a clip is loaded, not here, so it may refer to a member
    // initialised later, and a test can change the set halfway through.
    std::shared_ptr<RecordingAudio> audio = std::make_shared<RecordingAudio>(
        [this](const std::string& path) { return !missing.count(path); });
    std::set<std::string> missing{"Audio/nowhere"};
    bool soundOn = true;
    std::vector<std::string> log;
    // Declared last because its callbacks use soundOn and log, which therefore exist before it and
    // outlast it. Sound is switched through a callback, so flipping soundOn works without telling
    // the manager.
    SoundManager sound{audio, [this] { return soundOn; }, [this](const std::string& l) { log.push_back(l); }};

    // Leaves out the Load events, so tests compare only playing and stopping; lookups are checked
    // through loadCount.
    std::vector<Event> plays() const {
        std::vector<Event> out;
        for (const auto& e : audio->events())
            if (e.kind != Kind::Load) out.push_back(e);
        return out;
    }
};

TEST_F(SoundManagerTest, WithSoundOffNothingIsPlayedOrLookedUp) {
    soundOn = false;
    sound.Play("card_push");
    sound.Play("BGM_loby", Sound::Bgm);
    // Even a clip that does not exist leaves no log line, since the sound switch is consulted
    // before any lookup.
    sound.Play("nowhere");
    EXPECT_TRUE(audio->events().empty());
    EXPECT_TRUE(sound.effectClips.empty());
    EXPECT_TRUE(log.empty());
}

TEST_F(SoundManagerTest, EffectsAreLookedUpOnceAndOverlap) {
    sound.Play("card_push");
    sound.Play("card_push");
    // The name gets the prefix "Audio/" and may contain a folder; the 1.5 reaches the backend as
    // given, not cut to 1.
    sound.Play("man/bet_0_3", Sound::Effect, 1.5f);
    EXPECT_EQ(audio->loadCount("Audio/card_push"), 1);
    EXPECT_EQ(plays(), (std::vector<Event>{{Kind::Effect, "Audio/card_push", 1.0f},
                                           {Kind::Effect, "Audio/card_push", 1.0f},
                                           {Kind::Effect, "Audio/man/bet_0_3", 1.5f}}));
    EXPECT_FALSE(audio->musicPlaying());  // effects never touch the music player
}

TEST_F(SoundManagerTest, AMissingEffectIsReportedEveryTimeButLookedUpOnce) {
    sound.Play("nowhere");
    sound.Play("nowhere");
    EXPECT_EQ(audio->loadCount("Audio/nowhere"), 1);
    EXPECT_EQ(log,
              (std::vector<std::string>{"AudioClip Missing ! Audio/nowhere", "AudioClip Missing ! Audio/nowhere"}));
    EXPECT_TRUE(plays().empty());
    // A miss is remembered as a null entry, which tells "looked up and absent" from "not looked up
    // yet". The count has to be checked before the next line, because operator[] would itself
    // insert a null entry and so prove nothing.
    ASSERT_EQ(sound.effectClips.count("Audio/nowhere"), 1u);
    EXPECT_EQ(sound.effectClips["Audio/nowhere"], nullptr);

    // Once told that files arrived, the missing one is looked up again and plays; found ones stay.
    sound.Play("card_push");
    missing.clear();
    // The file turning up is not enough while the null entry is cached. This call drops such
    // entries only: "nowhere" goes from one load to two, while card_push stays at one.
    sound.forgetMissing();
    sound.Play("nowhere");
    sound.Play("card_push");
    EXPECT_EQ(audio->loadCount("Audio/nowhere"), 2);
    EXPECT_EQ(audio->loadCount("Audio/card_push"), 1);
    EXPECT_EQ(plays(), (std::vector<Event>{{Kind::Effect, "Audio/card_push", 1.0f},
                                           {Kind::Effect, "Audio/nowhere", 1.0f},
                                           {Kind::Effect, "Audio/card_push", 1.0f}}));
}

TEST_F(SoundManagerTest, MusicIsLookedUpEveryTimeLoopsAndRestartsWhenPlayedAgain) {
    sound.Play("BGM_loby", Sound::Bgm);
    sound.Play("BGM_loby", Sound::Bgm);
    EXPECT_EQ(audio->loadCount("Audio/BGM_loby"), 2);
    // The first request finds nothing playing and so causes no stop; the second stops the track
    // before starting it again. The final true marks a looping track.
    EXPECT_EQ(plays(), (std::vector<Event>{{Kind::Music, "Audio/BGM_loby", 1.0f, true},
                                           {Kind::StopMusic, ""},
                                           {Kind::Music, "Audio/BGM_loby", 1.0f, true}}));
    EXPECT_EQ(audio->currentMusic(), std::optional<std::string>("Audio/BGM_loby"));
    EXPECT_TRUE(sound.effectClips.empty());

    // Missing music is reported and leaves the playing track alone.
    missing.insert("Audio/BGM_none");
    // The clip is looked up before the current track is stopped, so a failed lookup cannot leave
    // silence behind.
    sound.Play("BGM_none", Sound::Bgm);
    EXPECT_EQ(log, (std::vector<std::string>{"AudioClip Missing ! Audio/BGM_none"}));
    EXPECT_EQ(audio->currentMusic(), std::optional<std::string>("Audio/BGM_loby"));
}

TEST_F(SoundManagerTest, AllClearStopsEverythingAndForgetsTheEffects) {
    sound.Play("BGM_loby", Sound::Bgm);
    sound.Play("win");
    // Drops found effects as well as missing ones, unlike forgetMissing, and also empties the
    // music source.
    sound.allClear();
    EXPECT_FALSE(audio->musicPlaying());
    EXPECT_EQ(sound.bgmSource.clip, nullptr);
    EXPECT_TRUE(sound.effectClips.empty());

    // Sound switched off then on again: nothing plays until the next music request.
    soundOn = false;
    // A request made while sound is off is dropped, not queued, so switching sound on does not
    // start this track.
    sound.Play("BGM_loby", Sound::Bgm);
    soundOn = true;
    EXPECT_FALSE(audio->musicPlaying());
    sound.Play("win");
    EXPECT_EQ(audio->loadCount("Audio/win"), 2);  // looked up again after the cache was emptied
    EXPECT_FALSE(audio->musicPlaying());
    sound.Play("BGM_loby", Sound::Bgm);
    EXPECT_TRUE(audio->musicPlaying());
}

TEST(SoundManagerInstance, IsOneManagerForTheRunWhoseBackendTheAppSets) {
    SoundManager& a = SoundManager::Instance();
    EXPECT_EQ(&a, &SoundManager::Instance());
    auto audio = std::make_shared<RecordingAudio>();
    a.setBackend(audio);
    a.setSoundOn([] { return true; });
    a.Play("button_click");
    EXPECT_EQ(audio->loadCount("Audio/button_click"), 1);
    // The instance keeps whatever it was given, so both settings are emptied here to keep this
    // test's backend out of later ones.
    a.setBackend(nullptr);
    a.setSoundOn({});
}

TEST(PanelButtons, PlayTheirSoundBeforeTheyReportAndAMissingButtonIsSaidSo) {
    TestEngine t;
    // The two buttons are 240 wide and their positions lie 600 apart, so they cannot overlap and a
    // touch on one does not hit the other.
    Scene& s = t.loadLayout(R"({"nodes": [{"name": "Main Camera", "Camera": {}},
        {"name": "Canvas", "layer": "UI", "Canvas": {}, "children": [{"name": "Panel", "children": [
          {"name": "bt_ok", "pos": [-300, 0], "size": [240, 100], "Image": {}, "Button": {}},
          {"name": "bt_quiet", "pos": [300, 0], "size": [240, 100], "Image": {}, "Button": {}}]}]}]})");
    auto audio = std::make_shared<RecordingAudio>();
    SoundManager& sound = SoundManager::Instance();
    sound.setBackend(audio);
    sound.setSoundOn([] { return true; });
    // Restores the shared manager from a destructor, so it happens on every way out of the test.
    struct Reset {
        ~Reset() {
            SoundManager::Instance().setBackend(nullptr);
            SoundManager::Instance().setSoundOn({});
        }
    } reset;
    Component& panel = s.find("Panel")->addComponent<Component>();
    std::vector<std::string> heard;  // the sounds already played when each report arrived
    // Builds a click callback that notes its kind followed by the effects played up to that
    // moment. kind is captured by value because the parameter is gone by the time of the click;
    // the locals captured by reference are still alive then.
    auto report = [&](std::string kind) {
        return [&, kind] {
            std::string at = kind;
            for (const auto& e : audio->events())
                if (e.kind == Kind::Effect) at += " " + e.path;
            heard.push_back(at);
        };
    };
    EXPECT_TRUE(onClickWithSound(panel, "bt_ok", "button_click", report("ok")));
    // A null sound name gives a silent button that still reports its click.
    EXPECT_TRUE(onClickWithSound(panel, "bt_quiet", nullptr, report("quiet")));
    // A button that is not found gives false, and its callback is never run: heard ends with two
    // entries.
    EXPECT_FALSE(onClickWithSound(panel, "bt_missing", "button_click", report("missing")));
    EXPECT_EQ(t->touch("bt_ok"), TouchResult::Clicked);
    t->runFrames(1);
    EXPECT_EQ(t->touch("bt_quiet"), TouchResult::Clicked);
    t->runFrames(1);
    // In the first entry the sound comes ahead of the report. The one in the second entry is left
    // from the first click; had bt_quiet played something, two would be listed.
    EXPECT_EQ(heard, (std::vector<std::string>{"ok Audio/button_click", "quiet Audio/button_click"}));
}

TEST(RecordingAudio, FindsClipsUnderItsAssetRoots) {
    testing::TempFolder folder;
    std::filesystem::create_directories(folder / "Audio/man");
    testing::writeFile(folder / "Audio/man/bet_0_3.ogg", "x");
    // The first root does not exist and is passed over; the clip is then found under the second.
    // Clip names carry no extension, while the file ends in .ogg.
    RecordingAudio audio({folder / "nothing-here", folder.path()});
    EXPECT_TRUE(audio.loadClip("Audio/man/bet_0_3"));
    EXPECT_FALSE(audio.loadClip("Audio/man/bet_0_4"));
    audio.setEventLimit(1);
    // Both lookups above were recorded, the failed one included, so the limit also shortens a list
    // that is already too long.
    EXPECT_EQ(audio.events().size(), 1u);
}

// ---------------------------------------------------------------------------------------------------
// The SDL2_mixer backend. The decoder recognises a clip by its content, so a short WAV saved under
// the .ogg name stands in for a generated clip here.

std::string shortWav(double seconds) {
    // Builds a mono 16-bit WAV in memory. A length of 0.05 seconds gives 22050 * 0.05 = 1102.5,
    // cut to 1102 frames, or 2204 bytes of samples.
    const std::uint32_t rate = 22050;
    const auto frames = static_cast<std::uint32_t>(rate * seconds);
    std::string data;
    for (std::uint32_t i = 0; i < frames; ++i) {
        // A 440 Hz tone with a peak of 8000, well inside the 16-bit limit of 32767.
        auto s = static_cast<std::int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate));
        data.append(reinterpret_cast<const char*>(&s), 2);
    }
    // Both helpers copy the bytes in the machine's own order, which matches the WAV format on a
    // little-endian machine.
    auto u32 = [](std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    // The 36 counts the header bytes after the size field: 4 for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's header. With 2204 sample bytes the field holds 2240. One mono
    // sample takes 2 bytes, hence rate * 2 bytes a second.
    return "RIFF" + u32(36 + static_cast<std::uint32_t>(data.size())) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) +
           u32(rate) + u32(rate * 2) + u16(2) + u16(16) + "data" + u32(static_cast<std::uint32_t>(data.size())) + data;
}

class SdlAudio : public ::testing::Test {
protected:
    void SetUp() override {
        const char* d = std::getenv("SDL_AUDIODRIVER");
        // Copied at once, since a later setenv may invalidate the pointer from getenv. hadDriver
        // keeps an unset variable apart from an empty one, which savedDriver alone cannot do.
        savedDriver = d ? d : "";
        hadDriver = d != nullptr;
        std::filesystem::create_directories(folder / "Audio");
        testing::writeFile(folder / "Audio/card_push.ogg", shortWav(0.05));
        testing::writeFile(folder / "Audio/BGM_loby.ogg", shortWav(0.3));
        // Exists on disk but cannot be decoded, unlike a clip with no file at all.
        testing::writeFile(folder / "Audio/broken.ogg", "not a sound at all");
    }
    void TearDown() override {
        // The environment belongs to the whole process, so the driver a test chose must not reach
        // the next one.
        if (hadDriver)
            ::setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
        else
            ::unsetenv("SDL_AUDIODRIVER");
    }

    testing::TempFolder folder;
    std::string savedDriver;
    bool hadDriver = false;
    std::vector<std::string> log;
};

TEST_F(SdlAudio, PlaysThroughADeviceThatOpens) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SDL reads the driver variable when audio is initialised, so it has to be set before this
    // call. The dummy driver needs no sound hardware.
    auto audio = makeSdlMixerAudio({folder.path()}, [this](const std::string& l) { log.push_back(l); });
    ASSERT_TRUE(log.empty()) << log.front();
    EXPECT_FALSE(audio->loadClip("Audio/nowhere"));
    EXPECT_FALSE(audio->loadClip("Audio/broken"));  // unreadable counts as missing, with a line why
    // The single line comes from the broken clip; a file that is not there adds none here.
    EXPECT_EQ(log.size(), 1u);

    auto effect = audio->loadClip("Audio/card_push");
    ASSERT_TRUE(effect);
    for (int i = 0; i < 40; ++i) audio->playEffect(effect, i % 2 ? 1.0f : 0.5f);  // more than the channels
    // A value above 1 has to be accepted as well.
    audio->playEffect(effect, 2.0f);

    auto music = audio->loadClip("Audio/BGM_loby");
    ASSERT_TRUE(music);
    audio->playMusic(music, 1.0f, true);
    EXPECT_TRUE(audio->musicPlaying());
    audio->playMusic(music, 1.0f, true);  // restarts
    EXPECT_TRUE(audio->musicPlaying());
    audio->stopMusic();
    EXPECT_FALSE(audio->musicPlaying());
    audio->stopEffects();

    // Clips dropped by their owner while the backend may still play them stay valid.
    audio->playEffect(effect, 1.0f);
    // The clip goes before the backend, the order in which a sound could outlive its owner's
    // reference.
    effect.reset();
    audio.reset();
}

TEST_F(SdlAudio, FallsBackToSilenceWithOneLineWhenNoDeviceOpens) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Creation still yields a usable backend when the driver is unknown; the failure shows only as
    // one log line.
    auto audio = makeSdlMixerAudio({folder.path()}, [this](const std::string& l) { log.push_back(l); });
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("without sound"), std::string::npos) << log[0];

    auto music = audio->loadClip("Audio/BGM_loby");
    ASSERT_TRUE(music);  // found on disk, so a missing clip is still told apart
    EXPECT_FALSE(audio->loadClip("Audio/nowhere"));
    audio->playEffect(audio->loadClip("Audio/card_push"), 1.0f);
    audio->playMusic(music, 1.0f, true);
    // The silent backend still keeps track of whether music is on, so callers see the same state
    // as with a device.
    EXPECT_TRUE(audio->musicPlaying());
    audio->stopMusic();
    EXPECT_FALSE(audio->musicPlaying());
    EXPECT_EQ(log.size(), 1u);

    // The manager over a silent backend behaves as with a device.
    std::vector<std::string> managerLog;
    // Moving leaves audio empty, so the direct checks on the backend have to come before this.
    SoundManager sound{std::shared_ptr<Audio>(std::move(audio)), [] { return true; },
                       [&](const std::string& l) { managerLog.push_back(l); }};
    sound.Play("card_push");
    sound.Play("nowhere");
    EXPECT_EQ(managerLog, (std::vector<std::string>{"AudioClip Missing ! Audio/nowhere"}));
}

}  // namespace
}  // namespace velmora
