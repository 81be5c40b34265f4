// The hand log's line format and the card and picture names it uses.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "core/card_text.hpp"
#include "table/card_pictures.hpp"
#include "table/hand_log.hpp"

namespace velmora {
namespace {

TEST(HandLog, OneObjectPerLineWithTimeAndEventFirst) {
    HandLog log;
    EXPECT_FALSE(log.active());
    log.write(1.0, "ignored", {});  // nothing is written while inactive
    log.captureToString();
    // The time carries a stray 1e-10 that the check for 0.36 below would not tolerate, so it
    // passes only if the time is rounded on its way into the line.
    log.write(0.3600000001, "ante", {{"seat", 2}, {"amount", "10000"}});
    log.write(2.5, "hand_end", {{"hand", 1}});
    const std::string& text = log.captured();
    // Two newlines for three writes: the one made before capturing began left no trace.
    ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
    // The ordered parser keeps keys as they stand in the text; the plain one sorts them, which
    // would put "amount" first and hide the order being checked.
    auto first = nlohmann::ordered_json::parse(text.substr(0, text.find('\n')));
    EXPECT_EQ(first.begin().key(), "t");
    EXPECT_EQ((++first.begin()).key(), "ev");
    EXPECT_DOUBLE_EQ(first["t"].get<double>(), 0.36);
    EXPECT_EQ(first["ev"], "ante");
    EXPECT_EQ(first["amount"], "10000");
}

// A game killed mid-hand leaves every line it logged, whole: nothing waits in a buffer.
TEST(HandLog, EveryLineIsInTheFileWholeAsSoonAsItIsLogged) {
    const std::string path = ::testing::TempDir() + "hand_log_unbuffered.jsonl";
    HandLog log;
    ASSERT_TRUE(log.open(path));
    for (int i = 0; i < 3; ++i) {
        log.write(i, "deal", {{"seat", i}, {"card", "As"}});
        // Read through a second stream while the log is still open, so a line held back until
        // close would be missing from the count.
        std::ifstream in(path, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), i + 1) << text;
        EXPECT_EQ(text.back(), '\n');
        // The search starts before the final newline to find the one ending the previous line.
        // With a single line there is none, and npos + 1 wraps to 0, the start of the text.
        EXPECT_EQ(nlohmann::ordered_json::parse(text.substr(text.rfind('\n', text.size() - 2) + 1))["seat"], i);
    }
    log.close();
    std::remove(path.c_str());
}

TEST(HandLog, FileThatCannotBeOpenedIsReported) {
    HandLog log;
    EXPECT_FALSE(log.open("/nonexistent-dir/x/hand.jsonl"));
    EXPECT_FALSE(log.active());
}

TEST(CardPictures, NamesAndDesigns) {
    EXPECT_EQ(card_pictures::faceSprite(Card(1, PAE_TYPE::SPADE)), "s_1");
    EXPECT_EQ(card_pictures::faceSprite(Card(13, PAE_TYPE::HEART)), "h_13");
    EXPECT_EQ(card_pictures::faceSprite(Card(10, PAE_TYPE::CLOVER)), "c_10");
    EXPECT_EQ(card_pictures::faceSprite(Card(7, PAE_TYPE::DIAMOND)), "d_7");
    EXPECT_EQ(card_pictures::atlasFor("simple"), "cards_simple");
    EXPECT_EQ(card_pictures::atlasFor("four-colour"), "cards_four_colour");
    // Names must match exactly, in case and spelling; whatever else is passed here gets the
    // classic atlas.
    for (const char* other : {"classic", "", "2024-01-01", "Simple", "four-color"})
        EXPECT_EQ(card_pictures::atlasFor(other), "cards_classic") << other;
    // A design for this run wins over the saved one until it is taken back.
    card_pictures::setDesignForThisRun("four-colour");
    EXPECT_EQ(card_pictures::atlasFor("simple"), "cards_four_colour");
    // The override outlasts the call that set it, so leaving it in place would affect later
    // lookups in this process.
    card_pictures::setDesignForThisRun("");
    EXPECT_EQ(card_pictures::atlasFor("simple"), "cards_simple");
    EXPECT_EQ(cardText(Card(1, PAE_TYPE::SPADE)), "As");
    EXPECT_EQ(cardText(Card(10, PAE_TYPE::HEART)), "10h");
    EXPECT_EQ(cardText(Card(12, PAE_TYPE::DIAMOND)), "Qd");
    EXPECT_EQ(cardText(Card(2, PAE_TYPE::CLOVER)), "2c");
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

TEST(HandLog, AWriteThatFailsIsReported) {
    HandLog log;
    // On Linux this device opens normally but refuses written data as if the disk were full, so
    // the failure comes after a successful open.
    ASSERT_TRUE(log.open("/dev/full"));
    for (int i = 0; i < 2000; ++i) log.write(i, "deal", {{"seat", 1}, {"card", "As"}});
    log.close();
    EXPECT_TRUE(log.failed());
}

}  // namespace
}  // namespace velmora
