#pragma once
// Runs the built velmora-tool as a user would: arguments on the command line, optional text on
// standard input, and what it wrote to standard output and standard error with its exit status.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace velmora::testing_tool {

struct ToolRun {
    int status = -1;  // the exit status; -1 when the tool did not end normally
    std::string out;
    std::string err;
};

// The tool of this build: the test binary that depends on it is told where it is; the others look
// in the build folder.
inline std::string toolPath() {
#ifdef VELMORA_TOOL_PATH
    return VELMORA_TOOL_PATH;
#else
    return std::string(VELMORA_BINARY_DIR) + "/tools/velmora-tool";
#endif
}

inline std::string readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// `args` are shell words after the tool's name (quote what holds spaces); `input` goes to standard
// input. Nothing when the tool has not been built or the run could not be set up.
inline std::optional<ToolRun> runTool(const std::string& args, const std::string& input = "") {
    const std::string tool = toolPath();
    if (::access(tool.c_str(), X_OK) != 0) return std::nullopt;
    std::string dirTemplate = (std::filesystem::temp_directory_path() / "velmora_tool_run_XXXXXX").string();
    if (::mkdtemp(dirTemplate.data()) == nullptr) return std::nullopt;
    const std::filesystem::path dir = dirTemplate;
    {
        std::ofstream in(dir / "in", std::ios::binary);
        in << input;
    }
    const std::string command = "'" + tool + "' " + args + " < '" + (dir / "in").string() + "' > '" +
                                (dir / "out").string() + "' 2> '" + (dir / "err").string() + "'";
    const int raw = std::system(command.c_str());
    ToolRun run;
    run.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = readWhole(dir / "out");
    run.err = readWhole(dir / "err");
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return run;
}

}  // namespace velmora::testing_tool
