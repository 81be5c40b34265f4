/*
 * Answers the rules' text lookups from the engine's string table, or else from the built-in one.
 */
#include "app/bindings/language_text_source.hpp"

#include "engine/language_table.hpp"

namespace velmora {

std::string LanguageTextSource::text(std::string_view key) const {
    const std::string locale = table_.locale();
    // A Korean locale also tries English, and the others Korean, before the built-in words.
    if (table_.has(key, locale) || table_.has(key, locale == "ko" ? "en" : "ko")) return table_.text(key);
    return BuiltinTextSource(locale, table_.isSystemLanguageKorean()).text(key);
}

std::string LanguageTextSource::locale() const { return table_.locale(); }

bool LanguageTextSource::isSystemLanguageKorean() const { return table_.isSystemLanguageKorean(); }

}  // namespace velmora
