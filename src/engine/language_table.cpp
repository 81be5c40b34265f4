/*
 * Reads flat JSON string tables into two in-memory maps and answers text lookups from them. Locale
 * names other than Korean end at the English map. A lookup tries the selected map, then the other
 * one, then hands back the key, so a caller always gets a string. Replacing a map or switching the
 * locale raises the version by which shown texts can tell they are stale.
 */
#include "engine/language_table.hpp"

#include "core/json_read.hpp"
#include "engine/assets.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace velmora {

namespace {
std::map<std::string, std::string> loadTable(Assets& assets, const std::string& file) {
    std::map<std::string, std::string> out;
    auto text = assets.readText(file);
    if (!text) {
        logWarn("string table {} not found", file);
        return out;
    }
    try {
        if (jsonTooDeep(*text))
            throw std::runtime_error("nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels");
        // Parsing finishes before the first entry is copied, so a syntax error leaves the result
        // empty; the depth check above ends in the same catch.
        auto j = nlohmann::json::parse(*text);
        if (!j.is_object()) {
            logError("string table {} is not a JSON object", file);
            return out;
        }
        for (const auto& [k, v] : j.items()) {
            if (v.is_string())
                out[k] = v.get<std::string>();
            else
                logWarn("string table {}: the value of '{}' is not text; ignored", file, k);
        }
    } catch (const std::exception& e) {
        logError("string table {} is not valid JSON: {}", file, e.what());
    }
    return out;
}
}  // namespace

void LanguageTable::load(Assets& assets) {
    ko_ = loadTable(assets, "strings/ko.json");
    en_ = loadTable(assets, "strings/en.json");
    ++version_;
}

void LanguageTable::setTable(const std::string& locale, std::map<std::string, std::string> entries) {
    (locale == "ko" ? ko_ : en_) = std::move(entries);
    ++version_;
}

void LanguageTable::setLocale(std::string locale) {
    locale = locale == "ko" ? "ko" : "en";
    // Compared after narrowing: asking for "fr" while "en" is selected changes nothing, so the
    // version stays put.
    if (locale == locale_) return;
    locale_ = std::move(locale);
    ++version_;
}

const std::map<std::string, std::string>& LanguageTable::table(const std::string& locale) const {
    return locale == "ko" ? ko_ : en_;
}

bool LanguageTable::has(std::string_view key, const std::string& locale) const {
    const auto& t = table(locale);
    return t.find(std::string(key)) != t.end();
}

std::string LanguageTable::text(std::string_view key) const {
    std::string k(key);
    const auto& primary = table(locale_);
    if (auto it = primary.find(k); it != primary.end()) return it->second;
    // The locale is part of the once key, so the same key can be reported for each locale. A
    // present but empty text counts as found.
    Log::once(LogLevel::Warn, "lang:" + locale_ + ":" + k,
              fmt::format("string table '{}' has no key '{}'", locale_, k));
    const auto& other = table(locale_ == "ko" ? "en" : "ko");
    if (auto it = other.find(k); it != other.end()) return it->second;
    return k;
}

std::string LanguageTable::localeFor(std::string_view code) {
    // The language part must end after two letters: "ko_KR" and "KO-kr" match, "kok" does not. The
    // size tests come first so that no index runs past the end.
    if (code.size() >= 2 && (code[0] == 'k' || code[0] == 'K') && (code[1] == 'o' || code[1] == 'O') &&
        (code.size() == 2 || code[2] == '_' || code[2] == '-' || code[2] == '.'))
        return "ko";
    return "en";
}

std::string tr(std::string_view key) {
    if (Engine* e = Engine::tryCurrent()) return e->language().text(key);
    return std::string(key);
}

}  // namespace velmora
