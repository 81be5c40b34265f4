// The window's audio: SDL2_mixer with channel 0 kept for the music and the other channels for effects.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#include "engine/audio/audio.hpp"

namespace velmora {

namespace {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
extern "C" void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes a page of its configuration errors to stderr while SDL looks for a device on a machine
// without a sound card. SDL's own message says what went wrong in one line; ALSA's are silenced
// (SDL loads the same library, so its handler is the one set here).
void silenceAlsaErrors() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(quietAlsa);
    // The library stays loaded: SDL keeps using it.
}
#else
void silenceAlsaErrors() {}
#endif

constexpr int kMusicChannel = 0;
constexpr int kChannelCount = 33;  // the music channel and 32 overlapping effects

// A decoded clip in the device's format. Speed factors other than 1 get a resampled copy, made once.
class MixerClip final : public AudioClip {
public:
    MixerClip(std::string path, Mix_Chunk* chunk) : AudioClip(std::move(path)), chunk_(chunk) {}
    ~MixerClip() override {
        for (auto& [pitch, copy] : pitched_) Mix_FreeChunk(copy.chunk);
        if (chunk_) Mix_FreeChunk(chunk_);
    }
    MixerClip(const MixerClip&) = delete;
    MixerClip& operator=(const MixerClip&) = delete;

    // The chunk to play at `pitch`; null in silence (no device).
    Mix_Chunk* chunkFor(float pitch) {
        if (!chunk_) return nullptr;
        if (!(pitch > 0.0f) || !std::isfinite(pitch) || std::fabs(pitch - 1.0f) < 1e-3f) return chunk_;
        auto it = pitched_.find(pitch);
        if (it != pitched_.end()) return it->second.chunk;
        if (pitched_.size() >= 8) return chunk_;  // the game uses one speed; keep odd requests bounded
        Pitched copy;
        if (!resample(pitch, copy)) return chunk_;
        Mix_Chunk* out = copy.chunk;
        pitched_.emplace(pitch, std::move(copy));
        return out;
    }

private:
    struct Pitched {
        std::vector<Uint8> samples;
        Mix_Chunk* chunk = nullptr;
    };

    // Plays the clip `pitch` times as fast by linear interpolation between sample frames.
    bool resample(float pitch, Pitched& out) const {
        int freq = 0, channels = 0;
        Uint16 format = 0;
        if (!Mix_QuerySpec(&freq, &format, &channels) || channels <= 0) return false;
        const bool s16 = format == AUDIO_S16SYS;
        const bool f32 = format == AUDIO_F32SYS;
        if (!s16 && !f32) return false;
        const std::size_t sampleBytes = s16 ? 2 : 4;
        const std::size_t frameBytes = sampleBytes * static_cast<std::size_t>(channels);
        const std::size_t frames = chunk_->alen / frameBytes;
        if (frames < 2) return false;
        const auto outFrames = static_cast<std::size_t>(static_cast<double>(frames) / pitch);
        if (outFrames == 0 || outFrames > (std::size_t{1} << 28) / frameBytes) return false;
        out.samples.resize(outFrames * frameBytes);
        auto sampleAt = [&](std::size_t frame, int ch) -> float {
            const Uint8* p = chunk_->abuf + frame * frameBytes + static_cast<std::size_t>(ch) * sampleBytes;
            if (s16) {
                std::int16_t v;
                std::memcpy(&v, p, 2);
                return v;
            }
            float v;
            std::memcpy(&v, p, 4);
            return v;
        };
        for (std::size_t i = 0; i < outFrames; ++i) {
            const double src = static_cast<double>(i) * pitch;
            const auto a = std::min(static_cast<std::size_t>(src), frames - 1);
            const std::size_t b = std::min(a + 1, frames - 1);
            const auto t = static_cast<float>(src - static_cast<double>(a));
            for (int ch = 0; ch < channels; ++ch) {
                const float v = sampleAt(a, ch) * (1.0f - t) + sampleAt(b, ch) * t;
                Uint8* dst = out.samples.data() + i * frameBytes + static_cast<std::size_t>(ch) * sampleBytes;
                if (s16) {
                    const auto s = static_cast<std::int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
                    std::memcpy(dst, &s, 2);
                } else {
                    std::memcpy(dst, &v, 4);
                }
            }
        }
        out.chunk = Mix_QuickLoad_RAW(out.samples.data(), static_cast<Uint32>(out.samples.size()));
        return out.chunk != nullptr;
    }

