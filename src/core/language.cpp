/*
 * Answers hand-name lookups from a fixed ten-row table and holds the process-wide pointer that
 * selects the source textSource() returns. Installing a source swaps only that pointer, without
 * locking or taking ownership; null selects the built-in table.
 */
#include "core/language.hpp"

#include <array>

namespace velmora {

namespace {

struct Entry {
    std::string_view key;
    std::string_view ko;
    std::string_view en;
};

constexpr std::array<Entry, 10> kEntries{{
    {"jokbo_1", "탑", "High"},
    {"jokbo_2", "원페어", "One Pair"},
    {"jokbo_3", "투페어", "Two Pair"},
    {"jokbo_4", "트리플", "Three of a Kind"},
    {"jokbo_5", "스트레이트", "Straight"},
    {"jokbo_6", "플러시", "Flush"},
    {"jokbo_7", "풀하우스", "Full House"},
    {"jokbo_8", "포카드", "Four of a Kind"},
    {"jokbo_9", "스트레이트 플러시", "Straight Flush"},
    {"jokbo_10", "로열 스트레이트 플러시", "Royal Straight Flush"},
}};

const BuiltinTextSource& builtin() {
    // Built on the first call, so a lookup made during another file's static initialization still
    // finds a constructed table.
    static const BuiltinTextSource source;
    return source;
}

const TextSource* g_source = nullptr;

}  // namespace

std::string BuiltinTextSource::text(std::string_view key) const {
    for (const Entry& e : kEntries) {
        if (e.key == key) return std::string(locale_ == "ko" ? e.ko : e.en);
    }
    return std::string(key);
}

const TextSource& textSource() { return g_source != nullptr ? *g_source : builtin(); }

void setTextSource(const TextSource* source) { g_source = source; }

// The old pointer is saved before the body overwrites it, so nested scopes must end in reverse
// order.
ScopedTextSource::ScopedTextSource(const TextSource& source) : previous_(g_source) { g_source = &source; }

ScopedTextSource::~ScopedTextSource() { g_source = previous_; }

}  // namespace velmora
