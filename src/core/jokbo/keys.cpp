// The key tables, built once from the ladder itself: every multiset of at most seven ranks gets the
// key the plain ladder gives it, placed by a perfect hash found from a fixed sequence of
// multipliers (so the tables are the same on every run), and every suit mask of five ranks or more
// its flush key.
#include <initializer_list>
#include <utility>
#include <vector>

#include "core/jokbo/keys.hpp"

namespace velmora::jokbo_impl {

namespace {

constexpr JokboKey packKey(JOKBO_TYPE type, std::initializer_list<int> sortNumbers) {
    JokboKey key = static_cast<JokboKey>(type) << 20;
    int shift = 16;
    for (int s : sortNumbers) {
        key |= static_cast<JokboKey>(s) << shift;
        shift -= 4;
    }
    return key;
}

// The key of a flush over one suit's 13-bit rank mask (five or more ranks): the royal flush, the
// highest straight flush (A-2-3-4-5 the lowest), or the five highest cards.
JokboKey flushKeyOf(std::uint32_t ranks) {
    if ((ranks & kRoyalRanks) == kRoyalRanks) return packKey(JOKBO_TYPE::RSTRAIGHTFLUSH, {14, 13, 12, 11, 10});
    bool wheel = false;
    if (const std::uint32_t run = findRun(ranks, wheel); run != 0) {
        if (wheel) return packKey(JOKBO_TYPE::STRAIGHTFLUSH, {5, 4, 3, 2, 14});
        const int top = highestBit(run) + 2;
        return packKey(JOKBO_TYPE::STRAIGHTFLUSH, {top, top - 1, top - 2, top - 3, top - 4});
    }
    JokboKey key = static_cast<JokboKey>(JOKBO_TYPE::FLUSH) << 20;
    for (int shift = 16; shift >= 0; shift -= 4) {
        const int r = highestBit(ranks);
        ranks &= ~(1u << r);
        key |= static_cast<JokboKey>(r + 2) << shift;
    }
    return key;
}

}  // namespace

KeyTables* buildKeyTables() {
    auto* t = new KeyTables;
    for (std::uint32_t ranks = 0; ranks < t->flush.size(); ++ranks) {
        t->flush[ranks] = std::popcount(ranks) >= 5 ? flushKeyOf(ranks) : 0;
    }

    // Every multiset of at most seven ranks (four of each at most), with the key the ladder gives
    // it. Its cards take the suits in turn, so no suit gets more than two and no flush appears.
    std::vector<std::pair<std::uint64_t, JokboKey>> hands;
    hands.reserve(76155);
    std::array<int, 13> count{};
    auto visit = [&](auto&& self, int rank, int left) -> void {
        if (rank == 13) {
            Card cards[7];
            std::size_t n = 0;
            std::uint64_t counts = 0;
            for (int r = 0; r < 13; ++r) {
                counts |= static_cast<std::uint64_t>(count[r]) << (4 * r);
                for (int k = 0; k < count[r]; ++k, ++n) {
                    cards[n] = Card(r == 12 ? 1 : r + 2, static_cast<PAE_TYPE>(n % 4));
                }
            }
            Card ordered[7];
            const JOKBO_TYPE type = evaluateLadder<0>(CardValues{cards}, n, ordered, static_cast<Card*>(nullptr));
            hands.emplace_back(counts, JokBoLadder::keyOf(type, std::span<const Card>(ordered, n)));
            return;
        }
        for (int c = 0; c <= std::min(4, left); ++c) {
            count[static_cast<std::size_t>(rank)] = c;
            self(self, rank + 1, left - c);
        }
        count[static_cast<std::size_t>(rank)] = 0;
    };
    visit(visit, 0, 7);

    // The perfect hash: a bucket and a slot from one multiplication; each bucket gets the
    // displacement (XORed into its slots) that puts all its hands into free slots, the largest
    // buckets first. The multiplier is tried from a fixed sequence, so the tables are the same on
    // every run.
    std::uint64_t seed = 0x243F6A8885A308D3ull;
    auto nextMultiplier = [&seed] {
        seed += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = seed;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return (z ^ (z >> 31)) | 1u;
    };
    std::vector<std::vector<std::uint32_t>> buckets(std::size_t{1} << kBucketBits);
    std::vector<std::uint8_t> used(t->noFlush.size());
    for (int attempt = 0; attempt < 64; ++attempt) {
        t->bucketMultiplier = nextMultiplier();
        for (auto& b : buckets) b.clear();
        for (std::uint32_t i = 0; i < hands.size(); ++i) buckets[bucketOf(*t, hands[i].first)].push_back(i);
        std::vector<std::uint32_t> order(buckets.size());
        for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return buckets[a].size() > buckets[b].size(); });
        std::fill(used.begin(), used.end(), 0);
        bool placedAll = true;
        for (std::uint32_t b : order) {
            const auto& members = buckets[b];
            if (members.empty()) break;
            bool placed = false;
            for (std::uint32_t d = 0; d < (std::uint32_t{1} << 16) && !placed; ++d) {
                placed = true;
                for (std::size_t k = 0; k < members.size() && placed; ++k) {
                    const std::uint32_t slot = slotBaseOf(*t, hands[members[k]].first) ^ d;
                    if (used[slot]) placed = false;
                    for (std::size_t j = 0; j < k && placed; ++j) {
                        placed = (slotBaseOf(*t, hands[members[j]].first) ^ d) != slot;
                    }
                }
                if (placed) {
                    t->displacement[b] = static_cast<std::uint16_t>(d);
                    for (std::uint32_t m : members) used[slotBaseOf(*t, hands[m].first) ^ d] = 1;
                }
            }
            if (!placed) {
                placedAll = false;
                break;
            }
        }
        if (!placedAll) continue;
        for (const auto& [counts, key] : hands)
            t->noFlush[slotBaseOf(*t, counts) ^ t->displacement[bucketOf(*t, counts)]] = key;
        return t;
    }
    throw std::logic_error("jokBoKey: no perfect hash found for the rank counts");
}

}  // namespace velmora::jokbo_impl