    Mix_Chunk* chunk_;  // owned; null when the device is closed (silence)
    std::map<float, Pitched> pitched_;
};

class SdlMixerAudio final : public Audio {
public:
    SdlMixerAudio(std::vector<std::filesystem::path> roots, AudioLog log)
        : roots_(std::move(roots)), log_(log ? std::move(log) : AudioLog(writeAudioLog)) {
        silenceAlsaErrors();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            silence(SDL_GetError());
            return;
        }
        ownsSubsystem_ = true;
        Mix_Init(MIX_INIT_OGG);  // plain Ogg Vorbis also decodes without the optional library
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            silence(Mix_GetError());
            return;
        }
        open_ = true;
        Mix_AllocateChannels(kChannelCount);
        Mix_ReserveChannels(1);  // channel 0 is the music player's alone
        playing_.resize(kChannelCount);
    }

    ~SdlMixerAudio() override {
        if (open_) {
            Mix_HaltChannel(-1);
            playing_.clear();
            Mix_CloseAudio();
        }
        if (ownsSubsystem_) {
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    AudioClipPtr loadClip(const std::string& path) override {
        for (const auto& root : roots_) {
            const std::filesystem::path file = root / (path + ".ogg");
            std::error_code ec;
            if (!std::filesystem::is_regular_file(file, ec)) continue;
            if (!open_) return std::make_shared<MixerClip>(path, nullptr);
            Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
            if (!chunk) {
                log_("Audio: cannot read " + file.string() + ": " + Mix_GetError());
                return nullptr;
            }
            return std::make_shared<MixerClip>(path, chunk);
        }
        return nullptr;
    }

    void playEffect(const AudioClipPtr& clip, float pitch) override {
        if (!open_ || !clip) return;
        Mix_Chunk* chunk = static_cast<MixerClip&>(*clip).chunkFor(pitch);
        if (!chunk) return;
        int ch = Mix_PlayChannel(-1, chunk, 0);
        if (ch < 0) {  // every effect channel busy: the oldest effect gives way
            const int oldest = Mix_GroupOldest(-1);
            if (oldest > kMusicChannel) {
                Mix_HaltChannel(oldest);
                ch = Mix_PlayChannel(oldest, chunk, 0);
            }
        }
        // Keep the clip alive while its channel may still play it.
        if (ch > kMusicChannel && ch < static_cast<int>(playing_.size())) playing_[ch] = clip;
    }

    void stopEffects() override {
        if (!open_) return;
        for (int ch = kMusicChannel + 1; ch < kChannelCount; ++ch) {
            Mix_HaltChannel(ch);
            playing_[ch].reset();
        }
    }

    void playMusic(const AudioClipPtr& clip, float pitch, bool loop) override {
        if (!clip) return;
        silentMusic_ = true;
        if (!open_) return;
        Mix_HaltChannel(kMusicChannel);
        playing_[kMusicChannel].reset();
        Mix_Chunk* chunk = static_cast<MixerClip&>(*clip).chunkFor(pitch);
        if (chunk && Mix_PlayChannel(kMusicChannel, chunk, loop ? -1 : 0) == kMusicChannel)
            playing_[kMusicChannel] = clip;
    }

    void stopMusic() override {
        silentMusic_ = false;
        if (!open_) return;
        Mix_HaltChannel(kMusicChannel);
        playing_[kMusicChannel].reset();
    }

    bool musicPlaying() const override {
        if (!open_) return silentMusic_;
        return Mix_Playing(kMusicChannel) != 0;
    }

private:
    void silence(const char* why) {
        log_(std::string("Audio: no audio device (") + (why && *why ? why : "unknown error") +
             "); the game plays without sound.");
    }

    std::vector<std::filesystem::path> roots_;
    AudioLog log_;
    bool ownsSubsystem_ = false;
    bool open_ = false;
    bool silentMusic_ = false;           // in silence: music counts as playing from play to stop
    std::vector<AudioClipPtr> playing_;  // the clip each channel was last given
};

}  // namespace

std::unique_ptr<Audio> makeSdlMixerAudio(std::vector<std::filesystem::path> roots, AudioLog log) {
    return std::make_unique<SdlMixerAudio>(std::move(roots), std::move(log));
}

}  // namespace velmora
