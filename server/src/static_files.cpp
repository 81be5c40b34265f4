#include "static_files.hpp"

#include <httplib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

namespace velmora::server {
namespace {

namespace fs = std::filesystem;

bool readWhole(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// `path` with every link resolved, when it lies inside the folder `base` (itself canonical); checked
// component by component, so a sibling folder whose name merely starts with the folder's name
// ("web-old" beside "web") is outside.
std::optional<fs::path> insideRoot(const fs::path& base, const fs::path& path) {
    std::error_code ec;
    fs::path resolved = fs::weakly_canonical(path, ec);
    if (ec) return std::nullopt;
    auto [rootEnd, unused] = std::mismatch(base.begin(), base.end(), resolved.begin(), resolved.end());
    if (rootEnd != base.end()) return std::nullopt;
    return resolved;
}

}  // namespace

std::string_view contentTypeOf(std::string_view fileName) {
    auto dot = fileName.rfind('.');
    std::string ext = dot == std::string_view::npos ? "" : lower(fileName.substr(dot + 1));
    static const std::pair<const char*, const char*> types[] = {
        {"html", "text/html; charset=utf-8"}, {"htm", "text/html; charset=utf-8"},
        {"js", "text/javascript; charset=utf-8"}, {"mjs", "text/javascript; charset=utf-8"},
        {"wasm", "application/wasm"}, {"data", "application/octet-stream"},
        {"json", "application/json"}, {"map", "application/json"},
        {"css", "text/css; charset=utf-8"}, {"txt", "text/plain; charset=utf-8"},
        {"png", "image/png"}, {"jpg", "image/jpeg"}, {"jpeg", "image/jpeg"},
        {"gif", "image/gif"}, {"svg", "image/svg+xml"}, {"ico", "image/x-icon"},
        {"webp", "image/webp"}, {"ogg", "audio/ogg"}, {"wav", "audio/wav"}, {"mp3", "audio/mpeg"},
        {"ttf", "font/ttf"}, {"otf", "font/otf"}, {"woff", "font/woff"}, {"woff2", "font/woff2"},
        {"webmanifest", "application/manifest+json"},
    };
    for (const auto& [e, type] : types) {
        if (ext == e) return type;
    }
    return "application/octet-stream";
}

bool acceptsGzip(std::string_view header) {
    std::string h = lower(header);
    std::size_t pos = 0;
    while (pos <= h.size()) {
        std::size_t comma = h.find(',', pos);
        std::string item = h.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        item.erase(std::remove(item.begin(), item.end(), ' '), item.end());
        std::string coding = item.substr(0, item.find(';'));
        if (coding == "gzip" || coding == "*") {
            auto q = item.find(";q=");
            if (q == std::string::npos) return true;
            try {
                return std::stod(item.substr(q + 3)) > 0.0;
            } catch (...) {
                return false;
            }
        }
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    return false;
}

void serveFile(const std::string& root, const std::string& relative, const httplib::Request& req,
               httplib::Response& res) {
    auto notFound = [&] {
        res.status = 404;
    };
    // The path arrives decoded; refuse anything that could leave the folder.
    if (relative.find('\0') != std::string::npos || relative.find('\\') != std::string::npos) return notFound();
    fs::path rel(relative);
    for (const auto& part : rel) {
        if (part == "..") return notFound();
    }
    std::error_code ec;
    fs::path base = fs::canonical(root, ec);
    if (ec) return notFound();
    fs::path target = base / rel.relative_path();
    if (fs::is_directory(target, ec)) target /= "index.html";
    std::optional<fs::path> canonicalTarget = insideRoot(base, target);
    if (!canonicalTarget) return notFound();

    std::string type(contentTypeOf(target.filename().string()));
    fs::path gz = target;
    gz += ".gz";
    // The compressed twin passes the same check as the file itself, and is read where it resolved to.
    std::optional<fs::path> canonicalGz;
    if (acceptsGzip(req.get_header_value("Accept-Encoding"))) canonicalGz = insideRoot(base, gz);
    std::string body;
    if (canonicalGz && fs::is_regular_file(*canonicalGz, ec)) {
        if (!readWhole(*canonicalGz, body)) return notFound();
        res.set_header("Content-Encoding", "gzip");
    } else {
        if (!fs::is_regular_file(*canonicalTarget, ec) || !readWhole(*canonicalTarget, body)) return notFound();
    }
    res.set_header("Vary", "Accept-Encoding");
    res.set_header("Cache-Control", "no-cache");
    res.status = 200;
    // A sized content provider is sent as it is: the HTTP library compresses only plain bodies, which
    // would gzip a precompressed file a second time.
    auto bytes = std::make_shared<std::string>(std::move(body));
    res.set_content_provider(bytes->size(), type,
                             [bytes](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                 sink.write(bytes->data() + offset, length);
                                 return true;
                             });
}

}  // namespace velmora::server
