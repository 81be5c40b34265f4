// The evaluator's processor paths, one by one against the plain path. A path this processor does
// not have is reported as skipped with what it lacks, so a run on such a machine says which paths
// went untested instead of passing them silently.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "core/card_list.hpp"
#include "core/jokbo.hpp"

namespace velmora {
namespace {

// Puts every switch back on when the test ends, also when an assertion stops it early.
struct SwitchesBackOn {
    ~SwitchesBackOn() {
        JokBo::useBitInstructions(true);
        JokBo::useVectorKeys(true);
    }
};

struct PathCase {
    const char* name;
    const char* needs;  // what the processor must have
    bool bits, vector;  // the switches the path runs with
    bool batches;       // the path is the batch of keys (else the lists of one hand)
};

const PathCase kPaths[] = {
    {"BitInstructions", "bit extracts and counts (BMI2, POPCNT)", true, false, false},
    {"VectorLanes", "512-bit vectors (AVX-512) and BMI2", true, true, false},
    {"VectorBatches", "512-bit vectors (AVX-512)", false, true, true},
};

class JokBoPaths : public ::testing::TestWithParam<PathCase> {};

// Random deals, every third one pushed towards a flush.
std::vector<Card> dealtHands(std::size_t hands) {
    std::mt19937 rng(77);
    std::vector<Card> deck = orderedCardList();
    std::vector<Card> cards;
    for (std::size_t h = 0; h < hands; ++h) {
        std::shuffle(deck.begin(), deck.end(), rng);
        if (h % 3 == 0)
            std::stable_partition(deck.begin(), deck.end(),
                                  [](const Card& c) { return c.pae_type == PAE_TYPE::SPADE; });
        cards.insert(cards.end(), deck.begin(), deck.begin() + 7);
    }
    return cards;
}

TEST_P(JokBoPaths, AgreesWithThePlainPath) {
    const PathCase& path = GetParam();
    const SwitchesBackOn restore;
    const bool has = (!path.bits || JokBo::useBitInstructions(true)) && (!path.vector || JokBo::useVectorKeys(true));
    if (!has)
        GTEST_SKIP() << "this processor has no " << path.needs << ": the " << path.name << " path is not run here";

    const std::vector<Card> cards = dealtHands(4000);
    const std::size_t hands = cards.size() / 7;
    if (path.batches) {
        JokBo::useBitInstructions(false);
        std::vector<JokboKey> keys(hands);
        JokBo::useVectorKeys(false);
        JokBo::jokBoKeys(cards, keys);
        const std::vector<JokboKey> plain = keys;
        ASSERT_TRUE(JokBo::useVectorKeys(true));
        JokBo::jokBoKeys(cards, keys);
        for (std::size_t h = 0; h < hands; ++h) ASSERT_EQ(keys[h], plain[h]) << "hand " << h;
        return;
    }
    // Five, six and seven cards of each deal, as values (with the order by rank written back, as
    // jokBoCheck does) and as card objects.
    for (std::size_t n = 5; n <= 7; ++n) {
        for (std::size_t h = 0; h < hands; ++h) {
            std::vector<Card> plainList(cards.begin() + static_cast<std::ptrdiff_t>(7 * h),
                                        cards.begin() + static_cast<std::ptrdiff_t>(7 * h + n));
            std::vector<Card> pathList = plainList;
            std::vector<CardPicture> objects(plainList.begin(), plainList.end());
            std::vector<CardPicture*> pointers;
            for (CardPicture& o : objects) pointers.push_back(&o);

            JokBo::useBitInstructions(false);
            JokBo::useVectorKeys(false);
            const JokboCardValue plain = JokBo::jokBoCheck(plainList);
            const JokboCheckValue plainObjects = JokBo::evaluate(std::span<CardPicture* const>(pointers));
            JokBo::useBitInstructions(path.bits);
            JokBo::useVectorKeys(path.vector);
            const JokboCardValue value = JokBo::jokBoCheck(pathList);
            const JokboCheckValue fromObjects = JokBo::evaluate(std::span<CardPicture* const>(pointers));

            ASSERT_EQ(value.jokBo, plain.jokBo) << n << " cards of hand " << h;
            ASSERT_TRUE(std::equal(value.jokBoCardList.begin(), value.jokBoCardList.end(), plain.jokBoCardList.begin(),
                                   plain.jokBoCardList.end()))
                << n << " cards of hand " << h;
            ASSERT_EQ(pathList, plainList) << "order by rank, " << n << " cards of hand " << h;
            ASSERT_EQ(fromObjects.jokBo, plainObjects.jokBo) << n << " card objects of hand " << h;
            ASSERT_TRUE(std::equal(fromObjects.jokBoCardList.begin(), fromObjects.jokBoCardList.end(),
                                   plainObjects.jokBoCardList.begin(), plainObjects.jokBoCardList.end()))
                << n << " card objects of hand " << h;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachPath, JokBoPaths, ::testing::ValuesIn(kPaths),
                         [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
