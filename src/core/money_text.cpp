// Money as the table shows it: Korean myriad units with the money word, or English short-scale
// letters. Amounts arrive as decimal text of any length.
#include <array>
#include <string>
#include <string_view>

#include "core/language.hpp"
#include "core/whatoo_utility.hpp"

namespace velmora {

namespace {

constexpr std::string_view kMoneyWord = "냥";
constexpr std::string_view kColorOpen = "<color=#FFCB02>";
constexpr std::string_view kColorClose = "</color>";

// Units by group of four digits, from the lowest.
constexpr std::array<std::string_view, 13> kKoreanUnits{"",   "만", "억", "조", "경", "해", "자",
                                                        "양", "구", "간", "정", "재", "극"};
// Letters by group of three digits, from the lowest.
constexpr std::array<std::string_view, 9> kEnglishUnits{"", "K", "M", "B", "T", "Qd", "Qi", "Sx", "Sp"};

bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// A group of digits read as a whole number and written back without leading zeros; a group that
// is not a number counts as 0. Works for groups of any length (the leading part of the largest
// amounts is longer than a machine integer).
std::string groupValue(std::string_view group) {
    if (!allDigits(group)) return "0";
    std::size_t i = 0;
    while (i + 1 < group.size() && group[i] == '0') ++i;
    return std::string(group.substr(i));
}

bool isZeroGroup(const std::string& value) { return value == "0"; }

void appendNumber(std::string& out, std::string_view number, bool isColor) {
    if (isColor) out += kColorOpen;
    out += number;
    if (isColor) out += kColorClose;
}

}  // namespace

std::string WhaTooUtility::getMoneyText(std::string_view money, bool isColor) {
    if (!money.empty() && money[0] == '-') return "-" + getMoneyText(money.substr(1), isColor);
    const std::size_t n = money.size();
    std::string out;
    if (n <= 4) {
        appendNumber(out, money, isColor);
        out += kMoneyWord;
        return out;
    }
    // The unit table ends at 10^48; longer amounts keep the top unit and a longer leading group.
    std::size_t k = (n - 1) / 4;
    std::size_t h = (n - 1) % 4 + 1;
    if (k >= kKoreanUnits.size()) {
        k = kKoreanUnits.size() - 1;
        h = n - 4 * k;
    }
    const std::string leading = groupValue(money.substr(0, h));
    const std::string second = groupValue(money.substr(h, 4));
    appendNumber(out, leading, isColor);
    out += kKoreanUnits[k];
    if (!isZeroGroup(second)) {
        out += ' ';
        appendNumber(out, second, isColor);
        out += kKoreanUnits[k - 1];
    }
    out += kMoneyWord;
    return out;
}

std::string WhaTooUtility::getMoneyTextEN(std::string_view money) {
    if (!money.empty() && money[0] == '-') return "-" + getMoneyTextEN(money.substr(1));
    const std::size_t n = money.size();
    if (n <= 3) return std::string(money);
    const std::size_t a = (n - 1 < 24) ? (n - 1) / 3 : 8;
    const std::size_t leadLength = n - 3 * a;
    std::string out = groupValue(money.substr(0, leadLength));
    const std::string_view fraction = money.substr(leadLength, 3);
    if (fraction != "000") {
        out += '.';
        out += fraction;
    }
    out += ' ';
    out += kEnglishUnits[a];
    return out;
}

std::string WhaTooUtility::getMoneyTextBase(std::string_view money, const TextSource& language) {
    return language.isSystemLanguageKorean() ? getMoneyText(money, false) : getMoneyTextEN(money);
}

std::string WhaTooUtility::getMoneyTextBase(std::string_view money) { return getMoneyTextBase(money, textSource()); }

std::string WhaTooUtility::getMoneyText(const Money& money, bool isColor) {
    return getMoneyText(std::string_view(money.str()), isColor);
}

std::string WhaTooUtility::getMoneyTextEN(const Money& money) { return getMoneyTextEN(std::string_view(money.str())); }

std::string WhaTooUtility::getMoneyTextBase(const Money& money) {
    return getMoneyTextBase(std::string_view(money.str()));
}

}  // namespace velmora
