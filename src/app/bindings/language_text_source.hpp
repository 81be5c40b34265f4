#pragma once
// The rules' text lookup (hand names, the device language that picks the money units) served from the
// engine's string table, so that the table, the lobby and the rules speak one locale. Words the string
// files lack fall back to the rules' built-in table.

#include "core/language.hpp"

namespace velmora {

class LanguageTable;

class LanguageTextSource : public TextSource {
public:
    explicit LanguageTextSource(const LanguageTable& table) : table_(table) {}

    std::string text(std::string_view key) const override;
    std::string locale() const override;
    bool isSystemLanguageKorean() const override;

private:
    const LanguageTable& table_;
};

}  // namespace velmora
