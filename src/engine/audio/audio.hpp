#pragma once
// Audio clips by path and the two players the game uses: one music player and one effects player
// whose clips overlap.
//
// Backends: SDL2_mixer for the window (makeSdlMixerAudio), which plays "<assets>/<path>.ogg" and falls
// back to silence when no audio device can be opened; RecordingAudio for headless runs and tests,
// which plays nothing and writes down what it was asked to do.
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace velmora {

// Where the audio code writes its few log lines (a missing clip, no audio device).
using AudioLog = std::function<void(const std::string&)>;
// Writes the line to the engine's log.
void writeAudioLog(const std::string& line);

// A loaded clip, named by its path without the file extension ("Audio/card_push").
class AudioClip {
public:
    virtual ~AudioClip() = default;
    const std::string& path() const { return path_; }

protected:
    explicit AudioClip(std::string path) : path_(std::move(path)) {}

private:
    std::string path_;
};
using AudioClipPtr = std::shared_ptr<AudioClip>;

class Audio {
public:
    virtual ~Audio() = default;

    // The clip for `path` (without ".ogg"), or null when there is none.
    virtual AudioClipPtr loadClip(const std::string& path) = 0;

    // Plays the clip once at the playback speed factor `pitch`, over whatever effects already play.
    virtual void playEffect(const AudioClipPtr& clip, float pitch) = 0;
    virtual void stopEffects() = 0;

    // The music player holds one clip: playMusic starts it from its beginning (looping when `loop`),
    // replacing whatever music played before.
    virtual void playMusic(const AudioClipPtr& clip, float pitch, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual bool musicPlaying() const = 0;
};

// The SDL2_mixer backend. Clips are searched as "<root>/<path>.ogg" in the roots in order. When the
// audio device does not open (a machine without a sound card), it writes one log line and stays
// silent; clips are still found on disk so that missing ones are reported the same way.
std::unique_ptr<Audio> makeSdlMixerAudio(std::vector<std::filesystem::path> roots, AudioLog log = writeAudioLog);

// Plays nothing; records every request. A clip exists when `exists(path)` says so: by default every
// path, or, with asset roots, when "<root>/<path>.ogg" is on disk.
class RecordingAudio final : public Audio {
public:
    enum class Kind { Load, Effect, Music, StopMusic, StopEffects };
    struct Event {
        Kind kind;
        std::string path;  // the clip's path (empty for the stops)
        float pitch = 1.0f;
        bool loop = false;
        bool operator==(const Event&) const = default;
    };

    RecordingAudio();
    explicit RecordingAudio(std::vector<std::filesystem::path> roots);
    explicit RecordingAudio(std::function<bool(const std::string&)> exists);

    AudioClipPtr loadClip(const std::string& path) override;
    void playEffect(const AudioClipPtr& clip, float pitch) override;
    void stopEffects() override;
    void playMusic(const AudioClipPtr& clip, float pitch, bool loop) override;
    void stopMusic() override;
    bool musicPlaying() const override { return music_.has_value(); }

    // What was asked, oldest first; only the latest `limit` events are kept (long headless runs).
    const std::deque<Event>& events() const { return events_; }
    void clearEvents() { events_.clear(); }
    void setEventLimit(std::size_t limit);
    // How many times `path` was looked up.
    int loadCount(const std::string& path) const;
    // The path of the music now playing, if any.
    std::optional<std::string> currentMusic() const { return music_; }
    // Ends the music as a clip without looping ends on its own.
    void finishMusic() { music_.reset(); }

private:
    void record(Event e);

    std::function<bool(const std::string&)> exists_;
    std::deque<Event> events_;
    std::size_t limit_ = 10000;
    std::map<std::string, int> loads_;
    std::optional<std::string> music_;
};

}  // namespace velmora
