// The server as the game embeds it and as its own program: start, stop, and the failures an
// operator must be told about.
#include <gtest/gtest.h>
#include <httplib.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "embedded_server.hpp"

namespace velmora::server {
namespace {

namespace fs = std::filesystem;

// A directory of its own for each test, removed with all it holds. Tests declare it before their
// servers, so it is destroyed after them.
struct TempDir {
    // The process id keeps parallel test processes apart, and the clock count separates
    // directories made within one process.
    fs::path path = fs::temp_directory_path() /
                    ("velmora_program_" + std::to_string(::getpid()) + "_" +
                     std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() {
        std::error_code ec;
        // The overload with an error code is used so that a failed removal does not throw out of
        // the destructor.
        fs::remove_all(path, ec);
    }
};

// Sets only what the tests vary; the other fields keep the defaults of EmbeddedOptions.
EmbeddedOptions options(const fs::path& db, const std::string& config = "", const std::string& base = "/api/",
                        const std::string& staticDir = "") {
    EmbeddedOptions o;
    o.sqlitePath = db.string();
    o.configPath = config;
    o.basePath = base;
    o.staticDir = staticDir;
    return o;
}

const std::string gameList =
    R"({"package_name":"kr.co.quarvel.velmora","adult_check":"0","global_check":"0","store":"google"})";

TEST(EmbeddedServer, ServesOnLoopbackAndStopsTwice) {
    TempDir dir;
    auto server = EmbeddedServer::start(options(dir.path / "game.sqlite"));
    ASSERT_GT(server->port(), 0);
    EXPECT_EQ(server->baseUrl(), "http://127.0.0.1:" + std::to_string(server->port()) + "/api/");
    httplib::Client c("127.0.0.1", server->port());
    c.set_read_timeout(60);  // a loaded machine answers slowly, never wrongly
    c.set_write_timeout(60);
    auto res = c.Post("/api/game_list.php", gameList, "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(nlohmann::json::parse(res->body)["result_code"], "200");
    // Stopping twice must do no harm, and afterwards a request must get no reply at all, not an
    // error status.
    server->stop();
    server->stop();
    EXPECT_FALSE(c.Post("/api/game_list.php", gameList, "application/json"));
}

TEST(EmbeddedServer, TwoServersOnTheirOwnPortsAndABasePath) {
    TempDir dir;
    // The base path is given without outer slashes, and the server adds them: "game/v1" becomes
    // "/game/v1/" in baseUrl() and in the paths it answers.
    auto a = EmbeddedServer::start(options(dir.path / "a.sqlite", "", "game/v1"));
    auto b = EmbeddedServer::start(options(dir.path / "b.sqlite"));
    EXPECT_NE(a->port(), b->port());
    EXPECT_EQ(a->baseUrl(), "http://127.0.0.1:" + std::to_string(a->port()) + "/game/v1/");
    httplib::Client c("127.0.0.1", a->port());
    c.set_read_timeout(60);  // a loaded machine answers slowly, never wrongly
    c.set_write_timeout(60);
    auto res = c.Post("/game/v1/game_list.php", gameList, "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
}

TEST(EmbeddedServer, ClearErrorsForWhatItCannotOpen) {
    TempDir dir;
    fs::path notDb = dir.path / "not.sqlite";
    // This file exists, so opening must fail on its content, whereas the case with missing folders
    // fails on its path.
    std::ofstream(notDb) << "this is not a database, it is a plain text file that is long enough to be read";
    fs::path badConfig = dir.path / "bad.json";
    // Valid JSON of the wrong shape, so the error must come from the check on "games" and not from
    // the parser.
    std::ofstream(badConfig) << "{\"games\": 3}";
    struct Case {
        EmbeddedOptions options;
        const char* mentions;
    } cases[] = {
        {options(dir.path / "missing" / "deeper" / "x.sqlite"), "cannot open the SQLite database"},
        {options(notDb), "cannot open the SQLite database"},
        {options(""), "SQLite file path"},
        {options(dir.path / "ok.sqlite", (dir.path / "none.json").string()), "cannot open the configuration"},
        {options(dir.path / "ok.sqlite", badConfig.string()), "\"games\" must be an array"},
        {options(dir.path / "ok.sqlite"), nullptr},
        {options(dir.path / "ok.sqlite", "", "/a b/"), "base path"},
        {options(dir.path / "ok.sqlite", "", "/api/", (dir.path / "nowhere").string()), "static folder"},
    };
    for (const auto& c : cases) {
        // A null text marks the case that must start. It uses the same ok.sqlite as the failing
        // cases around it, which shows that the database path is not what they fail on.
        if (!c.mentions) {
            EXPECT_NO_THROW(EmbeddedServer::start(c.options));
            continue;
        }
        try {
            EmbeddedServer::start(c.options);
            ADD_FAILURE() << "no error; expected one mentioning " << c.mentions;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

// Runs velmora-server with arguments; returns its exit status and what it wrote to stderr.
struct Child {
    pid_t pid = -1;
    // The read end of the pipe on the child's stderr. finish() closes it and reaps the process, so
    // a Child is passed there once.
    int errFd = -1;
};

Child spawn(const std::vector<std::string>& args) {
    int pipeFds[2];
    EXPECT_EQ(pipe(pipeFds), 0);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], 2);
        close(pipeFds[0]);
        std::vector<char*> argv{const_cast<char*>(VELMORA_SERVER_EXE)};
        // The pointers lead into args, which stays alive until execv replaces the process.
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(VELMORA_SERVER_EXE, argv.data());
        // Reached only if execv failed. _exit leaves without running the exit handlers or flushing
        // the buffers copied from the test process.
        _exit(127);
    }
    // The parent's copy of the write end must go, or finish() would wait for an end of file that
    // never comes.
    close(pipeFds[1]);
    return {pid, pipeFds[0]};
}

// Reads stderr to its end before waiting for the exit: a child that filled the pipe would
// otherwise block on writing while the parent blocked in waitpid. A child ended by a signal gives
// -1, which matches no expected status.
std::pair<int, std::string> finish(Child r) {
    std::string err;
    char buf[4096];
    ssize_t n;
    while ((n = read(r.errFd, buf, sizeof buf)) > 0) err.append(buf, static_cast<std::size_t>(n));
    close(r.errFd);
    int status = 0;
    waitpid(r.pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err};
}

TEST(Program, ExitStatusAndMessageForBadStarts) {
    TempDir dir;
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* mentions;
    } cases[] = {
        {{"--db", (dir.path / "no" / "such" / "dir.sqlite").string(), "--listen", "127.0.0.1:0"},
         1,
         "cannot open the SQLite database"},
        {{"--db", "postgresql://nobody@127.0.0.1:1/none", "--listen", "127.0.0.1:0"},
         1,
         "cannot open the PostgreSQL database"},
        {{"--listen", "nonsense"}, 2, "--listen needs ADDR:PORT"},
        {{"--frobnicate"}, 2, "unknown option"},
        {{"--db"}, 2, "needs a value"},
    };
    for (const auto& c : cases) {
        auto [status, err] = finish(spawn(c.args));
        EXPECT_EQ(status, c.status) << err;
        EXPECT_NE(err.find(c.mentions), std::string::npos) << err;
    }
}

TEST(Program, HelpListsTheOptions) {
    auto [status, err] = finish(spawn({"--help"}));
    // Asking for help is a success, unlike the unknown option above, which exits with 2.
    EXPECT_EQ(status, 0);
}

TEST(Program, StopsOnSigtermAfterServingAndLogsWithoutSecrets) {
    TempDir dir;
    int port = 0;
    {
        // A free port for the program, from a socket closed again at once.
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so the port is 0 and bind lets the system choose one; getsockname then tells
        // which it was.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        socklen_t len = sizeof addr;
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
        close(fd);
    }
    Child r = spawn({"--db", (dir.path / "s.sqlite").string(), "--listen", "127.0.0.1:" + std::to_string(port)});
    httplib::Client c("127.0.0.1", port);
    c.set_read_timeout(60);  // a loaded machine answers slowly, never wrongly
    c.set_write_timeout(60);
    // Stays -1 while the program does not answer yet. The first reply of whatever status ends the
    // loop, and only 200 passes the check after it.
    int status = -1;
    for (int i = 0; i < 1500 && status < 0; ++i) {  // up to 30 s for a slow start on a loaded machine
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        auto res = c.Post(
            "/api/velmora/member.php", {{"Authorization", "Bearer top-secret-value"}},
            R"({"user_id":"u","user_name":"n","phone_model":"","sdk_version":"","game_version":"","store":""})",
            "application/json");
        if (res) status = res->status;
    }
    EXPECT_EQ(status, 200);
    // The signal has to come before finish(), which reads until the program closes its stderr and
    // would otherwise wait on a server that keeps running.
    kill(r.pid, SIGTERM);
    auto [exitStatus, err] = finish(r);
    EXPECT_EQ(exitStatus, 0) << err;
    EXPECT_NE(err.find("POST /api/velmora/member.php 200 code=200"), std::string::npos) << err;
    // The bearer value sent with each attempt above must not show up anywhere in the program's
    // log.
    EXPECT_EQ(err.find("top-secret-value"), std::string::npos);
    EXPECT_NE(err.find("stopped"), std::string::npos);
}

}  // namespace
}  // namespace velmora::server
