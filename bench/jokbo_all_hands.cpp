// Every seven-card hand (133,784,560 of them), by hand: the comparison key must be the key of the
// evaluated list, and on a stride of the hands (every one with --reference-stride 1) both must
// agree with the plain ranking steps. Prints the hands per class and the time taken; exits 1 on
// the first disagreement. --plain turns off the paths that use the processor's own instructions
// (bit extracts, 512-bit vectors), so that the plain ladder is the one checked.
//
//   jokbo_all_hands [--reference-stride N] [--plain]     (stride 97 by default; 1 checks every hand)
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/card_list.hpp"
#include "core/jokbo.hpp"
#include "core/jokbo_reference.hpp"

namespace {

using namespace velmora;

// Text for the disagreement message, such as two cards joined by one space. The numeric value of
// pae_type picks the suit letter, so it has to stay within 0 to 3 and in the order of the letters.
std::string show(std::span<const Card> cards) {
    static const char* suits = "chds";
    std::string out;
    for (const Card& c : cards) {
        out += (out.empty() ? "" : " ") + std::string(JokBo::rankText(c.number)) + suits[static_cast<int>(c.pae_type)];
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t stride = 97;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--reference-stride" && i + 1 < argc) {
            stride = std::strtoull(argv[++i], nullptr, 10);
            if (stride == 0) stride = 1;
        } else if (a == "--plain") {
            JokBo::useBitInstructions(false);
            JokBo::useVectorKeys(false);
        } else {
            std::fprintf(stderr, "usage: jokbo_all_hands [--reference-stride N] [--plain]\n");
            return 2;
        }
    }
    const std::vector<Card> deck = orderedCardList();
    std::array<std::uint64_t, 12> perClass{};
    std::uint64_t hands = 0, referenced = 0;
    std::array<Card, 7> h{};
    const auto start = std::chrono::steady_clock::now();
    for (int a = 0; a < 52; ++a) {
        h[0] = deck[a];
        for (int b = a + 1; b < 52; ++b) {
            h[1] = deck[b];
            for (int c = b + 1; c < 52; ++c) {
                h[2] = deck[c];
                for (int d = c + 1; d < 52; ++d) {
                    h[3] = deck[d];
                    for (int e = d + 1; e < 52; ++e) {
                        h[4] = deck[e];
                        for (int f = e + 1; f < 52; ++f) {
                            h[5] = deck[f];
                            for (int g = f + 1; g < 52; ++g, ++hands) {
                                h[6] = deck[g];
                                const std::span<const Card> cards(h);
                                const JokboKey key = JokBo::jokBoKey(cards);
                                const JokboCardValue value = JokBo::evaluate(cards);
                                const JokboKey listKey = JokBo::keyOf(value.jokBo, value.jokBoCardList);
                                ++perClass[static_cast<std::size_t>(value.jokBo)];
                                bool ok = key == listKey;
                                if (ok && hands % stride == 0) {
                                    ++referenced;
                                    const reference::Reference ref = reference::referenceCheck(
                                        std::vector<Card>(h.begin(), h.end()));
                                    ok = ref.type == value.jokBo && reference::referenceKey(ref) == key;
                                    for (std::size_t k = 0; k < 7 && ok; ++k)
                                        ok = ref.cards[k] == value.jokBoCardList[k];
                                }
                                if (!ok) {
                                    std::printf("disagreement at hand %llu: %s (key %06x, list key %06x)\n",
                                                static_cast<unsigned long long>(hands), show(cards).c_str(), key,
                                                listKey);
                                    return 1;
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (std::size_t t = 1; t < perClass.size(); ++t) {
        std::printf("%-15s %10llu\n", std::string(toString(static_cast<JOKBO_TYPE>(t))).c_str(),
                    static_cast<unsigned long long>(perClass[t]));
    }
    std::printf("hands %llu, checked against the plain steps %llu (every %llu), %.1f s\n",
                static_cast<unsigned long long>(hands), static_cast<unsigned long long>(referenced),
                static_cast<unsigned long long>(stride), seconds);
    return hands == 133784560ull ? 0 : 1;
}
