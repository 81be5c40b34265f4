#include "table/hand_log.hpp"

#include <cmath>

namespace velmora {

HandLog::~HandLog() { close(); }

bool HandLog::open(const std::string& path) {
    close();
    failed_ = false;
    file_ = std::fopen(path.c_str(), "w");
    return file_ != nullptr;
}

void HandLog::captureToString() {
    close();
    capturing_ = true;
    captured_.clear();
}

void HandLog::write(double t, std::string_view ev, const nlohmann::ordered_json& fields) {
    if (!active()) return;
    nlohmann::ordered_json line;
    // Times rounded to the microsecond keep the lines short and stable across runs.
    line["t"] = std::round(t * 1e6) / 1e6;
    line["ev"] = ev;
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
    if (capturing_) {
        captured_ += text;
    } else {
        if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) failed_ = true;
    }
}

void HandLog::flush() {
    if (file_ && std::fflush(file_) != 0) failed_ = true;
}

void HandLog::close() {
    if (file_) {
        if (std::fclose(file_) != 0) failed_ = true;
        file_ = nullptr;
    }
    capturing_ = false;
}

}  // namespace velmora
