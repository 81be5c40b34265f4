/*
 * Builds the backup text, makes and checks restore tokens, and maps a server reply to a pop-up
 * kind and a text key. Nothing is stored, sent or shown here; the caller acts on the returned
 * outcome. A save reply is judged by its code alone, while a restore's "200" must also carry a
 * backup object whose three fields pass their checks.
 */
#include "services/backup_rules.hpp"

#include "core/json_read.hpp"
#include "core/money.hpp"
#include "services/server_reply.hpp"

#include <limits>
#include <random>

#include <nlohmann/json.hpp>

namespace velmora {
namespace {

bool isDecimal(const std::string& s) {
    return !s.empty() && s.size() <= Money::MAX_TEXT_LENGTH && s.find_first_not_of("0123456789") == std::string::npos;
}

// A non-negative decimal field given as a JSON string.
std::optional<std::string> decimalField(const nlohmann::json& o, const char* key, bool emptyAllowed) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_string()) return std::nullopt;
    const std::string& s = it->get_ref<const std::string&>();
    // An empty text is settled before parsing, so the caller decides whether it counts as a value
    // or as a failure.
    if (s.empty()) return emptyAllowed ? std::optional<std::string>(s) : std::nullopt;
    auto money = Money::parsePurse(s);  // the same rule the server stores backups by
    if (!money) return std::nullopt;
    return money->str();  // without leading zeros
}

// "item": a JSON integer or a text of digits, from 0 to the largest count the record holds.
std::optional<std::int32_t> itemField(const nlohmann::json& o) {
    auto it = o.find("item");
    if (it == o.end()) return std::nullopt;
    constexpr auto MAX = std::numeric_limits<std::int32_t>::max();
    if (it->is_number_unsigned()) {
        auto v = it->get<std::uint64_t>();
        // Compared in 64 bits before narrowing: cast first, 4294967297 would turn into 1 and pass.
        return v <= static_cast<std::uint64_t>(MAX) ? std::optional<std::int32_t>(static_cast<std::int32_t>(v))
                                                    : std::nullopt;
    }
    if (it->is_number_integer()) {
        auto v = it->get<std::int64_t>();
        return v >= 0 && v <= MAX ? std::optional<std::int32_t>(static_cast<std::int32_t>(v)) : std::nullopt;
    }
    if (it->is_string()) {
        const std::string& s = it->get_ref<const std::string&>();
        // The limit, 2147483647, has ten digits. Capping the length there keeps std::stoll from
        // throwing, as even 9999999999 fits its result. Leading zeros count: ten characters ending
        // in 5 give 5, eleven are refused.
        if (!isDecimal(s) || s.size() > 10) return std::nullopt;
        auto v = std::stoll(s);
        return v <= MAX ? std::optional<std::int32_t>(static_cast<std::int32_t>(v)) : std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::string backupObject(const std::string& gameMoney, const std::string& cofferMoney, std::int32_t items) {
    nlohmann::ordered_json j;
    j["game_money"] = gameMoney;
    j["coffer_money"] = cofferMoney;
    j["item"] = items;
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string newRestoreToken() {
    std::random_device rd;
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    // One 32-bit draw gives eight hex digits, lowest four bits first, so four draws fill the 32.
    while (out.size() < 32) {
        std::uint32_t v = rd();
        for (int i = 0; i < 8; ++i, v >>= 4) out.push_back(HEX[v & 15]);
    }
    return out;
}

bool isRestoreToken(const std::string& text) {
    return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

BackupOutcome backupSaveOutcome(const ServerReply& reply) {
    // A reply that never came is told apart before its code is looked at. Of the outcomes below,
    // only "200" asks for the reset, so a failed or unconfirmed save leaves the records alone.
    if (!reply.answered) return {2, "net_error_2", false};
    if (reply.code == "200") return {0, "data_save_result_1", true};
    if (reply.code == "300") return {1, "data_save_result_2", false};
    if (reply.code == "401") return {2, "data_save_result_3", false};
    if (reply.code == "403") return {2, "data_back_error_1", false};
    return {2, "net_error_1", false};
}

RestoreOutcome backupLoadOutcome(const ServerReply& reply) {
    if (!reply.answered) return {2, "net_error_2", {}};
    if (reply.code == "300") {
        // A backup is restored once: the server tells when its copy was already taken.
        bool taken = reply.data.is_object() && reply.data.contains("restored_at");
        return {2, taken ? "data_load_taken" : "data_load_result_2", {}};
    }
    if (reply.code == "401") return {2, "data_load_result_3", {}};
    if (reply.code == "403") return {2, "data_back_error_1", {}};
    if (reply.code != "200") return {2, "net_error_1", {}};
    // The data is itself JSON text inside a JSON string, so it is parsed a second time below. An
    // object given directly ends here as "net_error_1".
    if (!reply.data.is_string()) return {2, "net_error_1", {}};
    auto backup = readJson(reply.data.get_ref<const std::string&>());
    if (!backup.is_object()) return {2, "data_load_bad", {}};
    auto money = decimalField(backup, "game_money", false);
    auto coffer = decimalField(backup, "coffer_money", true);
    auto items = itemField(backup);
    // One bad field refuses the whole restore, so records are not partly replaced. These tests ask
    // whether a value is present: an empty coffer text is present and passes, and so does an item
    // count of 0.
    if (!money || !coffer || !items) return {2, "data_load_bad", {}};
    return {0, "data_load_result_1", RestoredRecords{*money, *coffer, *items}};
}

}  // namespace velmora
