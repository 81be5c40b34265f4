/*
 * Turns the raw bytes of one HTTP request into a normalised copy, using a state machine that can
 * stop at any byte and resume when more arrive. read() walks the phases from head to body or
 * chunks and trailer, parseHead() picks the phase that follows the head, and finish() or fail()
 * settles the outcome. Progress lives in the reader between calls, while bytes that are not yet
 * usable stay in the caller's input. The caller therefore has to pass the same buffer, with new
 * bytes appended, until the state leaves NeedMore, and call reset() before the next request.
 */
#include "request_reader.hpp"

#include <algorithm>
#include <cctype>

namespace velmora::server {
namespace {

// Checked apart from maxHeadBytes: with the default 16384, a complete head whose first line has
// 9000 bytes gets 414, while a head past the whole limit gets 431 before its line is looked at.
constexpr std::size_t MAX_REQUEST_LINE = 8192;
constexpr std::size_t MAX_CHUNK_SIZE_LINE = 1024;  // the size in hex and any chunk extensions

std::string lower(std::string s) {
    // The cast to unsigned char matters because std::tolower is undefined for negative values,
    // which bytes above 127 would be where char is signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trimmed(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    std::size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// A field name is a token: visible characters other than the separators.
bool isToken(const std::string& s) {
    if (s.empty()) return false;
    for (unsigned char c : s) {
        // Drops control characters and space at the low end, DEL and non-ASCII bytes at the high
        // end; c is unsigned, so bytes 128 to 255 do not compare as negative.
        if (c <= 32 || c >= 127 ||
            std::string_view("()<>@,;:\\\"/[]?={}").find(static_cast<char>(c)) != std::string_view::npos) {
            return false;
        }
    }
    return true;
}

// A line without its ending ("\r\n" or "\n").
std::string lineAt(const std::string& text, std::size_t from, std::size_t newline) {
    // The test newline > from keeps an empty line from looking at the byte before its own start.
    // For "a\r\n" from 0, newline is 2 and end becomes 1, giving "a".
    std::size_t end = newline > from && text[newline - 1] == '\r' ? newline - 1 : newline;
    return text.substr(from, end - from);
}

}  // namespace

RequestReader::State RequestReader::read(std::string& input) {
    if (state_ != State::NeedMore) return state_;
    // Counts the bytes consumed in this call; they are erased once after the loop. A phase that
    // must wait leaves pos before its unfinished piece, so that piece is seen again next time.
    std::size_t pos = 0;
    State result = State::NeedMore;
    bool more = true;
    while (more) {
        switch (phase_) {
            case Phase::Head: {
                if (!started_) {
                    // Blank lines before a request line are ignored.
                    std::size_t first = input.find_first_not_of("\r\n");
                    input.erase(0, first == std::string::npos ? input.size() : first);
                    // started_ stays false when only line endings came, so they do not count as
                    // the beginning of a request.
                    if (input.empty()) return State::NeedMore;
                    started_ = true;
                }
                std::size_t headEnd = std::string::npos;
                // Resumes where the last call stopped but looks back up to two bytes, so a blank
                // line split between two reads is still found. In "GET / HTTP/1.1\r\n\r\n" the
                // match is at i = 17, and headEnd is 18.
                for (std::size_t i = std::max<std::size_t>(searched_, 1); i < input.size(); ++i) {
                    if (input[i] != '\n') continue;
                    if (input[i - 1] == '\n' || (i >= 2 && input[i - 1] == '\r' && input[i - 2] == '\n')) {
                        headEnd = i + 1;
                        break;
                    }
                }
                if (headEnd == std::string::npos) {
                    searched_ = input.size();
                    if (input.size() > limits_.maxHeadBytes)
                        result = fail(431, "the request's header fields are too large");
                    more = false;
                    break;
                }
                // The check above covers only an unfinished head; one that arrives whole in a
                // single read is measured here.
                if (headEnd > limits_.maxHeadBytes) {
                    result = fail(431, "the request's header fields are too large");
                    more = false;
                    break;
                }
                result = parseHead(input.substr(0, headEnd));
                pos = headEnd;
                // NeedMore from parseHead() means a body follows, so the loop goes on with bytes
                // already in input. A request without a body is Complete here, and what follows it
                // stays in input.
                more = result == State::NeedMore;
                break;
            }
            case Phase::Body:
            case Phase::ChunkData: {
                // With 10 bytes remaining and 4 available, takes 4, leaves remaining_ at 6 and
                // waits.
                std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(remaining_, input.size() - pos));
                body_.append(input, pos, take);
                pos += take;
                remaining_ -= take;
                if (remaining_ > 0) {
                    more = false;
                } else if (phase_ == Phase::Body) {
                    result = finish();
                    more = false;
                } else {
                    phase_ = Phase::ChunkEnd;
                }
                break;
            }
            case Phase::ChunkSize: {
                std::size_t nl = input.find('\n', pos);
                if (nl == std::string::npos) {
                    if (input.size() - pos > MAX_CHUNK_SIZE_LINE) result = fail(400, "a chunk size line is too long");
                    more = false;
                    break;
                }
                if (nl - pos > MAX_CHUNK_SIZE_LINE) {
                    result = fail(400, "a chunk size line is too long");
                    more = false;
                    break;
                }
                std::string line = lineAt(input, pos, nl);
                std::string digits = trimmed(line.substr(0, line.find(';')));
                // Fifteen hex digits are far past any limit and cannot overflow.
                bool hex = !digits.empty() && digits.size() <= 15 &&
                           std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isxdigit(c); });
                if (!hex) {
                    result = fail(400, "a chunk size is not a hexadecimal number");
                    more = false;
                    break;
                }
                pos = nl + 1;
                std::uint64_t size = std::stoull(digits, nullptr, 16);
                if (size == 0) {
                    phase_ = Phase::Trailer;
                } else if (size > limits_.maxBodyBytes - body_.size()) {
                    result = fail(413,
                                  "the body is larger than " + std::to_string(limits_.maxBodyBytes / 1024) + " KiB");
                    more = false;
                } else {
                    remaining_ = size;
                    phase_ = Phase::ChunkData;
                }
                break;
            }
            case Phase::ChunkEnd: {
                if (pos < input.size() && input[pos] == '\n') {
                    pos += 1;
                } else if (pos + 1 < input.size() && input[pos] == '\r' && input[pos + 1] == '\n') {
                    pos += 2;
                } else if (pos == input.size() || (pos + 1 == input.size() && input[pos] == '\r')) {
                    more = false;
                    break;
                } else {
                    result = fail(400, "a chunk does not end where its size says");
                    more = false;
                    break;
                }
                phase_ = Phase::ChunkSize;
                break;
            }
            case Phase::Trailer: {
                std::size_t nl = input.find('\n', pos);
                if (nl == std::string::npos) {
                    if (trailerBytes_ + (input.size() - pos) > limits_.maxHeadBytes) {
                        result = fail(431, "the request's trailer fields are too large");
                    }
                    more = false;
                    break;
                }
                // Accumulates over all trailer lines and over calls, since consumed lines leave
                // input and its size alone would not bound them.
                trailerBytes_ += nl + 1 - pos;
                bool last = lineAt(input, pos, nl).empty();
                pos = nl + 1;
                if (trailerBytes_ > limits_.maxHeadBytes) {
                    result = fail(431, "the request's trailer fields are too large");
                    more = false;
                } else if (last) {
                    result = finish();  // trailer fields are read past and dropped
                    more = false;
                }
                break;
            }
            case Phase::Done: more = false; break;
        }
    }
    input.erase(0, pos);
    return result;
}

