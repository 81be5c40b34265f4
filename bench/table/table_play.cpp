// table_play: plays the table like the game does, in a window or headless, and reports what it cost.
//
//   table_play [--headless] [--window WxH] [--lang ko|en] [--seed N] [--software] [--money M]
//              [--shot NAME@SECONDS ...] [--shots-dir DIR] [--stop-after SECONDS]
//              --room R [--vip K] [--hands N] [--autoplay call|ai|random] [--speed 0|1|2] [--log FILE]
//
// --shot writes DIR/NAME.png at the first frame at or after that much game time. At the end it prints
// the CPU time of the frames (process CPU per frame, the renderer's threads included), split into
// frames of a deal, frames waiting for the player's bet, and the rest; each split once over every
// frame run and once over the frames actually drawn (a frame identical to the one on screen is not
// drawn again), with the renderer the game picked, the wall time and the hands played.
#include <time.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "table/game_manager.hpp"
#include "table/table_run.hpp"
#include "table_session.hpp"

using namespace velmora;

namespace {

double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct Stats {
    std::vector<double> frames;
    void add(double s) { frames.push_back(s); }
    void print(const char* name) const { print(name, frames); }
    static void print(const char* name, const std::vector<double>& frames) {
        if (frames.empty()) {
            std::printf("%-22s no frames\n", name);
            return;
        }
        std::vector<double> f = frames;
        std::sort(f.begin(), f.end());
        double sum = 0;
        for (double x : f) sum += x;
        std::printf("%-22s frames %6zu  mean %8.3f ms  median %8.3f ms  p95 %8.3f ms  max %8.3f ms\n", name, f.size(),
                    1e3 * sum / static_cast<double>(f.size()), 1e3 * f[f.size() / 2], 1e3 * f[f.size() * 95 / 100],
                    1e3 * f.back());
    }
};

struct Shot {
    std::string name;
    double at;
    bool done = false;
};

bool parseDouble(std::string_view s, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(std::string(s), &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    bench::SessionOptions so;
    so.headless = false;
    std::vector<Shot> shots;
    std::filesystem::path dir = ".";
    double stopAfter = 0;
    try {
        for (std::size_t i = 0; i < args.size();) {
            if (int used = consumeTableOption(args, i, so.table)) {
                i += static_cast<std::size_t>(used);
                continue;
            }
            const std::string_view a = args[i];
            auto value = [&]() -> std::string_view {
                if (i + 1 >= args.size()) throw TableOptionError(std::string(a) + ": missing value");
                return args[++i];
            };
            if (a == "--headless") {
                so.headless = true;
            } else if (a == "--software") {
                so.software = true;
                so.renderer = "software";
            } else if (a == "--renderer") {
                so.renderer = std::string(value());
                so.software = so.renderer == "software";
            } else if (a == "--window") {
                std::string v(value());
                auto x = v.find('x');
                so.width = std::stoi(v.substr(0, x));
                so.height = std::stoi(v.substr(x + 1));
            } else if (a == "--lang") {
                so.lang = std::string(value());
            } else if (a == "--seed") {
                so.seed = std::stoull(std::string(value()));
            } else if (a == "--money") {
                so.money = std::string(value());
            } else if (a == "--shots-dir") {
                dir = std::string(value());
            } else if (a == "--stop-after") {
                if (!parseDouble(value(), stopAfter)) throw TableOptionError("--stop-after: seconds");
            } else if (a == "--shot") {
                std::string v(value());
                auto at = v.find('@');
                double t = 0;
                if (at == std::string::npos || !parseDouble(std::string_view(v).substr(at + 1), t))
                    throw TableOptionError("--shot: NAME@SECONDS");
                shots.push_back({v.substr(0, at), t});
            } else {
                throw TableOptionError("unknown option '" + std::string(a) + "'");
            }
            ++i;
        }
        if (!so.table.room) so.table.room = 1;
        validateTableOptions(so.table, so.headless && so.table.autoplay != AutoplayPolicy::NONE);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "table_play: %s\n", e.what());
        return 2;
    }

    bench::Session session(so);
    if (!session.start()) {
        std::fprintf(stderr, "table_play: %s\n", TableRun::error().c_str());
        return 1;
    }
    Engine& e = session.engine();
    Stats deal, turn, other, dealDrawn, turnDrawn, otherDrawn;
    const auto wall0 = std::chrono::steady_clock::now();
    while (!e.quitting()) {
        GameManager* gm = GameManager::current();
        const bool dealing = gm && gm->poker_state == GameManager::POKER_STATUS::CARD_DISTRIBUTE;
        const bool waiting = gm && gm->waitingForHumanBet();
        const double c0 = threadCpuSeconds();
        const auto drawn0 = e.framesDrawn();
        e.step();
        const double c1 = threadCpuSeconds();
        (dealing ? deal : waiting ? turn : other).add(c1 - c0);
        if (e.framesDrawn() > drawn0) (dealing ? dealDrawn : waiting ? turnDrawn : otherDrawn).add(c1 - c0);
        for (Shot& s : shots) {
            if (s.done || e.time() < s.at) continue;
            s.done = true;
            const auto file = dir / (s.name + ".png");
            if (!e.saveScreenshot(file)) std::fprintf(stderr, "table_play: could not write %s\n", file.c_str());
        }
        if (stopAfter > 0 && e.time() >= stopAfter) break;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    std::printf("hands %lld  game time %.1f s  wall %.3f s  frames %llu\n", TableRun::handsPlayed(), e.time(), wall,
                static_cast<unsigned long long>(e.frameCount()));
    std::printf("renderer: %s\n", so.headless ? "none (headless)" : e.softwareDrawing() ? "software" : "OpenGL");
    deal.print("deal frames");
    turn.print("player's turn frames");
    other.print("other frames");
    dealDrawn.print("deal, drawn");
    turnDrawn.print("player's turn, drawn");
    otherDrawn.print("other, drawn");
    return TableRun::end();
}
