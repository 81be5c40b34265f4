// String tables: any text as strings/ko.json (and, after a line "====", as strings/en.json)
// loads into a table or an empty one, and looking keys up never fails.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets.hpp"
#include "engine/json_util.hpp"
#include "engine/language_table.hpp"
#include "engine/log.hpp"
#include "fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    // A static initialiser runs once, so logging is silenced on the first input only.
    static const bool quiet = (Log::setQuiet(true), true);
    (void)quiet;
    // The process id in the name keeps parallel fuzzing processes from overwriting each other's
    // files.
    static const std::filesystem::path root = [] {
        auto p = std::filesystem::temp_directory_path() / ("velmora_fuzz_strings_" + std::to_string(::getpid()));
        std::filesystem::create_directories(p / "strings");
        return p;
    }();
    const std::string input = fuzz::text(data, size);
    const std::string_view separator = "\n====\n";
    // Without a separator, find gives npos and min turns it into the input's size: the whole text
    // becomes ko.json and en.json is written empty. With "{}", the separator and "[]", cut is 2
    // and the English part starts at 2 + 6 = 8.
    const std::size_t cut = std::min(input.find(separator), input.size());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // table loads.
    std::ofstream(root / "strings" / "ko.json", std::ios::binary | std::ios::trunc) << input.substr(0, cut);
    std::ofstream(root / "strings" / "en.json", std::ios::binary | std::ios::trunc)
        << (cut < input.size() ? input.substr(cut + separator.size()) : std::string());
    Assets assets({root});
    LanguageTable table;
    table.load(assets);
    for (const char* locale : {"ko", "en"}) {
        table.setLocale(locale);
        for (const auto& [key, value] : table.table(locale))
            if (table.text(key) != value) fuzz::broken("a key reads its own table's text", key);
        (void)table.text("ui_ok");
        (void)table.text(input.substr(0, cut));
    }
    (void)LanguageTable::localeFor(input);
    return 0;
}
