// HTTP requests: the desktop backend against a server on loopback (body and headers exactly as sent,
// success and error statuses, time-outs, cancelling), and the engine's pumping of requests in flight.
#include "engine/platform/http.hpp"

#include "engine/testing.hpp"

#include <httplib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <atomic>
#include <optional>
#include <thread>

namespace velmora {
namespace {

// A server on a free loopback port for the length of a test.
class LoopbackServer {
public:
    // Routes go in before the port is bound and the loop starts, so no request can find the table
    // half filled. The constructor returns only once the loop is running, because the destructor's
    // stop() needs a running loop to end.
    explicit LoopbackServer(std::function<void(httplib::Server&)> routes) {
        routes(server_);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop() makes listen_after_bind() return, which is what lets join() finish. The join must
    // come before the members go: the thread still uses server_, and destroying a joinable
    // std::thread ends the process.
    ~LoopbackServer() {
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// Pumps until the response arrives (a few seconds at most).
HttpResponse runToEnd(Http& http, HttpRequest request) {
    std::optional<HttpResponse> got;
    // The completion is called from pump(), so got changes only inside the loop below and needs no
    // lock.
    http.send(std::move(request), [&](HttpResponse r) { got = std::move(r); });
    // A steady clock keeps a change of the system time from stretching or cutting the wait.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!got && std::chrono::steady_clock::now() < until) http.pump(0.01);
    EXPECT_TRUE(got) << "no completion";
    // After a time-out the failure is already recorded. The empty response lets the caller's
    // checks go on without reading an empty optional.
    return got.value_or(HttpResponse{});
}

TEST(CurlHttp, PostsTheBodyExactlyWithItsHeadersAndTellsSuccessFromErrorStatus) {
    std::string seenBody, seenType, seenAuth;
    LoopbackServer server([&](httplib::Server& s) {
        // This handler runs on a server thread. It fills the strings before its response goes out,
        // and the test reads them only after that response has arrived.
        s.Post("/api/echo.php", [&](const httplib::Request& req, httplib::Response& res) {
            seenBody = req.body;
            seenType = req.get_header_value("Content-Type");
            seenAuth = req.get_header_value("Authorization");
            res.set_content(R"({"result_code":"200"})", "application/json");
        });
        // The body is the same as the successful one, so only the status can make this reply fail.
        s.Post("/api/broken.php", [](const httplib::Request&, httplib::Response& res) {
            res.status = 503;
            res.set_content(R"({"result_code":"200"})", "application/json");  // must not count as a reply
        });
        s.Get("/pic", [](const httplib::Request&, httplib::Response& res) {
            // The length is given because the bytes contain a zero: four bytes, the zero and one
            // more make 6, while a plain C string would end after 4.
            res.set_content(std::string("\x89PNG\0\1", 6), "image/png");
        });
    });
    auto http = makeCurlHttp();

    const std::string body = "{\"user_name\":\"포커왕\",\"score0\":0}  ";  // spacing and UTF-8 kept as given
    HttpRequest post{HttpRequest::Method::Post,
                     server.url("/api/echo.php"),
                     body,
                     {{"Content-Type", "application/json"}, {"Authorization", "Bearer s3cret"}}};
    HttpResponse ok = runToEnd(*http, post);
    EXPECT_TRUE(ok.ok) << ok.error;
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, R"({"result_code":"200"})");
    EXPECT_EQ(seenBody, body);
    EXPECT_EQ(seenType, "application/json");
    EXPECT_EQ(seenAuth, "Bearer s3cret");

    // runToEnd() took a copy of the request, so body and headers are still here and only the
    // address changes.
    post.url = server.url("/api/broken.php");
    HttpResponse bad = runToEnd(*http, post);
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.status, 503);
    EXPECT_EQ(bad.error, "HTTP 503 Service Unavailable");

    HttpResponse pic = runToEnd(*http, HttpRequest{HttpRequest::Method::Get, server.url("/pic"), {}, {}});
    EXPECT_TRUE(pic.ok);
    EXPECT_EQ(pic.body, std::string("\x89PNG\0\1", 6));  // bytes as fetched, zero byte included

    // No route matches this path, so the server itself answers 404.
    HttpResponse missing = runToEnd(*http, HttpRequest{HttpRequest::Method::Get, server.url("/nothing"), {}, {}});
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.status, 404);
}

TEST(CurlHttp, NoServerAndOtherSchemesFailWithAMessage) {
    auto http = makeCurlHttp();
    // Port 1 on loopback: nothing listens there, so the connection is refused at once.
    HttpResponse refused = runToEnd(*http,
                                    HttpRequest{HttpRequest::Method::Post, "http://127.0.0.1:1/api/x.php", "{}", {}});
    EXPECT_FALSE(refused.ok);
    // Status 0 means that no HTTP answer came at all, unlike the 503 and 404 above, which a server
    // did send.
    EXPECT_EQ(refused.status, 0);
    EXPECT_FALSE(refused.error.empty());

    // libcurl can be built to read file addresses itself, so the request has to fail and none of
    // the file's content may come back as a body.
    HttpResponse file = runToEnd(*http, HttpRequest{HttpRequest::Method::Get, "file:///etc/passwd", {}, {}});
    EXPECT_FALSE(file.ok);
    EXPECT_TRUE(file.body.empty());
}

TEST(CurlHttp, ACancelledRequestNeverCompletesAndPumpNeverWaitsWhenToldNotTo) {
    // Written by the test and read on a server thread, hence atomic. It is declared before the
    // server so that it outlives the handler using it.
    std::atomic<bool> release{false};
    LoopbackServer server([&](httplib::Server& s) {
        s.Post("/slow", [&](const httplib::Request&, httplib::Response& res) {
            // Waits at most 200 x 10 ms = 2 s, so the handler ends even when a failed check leaves
            // release unset, and the server's join() can finish.
            for (int i = 0; i < 200 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content("{}", "application/json");
        });
    });
    auto http = makeCurlHttp();
    int completions = 0;
    auto id = http->send(HttpRequest{HttpRequest::Method::Post, server.url("/slow"), "{}", {}},
                         [&](HttpResponse) { ++completions; });
    auto before = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) http->pump(0);
    // The handler is still holding its reply here, so a pump that waited for it would go past the
    // limit.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500));
    EXPECT_EQ(http->inFlight(), 1u);
    http->cancel(id);
    EXPECT_EQ(http->inFlight(), 0u);
    release = true;
    // The server may answer now. These pumps give a stray completion time to show up before the
    // count is checked.
    for (int i = 0; i < 20; ++i) http->pump(0.01);
    EXPECT_EQ(completions, 0);
}

TEST(FakeHttp, AnswersFromItsScriptInOrderAndFailsWhatNobodyScripted) {
    FakeHttp http;
    // The script is found by a part of the address: the requests below carry a longer URL that
    // contains this text.
    http.script("velmora/ranking_input.php", {FakeHttp::json("first"), FakeHttp::status(500)});
    std::vector<HttpResponse> got;
    auto keep = [&](HttpResponse r) { got.push_back(std::move(r)); };
    // Three requests meet two scripted replies, so the third shows what happens when the script
    // runs out.
    for (int i = 0; i < 3; ++i)
        http.send({HttpRequest::Method::Post, "http://h/api/velmora/ranking_input.php", "{}", {}}, keep);
    http.send({HttpRequest::Method::Post, "http://h/api/elsewhere.php", "{}", {}}, keep);
    EXPECT_TRUE(got.empty());  // never from inside send()
    http.pump(0);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_TRUE(got[0].ok);
    EXPECT_EQ(got[0].body, "first");
    EXPECT_EQ(got[1].error, "HTTP 500 Internal Server Error");
    EXPECT_EQ(got[2].status, 500);  // the last reply repeats
    EXPECT_FALSE(got[3].ok);
    // An address without a script looks like a connection that failed: not ok, and status 0.
    EXPECT_EQ(got[3].status, 0);
}

TEST(EngineHttp, TheVirtualClockStepsFrameByFrameWhileARequestIsInFlight) {
    TestEngine t;
    // While held, the fake keeps its reply back however many frames run, until release().
    t.http().hold(true);
    bool done = false;
    t->http().send({HttpRequest::Method::Post, "http://h/api/game_list.php", "{}", {}},
                   [&](HttpResponse) { done = true; });
    double start = t->time();
    t->runFrames(3);
    EXPECT_NEAR(t->time() - start, 3.0 / 60.0, 1e-6);  // no jump ahead of the reply
    EXPECT_FALSE(done);
    t.http().release();
    t->runFrames(1);
    EXPECT_TRUE(done);
}

}  // namespace
}  // namespace velmora
