#pragma once
// The string table "LanguageTable": every localized text by key, for Korean ("ko") and English ("en"),
// loaded from strings/ko.json and strings/en.json (flat JSON objects). The game hands the same table to
// its rules (hand names, money units), so every text follows one locale.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class Assets;

class LanguageTable {
public:
    LanguageTable() = default;

    // Loads both tables (a missing or broken file leaves that table empty, logged).
    void load(Assets& assets);
    // Replaces one table (tests, tools).
    void setTable(const std::string& locale, std::map<std::string, std::string> entries);

    // "ko" or "en"; anything else selects "en".
    void setLocale(std::string locale);
    std::string locale() const { return locale_; }
    // True when the device's system language is Korean (money is then written in Korean units).
    bool isSystemLanguageKorean() const { return systemKorean_; }
    void setSystemLanguageKorean(bool korean) { systemKorean_ = korean; }

    // The text of `key` in the selected locale. A key missing there falls back to the other table and
    // then to the key itself; each missing key is logged once.
    std::string text(std::string_view key) const;
    bool has(std::string_view key, const std::string& locale) const;
    const std::map<std::string, std::string>& table(const std::string& locale) const;

    // Changes whenever the locale or a table changes; texts shown by key refresh on a change.
    unsigned version() const { return version_; }

    // "ko" when the language code is Korean ("ko", "ko_KR.UTF-8", "ko-KR"), else "en".
    static std::string localeFor(std::string_view languageCode);

private:
    std::map<std::string, std::string> ko_, en_;
    std::string locale_ = "ko";
    bool systemKorean_ = true;
    unsigned version_ = 1;
};

// The localized text of `key` in the running game's table; the key itself when no engine runs.
std::string tr(std::string_view key);

}  // namespace velmora
