/*
 * Implements the audio player that makes no sound: requests become Events in a bounded queue that
 * callers can read back. loadClip asks exists_, which the chosen constructor sets up, and hands
 * out a clip holding nothing but its path; the play calls copy that path into the queue. music_
 * alone carries the playing state.
 */
#include <system_error>

#include "engine/audio/audio.hpp"
#include "engine/log.hpp"

namespace velmora {

void writeAudioLog(const std::string& line) { Log::write(LogLevel::Info, line); }

namespace {

class RecordedClip final : public AudioClip {
public:
    explicit RecordedClip(std::string path) : AudioClip(std::move(path)) {}
};

}  // namespace

RecordingAudio::RecordingAudio() : exists_([](const std::string&) { return true; }) {}

RecordingAudio::RecordingAudio(std::vector<std::filesystem::path> roots)
    : exists_([roots = std::move(roots)](const std::string& path) {
          for (const auto& root : roots) {
              // With an error_code the check returns false on failure instead of throwing, so an
              // unreadable root only leads on to the next one.
              std::error_code ec;
              if (std::filesystem::is_regular_file(root / (path + ".ogg"), ec)) return true;
          }
          return false;
      }) {}

RecordingAudio::RecordingAudio(std::function<bool(const std::string&)> exists) : exists_(std::move(exists)) {}

void RecordingAudio::record(Event e) {
    events_.push_back(std::move(e));
    while (events_.size() > limit_) events_.pop_front();
}

void RecordingAudio::setEventLimit(std::size_t limit) {
    limit_ = limit;
    while (events_.size() > limit_) events_.pop_front();
}

AudioClipPtr RecordingAudio::loadClip(const std::string& path) {
    // Counted and recorded before the existence check, so a missing clip shows up in loadCount()
    // and events() as well.
    ++loads_[path];
    record({Kind::Load, path});
    if (!exists_(path)) return nullptr;
    return std::make_shared<RecordedClip>(path);
}

void RecordingAudio::playEffect(const AudioClipPtr& clip, float pitch) {
    if (!clip) return;
    record({Kind::Effect, clip->path(), pitch});
}

void RecordingAudio::stopEffects() { record({Kind::StopEffects, {}}); }

void RecordingAudio::playMusic(const AudioClipPtr& clip, float pitch, bool loop) {
    if (!clip) return;
    music_ = clip->path();
    record({Kind::Music, clip->path(), pitch, loop});
}

void RecordingAudio::stopMusic() {
    music_.reset();
    record({Kind::StopMusic, {}});
}

int RecordingAudio::loadCount(const std::string& path) const {
    // find() instead of operator[] keeps this const and adds no entry for a path that was never
    // asked for.
    auto it = loads_.find(path);
    return it == loads_.end() ? 0 : it->second;
}

}  // namespace velmora
