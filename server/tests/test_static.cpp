// The static folder at "/" (the browser build) and the promotion pictures under the API.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "embedded_server.hpp"
#include "static_files.hpp"

namespace velmora::server {
namespace {

namespace fs = std::filesystem;

// Replaces whatever the file held. The stream is a temporary that closes at the end of its
// statement, so the bytes are on disk before the next request. Binary mode keeps them exact.
void write(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// Each test gets its own folder tree and its own server. Only "web" is served; what lies beside it
// under root_ is there to be asked for and not given. The server starts once the tree is complete,
// yet a test may still write files afterwards and expect to get them.
class StaticFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart, and the clock count
        // separates the tests within one process.
        root_ = fs::temp_directory_path() /
                ("velmora_static_" + std::to_string(::getpid()) + "_" +
                 std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        write(root_ / "web" / "index.html", "<html>game</html>");
        write(root_ / "web" / "velmora.js", "plain script");
        write(root_ / "web" / "velmora.js.gz", "pretend-gzip-bytes");  // sent as is, never compressed again
        // The length is given because the text starts with a zero byte: built from the pointer
        // alone, the string would be empty.
        write(root_ / "web" / "velmora.wasm", std::string("\0asm\1\0\0\0", 8));
        write(root_ / "web" / "velmora.data", "packed files");
        // There is no plain "only.data", so the answer depends on the client: 200 for one that
        // accepts gzip, 404 for one that doesn't.
        write(root_ / "web" / "only.data.gz", "only compressed");
        write(root_ / "web" / "sub" / "index.html", "<html>sub</html>");
        write(root_ / "secret.txt", "outside the folder");
        // Through this link "/escape/secret.txt" names a file that does exist, so its 404 shows
        // that the place a path resolves to counts, not just its text.
        fs::create_directory_symlink(root_, root_ / "web" / "escape");
        // A sibling folder whose name starts with the served folder's name, and links into it: the
        // compressed twin of a file that exists, and of one that does not.
        write(root_ / "web-private" / "secret.js.gz", "private compressed");
        write(root_ / "web" / "leak.js", "public plain");
        // Comparing paths as bare text would let this through, since ".../web-private" begins with
        // ".../web". A gzip client must get the plain "leak.js" instead, without a
        // Content-Encoding.
        fs::create_symlink(root_ / "web-private" / "secret.js.gz", root_ / "web" / "leak.js.gz");
        fs::create_symlink(root_ / "web-private" / "secret.js.gz", root_ / "web" / "gone.js.gz");
        // A link that stays inside the folder is served.
        fs::create_symlink(root_ / "web" / "velmora.js.gz", root_ / "web" / "alias.js.gz");
        // The text differs from the compressed copy's, so the body shows which of the two was
        // sent.
        write(root_ / "web" / "alias.js", "alias plain");
        EmbeddedOptions o;
        // The database lies beside "web", outside the served folder, and goes away with root_.
        o.sqlitePath = (root_ / "s.sqlite").string();
        o.staticDir = (root_ / "web").string();
        server_ = EmbeddedServer::start(o);
    }
    void TearDown() override {
        // The server goes first, as its database and served files are in the tree about to be
        // deleted. The error code keeps a failed removal from throwing, and remove_all deletes the
        // "escape" link itself without following it back to root_.
        server_.reset();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    fs::path root_;
    std::unique_ptr<EmbeddedServer> server_;
};

TEST_F(StaticFolder, ServesFilesWithTheirTypesAndPrecompressedCopies) {
    struct Case {
        const char* path;
        bool gzip;
        int status;
        const char* type;
        const char* encoding;
        // A std::string rather than a pointer, so that the wasm row compares all eight bytes,
        // zeros included.
        std::string body;
    } cases[] = {
        {"/", false, 200, "text/html; charset=utf-8", "", "<html>game</html>"},
        {"/sub/", false, 200, "text/html; charset=utf-8", "", "<html>sub</html>"},
        {"/velmora.js", false, 200, "text/javascript; charset=utf-8", "", "plain script"},
        {"/velmora.js", true, 200, "text/javascript; charset=utf-8", "gzip", "pretend-gzip-bytes"},
        {"/velmora.wasm", true, 200, "application/wasm", "", std::string("\0asm\1\0\0\0", 8)},
        {"/velmora.data", false, 200, "application/octet-stream", "", "packed files"},
        {"/only.data", true, 200, "application/octet-stream", "gzip", "only compressed"},
        {"/only.data", false, 404, "", "", ""},
        {"/missing.js", false, 404, "", "", ""},
        {"/../secret.txt", false, 404, "", "", ""},
        {"/%2e%2e/secret.txt", false, 404, "", "", ""},
        {"/sub/../../secret.txt", false, 404, "", "", ""},
        {"/escape/secret.txt", false, 404, "", "", ""},
        {"/leak.js", true, 200, "text/javascript; charset=utf-8", "", "public plain"},
        {"/gone.js", true, 404, "", "", ""},
        {"/alias.js", true, 200, "text/javascript; charset=utf-8", "gzip", "pretend-gzip-bytes"},
    };
    httplib::Client c("127.0.0.1", server_->port());
    c.set_read_timeout(60);  // a loaded machine answers slowly, never wrongly
    c.set_write_timeout(60);
    // The bodies are compared as sent, and "pretend-gzip-bytes" could not be unpacked anyway.
    c.set_decompress(false);
    for (const auto& k : cases) {
        httplib::Headers h;
        if (k.gzip) h.emplace("Accept-Encoding", "gzip, deflate");
        auto res = c.Get(k.path, h);
        ASSERT_TRUE(res) << k.path;
        EXPECT_EQ(res->status, k.status) << k.path;
        // A refused path is checked by its status alone; the empty type and body in those rows are
        // placeholders that nothing compares.
        if (k.status != 200) continue;
        EXPECT_EQ(res->get_header_value("Content-Type"), k.type) << k.path;
        EXPECT_EQ(res->get_header_value("Content-Encoding"), k.encoding) << k.path;
        // An absent header and an empty one both read as "", so the count is what proves that a
        // plain answer carries no Content-Encoding at all.
        EXPECT_EQ(res->get_header_value_count("Content-Encoding"), std::string(k.encoding).empty() ? 0u : 1u);
        EXPECT_EQ(res->body, k.body) << k.path;
    }
}

TEST_F(StaticFolder, AWarmVisitIsAnsweredNotModifiedAndAChangedFileAnew) {
    write(root_ / "web" / "velmora.0123abcd.wasm", "hashed build");
    write(root_ / "web" / "velmora.0123abcd.wasm.gz", "hashed build, compressed");
    httplib::Client c("127.0.0.1", server_->port());
    c.set_read_timeout(60);
    c.set_write_timeout(60);
    c.set_decompress(false);
    // ASSERT_TRUE can't be used in a lambda that returns a value, so this only records the
    // failure. Callers must assert the result before they dereference it.
    auto get = [&](const char* path, httplib::Headers h) {
        auto res = c.Get(path, h);
        EXPECT_TRUE(res) << path;
        return res;
    };
    struct Case {
        const char* path;
        bool gzip;
        // "no-cache" lets a browser keep the file but makes it ask again each time, which is what
        // leads to the 304s below. The long form is 365 days (31536000 seconds) without asking,
        // which only works if new content gets a new name.
        const char* cacheControl;
    } cases[] = {
        {"/", false, "no-cache"},
        {"/velmora.js", false, "no-cache"},
        {"/velmora.js", true, "no-cache"},  // the compressed copy has a tag of its own
        {"/velmora.0123abcd.wasm", false, "public, max-age=31536000, immutable"},
        {"/velmora.0123abcd.wasm", true, "public, max-age=31536000, immutable"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.path) + (k.gzip ? " gzip" : ""));
        httplib::Headers h;
        if (k.gzip) h.emplace("Accept-Encoding", "gzip");
        auto first = get(k.path, h);
        ASSERT_TRUE(first);
        ASSERT_EQ(first->status, 200);
        EXPECT_EQ(first->get_header_value("Cache-Control"), k.cacheControl);
        const std::string tag = first->get_header_value("ETag");
        const std::string date = first->get_header_value("Last-Modified");
        ASSERT_FALSE(tag.empty());
        ASSERT_NE(date.find(" GMT"), std::string::npos) << date;

        // Starts from the same headers as the first request, so the same copy is chosen and its
        // tag can match.
        httplib::Headers again = h;
        // The matching tag comes second in the list, so comparing the whole header with the tag
        // would not be enough.
        again.emplace("If-None-Match", "\"other\", " + tag);
        auto warm = get(k.path, again);
        ASSERT_TRUE(warm);
        EXPECT_EQ(warm->status, 304);
        EXPECT_TRUE(warm->body.empty());
        EXPECT_EQ(warm->get_header_value("ETag"), tag);
        EXPECT_EQ(warm->get_header_value("Cache-Control"), k.cacheControl);

        httplib::Headers byDate = h;
        // The server's own date is sent back unchanged: a file exactly as old as the date counts
        // as not modified.
        byDate.emplace("If-Modified-Since", date);
        auto dated = get(k.path, byDate);
        ASSERT_TRUE(dated);
        EXPECT_EQ(dated->status, 304);

        // A tag from elsewhere, or a date before the file's, gets the file.
        httplib::Headers stale = h;
        stale.emplace("If-None-Match", "\"other\"");
        stale.emplace("If-Modified-Since", date);  // the tag decides when there is one
        auto full = get(k.path, stale);
        ASSERT_TRUE(full);
        EXPECT_EQ(full->status, 200);
        EXPECT_FALSE(full->body.empty());
        httplib::Headers old = h;
        // One second after the epoch is earlier than the time of files written during this run, so
        // the file counts as changed.
        old.emplace("If-Modified-Since", "Thu, 01 Jan 1970 00:00:01 GMT");
        auto older = get(k.path, old);
        ASSERT_TRUE(older);
        EXPECT_EQ(older->status, 200);
        // The plain file and its compressed copy never share a tag.
        httplib::Headers otherEncoding;
        // Asks for the opposite of the first request: gzip if that was plain, and no
        // Accept-Encoding if it was gzip.
        if (!k.gzip) otherEncoding.emplace("Accept-Encoding", "gzip");
        auto twin = get(k.path, otherEncoding);
        ASSERT_TRUE(twin);
        // "/" has no compressed copy, so both requests get the same plain file and may share a
        // tag. Only answers that differ in encoding must differ in tag.
        if (twin->get_header_value("Content-Encoding") != first->get_header_value("Content-Encoding")) {
            EXPECT_NE(twin->get_header_value("ETag"), tag);
        }
    }

    // A new build of the same name and size: the old tag no longer matches, even within the same second.
    auto before = get("/index.html", {});
    ASSERT_TRUE(before);
    // "game" and "gone" both make a page of 17 bytes, so size plus a time in whole seconds could
    // not tell the two builds apart.
    write(root_ / "web" / "index.html", "<html>gone</html>");
    auto after = get("/index.html", {{"If-None-Match", before->get_header_value("ETag")}});
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 200);
    EXPECT_EQ(after->body, "<html>gone</html>");
    EXPECT_NE(after->get_header_value("ETag"), before->get_header_value("ETag"));
}

// Guards the choice between the two Cache-Control values: a name wrongly taken as hashed would
// leave browsers with an old file for a year. The accepted rows have 8 and 12 hex digits between
// dots, and a ".gz" at the end changes nothing.
TEST(StaticNames, OnlyANameThatCarriesAHashIsKeptForLong) {
    struct Case {
        const char* name;
        bool hashed;
    } cases[] = {
        {"velmora.0123abcd.wasm", true},
        {"velmora.0123abcd.wasm.gz", true},
        {"velmora.lobby.9f8e7d6c5b4a.data", true},
        {"velmora.wasm", false},
        {"index.html", false},
        {"sw.js", false},
        {"velmora.0123abc.js", false},   // seven digits: too short to be a content hash
        {"velmora.0123ABCD.js", false},  // the build writes lower case
        {"0123abcd.js", false},          // the name itself, not a part after it
        {"velmora.0123abcdz.js", false},
    };
    for (const auto& k : cases) EXPECT_EQ(isContentHashedName(k.name), k.hashed) << k.name;
}

// The folder is mounted at "/", which also covers "/api/", so a request to an endpoint must still
// reach the API and not be looked up as a file.
TEST_F(StaticFolder, TheApiStillAnswersBesideTheFolder) {
    httplib::Client c("127.0.0.1", server_->port());
    c.set_read_timeout(60);  // a loaded machine answers slowly, never wrongly
    c.set_write_timeout(60);
    auto res = c.Post("/api/version_check.php", R"({"package_name":"p","store":"s"})", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    // The result code is a string inside the body, apart from the HTTP status. The search expects
    // the JSON without a space after the colon.
    EXPECT_NE(res->body.find("\"result_code\":\"200\""), std::string::npos);
}

}  // namespace
}  // namespace velmora::server
