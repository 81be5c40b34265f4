#pragma once
// Puts global state back when a test's scope ends, however it ends: an ASSERT_ that fails returns from
// the test at once and skips every line after it, but not a destructor.
//
//     GameInfo::resetRunState();
//     const OnScopeExit resetRunState([] { GameInfo::resetRunState(); });
#include <functional>
#include <utility>

namespace velmora::testing {

class OnScopeExit {
public:
    explicit OnScopeExit(std::function<void()> action) : action_(std::move(action)) {}
    ~OnScopeExit() {
        if (action_) action_();
    }
    OnScopeExit(const OnScopeExit&) = delete;
    OnScopeExit& operator=(const OnScopeExit&) = delete;

private:
    std::function<void()> action_;
};

}  // namespace velmora::testing
