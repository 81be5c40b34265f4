// The velmora program itself: a headless run that writes a screenshot, and a bad option.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

int runProgram(std::vector<std::string> args) {
    std::string prog = std::string(VELMORA_BINARY_DIR) + "/src/app/velmora";
    args.insert(args.begin(), prog);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 0x1 /* O_WRONLY */, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, prog.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Program, AHeadlessRunWritesAScreenshotOfTheStartAndEnds) {
    fs::path shot = fs::temp_directory_path() / "velmora_program_test.png";
    fs::remove(shot);
    ASSERT_EQ(runProgram({"--headless", "--lang", "en", "--window", "640x360", "--screenshot", shot.string()}), 0);
    ASSERT_TRUE(fs::exists(shot));
    SDL_Surface* s = IMG_Load(shot.string().c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 640);
    EXPECT_EQ(s->h, 360);
    SDL_FreeSurface(s);
    fs::remove(shot);
}

TEST(Program, ABadOptionOrSceneEndsWithAnErrorStatus) {
    EXPECT_EQ(runProgram({"--lang", "xx"}), 2);
    EXPECT_EQ(runProgram({"--headless", "--scene", "NoSuchScene"}), 1);
}

}  // namespace
