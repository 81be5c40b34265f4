/*
 * Appends lines to numbered files in one folder and moves to the next number when the current file
 * would grow past its limit, deleting the lowest numbers beyond the keep count. open picks the
 * file to go on with, append writes and rolls over through startFile. A negative descriptor means
 * closed, and append then does nothing.
 */
#include "table/hand_history_files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace velmora {

namespace fs = std::filesystem;

namespace {

// "hands-000012.jsonl" → 12; 0 for any other name.
unsigned numberOf(const fs::path& file) {
    const std::string name = file.filename().string();
    constexpr std::string_view prefix = "hands-", suffix = ".jsonl";
    if (name.size() != prefix.size() + 6 + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    unsigned n = 0;
    for (std::size_t i = prefix.size(); i < prefix.size() + 6; ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        n = n * 10 + static_cast<unsigned>(name[i] - '0');
    }
    return n;
}

fs::path fileOf(const fs::path& folder, unsigned number) {
    char name[32];
    std::snprintf(name, sizeof name, "hands-%06u.jsonl", number);
    return folder / name;
}

// True when the file's last byte ends a line (an empty file does too).
bool endsWithNewline(const fs::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const auto size = static_cast<std::streamoff>(in.tellg());
    if (size <= 0) return true;
    in.seekg(size - 1);
    char last = 0;
    in.get(last);
    return last == '\n';
}

}  // namespace

HandHistoryFiles::~HandHistoryFiles() { close(); }

std::vector<fs::path> HandHistoryFiles::files(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && numberOf(it->path()) > 0) out.push_back(it->path());
    // Lowest number first: open takes the last entry as the newest and startFile deletes from the
    // front.
    std::sort(out.begin(), out.end(), [](const fs::path& a, const fs::path& b) { return numberOf(a) < numberOf(b); });
    return out;
}

bool HandHistoryFiles::open(const fs::path& folder, std::size_t fileBytes, std::size_t keepFiles) {
    close();
    folder_ = folder;
    // Small arguments are raised, to at least 1024 bytes a file and one file kept, so startFile
    // never deletes the file it has just opened for a keep count of zero.
    fileBytes_ = std::max<std::size_t>(fileBytes, 1024);
    keepFiles_ = std::max<std::size_t>(keepFiles, 1);
    std::error_code ec;
    fs::create_directories(folder_, ec);
    const auto existing = files(folder_);
    if (existing.empty()) return startFile(1);
    const fs::path& newest = existing.back();
    const auto size = fs::file_size(newest, ec);
    // Go on in the newest file unless it is full or a killed game left its last line cut off.
    if (!ec && size < fileBytes_ && endsWithNewline(newest)) {
        number_ = numberOf(newest);
        fd_ = ::open(newest.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        // Counting starts from the bytes already there, so the limit covers the whole file and not
        // just this run's share.
        size_ = static_cast<std::size_t>(size);
        return fd_ >= 0;
    }
    return startFile(numberOf(newest) + 1);
}

bool HandHistoryFiles::startFile(unsigned number) {
    if (fd_ >= 0) ::close(fd_);
    number_ = number;
    size_ = 0;
    fd_ = ::open(fileOf(folder_, number).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
    if (fd_ < 0) return false;
    // The oldest files go once there are more than the history keeps.
    auto all = files(folder_);
    std::error_code ec;
    while (all.size() > keepFiles_) {
        fs::remove(all.front(), ec);
        // The entry is dropped even when the removal failed, otherwise the loop would never end.
        all.erase(all.begin());
    }
    return true;
}

// The line is written as it stands, so the caller supplies the newline that open later looks for.
void HandHistoryFiles::append(std::string_view line) {
    if (fd_ < 0) return;
    // With a limit of 1024 and 1000 bytes written, a line of 24 still fits and one of 25 starts a
    // new file. An empty file takes a line of whatever length, so an oversized one doesn't roll
    // over again and again.
    if (size_ > 0 && size_ + line.size() > fileBytes_ && !startFile(number_ + 1)) return;
    std::size_t done = 0;
    while (done < line.size()) {
        // A write may take only part of the line; the loop goes on from the first byte not yet
        // written.
        const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            close();  // the history is given up for this run; play goes on
            return;
        }
        done += static_cast<std::size_t>(n);
    }
    size_ += line.size();
}

void HandHistoryFiles::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace velmora
