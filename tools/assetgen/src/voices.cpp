// The seats' betting and hand voices in Korean, and the lobby's welcome, spoken by espeak-ng and
// finished here (trimmed, evened out, a touch of room). Two men's and four women's voices differ
// in voice variant, pitch and speed.
#include "output.hpp"
#include "synth.hpp"

#include <fmt/core.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program. It is passed to posix_spawnp so that the child
// gets the same environment.
extern char** environ;

namespace velmora::assetgen {

Clip lobbyChime();  // effects.cpp

namespace {

// Folder and number together identify a voice in the file names, as in Audio/man/bet_0_3.ogg, so a
// repeated pair would overwrite the earlier voice's clips.
struct Voice {
  const char* folder;
  int number;
  const char* variant;
  int pitch;  // espeak-ng 0..99
  int speed;  // words per minute
};

const Voice kVoices[] = {
    {"man", 0, "ko+m3", 42, 165},   {"man", 1, "ko+m7", 22, 150},   {"woman", 0, "ko+f2", 62, 170},
    {"woman", 1, "ko+f4", 74, 158}, {"woman", 2, "ko+f1", 52, 182}, {"woman", 3, "ko+f5", 84, 150},
};

// The betting actions by their number (3 die ... 10 all-in) and the hand classes (1 ... 11).
const char* kActions[] = {"다이", "체크", "콜", "삥", "따당", "쿼터", "하프", "올인!"};
// Looked up as hand - 1, so the order fixes which file gets which words, and the array must hold
// an entry for each of the 11 classes makeVoices asks for.
const char* kHands[] = {"하이카드",
                        "원페어",
                        "투페어",
                        "트리플",
                        "스트레이트",
                        "마운틴",
                        "플러시",
                        "풀하우스",
                        "포카드",
                        "스트레이트 플러시",
                        "로열 스트레이트 플러시!"};

// Runs espeak-ng with an argument vector (no shell) and returns its WAV output.
std::string speakWav(const std::vector<std::string>& args) {
  int pipefd[2];
  if (pipe(pipefd) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // The child first copies the write end onto its standard output and then closes both original
  // descriptors; the copy stays open.
  posix_spawn_file_actions_adddup2(&fa, pipefd[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&fa, pipefd[0]);
  posix_spawn_file_actions_addclose(&fa, pipefd[1]);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // Returns an error number directly instead of setting errno, and looks the program up in PATH.
  int rc = posix_spawnp(&pid, "espeak-ng", &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  // The parent must give up its write end before reading, otherwise the pipe never reports end of
  // file and the loop below would wait forever.
  close(pipefd[1]);
  if (rc != 0) {
    close(pipefd[0]);
    throw std::runtime_error("cannot run espeak-ng (is it installed?)");
  }
  std::string out;
  char buf[65536];
  // Drains the pipe before waitpid, because a child with more output than the pipe can hold would
  // block and never exit. An interrupted read is retried.
  for (;;) {
    ssize_t n = read(pipefd[0], buf, sizeof buf);
    if (n > 0) {
      out.append(buf, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(pipefd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("espeak-ng failed");
  return out;
}

// Going through uint8_t stops bytes of 0x80 and above from extending their sign into the higher
// bits. The bytes 22 56 00 00 (hex) give 0x5622, or 22050. The caller must make sure that four
// bytes exist at this position.
uint32_t le32(const std::string& b, size_t at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 | static_cast<uint8_t>(b[at + 2]) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

// espeak-ng streams its WAV with placeholder sizes, so the data runs to the end of the output.
Clip parseWav(const std::string& b) {
  if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
    throw std::runtime_error("espeak-ng did not produce a WAV");
  }
  // Chunks start after the 12 bytes of RIFF, size and WAVE. Each has a four-letter id and a
  // length, and chunks other than the format and the data are skipped by that length.
  size_t at = 12;
  int rate = 22050, channels = 1, bits = 16;
  while (at + 8 <= b.size()) {
    std::string id = b.substr(at, 4);
    uint32_t len = le32(b, at + 4);
    if (id == "fmt ") {
      channels = static_cast<uint8_t>(b[at + 10]) | static_cast<uint8_t>(b[at + 11]) << 8;
      rate = static_cast<int>(le32(b, at + 12));
      bits = static_cast<uint8_t>(b[at + 22]) | static_cast<uint8_t>(b[at + 23]) << 8;
      at += 8 + len;
    } else if (id == "data") {
      at += 8;
      break;
    } else {
      at += 8 + len;
    }
  }
  // The loop below takes every two bytes as one sample, which holds only for 16-bit mono.
  if (bits != 16 || channels != 1) throw std::runtime_error("unexpected espeak-ng WAV format");
  Clip c(0, rate);
  // Stops before an odd last byte, which could not form a full sample.
  for (size_t i = at; i + 1 < b.size(); i += 2) {
    int16_t v = static_cast<int16_t>(static_cast<uint8_t>(b[i]) | static_cast<uint8_t>(b[i + 1]) << 8);
    c.s.push_back(v / 32768.0f);
  }
  return c;
}

// The first list element is the program's own name, argv[0]. The text travels as a single
// argument, so its spaces and punctuation need no quoting. An empty clip is an error, so a silent
// file is never written.
Clip speak(const std::string& variant, int pitch, int speed, const std::string& text) {
  Clip c = parseWav(speakWav({"espeak-ng", "-v", variant, "-p", std::to_string(pitch), "-s", std::to_string(speed),
                              "-a", "160", "--stdout", text}));
  if (c.size() == 0) throw std::runtime_error("espeak-ng said nothing for " + text);
  return c;
}

// A dealer's voice: no rumble, a little presence, a small room.
void finish(Clip& c) {
  trimSilence(c, 0.01, 0.03);
  filter(c, Biquad(Biquad::HighPass, 90, 0.7, c.rate));
  filter(c, Biquad(Biquad::Peak, 2800, 1.0, c.rate, 3.0));
  reverb(c, 0.7, 0.4, 0.12, 0.25);
  trimSilence(c, 0.002, 0.01);
  normalize(c, 0.9);
  fadeIn(c, 0.005);
  fadeOut(c, 0.03);
}

// Interpolates linearly between neighbouring samples. From 22050 to 44100 k is 0.5, so output
// sample 3 reads position 1.5, halfway between inputs 1 and 2. Past the last input sample it
// blends towards zero.
Clip upsample(const Clip& c, int rate) {
  Clip o(0, rate);
  const double k = static_cast<double>(c.rate) / rate;
  const size_t n = static_cast<size_t>(c.size() / k);
  o.s.resize(n);
  for (size_t i = 0; i < n; ++i) {
    double x = i * k;
    size_t j = static_cast<size_t>(x);
    double f = x - j;
    float a = c.s[j], b = j + 1 < c.size() ? c.s[j + 1] : 0.0f;
    o.s[i] = static_cast<float>(a + (b - a) * f);
  }
  return o;
}

void greeting(Output& out, const std::string& name, const std::string& variant, int pitch, int speed,
              const std::string& text) {
  Clip voice = speak(variant, pitch, speed, text);
  finish(voice);
  Clip mix = lobbyChime();
  // The voice is first brought to the chime's sample rate, as it would otherwise play at the wrong
  // speed and pitch. Normalizing follows because the sum can be louder than either part.
  mix.mix(upsample(voice, mix.rate), 0.45, 0.9);
  normalize(mix, 0.88);
  fadeOut(mix, 0.05);
  const std::string rel = "Audio/" + name + ".ogg";
  writeOgg(out.root() + "/" + rel, mix, nullptr, 0.35);
  out.file(rel);
}

}  // namespace

// Writes 19 clips for each of the six voices, 114 in all, and then two greetings. An exception
// from any step ends the run, leaving the files already written in place.
void makeVoices(Output& out) {
  for (const char* folder : {"man", "woman"}) std::filesystem::create_directories(out.root() + "/Audio/" + folder);
  for (const Voice& v : kVoices) {
    auto emit = [&](const std::string& kind, int index, const char* text) {
      Clip c = speak(v.variant, v.pitch, v.speed, text);
      finish(c);
      const std::string rel = fmt::format("Audio/{}/{}_{}_{}.ogg", v.folder, kind, v.number, index);
      writeOgg(out.root() + "/" + rel, c, nullptr, 0.3);
      out.file(rel);
    };
    // Action numbers start at 3, so 3 maps to entry 0 and 10 to entry 7, the last. The file name
    // keeps the original number.
    for (int action = 3; action <= 10; ++action) emit("bet", action, kActions[action - 3]);
    for (int hand = 1; hand <= 11; ++hand) emit("jokbo", hand, kHands[hand - 1]);
  }
  greeting(out, "lobby_enter_kr", "ko+f2", 62, 165, "벨모라 홀덤에 오신 것을 환영합니다!");
  greeting(out, "lobby_enter_en", "en-us+f2", 58, 160, "Welcome to Velmora Hold'em!");
}

}  // namespace velmora::assetgen
