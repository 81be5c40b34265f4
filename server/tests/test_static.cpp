// The static folder at "/" (the browser build) and the promotion pictures under the API.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "embedded_server.hpp"

namespace velmora::server {
namespace {

namespace fs = std::filesystem;

void write(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

class StaticFolder : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("velmora_static_" + std::to_string(::getpid()) + "_" +
                                             std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        write(root_ / "web" / "index.html", "<html>game</html>");
        write(root_ / "web" / "velmora.js", "plain script");
        write(root_ / "web" / "velmora.js.gz", "pretend-gzip-bytes");  // sent as is, never compressed again
        write(root_ / "web" / "velmora.wasm", std::string("\0asm\1\0\0\0", 8));
        write(root_ / "web" / "velmora.data", "packed files");
        write(root_ / "web" / "only.data.gz", "only compressed");
        write(root_ / "web" / "sub" / "index.html", "<html>sub</html>");
        write(root_ / "secret.txt", "outside the folder");
        fs::create_directory_symlink(root_, root_ / "web" / "escape");
        // A sibling folder whose name starts with the served folder's name, and links into it: the
        // compressed twin of a file that exists, and of one that does not.
        write(root_ / "web-private" / "secret.js.gz", "private compressed");
        write(root_ / "web" / "leak.js", "public plain");
        fs::create_symlink(root_ / "web-private" / "secret.js.gz", root_ / "web" / "leak.js.gz");
        fs::create_symlink(root_ / "web-private" / "secret.js.gz", root_ / "web" / "gone.js.gz");
        // A link that stays inside the folder is served.
        fs::create_symlink(root_ / "web" / "velmora.js.gz", root_ / "web" / "alias.js.gz");
        write(root_ / "web" / "alias.js", "alias plain");
        EmbeddedOptions o;
        o.sqlitePath = (root_ / "s.sqlite").string();
        o.staticDir = (root_ / "web").string();
        server_ = EmbeddedServer::start(o);
    }
    void TearDown() override {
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
    c.set_decompress(false);
    for (const auto& k : cases) {
        httplib::Headers h;
        if (k.gzip) h.emplace("Accept-Encoding", "gzip, deflate");
        auto res = c.Get(k.path, h);
        ASSERT_TRUE(res) << k.path;
        EXPECT_EQ(res->status, k.status) << k.path;
        if (k.status != 200) continue;
        EXPECT_EQ(res->get_header_value("Content-Type"), k.type) << k.path;
        EXPECT_EQ(res->get_header_value("Content-Encoding"), k.encoding) << k.path;
        EXPECT_EQ(res->get_header_value_count("Content-Encoding"), std::string(k.encoding).empty() ? 0u : 1u);
        EXPECT_EQ(res->body, k.body) << k.path;
    }
}

TEST_F(StaticFolder, TheApiStillAnswersBesideTheFolder) {
    httplib::Client c("127.0.0.1", server_->port());
    c.set_read_timeout(60);  // a loaded machine answers slowly, never wrongly
    c.set_write_timeout(60);
    auto res = c.Post("/api/version_check.php", R"({"package_name":"p","store":"s"})", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_NE(res->body.find("\"result_code\":\"200\""), std::string::npos);
}

}  // namespace
}  // namespace velmora::server
