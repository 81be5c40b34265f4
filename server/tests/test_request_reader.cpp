// Reading a request as its bytes arrive: the plain form handed to the HTTP library, bodies sent
// whole or in chunks, requests sent back to back, and every refusal with its status, with small
// limits so that a case shows its boundary.
#include "request_reader.hpp"

#include <gtest/gtest.h>

#include <string>

namespace velmora::server {
namespace {

using State = RequestReader::State;

constexpr ReaderLimits SMALL{256, 32};

// Feeds the bytes all at once, then again one byte at a time: both must give the same result.
struct Fed {
    State state;
    std::string request;  // the plain form when complete
    int status = 0;       // the refusal's status when failed
    std::string rest;     // what is left for the next request
};

Fed feedWhole(const std::string& bytes) {
    RequestReader r(SMALL);
    std::string input = bytes;
    State s = r.read(input);
    return {s, s == State::Complete ? r.request() : "", s == State::Failed ? r.errorStatus() : 0, input};
}

Fed feedByteByByte(const std::string& bytes) {
    RequestReader r(SMALL);
    std::string input;
    State s = State::NeedMore;
    std::size_t i = 0;
    for (; i < bytes.size() && s == State::NeedMore; ++i) {
        input += bytes[i];
        s = r.read(input);
    }
    return {s, s == State::Complete ? r.request() : "", s == State::Failed ? r.errorStatus() : 0,
            input + bytes.substr(i)};
}

TEST(RequestReader, GivesThePlainFormOrTheRefusalWhateverTheBytesArriveIn) {
    const std::string head = "POST /api/x HTTP/1.1\r\nHost: h\r\n";
    struct Case {
        const char* what;
        std::string bytes;
        State state;
        std::string request;  // or the refusal's status below
        int status;
    } cases[] = {
        {"a body with its length", head + "Content-Length: 5\r\n\r\nhello", State::Complete,
         head + "Content-Length: 5\r\n\r\nhello", 0},
        {"no body", "GET / HTTP/1.1\r\nHost: h\r\n\r\n", State::Complete, "GET / HTTP/1.1\r\nHost: h\r\n\r\n", 0},
        // A stated length stays stated, so the plain form reads back as itself.
        {"an empty body with its length", head + "Content-Length: 0\r\n\r\n", State::Complete,
         head + "Content-Length: 0\r\n\r\n", 0},
        {"no chunks but the last", head + "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n", State::Complete,
         head + "Content-Length: 0\r\n\r\n", 0},
        {"bare line feeds, blank lines before", "\r\n\nGET / HTTP/1.0\nHost: h\n\n", State::Complete,
         "GET / HTTP/1.0\r\nHost: h\r\n\r\n", 0},
        {"chunks joined, extension and trailer dropped",
         head + "Transfer-Encoding: chunked\r\n\r\n5;x=y\r\nhello\r\n1\r\n!\r\n0\r\nX-Trailer: t\r\n\r\n",
         State::Complete, head + "Content-Length: 6\r\n\r\nhello!", 0},
        {"chunks up to the limit exactly",
         head + "Transfer-Encoding: Chunked\r\n\r\n10\r\n" + std::string(16, 'a') + "\r\n10\r\n" +
             std::string(16, 'b') + "\r\n0\r\n\r\n",
         State::Complete, head + "Content-Length: 32\r\n\r\n" + std::string(16, 'a') + std::string(16, 'b'), 0},
        {"a body with its length at the limit", head + "Content-Length: 32\r\n\r\n" + std::string(32, 'x'),
         State::Complete, head + "Content-Length: 32\r\n\r\n" + std::string(32, 'x'), 0},

        // Refused as soon as the limit is passed: the rest of the body is never waited for.
        {"a length past the limit", head + "Content-Length: 33\r\n\r\n", State::Failed, "", 413},
        {"a chunk past the limit, more to come",
         head + "Transfer-Encoding: chunked\r\n\r\n20\r\n" + std::string(32, 'a') + "\r\n1\r\n", State::Failed, "",
         413},
        {"a huge chunk size", head + "Transfer-Encoding: chunked\r\n\r\nfffffffffffffff\r\n", State::Failed, "", 413},
        {"a head past its limit, never ended", head + "X-Long: " + std::string(300, 'a'), State::Failed, "", 431},

        {"a chunk size that is not hex", head + "Transfer-Encoding: chunked\r\n\r\nzz\r\n", State::Failed, "", 400},
        {"a chunk longer than its size", head + "Transfer-Encoding: chunked\r\n\r\n1\r\nab\r\n0\r\n\r\n", State::Failed,
         "", 400},
        {"length and chunks together", head + "Content-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
         State::Failed, "", 400},
        {"a coding other than chunked", head + "Transfer-Encoding: gzip, chunked\r\n\r\n", State::Failed, "", 400},
        {"two different lengths", head + "Content-Length: 1\r\nContent-Length: 2\r\n\r\nab", State::Failed, "", 400},
        {"a length that is not a number", head + "Content-Length: +5\r\n\r\nhello", State::Failed, "", 400},
        {"a folded header line", head + "X-A: 1\r\n  more\r\n\r\n", State::Failed, "", 400},
        {"a field without a colon", head + "Nonsense\r\n\r\n", State::Failed, "", 400},
        {"a request line with two parts", "GET /\r\n\r\n", State::Failed, "", 400},
        {"another protocol", "GET / HTTP/2.0\r\n\r\n", State::Failed, "", 400},
        {"an expectation other than continue", head + "Expect: magic\r\n\r\n", State::Failed, "", 417},
    };
    for (const auto& c : cases) {
        for (auto feed : {feedWhole, feedByteByByte}) {
            Fed f = feed(c.bytes);
            const char* how = feed == feedWhole ? " (whole)" : " (byte by byte)";
            ASSERT_EQ(f.state, c.state) << c.what << how;
            EXPECT_EQ(f.request, c.request) << c.what << how;
            EXPECT_EQ(f.status, c.status) << c.what << how;
        }
    }
}

TEST(RequestReader, ARequestSentRightBehindAnotherWaitsForTheNextRead) {
    const std::string first = "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n";
    const std::string second = "GET /b HTTP/1.1\r\n\r\n";
    RequestReader r(SMALL);
    std::string input = first + second;
    ASSERT_EQ(r.read(input), State::Complete);
    EXPECT_EQ(r.request(), "POST /a HTTP/1.1\r\nContent-Length: 2\r\n\r\nok");
    EXPECT_EQ(input, second);
    EXPECT_EQ(r.read(input), State::Complete) << "a finished request stays finished until reset";
    r.reset();
    EXPECT_FALSE(r.started());
    ASSERT_EQ(r.read(input), State::Complete);
    EXPECT_EQ(r.request(), second);
    EXPECT_TRUE(input.empty());
}

TEST(RequestReader, AClientThatExpectsContinueIsToldOnceAfterTheHead) {
    RequestReader r(SMALL);
    std::string input = "POST /a HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\n";
    EXPECT_FALSE(r.takeContinue());
    ASSERT_EQ(r.read(input), State::NeedMore);
    EXPECT_TRUE(r.started());
    EXPECT_TRUE(r.takeContinue());
    EXPECT_FALSE(r.takeContinue());
    input = "ok";
    ASSERT_EQ(r.read(input), State::Complete);
    EXPECT_EQ(r.request(), "POST /a HTTP/1.1\r\nContent-Length: 2\r\n\r\nok") << "the expectation is not passed on";

    // A body that came along with the head needs no "100 Continue", nor does a refused one.
    for (std::string whole : {std::string("POST /a HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\nok"),
                              std::string("POST /a HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 99\r\n\r\n")}) {
        RequestReader again(SMALL);
        again.read(whole);
        EXPECT_FALSE(again.takeContinue()) << whole;
    }
}

}  // namespace
}  // namespace velmora::server
