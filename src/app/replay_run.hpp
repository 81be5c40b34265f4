#pragma once
// velmora --headless --replay FILE [--hand N] [--log OUT]: the logged hands of FILE played again
// through the rules from the log alone. OUT receives the derived hand log (the events the rules
// produced, in the hand log's format); every hand whose derived result, payout or money differs from
// the original is named on standard error. Exit status 0 when every hand replayed as logged, 1 when
// one differed, 2 when FILE cannot be read, holds no whole hand or not hand N, or OUT cannot be
// written. A replay changes nothing of the saved game and sends nothing to a server.
#include <filesystem>
#include <optional>
#include <string>

#include "history/hand_record.hpp"

namespace velmora {

int runReplay(const std::filesystem::path& file, std::optional<long long> hand, const std::string& logPath);

// velmora --replay FILE [--hand N] in a window (or headless with --script or --screenshot): the hand
// to watch at the table, the last whole one of FILE or its last hand N; nullopt with the reason on
// standard error when there is none.
std::optional<HandRecord> replayHandToWatch(const std::filesystem::path& file, std::optional<long long> hand);

}  // namespace velmora
