#include "table/hand_history_files.hpp"

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "../data/temp_folder.hpp"
#include "history/hand_record.hpp"

namespace velmora {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The history holds at most its files' worth: each file stays within its size and the oldest go.
TEST(HandHistoryFiles, FilesStayWithinTheirSizeAndOnlyTheNewestAreKept) {
    testing::TempFolder t;
    HandHistoryFiles h;
    ASSERT_TRUE(h.open(t.path(), 2048, 3));
    const std::string line = "{\"ev\":\"x\",\"pad\":\"" + std::string(80, 'a') + "\"}\n";
    for (int i = 0; i < 200; ++i) h.append(line);
    h.close();
    const auto files = HandHistoryFiles::files(t.path());
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files.back().filename(), "hands-000010.jsonl");  // 200 lines of 100 bytes, 20 a file
    for (const auto& f : files) EXPECT_LE(fs::file_size(f), 2048u) << f;
    // Reopened, it goes on in the newest file while that has room.
    ASSERT_TRUE(h.open(t.path(), 4096, 3));
    h.append(line);
    h.close();
    EXPECT_EQ(HandHistoryFiles::files(t.path()).back().filename(), "hands-000010.jsonl");
}

// A game killed in the middle of a line leaves that file alone: the next line starts a new file, and
// each file reads back whole but for the cut-off line.
TEST(HandHistoryFiles, AFileCutOffMidLineIsNotWrittenToAgain) {
    testing::TempFolder t;
    const std::string hand =
        R"({"t":1,"ev":"hand_start","hand":1,"room":0,"boss":0,"pan_money":"10000","seats":[{"seat":0,"money":"100"}]})"
        "\n"
        R"({"t":2,"ev":"result","winners":[0],"pot":"0","payout":["0","0","0","0","0","0","0"],"money":["100",null,null,null,null,null,null]})"
        "\n"
        R"({"t":3,"ev":"hand_end","hand":1})"
        "\n";
    std::ofstream(t.path() / "hands-000001.jsonl", std::ios::binary) << hand << R"({"t":4,"ev":"hand_st)";
    HandHistoryFiles h;
    ASSERT_TRUE(h.open(t.path()));
    h.append(hand);
    h.close();
    const auto files = HandHistoryFiles::files(t.path());
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(readAll(files[1]), hand);
    EXPECT_EQ(readHandRecords(readAll(files[0])).size(), 1u);
    EXPECT_EQ(readHandRecords(readAll(files[1])).size(), 1u);
}

// No folder to write to: the history stays off and appending does nothing.
TEST(HandHistoryFiles, AFolderThatCannotBeMadeLeavesTheHistoryOff) {
    testing::TempFolder t;
    std::ofstream(t.path() / "file") << "x";
    HandHistoryFiles h;
    EXPECT_FALSE(h.open(t.path() / "file" / "history"));
    EXPECT_FALSE(h.active());
    h.append("{}\n");
}

}  // namespace
}  // namespace velmora
