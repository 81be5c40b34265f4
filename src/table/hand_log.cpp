/*
 * Turns table events into one-line JSON text and sends each line either to a file descriptor or to
 * a string in memory. open() and captureToString() close the previous target first, so one target
 * is live at a time. write() formats the event and passes it to writeLine(), and both return at
 * once while no target is active.
 */
#include "table/hand_log.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>

namespace velmora {

HandLog::~HandLog() { close(); }

bool HandLog::open(const std::string& path) {
    close();
    failed_ = false;
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    return fd_ >= 0;
}

void HandLog::captureToString() {
    close();
    capturing_ = true;
    captured_.clear();
}

std::string HandLog::formatLine(double t, std::string_view ev, const nlohmann::ordered_json& fields) {
    nlohmann::ordered_json line;
    // Times rounded to the microsecond keep the lines short and stable across runs.
    line["t"] = std::round(t * 1e6) / 1e6;
    line["ev"] = ev;
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    // The replace handler turns invalid UTF-8 in a name or message into the replacement character,
    // where the default handler would throw.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
    return text;
}

void HandLog::write(double t, std::string_view ev, const nlohmann::ordered_json& fields) {
    if (!active()) return;
    writeLine(formatLine(t, ev, fields));
}

void HandLog::writeLine(const std::string& text) {
    if (!active()) return;
    if (capturing_) {
        captured_ += text;
    } else {
        // One write per line; a short write (a full disk, a signal) goes on from where it stopped.
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            // A result of 0 also ends the loop, since retrying without progress could spin
            // forever.
            if (n <= 0) {
                failed_ = true;
                break;
            }
            done += static_cast<std::size_t>(n);
        }
    }
}

void HandLog::close() {
    if (fd_ >= 0) {
        // close() can report a write error that was delayed until now, so its result counts
        // towards failed_ too.
        if (::close(fd_) != 0) failed_ = true;
        fd_ = -1;
    }
    capturing_ = false;
}

}  // namespace velmora
