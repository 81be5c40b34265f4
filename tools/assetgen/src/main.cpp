// velmora-assetgen --out DIR [--only NAME,...] [--readme]
// Draws every atlas and picture and synthesises every sound of the game into DIR.
#include "output.hpp"

#include <fmt/core.h>

#include <chrono>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace velmora::assetgen;

// Returns 0 on success, 1 if a job threw and 2 for a bad command line, so a calling script can
// tell the cases apart.
int main(int argc, char** argv) {
  std::string outDir;
  std::string only;
  bool readme = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) {
      outDir = argv[++i];
    } else if (a == "--only" && i + 1 < argc) {
      // The commas at both ends make the later search match whole names only: ",ui,flags,"
      // contains ",ui," but not ",ui_table,".
      only = "," + std::string(argv[++i]) + ",";
    } else if (a == "--readme") {
      readme = true;
    } else {
      fmt::print(stderr, "usage: velmora-assetgen --out DIR [--only cards_classic,ui,...] [--readme]\n");
      return 2;
    }
  }
  if (outDir.empty()) {
    fmt::print(stderr, "velmora-assetgen: --out DIR is required\n");
    return 2;
  }
  std::filesystem::create_directories(outDir);
  Output out(outDir);

  struct Job {
    const char* name;
    void (*run)(Output&);
  };
  // Longest jobs first so that a two-core machine stays busy to the end.
  const std::vector<Job> jobs = {
      {"voices", makeVoices},
      {"music", makeMusic},
      {"ui", makeUi},
      {"ui_lobby", makeUiLobby},
      {"ui_table", makeUiTable},
      {"cards_classic", makeClassicCards},
      {"cards_simple", makeSimpleCards},
      {"cards_four_colour", makeFourColourCards},
      {"faces", makeFaces},
      {"effects", makeEffects},
      {"chips", makeChips},
      {"flags", makeFlags},
      {"house_ads", makeHouseAds},
      {"ui_intro", makeUiIntro},
  };
  // Points into jobs, which outlives the threads, and keeps its order. A name in --only that fits
  // no job simply picks nothing.
  std::vector<const Job*> todo;
  for (auto& j : jobs) {
    if (only.empty() || only.find("," + std::string(j.name) + ",") != std::string::npos) todo.push_back(&j);
  }

  const auto start = std::chrono::steady_clock::now();
  std::mutex mu;
  size_t next = 0;
  std::vector<std::string> errors;
  auto worker = [&] {
    for (;;) {
      const Job* job;
      {
        std::lock_guard lock(mu);
        // The test and the increment share one lock, so no two workers take the same job. The lock
        // ends with this block, which lets the jobs themselves run side by side.
        if (next >= todo.size()) return;
        job = todo[next++];
      }
      auto t0 = std::chrono::steady_clock::now();
      try {
        job->run(out);
      } catch (const std::exception& e) {
        std::lock_guard lock(mu);
        errors.push_back(fmt::format("{}: {}", job->name, e.what()));
        // A failed job skips its timing line, but the worker goes on with the next job, so one run
        // reports every failure.
        continue;
      }
      double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      std::lock_guard lock(mu);
      fmt::print("  {:<14} {:7.0f} ms\n", job->name, ms);
    }
  };
  // hardware_concurrency may return 0, hence the floor of one thread. With 8 cores and 3 jobs this
  // gives 3 threads.
  unsigned n = std::max(1u, std::min<unsigned>(std::thread::hardware_concurrency(), todo.size()));
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < n; ++i) threads.emplace_back(worker);
  for (auto& t : threads) t.join();
  // All workers have been joined, so errors can be read without the lock.
  for (auto& e : errors) fmt::print(stderr, "velmora-assetgen: {}\n", e);
  if (!errors.empty()) return 1;
  // After an --only run, out has seen just the picked jobs, so the manifest is written for a full
  // run alone.
  if (only.empty()) out.writeManifest();
  double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  fmt::print("velmora-assetgen: {} jobs in {:.2f} s on {} threads\n", todo.size(), total, n);
  if (readme) {
    for (auto& s : out.sprites()) {
      fmt::print("| `{}` | {} | {}x{} | {} |\n", s.name, s.atlas.empty() ? "(picture)" : s.atlas, s.w, s.h, s.purpose);
    }
  }
  return 0;
}
