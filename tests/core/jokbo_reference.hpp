/*
 * Rates a hand by literal searches: the cards are sorted once, later searches work on positions in
 * that sorted list, and the first class that matches decides the result. The returned cards are
 * the whole input reordered, those forming the class in front and the rest behind in sorted order.
 * The key depends on that order, since referenceKey hands the type and the reordered cards
 * straight to JokBo::keyOf. No state is kept between calls.
 */
#pragma once
// The hand ladder's steps written out plainly, list searches and all: the reference the fast
// evaluator and its key are checked against (by the tests, and by the all-hands check by hand).
#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "core/card.hpp"
#include "core/jokbo.hpp"

namespace velmora::reference {

struct Reference {
    // Stays in place when no class matches, which includes an empty hand.
    JOKBO_TYPE type = JOKBO_TYPE::HIGHCARD;
    std::vector<Card> cards;
};

inline Reference referenceCheck(std::vector<Card> input) {
    const std::size_t n = input.size();
    // Step 1: highest first; equal ranks in suit order, then as given.
    std::vector<Card> list = input;
    std::stable_sort(list.begin(), list.end(), [](const Card& a, const Card& b) {
        if (a.sortNumber != b.sortNumber) return a.sortNumber > b.sortNumber;
        return static_cast<int>(a.pae_type) < static_cast<int>(b.pae_type);
    });
    // Searches pass positions instead of cards, so the last step can tell exactly which entries
    // were used.
    std::vector<std::size_t> all(n);
    for (std::size_t i = 0; i < n; ++i) all[i] = i;

    auto countNumber = [&](int number) {
        return std::count_if(list.begin(), list.end(), [&](const Card& c) { return c.number == number; });
    };
    // The exact count keeps the groups apart: in K K K 9 9 4 2 the kings are only in the threes
    // and the nines only in the twos, and four of a kind shows up in neither.
    auto withNumberCount = [&](int count) {  // positions whose number occurs exactly `count` times
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < n; ++i) {
            if (countNumber(list[i].number) == count) out.push_back(i);
        }
        return out;
    };
    // Numbers come out in the order first met, so the front one belongs to the highest-sorted
    // group.
    auto distinctNumbers = [&](const std::vector<std::size_t>& positions) {
        std::vector<int> numbers;
        for (std::size_t p : positions) {
            if (std::find(numbers.begin(), numbers.end(), list[p].number) == numbers.end()) {
                numbers.push_back(list[p].number);
            }
        }
        return numbers;
    };
    // Mountain search over positions in list order: an ace first, then K, Q, J, 10.
    auto mountain = [&](const std::vector<std::size_t>& positions) -> std::optional<std::vector<std::size_t>> {
        // Only the front position is tested, so this relies on an ace sorting before all other
        // cards. Its number is 1, yet the search below counts down from 14 to reach the king at
        // 13.
        if (positions.empty() || list[positions[0]].number != 1) return std::nullopt;
        std::vector<std::size_t> run{positions[0]};
        int current = 14;
        for (int step = 0; step < 4; ++step) {
            auto it = std::find_if(positions.begin(), positions.end(),
                                   [&](std::size_t p) { return list[p].number == current - 1; });
            if (it == positions.end()) return std::nullopt;
            run.push_back(*it);
            current = list[*it].number;
        }
        return run;
    };
    // Run search: by number descending (ace last, as 1); from each card try four steps down.
    auto runSearch = [&](std::vector<std::size_t> positions) -> std::optional<std::vector<std::size_t>> {
        // Sorting by number instead of sortNumber moves the ace to the end, so A 5 4 3 2 becomes 5
        // 4 3 2 A and the run can finish on it. Starts go from high to low, so 9 8 7 6 5 4 3
        // yields the run from 9.
        std::stable_sort(positions.begin(), positions.end(),
                         [&](std::size_t a, std::size_t b) { return list[a].number > list[b].number; });
        for (std::size_t start = 0; start < positions.size(); ++start) {
            std::vector<std::size_t> run{positions[start]};
            bool found = true;
            for (int step = 0; step < 4 && found; ++step) {
                const int want = list[run.back()].number - 1;
                auto it = std::find_if(positions.begin(), positions.end(),
                                       [&](std::size_t p) { return list[p].number == want; });
                if (it == positions.end())
                    found = false;
                else
                    run.push_back(*it);
            }
            if (found) return run;
        }
        return std::nullopt;
    };

