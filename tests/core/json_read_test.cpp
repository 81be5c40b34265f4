#include "core/json_read.hpp"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

std::string arrays(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }
std::string objects(std::size_t depth) {
    std::string open, close;
    for (std::size_t i = 0; i < depth; ++i) {
        open += "{\"a\":";
        close += "}";
    }
    return open + "0" + close;
}

TEST(JsonRead, RefusesTextNestedPastTheLimitAndReadsEverythingUpToIt) {
    struct Case {
        std::string text;
        bool ok;
        bool tooDeep;
    };
    const Case cases[] = {
        {"{\"a\":[1,{\"b\":null}]}", true, false},
        {"17", true, false},  // a bare value has no nesting
        {arrays(MAX_JSON_DEPTH), true, false},
        {objects(MAX_JSON_DEPTH), true, false},
        {arrays(MAX_JSON_DEPTH + 1), false, true},
        {objects(MAX_JSON_DEPTH + 1), false, true},
        // Deep enough to overflow the stack if any value were built; refused at once.
        {arrays(500'000), false, true},
        {std::string(500'000, '['), false, true},  // unfinished as well as deep
        // Many shallow values side by side are not deep.
        {"[" +
             [] {
                 std::string s;
                 for (int i = 0; i < 1000; ++i) s += (i ? "," : "") + arrays(3);
                 return s;
             }() +
             "]",
         true, false},
        // Not JSON at all: refused, and not for its depth.
        {"{\"a\":", false, false},
        {"[1] trailing", false, false},
        {"", false, false},
        {"[[[[x", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60) + " (" + std::to_string(c.text.size()) + " bytes)");
        const JsonRead<nlohmann::json> r = readJsonChecked(c.text);
        EXPECT_EQ(r.ok(), c.ok);
        EXPECT_EQ(r.tooDeep, c.tooDeep);
        EXPECT_EQ(jsonTooDeep(c.text), c.tooDeep);
        EXPECT_EQ(readJson<nlohmann::ordered_json>(c.text).is_discarded(), !c.ok);
        if (c.ok) {
            EXPECT_EQ(r.value, nlohmann::json::parse(c.text));
        }
    }
}

TEST(JsonRead, TheLimitCanBeChosen) {
    EXPECT_TRUE(readJsonChecked(arrays(3), 3).ok());
    EXPECT_TRUE(readJsonChecked(arrays(4), 3).tooDeep);
    // Depth counts what is open at once, not how many values were opened.
    EXPECT_TRUE(readJsonChecked("[[1],[2],[[3]]]", 3).ok());
}

}  // namespace
}  // namespace velmora
