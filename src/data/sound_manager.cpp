/*
 * Turns a sound's name into a clip and hands it to the audio backend through two players, one for
 * music and one for effects. Play asks the sound option, finds the clip, then starts it on the
 * player for its type. Effect clips are kept in a map by path, while music is loaded on each
 * request. Both players hold a plain pointer to the backend the manager owns, so a new backend
 * must reach both of them.
 */
#include "data/sound_manager.hpp"
#include "data/game_data.hpp"

namespace velmora {

namespace {

// The backend of a manager nobody has given one yet: finds nothing, plays nothing.
class NoAudio final : public Audio {
public:
    AudioClipPtr loadClip(const std::string&) override { return nullptr; }
    void playEffect(const AudioClipPtr&, float) override {}
    void stopEffects() override {}
    void playMusic(const AudioClipPtr&, float, bool) override {}
    void stopMusic() override {}
    bool musicPlaying() const override { return false; }
};

bool savedSoundOn() { return GameData::Instance().setUp.soundOn; }

}  // namespace

// --- AudioSource -------------------------------------------------------------------------------------

void AudioSource::Play() {
    if (!clip) return;
    if (channel_ == Sound::Bgm)
        backend_->playMusic(clip, pitch, loop);
    else
        backend_->playEffect(clip, pitch);
}

void AudioSource::PlayOneShot(const AudioClipPtr& one) {
    if (one) backend_->playEffect(one, pitch);
}

void AudioSource::Stop() {
    if (channel_ == Sound::Bgm)
        backend_->stopMusic();
    else
        backend_->stopEffects();
}

// The backend reports on music only, so the effects player answers false even while effects sound.
bool AudioSource::isPlaying() const { return channel_ == Sound::Bgm && backend_->musicPlaying(); }

// --- SoundManager ------------------------------------------------------------------------------------

SoundManager& SoundManager::Instance() {
    // The first manager of the run; made once and never replaced, so every scene shares it.
    static SoundManager* instance = new SoundManager(std::make_shared<NoAudio>());
    return *instance;
}

SoundManager::SoundManager(std::shared_ptr<Audio> backend, std::function<bool()> soundOn, AudioLog log)
    : bgmSource(nullptr, Sound::Bgm),
      effectSource(nullptr, Sound::Effect),
      backend_(backend ? std::move(backend) : std::make_shared<NoAudio>()),
      soundOn_(soundOn ? std::move(soundOn) : std::function<bool()>(savedSoundOn)),
      log_(log ? std::move(log) : AudioLog(writeAudioLog)) {
    // The players are declared before backend_ and so built before it; they start with null and
    // get the pointer here.
    bgmSource.backend_ = backend_.get();
    effectSource.backend_ = backend_.get();
    bgmSource.loop = true;
}

void SoundManager::Play(const std::string& name, Sound type, float pitch) {
    if (!soundOn_()) return;
    const std::string path = "Audio/" + name;
    AudioClipPtr clip;
    if (type == Sound::Bgm) {
        clip = backend_->loadClip(path);
    } else if (auto it = effectClips.find(path); it != effectClips.end()) {
        clip = it->second;
    } else {
        clip = backend_->loadClip(path);
        // A null result is stored too: a second Play of a missing "click" finds "Audio/click" in
        // the map, skips the load and logs again.
        effectClips.emplace(path, clip);
    }
    if (!clip) {
        log_("AudioClip Missing ! " + path);
        return;
    }
    if (type == Sound::Effect) {
        effectSource.pitch = pitch;
        effectSource.PlayOneShot(clip);
    } else {
        // A missing clip has returned by now, so the current track is cut only when another can
        // start. Asking for the same track restarts it.
        if (bgmSource.isPlaying()) bgmSource.Stop();
        bgmSource.pitch = pitch;
        bgmSource.clip = clip;
        bgmSource.Play();
    }
}

void SoundManager::allClear() {
    bgmSource.Stop();
    bgmSource.clip.reset();
    effectSource.Stop();
    effectSource.clip.reset();
    effectClips.clear();
}

void SoundManager::forgetMissing() {
    std::erase_if(effectClips, [](const auto& entry) { return entry.second == nullptr; });
}

void SoundManager::setBackend(std::shared_ptr<Audio> backend) {
    if (!backend) backend = std::make_shared<NoAudio>();
    // Must come before the assignment below: it stops the old backend through the players'
    // pointers, which may dangle once backend_ lets go of it.
    allClear();
    backend_ = std::move(backend);
    bgmSource.backend_ = backend_.get();
    effectSource.backend_ = backend_.get();
}

void SoundManager::setSoundOn(std::function<bool()> soundOn) {
    soundOn_ = soundOn ? std::move(soundOn) : std::function<bool()>(savedSoundOn);
}

void SoundManager::setLog(AudioLog log) { log_ = log ? std::move(log) : AudioLog(writeAudioLog); }

void onClickWithSound(Button& button, std::string sound, std::function<void()> action) {
    // The manager is looked up at each click, so the sound follows the backend and option in force
    // then.
    button.onClick([sound = std::move(sound), action = std::move(action)] {
        if (!sound.empty()) SoundManager::Instance().Play(sound);
        if (action) action();
    });
}

bool onClickWithSound(Component& panel, std::string_view name, const char* sound, std::function<void()> action) {
    auto* bt = panel.findComponent<Button>(name);
    if (!bt) return false;
    // A std::string can't be built from a null pointer, so null becomes the empty text that means
    // no sound.
    onClickWithSound(*bt, sound ? sound : "", std::move(action));
    return true;
}

}  // namespace velmora
