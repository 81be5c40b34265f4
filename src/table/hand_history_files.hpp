#pragma once
// The game's own hand history: every line the table logs (the hand log's format, one JSON object a
// line) is also kept in a folder of the data folder, always on, whatever --log says. The history is
// cut into files of at most `fileBytes` each and only the newest `keepFiles` are kept, so it never
// holds more than about fileBytes × keepFiles (5 MB × 4 by default: some 20,000 hands).
//
// Each line reaches its file with a single write, as in the hand log. A file that a killed game left
// cut off in the middle of a line is never written to again: the next line starts a new file, and
// the reader skips the cut-off line. A history that cannot be written (no folder, a full disk) is
// switched off for the run and never stops play.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class HandHistoryFiles {
public:
    static constexpr std::size_t kFileBytes = 5 * 1024 * 1024;
    static constexpr std::size_t kKeepFiles = 4;

    HandHistoryFiles() = default;
    ~HandHistoryFiles();
    HandHistoryFiles(const HandHistoryFiles&) = delete;
    HandHistoryFiles& operator=(const HandHistoryFiles&) = delete;

    // Opens the history in `folder` (made when missing); false when it cannot be written.
    bool open(const std::filesystem::path& folder, std::size_t fileBytes = kFileBytes,
              std::size_t keepFiles = kKeepFiles);
    bool active() const { return fd_ >= 0; }
    // Appends one line (its text must end with '\n').
    void append(std::string_view line);
    void close();

    // The history's files, oldest first.
    static std::vector<std::filesystem::path> files(const std::filesystem::path& folder);

private:
    bool startFile(unsigned number);

    std::filesystem::path folder_;
    std::size_t fileBytes_ = kFileBytes;
    std::size_t keepFiles_ = kKeepFiles;
    unsigned number_ = 0;
    std::size_t size_ = 0;
    int fd_ = -1;
};

}  // namespace velmora