// Once the whole body has arrived the state is Complete and no interim answer is due, even if the
// client asked for one.
bool RequestReader::takeContinue() {
    if (!continueWanted_ || state_ != State::NeedMore) return false;
    continueWanted_ = false;
    return true;
}

// Replaces every field, so a reference obtained from request() shows an empty string afterwards.
// Bytes of the next request are untouched because they are in the caller's input.
void RequestReader::reset() { *this = RequestReader(limits_); }

// The state is sticky: later read() calls return at once and consume nothing. Partial output is
// dropped so that request() cannot show half a request.
RequestReader::State RequestReader::fail(int status, std::string message) {
    state_ = State::Failed;
    errorStatus_ = status;
    errorMessage_ = std::move(message);
    out_.clear();
    body_.clear();
    return state_;
}

// Expects a head that ends with its blank line, so each search for a newline succeeds. Leaves
// phase_ set for the body, or ends through finish() or fail().
RequestReader::State RequestReader::parseHead(const std::string& head) {
    std::size_t nl = head.find('\n');
    std::string requestLine = lineAt(head, 0, nl);
    if (requestLine.size() > MAX_REQUEST_LINE) return fail(414, "the request's address is too long");
    std::size_t first = requestLine.find(' '), last = requestLine.rfind(' ');
    // For "GET / HTTP/1.1" first is 3 and last is 5, leaving the target "/". A single space, an
    // empty target or a third space is refused.
    if (first == std::string::npos || first == 0 || last == first + 1 || last == first ||
        requestLine.find_first_of("\r\t", 0) != std::string::npos || !isToken(requestLine.substr(0, first)) ||
        requestLine.substr(first + 1, last - first - 1).find(' ') != std::string::npos) {
        return fail(400, "the request line is not METHOD TARGET HTTP/1.x");
    }
    std::string version = requestLine.substr(last + 1);
    if (version != "HTTP/1.1" && version != "HTTP/1.0") return fail(400, "only HTTP/1.0 and HTTP/1.1 are spoken");
    out_ = requestLine + "\r\n";

    bool chunked = false, hasLength = false, expectContinue = false;
    std::string length;
    for (std::size_t from = nl + 1; from < head.size();) {
        std::size_t end = head.find('\n', from);
        std::string line = lineAt(head, from, end);
        from = end + 1;
        if (line.empty()) break;
        // A folded line, a bare CR or a NUL could be read two ways by two readers: refused.
        if (line.front() == ' ' || line.front() == '\t' || line.find('\r') != std::string::npos ||
            line.find('\0') != std::string::npos) {
            return fail(400, "a header field is malformed");
        }
        std::size_t colon = line.find(':');
        // The name runs right up to the colon, so "Host : x" fails because a space is not a token
        // character.
        if (colon == std::string::npos || !isToken(line.substr(0, colon)))
            return fail(400, "a header field is malformed");
        std::string name = line.substr(0, colon), value = trimmed(line.substr(colon + 1));
        std::string key = lower(name);
        if (key == "content-length") {
            // Eighteen digits fit in 64 bits, so std::stoull cannot throw. Repeated fields pass if
            // their values are equal, as "5" and "05" are; "5, 5" fails on the comma.
            bool digits = !value.empty() && value.size() <= 18 &&
                          std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); });
            if (!digits || (hasLength && std::stoull(value) != std::stoull(length))) {
                return fail(400, "the Content-Length is not one whole number");
            }
            hasLength = true;
            length = value;
        } else if (key == "transfer-encoding") {
            // A list such as "gzip, chunked" and a second such field are both refused. The field
            // is not copied to out_, because finish() writes the body already joined.
            if (chunked || lower(value) != "chunked") return fail(400, "only the chunked transfer coding is read");
            chunked = true;
        } else if (key == "expect") {
            if (lower(value) != "100-continue") return fail(417, "only Expect: 100-continue is understood");
            expectContinue = true;
        } else {
            out_ += name + ": " + value + "\r\n";
        }
    }
    // The two would give different ends for the body, and so different starts for the next
    // request.
    if (chunked && hasLength) return fail(400, "a body cannot have both a Content-Length and chunks");
    framed_ = chunked || hasLength;
    if (chunked) {
        phase_ = Phase::ChunkSize;
        continueWanted_ = expectContinue;
        return State::NeedMore;
    }
    std::uint64_t n = hasLength ? std::stoull(length) : 0;
    // Refused on the announced length alone; continueWanted_ is still false, so the client is not
    // told to send the body.
    if (n > limits_.maxBodyBytes)
        return fail(413, "the body is larger than " + std::to_string(limits_.maxBodyBytes / 1024) + " KiB");
    if (n == 0) return finish();
    remaining_ = n;
    phase_ = Phase::Body;
    continueWanted_ = expectContinue;
    return State::NeedMore;
}

RequestReader::State RequestReader::finish() {
    // Must precede the blank line that closes the head. Chunks of 4 and 5 bytes give
    // "Content-Length: 9"; a request that announced no body gets no such field.
    if (framed_) out_ += "Content-Length: " + std::to_string(body_.size()) + "\r\n";
    out_ += "\r\n";
    out_ += body_;
    body_.clear();
    // clear() keeps the capacity, so this asks for the buffer to be released now that out_ holds
    // the body.
    body_.shrink_to_fit();
    phase_ = Phase::Done;
    state_ = State::Complete;
    return state_;
}

}  // namespace velmora::server
