#pragma once
// The text lookup the rules use for their few localized words (hand names). The game serves it from
// the engine's string table, installed with setTextSource() when the game starts; until then (and in the rules' tests
// and tools) a small built-in table answers.
#include <string>
#include <string_view>
#include <utility>

namespace velmora {

class TextSource {
public:
    virtual ~TextSource() = default;
    // The text of `key` for the selected locale; the key itself when the table has no such key.
    virtual std::string text(std::string_view key) const = 0;
    // The locale the texts are in: "ko" or "en".
    virtual std::string locale() const = 0;
    // True when the device's system language is Korean (money is then written in Korean units).
    virtual bool isSystemLanguageKorean() const = 0;
};

// The built-in table: the hand names "jokbo_1".."jokbo_10" in Korean and English.
class BuiltinTextSource : public TextSource {
public:
    // `locale` "ko" selects the Korean texts, anything else the English ones.
    explicit BuiltinTextSource(std::string locale = "ko", bool systemLanguageKorean = true)
        : locale_(std::move(locale)), korean_(systemLanguageKorean) {}

    std::string text(std::string_view key) const override;
    std::string locale() const override { return locale_; }
    bool isSystemLanguageKorean() const override { return korean_; }

    void setLocale(std::string locale) { locale_ = std::move(locale); }
    void setSystemLanguageKorean(bool korean) { korean_ = korean; }

private:
    std::string locale_;
    bool korean_;
};

// The source the rules read now. Never null: without an installed source it is a built-in Korean
// table on a Korean system.
const TextSource& textSource();
// Installs `source` (not owned; it must outlive its use); null goes back to the built-in table.
void setTextSource(const TextSource* source);

// Installs a source for the lifetime of this object and then restores the previous one.
class ScopedTextSource {
public:
    explicit ScopedTextSource(const TextSource& source);
    ~ScopedTextSource();
    ScopedTextSource(const ScopedTextSource&) = delete;
    ScopedTextSource& operator=(const ScopedTextSource&) = delete;

private:
    const TextSource* previous_;
};

}  // namespace velmora
