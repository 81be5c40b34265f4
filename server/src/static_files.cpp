#include "static_files.hpp"

#include <httplib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>

#include "sha256.hpp"

namespace velmora::server {
namespace {

namespace fs = std::filesystem;

// Returns false, with out untouched, when the file cannot be opened. An empty file gives an empty
// string and true.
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
    // The cast matters: tolower is undefined for negative char values, which bytes above 127 can
    // be.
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

// A file as it lies on disk: a change of either means new contents.
struct FileStamp {
    std::int64_t mtime = 0;  // seconds
    std::int64_t mtimeNs = 0;
    std::int64_t size = -1;
    std::uint64_t inode = 0;
    bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> stampOf(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileStamp{static_cast<std::int64_t>(st.st_mtim.tv_sec), static_cast<std::int64_t>(st.st_mtim.tv_nsec),
                     static_cast<std::int64_t>(st.st_size), static_cast<std::uint64_t>(st.st_ino)};
}

// The entity tags of the files served so far, so that a revalidation is answered without reading or
// hashing the file again. The tag is a hash of the contents, not of the file's time: every server
// process behind a load balancer gives a file the same tag.
class TagCache {
public:
    std::optional<std::string> find(const std::string& path, const FileStamp& stamp) {
        std::lock_guard lock(mutex_);
        auto it = tags_.find(path);
        if (it == tags_.end() || !(it->second.first == stamp)) return std::nullopt;
        return it->second.second;
    }
    void put(const std::string& path, const FileStamp& stamp, std::string tag) {
        std::lock_guard lock(mutex_);
        tags_[path] = {stamp, std::move(tag)};
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::pair<FileStamp, std::string>> tags_;
};

TagCache& tagCache() {
    static TagCache cache;
    return cache;
}

std::string httpDate(std::int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char out[40];
    std::snprintf(out, sizeof out, "%s, %02d %s %04d %02d:%02d:%02d GMT", days[tm.tm_wday], tm.tm_mday,
                  months[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return out;
}

// An HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT") as seconds; none for anything else.
std::optional<std::int64_t> parseHttpDate(const std::string& text) {
    std::tm tm{};
    const char* end = strptime(text.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &tm);
    if (!end || *end != '\0') return std::nullopt;
    return static_cast<std::int64_t>(timegm(&tm));
}

// Whether an If-None-Match header names `tag` ("*", or a list of tags, weak ones compared weakly).
bool tagMatches(std::string_view header, std::string_view tag) {
    std::size_t pos = 0;
    while (pos < header.size()) {
        std::size_t comma = header.find(',', pos);
        std::string_view item = header.substr(pos,
                                              comma == std::string_view::npos ? std::string_view::npos : comma - pos);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        if (item.rfind("W/", 0) == 0) item.remove_prefix(2);
        if (item == "*" || item == tag) return true;
        if (comma == std::string_view::npos) break;
        pos = comma + 1;
    }
    return false;
}

}  // namespace

bool isContentHashedName(std::string_view fileName) {
    if (fileName.size() > 3 && fileName.substr(fileName.size() - 3) == ".gz") fileName.remove_suffix(3);
    // The parts between dots, the first (the name) and the last (the extension) left out.
    auto first = fileName.find('.');
    auto last = fileName.rfind('.');
    if (first == std::string_view::npos || first == last) return false;
    std::string_view middle = fileName.substr(first + 1, last - first - 1);
    std::size_t pos = 0;
    while (pos <= middle.size()) {
        std::size_t dot = middle.find('.', pos);
        std::string_view part = middle.substr(pos, dot == std::string_view::npos ? std::string_view::npos : dot - pos);
        bool hex = part.size() >= 8 && std::all_of(part.begin(), part.end(), [](char c) {
                       return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                   });
        if (hex) return true;
        if (dot == std::string_view::npos) break;
        pos = dot + 1;
    }
    return false;
}

std::string_view contentTypeOf(std::string_view fileName) {
    auto dot = fileName.rfind('.');
    std::string ext = dot == std::string_view::npos ? "" : lower(fileName.substr(dot + 1));
    static const std::pair<const char*, const char*> types[] = {
        {"html", "text/html; charset=utf-8"},
        {"htm", "text/html; charset=utf-8"},
        {"js", "text/javascript; charset=utf-8"},
        {"mjs", "text/javascript; charset=utf-8"},
        {"wasm", "application/wasm"},
        {"data", "application/octet-stream"},
        {"json", "application/json"},
        {"map", "application/json"},
        {"css", "text/css; charset=utf-8"},
        {"txt", "text/plain; charset=utf-8"},
        {"png", "image/png"},
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"gif", "image/gif"},
        {"svg", "image/svg+xml"},
        {"ico", "image/x-icon"},
        {"webp", "image/webp"},
        {"ogg", "audio/ogg"},
        {"wav", "audio/wav"},
        {"mp3", "audio/mpeg"},
        {"ttf", "font/ttf"},
        {"otf", "font/otf"},
        {"woff", "font/woff"},
        {"woff2", "font/woff2"},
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
        // Without spaces, "gzip; q=0.5" and "gzip;q=0.5" read the same.
        item.erase(std::remove(item.begin(), item.end(), ' '), item.end());
        std::string coding = item.substr(0, item.find(';'));
        if (coding == "gzip" || coding == "*") {
            auto q = item.find(";q=");
            if (q == std::string::npos) return true;
            try {
                // A weight of zero means the coding is not wanted: "br, gzip;q=0.5" gives true and
                // "gzip;q=0" false. A weight that is no number counts as a refusal.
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
    auto notFound = [&] { res.status = 404; };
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
    fs::path chosen;
    bool gzipped = false;
    if (canonicalGz && fs::is_regular_file(*canonicalGz, ec)) {
        chosen = *canonicalGz;
        gzipped = true;
    } else {
        if (!fs::is_regular_file(*canonicalTarget, ec)) return notFound();
        chosen = *canonicalTarget;
    }
    std::optional<FileStamp> stamp = stampOf(chosen);
    if (!stamp) return notFound();

    // A name that carries its contents' hash never changes its contents: the browser keeps it for a
    // year without asking. Every other file (the page that names them) is asked about on each visit
    // and answered "not modified" while it is the same.
    res.set_header("Vary", "Accept-Encoding");
    res.set_header("Cache-Control", isContentHashedName(target.filename().string())
                                        ? "public, max-age=31536000, immutable"
                                        : "no-cache");
    if (gzipped) res.set_header("Content-Encoding", "gzip");
    res.set_header("Last-Modified", httpDate(stamp->mtime));

    std::optional<std::string> tag = tagCache().find(chosen.string(), *stamp);
    auto notModified = [&](const std::string& etag) {
        const std::string noneMatch = req.get_header_value("If-None-Match");
        if (!noneMatch.empty()) return tagMatches(noneMatch, etag);
        // Only without a tag to compare does the date decide.
        auto since = parseHttpDate(req.get_header_value("If-Modified-Since"));
        return since && stamp->mtime <= *since;
    };
    if (tag && notModified(*tag)) {
        res.set_header("ETag", *tag);
        res.status = 304;
        return;
    }
    std::string body;
    if (!readWhole(chosen, body)) return notFound();
    if (!tag) {
        tag = "\"" + sha256Hex(body).substr(0, 32) + "\"";
        tagCache().put(chosen.string(), *stamp, *tag);
    }
    res.set_header("ETag", *tag);
    if (notModified(*tag)) {
        res.status = 304;
        return;
    }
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
