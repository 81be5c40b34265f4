/*
 * Answers requests from scripted rules, without a network, and keeps a record of what was sent.
 * send() only queues a request; pump() takes the queue in id order, asks answerFor() for the reply
 * and turns it into a response for the completion. httpReason() at the end also serves the curl
 * and fetch backends.
 */
#include "engine/platform/http.hpp"

namespace velmora {

void FakeHttp::script(std::string urlSuffix, std::vector<Reply> replies) {
    // An existing suffix keeps its place, which matters as the first matching rule wins, and its
    // replies start again from the first.
    for (auto& r : rules_)
        if (r.suffix == urlSuffix) {
            r.replies = std::move(replies);
            r.used = 0;
            return;
        }
    rules_.push_back(Rule{std::move(urlSuffix), std::move(replies), 0});
}

Http::RequestId FakeHttp::send(HttpRequest request, Completion done) {
    RequestId id = next_++;
    requests.push_back(request);
    pending_.emplace(id, std::make_pair(std::move(request), std::move(done)));
    return id;
}

void FakeHttp::cancel(RequestId id) {
    if (pending_.erase(id)) ++cancelled;
}

FakeHttp::Reply FakeHttp::answerFor(const std::string& url) {
    std::string path = url.substr(0, url.find('?'));
    for (auto& r : rules_) {
        if (r.replies.empty() || path.size() < r.suffix.size() ||
            path.compare(path.size() - r.suffix.size(), r.suffix.size(), r.suffix) != 0)
            continue;
        // Two replies are used as 0, 1, 1, 1 and so on; the empty check above keeps size() - 1
        // from wrapping.
        const Reply& reply = r.replies[std::min(r.used, r.replies.size() - 1)];
        ++r.used;
        return reply;
    }
    return failure("Could not connect to server");
}

void FakeHttp::pump(double) {
    if (hold_ || pending_.empty()) return;
    // Requests sent up to now are answered; one a completion cancels or sends meanwhile is not.
    const RequestId last = next_ - 1;
    while (!pending_.empty() && pending_.begin()->first <= last) {
        // Taken out of the map before the completion runs, since that may call send() or cancel()
        // and change pending_.
        auto entry = std::move(pending_.begin()->second);
        pending_.erase(pending_.begin());
        Reply reply = answerFor(entry.first.url);
        HttpResponse r;
        r.status = reply.error.empty() ? reply.status : 0;
        r.body = reply.body;
        if (!reply.error.empty()) {
            r.error = reply.error;
            r.body.clear();
        } else if (reply.status < 200 || reply.status > 299) {
            // A scripted 503 gives "HTTP 503 Service Unavailable" and keeps its body; a code
            // without a phrase here, such as 418, gives just "HTTP 418".
            r.error = "HTTP " + std::to_string(reply.status);
            if (std::string reason = httpReason(reply.status); !reason.empty()) r.error += " " + reason;
        } else {
            r.ok = true;
        }
        if (entry.second) entry.second(std::move(r));
    }
}

std::vector<HttpRequest> FakeHttp::sentTo(const std::string& suffix) const {
    std::vector<HttpRequest> out;
    for (const auto& r : requests) {
        std::string path = r.url.substr(0, r.url.find('?'));
        if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(r);
    }
    return out;
}

std::string httpReason(int status) {
    switch (status) {
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 413: return "Payload Too Large";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        default: return "";
    }
}

}  // namespace velmora
