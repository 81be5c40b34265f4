#pragma once
// Reads one HTTP/1.1 request from the bytes a connection has sent so far, as they arrive, within
// limits: the head (request line and header fields) and the body, sent with a Content-Length or in
// chunks. A body past the limit is refused the moment it passes it, before the rest is read, so a
// client can never make the server hold more than the limits. The complete request comes out in one
// plain form for the HTTP library: the head as sent without its framing fields, then one
// Content-Length and the body.
#include <cstddef>
#include <cstdint>
#include <string>

namespace velmora::server {

struct ReaderLimits {
    std::size_t maxHeadBytes = 16 * 1024;  // request line and header fields together
    std::size_t maxBodyBytes = 64 * 1024;  // the body, once chunks are joined
};

class RequestReader {
public:
    enum class State { NeedMore, Complete, Failed };

    explicit RequestReader(ReaderLimits limits = {}) : limits_(limits) {}

    // Takes from the front of `input` what belongs to this request (bytes after a complete request
    // stay there for the next one). NeedMore until the request is whole; Complete and Failed stay
    // until reset().
    State read(std::string& input);

    // Whether any byte of this request arrived (blank lines before it aside).
    bool started() const { return started_; }
    // True once, right after the head, when the client waits for "100 Continue" before its body.
    bool takeContinue();

    // The complete request in plain form (Complete only).
    const std::string& request() const { return out_; }
    // The refusal (Failed only): an HTTP status and a sentence for the client.
    int errorStatus() const { return errorStatus_; }
    const std::string& errorMessage() const { return errorMessage_; }

    // Ready for the next request of the connection.
    void reset();

private:
    enum class Phase { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailer, Done };

    State fail(int status, std::string message);
    State parseHead(const std::string& head);
    State finish();

    ReaderLimits limits_;
    Phase phase_ = Phase::Head;
    State state_ = State::NeedMore;
    bool started_ = false;
    bool continueWanted_ = false;
    bool framed_ = false;          // the request gave a length or chunks: the plain form gives a length
    std::size_t searched_ = 0;     // head bytes already searched for the blank line
    std::uint64_t remaining_ = 0;  // bytes left of the body or of the current chunk
    std::size_t trailerBytes_ = 0;
    std::string out_;  // the plain head, then the body once complete
    std::string body_;
    int errorStatus_ = 0;
    std::string errorMessage_;
};

}  // namespace velmora::server
