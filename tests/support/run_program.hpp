#pragma once
// Starts a program of this build (the game by default) as a player's shell would: the arguments as an
// argument vector (never through a shell), standard output and standard error into files when asked
// and nowhere otherwise, and the exit status back.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace velmora::testing {

// A program of this build, by its path below the build folder.
inline std::string builtProgram(const std::string& relative) {
    return std::string(VELMORA_BINARY_DIR) + "/" + relative;
}
// The game.
inline std::string gameProgram() { return builtProgram("src/app/velmora"); }

// Starts `args` (the program first); its standard output goes to `out` and its standard error to
// `err` when given (each file made anew), else nowhere. The process id, or -1 when it did not start.
inline pid_t startProgram(std::vector<std::string> args, const std::filesystem::path& out = {},
                          const std::filesystem::path& err = {}) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string outFile = out.empty() ? "/dev/null" : out.string();
    const std::string errFile = err.empty() ? "/dev/null" : err.string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    constexpr int kWriteNew = 0x1 | 0x40 | 0x200;  // O_WRONLY | O_CREAT | O_TRUNC
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), kWriteNew, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), kWriteNew, 0644);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Waits for a started program; its exit status, or -1 when it did not start or did not end normally.
inline int waitForProgram(pid_t pid) {
    if (pid <= 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the game with `args` to its end; the exit status.
inline int runGame(std::vector<std::string> args, const std::filesystem::path& out = {},
                   const std::filesystem::path& err = {}) {
    args.insert(args.begin(), gameProgram());
    return waitForProgram(startProgram(std::move(args), out, err));
}

}  // namespace velmora::testing
