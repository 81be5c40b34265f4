#pragma once
// SoundManager: all of the game's audio. One music track at a time, looping, and any number of short
// effects over it, asked for by name and found as "Audio/" + name. While the player's sound option
// (soundOn of the saved settings) is off nothing is played or looked up.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio.hpp"
#include "engine/ui.hpp"

namespace velmora {

enum class Sound { Bgm = 0, Effect = 1 };

// One player of the manager: the music player holds a clip and loops it; the effects player plays
// clips once, overlapping.
class AudioSource {
public:
    AudioSource(Audio* backend, Sound channel) : backend_(backend), channel_(channel) {}

    AudioClipPtr clip;
    float pitch = 1.0f;
    bool loop = false;

    // Music: starts `clip` from its beginning. Effects: plays `clip` once.
    void Play();
    // Plays `one` once over whatever this player already plays.
    void PlayOneShot(const AudioClipPtr& one);
    void Stop();
    bool isPlaying() const;

private:
    friend class SoundManager;
    Audio* backend_;
    Sound channel_;
};

class SoundManager {
public:
    // The one manager of the run, made on first use over a silent backend until the app gives it
    // the real one with setBackend(); it lives until the process ends.
    static SoundManager& Instance();

    // A manager of its own (tests). `soundOn` reads the player's sound option; by default the saved
    // settings of GameData::Instance().
    explicit SoundManager(std::shared_ptr<Audio> backend, std::function<bool()> soundOn = {}, AudioLog log = {});
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Plays "Audio/" + name on the channel at the playback speed factor `pitch`.
    void Play(const std::string& name, Sound type = Sound::Effect, float pitch = 1.0f);
    // Stops both players, drops their clips and forgets every effect looked up so far.
    void allClear();
    // Forgets the effects that were missing, so they are looked up again (the browser build's sounds
    // arrive while the game already runs).
    void forgetMissing();

    // Swaps the backend (the app does this once at start); players stop and the cache is emptied.
    void setBackend(std::shared_ptr<Audio> backend);
    void setSoundOn(std::function<bool()> soundOn);
    void setLog(AudioLog log);

    Audio& backend() { return *backend_; }

    AudioSource bgmSource;
    AudioSource effectSource;
    // Effects already looked up by path; a missing clip is kept as null so it is looked up only once.
    std::map<std::string, AudioClipPtr> effectClips;

private:
    std::shared_ptr<Audio> backend_;
    std::function<bool()> soundOn_;
    AudioLog log_;
};

// Makes a click on `button` play `sound` (none when empty) and then run `action`: the one way a panel's
// button sounds and reports.
void onClickWithSound(Button& button, std::string sound, std::function<void()> action);
// The same for the button found by `name` below `panel` (sound none when null). False when the panel
// has no such button.
bool onClickWithSound(Component& panel, std::string_view name, const char* sound, std::function<void()> action);

}  // namespace velmora
