// The saved-record loader. The input is up to one stored text per saved record, in the order of
// GameData::recordKeys() (SET_UP, GAME, AD_TIME, EVENT_LOG), separated by lines "====" (a missing part: the key is
// absent). After loading: no stored text is lost (it is still under its key or kept aside byte for byte), the money and
// the item count are amounts the game can use, and loading the repaired store again sets nothing aside.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/money.hpp"
#include "data/game_data.hpp"
#include "engine/log.hpp"
#include "fuzz_input.hpp"

namespace {

bool usableMoney(const std::string& text, bool emptyIsZero) {
    if (text.empty()) return emptyIsZero;
    const auto m = velmora::Money::parse(text);
    return m && m->sign() >= 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    static const bool quiet = (Log::setQuiet(true), true);
    (void)quiet;
    const std::string input = fuzz::text(data, size);
    static const std::vector<std::string_view> keys = GameData::recordKeys();
    std::vector<std::optional<std::string>> stored(keys.size());
    const std::string_view separator = "\n====\n";
    std::size_t from = 0;
    for (std::size_t i = 0; i < keys.size() && from <= input.size(); ++i) {
        const std::size_t end = std::min(input.find(separator, from), input.size());
        stored[i] = input.substr(from, end - from);
        from = end + separator.size();
    }

    auto kv = std::make_shared<MemoryKeyValueStore>();
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (stored[i]) kv->write(keys[i], *stored[i]);
    auto today = [] { return std::string("240315"); };
    auto now = [] { return std::string("2026-12-24 10:00:00"); };
    GameData d{kv, today, now};
    if (!d.init()) fuzz::broken("a memory store always loads");

    if (!usableMoney(d.game.gameMoney, false)) fuzz::broken("the money is a non-negative amount", d.game.gameMoney);
    if (d.game.myItem < 0) fuzz::broken("the item count is not negative");
    if (!usableMoney(d.eventLog.eventLog1, true))
        fuzz::broken("the coffer is empty or an amount", d.eventLog.eventLog1);

    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!stored[i]) continue;
        bool kept = kv->get(keys[i]) == stored[i];
        for (const auto& s : d.setAside())
            if (s.key == keys[i] && kv->get(s.keptAs) == stored[i]) kept = true;
        if (!kept) fuzz::broken("a stored text is kept", keys[i]);
    }

    GameData again{kv, today, now};
    if (!again.init()) fuzz::broken("the repaired store loads");
    if (!again.setAside().empty()) fuzz::broken("a repaired record reads as it is", again.setAside()[0].reason);
    if (!(again.game == d.game) || !(again.setUp == d.setUp) || !(again.adTime == d.adTime) ||
        !(again.eventLog == d.eventLog))
        fuzz::broken("loading the repaired store gives the same records");
    return 0;
}
