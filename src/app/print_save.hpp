#pragma once
// `velmora --print-save`: the four saved records of a data folder as one JSON object on stdout, for
// tests and for anyone checking what a flow saved, followed by "PROFILE", the sign-in profile's
// "userId" and "userName" (its secret is never printed). Nothing is written: a folder without a saved game
// is not created, and a missing record prints as null.
#include <filesystem>
#include <string>

namespace velmora {

struct PrintedSave {
    int status = 0;    // 0 printed, 1 the saved game cannot be read
    std::string text;  // the JSON object (status 0) or the message (status 1)
};

PrintedSave printSave(const std::filesystem::path& dataFolder);

}  // namespace velmora