    std::optional<int> flushSuit;
    std::vector<std::size_t> suitCards;
    if (n >= 5) {
        for (int s = 0; s < 4 && !flushSuit; ++s) {
            std::vector<std::size_t> cards;
            for (std::size_t i = 0; i < n; ++i) {
                if (static_cast<int>(list[i].pae_type) == s) cards.push_back(i);
            }
            if (cards.size() >= 5) {
                flushSuit = s;
                // All cards of the suit are kept, highest first, even six or seven of them, so the
                // straight searches can look past the top five.
                suitCards = cards;
            }
        }
    }

    // Step 2: strongest class first.
    Reference result;
    std::vector<std::size_t> leading;
    const auto fours = withNumberCount(4);
    const auto threes = withNumberCount(3);
    const auto twos = withNumberCount(2);
    const auto threeNumbers = distinctNumbers(threes);
    const auto twoNumbers = distinctNumbers(twos);
    std::optional<std::vector<std::size_t>> found;
    // The search result is assigned inside the condition, and a failed search leaves it empty for
    // the next branch. Searching the suit's cards alone keeps a straight of mixed suits from
    // counting here.
    if (flushSuit && (found = mountain(suitCards))) {
        result.type = JOKBO_TYPE::RSTRAIGHTFLUSH;
        leading = *found;
    } else if (flushSuit && (found = runSearch(suitCards))) {
        result.type = JOKBO_TYPE::STRAIGHTFLUSH;
        leading = *found;
    } else if (!fours.empty()) {
        result.type = JOKBO_TYPE::FOURCARD;
        for (std::size_t p : fours) {
            if (list[p].number == list[fours[0]].number) leading.push_back(p);
        }
    } else if (!threes.empty() && (threeNumbers.size() >= 2 || !twos.empty())) {
        result.type = JOKBO_TYPE::FULLHOUSE;
        leading = threes;
        // With two threes, both are already in front: K K K 9 9 9 4 gives K K K 9 9 as its first
        // five. With one three, the pairs follow it, the higher one first.
        if (threeNumbers.size() == 1) leading.insert(leading.end(), twos.begin(), twos.end());
    } else if (flushSuit) {
        result.type = JOKBO_TYPE::FLUSH;
        leading = suitCards;
    } else if (n >= 5 && (found = mountain(all))) {
        result.type = JOKBO_TYPE::MOUNTAIN;
        leading = *found;
    } else if (n >= 5 && (found = runSearch(all))) {
        result.type = JOKBO_TYPE::STRAIGHT;
        leading = *found;
    } else if (!threes.empty()) {
        result.type = JOKBO_TYPE::THREEKIND;
        leading = threes;
    } else if (twoNumbers.size() >= 2) {
        result.type = JOKBO_TYPE::TWOPAIR;
        // A third pair goes back to the rest: A K K 9 9 4 4 becomes K K 9 9 A 4 4, so the ace is
        // the fifth card and not a four.
        for (std::size_t p : twos) {
            if (list[p].number == twoNumbers[0] || list[p].number == twoNumbers[1]) leading.push_back(p);
        }
    } else if (!twos.empty()) {
        result.type = JOKBO_TYPE::ONEPAIR;
        leading = twos;
    }

    // Step 3: the rest in sorted order.
    for (std::size_t p : leading) result.cards.push_back(list[p]);
    for (std::size_t i = 0; i < n; ++i) {
        if (std::find(leading.begin(), leading.end(), i) == leading.end()) result.cards.push_back(list[i]);
    }
    return result;
}

// The reference's comparison key: the class and the first five cards' sortNumbers.
inline JokboKey referenceKey(const Reference& r) { return JokBo::keyOf(r.type, r.cards); }

}  // namespace velmora::reference
