/*
 * Turns the program's arguments into one AppOptions value, or into an OptionsError holding the
 * message to show, and supplies the help text. A single pass from left to right handles the
 * options known here and offers the others first to the online reader, then to the table reader;
 * both report a bad value by throwing, which becomes an OptionsError. Checks that concern several
 * options run after the pass, so the order on the command line does not matter to them. Nothing is
 * acted on here: flags such as help or printSave are only recorded.
 */
#include "app/options.hpp"

#include <charconv>
#include <cmath>

#include "data/tables/game_clock.hpp"
#include "engine/platform/desktop_ad_network.hpp"
#include "data/game_data.hpp"
#include "table/card_pictures.hpp"

namespace velmora {

namespace {
// Accepts only a string made up entirely of decimal digits whose value fits in 64 bits. For an
// unsigned type from_chars takes no sign and skips no spaces, so "+5", "-5" and " 5" fail, and so
// does 18446744073709551616, one above the largest value.
bool parseUInt(const std::string& s, std::uint64_t& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars stops without an error at the first character it cannot use, so the end pointer
    // has to be compared too: "12ab" converts to 12 with p at the 'a'.
    return ec == std::errc{} && p == s.data() + s.size();
}
// stod throws when it finds no number or one out of range, and the catch turns both into false. On
// false, out may still have been written: "5x" stores 5 before the length check fails, so callers
// must not use it.
bool parseSeconds(const std::string& s, double& out) {
    if (s.empty()) return false;
    std::size_t used = 0;
    try {
        out = std::stod(s, &used);
    } catch (...) {
        return false;
    }
    // stod also reads "inf" and "nan", which isfinite turns down. Both ends of the range are
    // allowed, so 0 and 86400 (24 hours) pass.
    return used == s.size() && std::isfinite(out) && out >= 0 && out <= 86400;
}
}  // namespace

std::string usageText() {
    // The table reader's options are written out here by hand, while the online ones are spliced
    // in from onlineUsageText. No code ties this text to parseOptions, so an option added there
    // needs its line here as well.
    return "usage: velmora [options]\n"
           "  --headless             no window; runs on a virtual clock\n"
           "  --lang ko|en           language (default: the system's)\n"
           "  --data-dir DIR         folder of the saved game\n"
           "  --seed N               reproducible random draws\n"
           "  --screenshot FILE      write a PNG once the scene has been idle, then exit\n"
           "  --screenshot-delay S   idle seconds before the screenshot (default 1)\n"
           "  --window WxH           window size (and headless screenshot size), default 1280x720\n"
           "  --fullscreen           full screen window\n"
           "  --scene NAME           start in this scene (development)\n"
           "  --assets DIR           look for assets here first\n"
           "  --deeplink URL         the link the game was opened with\n"
           "  --renderer gl|software draw with OpenGL or SDL's software renderer (default: OpenGL,\n"
           "                         unless OpenGL itself runs on the CPU)\n"
           "  --software             the same as --renderer software\n"
           "  --card-design classic|simple|four-colour  the card design for this run (not saved)\n"
           "  --text-scale 100|125|150  the size of the game's texts in percent for this run (not saved)\n"
           "  --key-hints            the betting buttons show their keys from the start (otherwise\n"
           "                         once a key has been pressed)\n"
           "  --run-for SECONDS      stop after this much game time\n"
           "  --room R               open the table of room R (0 to 6) instead of the lobby\n"
           "  --vip K                the VIP room's stake choice (0 to 2), with --room 6\n"
           "  --hands N              headless: end the run after N hands\n"
           "  --autoplay P           play seat 0 by touching the betting buttons: call, ai or random\n"
           "  --speed 0|1|2          the game speed for this run only (not saved)\n"
           "  --log FILE             write the hand log, one JSON object per line\n"
           "  --script FILE          play the commands of FILE (touch, touch?, back, key, close, wait,\n"
           "                         screenshot, expect); exit 0 at its end, 1 when a command failed, 2 for a\n"
           "                         bad script\n"
           "  --now \"yyyy-MM-dd HH:mm:ss\"  start the game's clock at this local time\n"
           "  --print-save           print the saved records of --data-dir as one JSON object and exit\n"
           "  --replay FILE          watch the last hand of a hand log again at the table; with\n"
           "                         --headless (and no --script or --screenshot): play every hand\n"
           "                         again through the rules and write the derived log to --log; exit 1\n"
           "                         when one differs\n"
           "  --hand N               with --replay: only hand N of the file\n"
           "  --items P              the autoplay's items: never, always or random\n"
           "  --ads MODE             stand-in ad networks: fill, primary-empty, none, fail-N or late-reward-S\n"
           "  --ad-close early|end   close every advertisement before its reward, or once watched\n" +
           onlineUsageText() +
           "  --version              print the game's version and exit\n"
           "  --help                 this text\n";
}

// Returns at the first bad argument, dropping the partly filled o, so the caller never sees
// half-read options. When an option handled in this function is repeated, the later one wins:
// "--seed 1 --seed 2" leaves 2. --help does not end the pass, so a bad option after it still gives
// an error.
std::variant<AppOptions, OptionsError> parseOptions(const std::vector<std::string>& args) {
    AppOptions o;
    // The views borrow the characters of args and keep its indexes, so i means the same argument
    // in both lists.
    const std::vector<std::string_view> views(args.begin(), args.end());
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value and moves i onto it; the loop's own ++i then steps
        // past it. At the end of the list it returns false and leaves i and out alone. In the
        // conditions below it must come first, because the tests after it read the v it fills.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--software") {
            o.software = true;
            // renderer and software are set together here and under --renderer, so they agree and
            // the last option wins: "--software --renderer gl" ends with software false.
            o.renderer = "software";
        } else if (a == "--renderer") {
            if (!value(v) || (v != "gl" && v != "software")) return OptionsError{"--renderer takes gl or software"};
            o.renderer = v;
            o.software = v == "software";
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--card-design") {
            if (!value(v) || !card_pictures::isDesignName(v))
                return OptionsError{"--card-design takes classic, simple or four-colour"};
            o.cardDesign = v;
        } else if (a == "--text-scale") {
            std::uint64_t s = 0;
            if (!value(v) || !parseUInt(v, s) || !GameData::SetUp::isTextScale(static_cast<int>(s)))
                return OptionsError{"--text-scale takes 100, 125 or 150"};
            o.textScale = static_cast<int>(s);
        } else if (a == "--key-hints") {
            o.keyHints = true;
        } else if (a == "--lang") {
            if (!value(v) || (v != "ko" && v != "en")) return OptionsError{"--lang takes ko or en"};
            o.lang = v;
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) return OptionsError{"--data-dir takes a folder"};
            o.dataDir = v;
        } else if (a == "--seed") {
            std::uint64_t s = 0;
            if (!value(v) || !parseUInt(v, s)) return OptionsError{"--seed takes a whole number"};
            o.seed = s;
        } else if (a == "--screenshot") {
            if (!value(v) || v.empty()) return OptionsError{"--screenshot takes a file name"};
            o.screenshot = v;
        } else if (a == "--screenshot-delay") {
            // Parsed straight into the field. A failed parse may have overwritten the default, but
            // then o is not returned.
            if (!value(v) || !parseSeconds(v, o.screenshotDelay))
                return OptionsError{"--screenshot-delay takes seconds"};
        } else if (a == "--run-for") {
            double s = 0;
            if (!value(v) || !parseSeconds(v, s)) return OptionsError{"--run-for takes seconds"};
            o.runFor = s;
        } else if (a == "--window") {
            if (!value(v)) return OptionsError{"--window takes WIDTHxHEIGHT"};
            auto x = v.find('x');
            std::uint64_t w = 0, h = 0;
            // Splits at the first 'x': in "1280x720" it is at index 4, giving "1280" and "720". A
            // second 'x' ends up in the height and makes parseUInt fail. The range check comes
            // before the casts, so both values fit in an int.
            if (x == std::string::npos || !parseUInt(v.substr(0, x), w) || !parseUInt(v.substr(x + 1), h) || w < 64 ||
                h < 64 || w > 8192 || h > 8192)
                return OptionsError{"--window takes WIDTHxHEIGHT, each from 64 to 8192"};
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (a == "--scene") {
            if (!value(v) || v.empty()) return OptionsError{"--scene takes a scene name"};
            o.scene = v;
        } else if (a == "--assets") {
            if (!value(v) || v.empty()) return OptionsError{"--assets takes a folder"};
            o.assets = v;
        } else if (a == "--ads") {
            // parseAdsMode serves only as a check here; its result is dropped and the text itself
            // is stored.
            if (!value(v) || !parseAdsMode(v))
                return OptionsError{"--ads takes fill, primary-empty, none, fail-N or late-reward-S"};
            o.ads = v;
        } else if (a == "--ad-close") {
            if (!value(v) || (v != "early" && v != "end")) return OptionsError{"--ad-close takes early or end"};
            o.adClose = v;
        } else if (a == "--deeplink") {
            // Only a missing argument is an error; an empty link is accepted and leaves deepLink
            // as if the option had not been given.
            if (!value(v)) return OptionsError{"--deeplink takes a link"};
            o.deepLink = v;
        } else if (a == "--script") {
            if (!value(v) || v.empty()) return OptionsError{"--script takes a file name"};
            o.script = v;
        } else if (a == "--now") {
            // The full form is 19 characters long (10 for the date, a space, 8 for the time), so
            // the length test turns away any other length that parse might accept.
            if (!value(v) || !LocalTime::parse(v) || v.size() != 19)
                return OptionsError{"--now takes a local time \"yyyy-MM-dd HH:mm:ss\""};
            o.now = v;
        } else if (a == "--print-save") {
            o.printSave = true;
        } else if (a == "--replay") {
            if (!value(v) || v.empty()) return OptionsError{"--replay takes a hand log's file name"};
            o.replay = v;
        } else if (a == "--hand") {
            long long n = 0;
            // The tests run in this order so that stoll gets one to nine digits and nothing else:
            // it cannot throw, and the largest value is 999999999. "0" and "000" pass the digit
            // test and are refused by the < 1.
            if (!value(v) || v.empty() || v.size() > 9 || v.find_first_not_of("0123456789") != std::string::npos ||
                (n = std::stoll(std::string(v))) < 1)
                return OptionsError{"--hand takes a hand number (1 or more)"};
            o.replayHand = n;
        } else {
            try {
                // The count covers the option and its values. The loop adds one itself, so i moves
                // by used - 1: an option with one value at index 3 uses 2, i becomes 4, and the
                // next round starts at 5. A count of 0 falls through to the table reader.
                if (int used = consumeOnlineOption(views, i, o.online)) {
                    i += static_cast<std::size_t>(used) - 1;
                    continue;
                }
            } catch (const OnlineOptionError& e) {
                return OptionsError{e.what()};
            }
            try {
                if (int used = consumeTableOption(views, i, o.table)) {
                    i += static_cast<std::size_t>(used) - 1;
                    continue;
                }
            } catch (const TableOptionError& e) {
                return OptionsError{e.what()};
            }
            return OptionsError{"unknown option '" + a + "'"};
        }
    }
    // Tested after the loop, so the pair is refused whichever of the two came first.
    if (!o.script.empty() && !o.screenshot.empty())
        return OptionsError{"--script and --screenshot: take the screenshot inside the script"};
    try {
        validateOnlineOptions(o.online);
    } catch (const OnlineOptionError& e) {
        return OptionsError{e.what()};
    }
    try {
        // The second argument is true for a headless run with no screenshot, time limit or script
        // to end it. !o.runFor asks whether the option was given, not whether it is zero, so
        // "--run-for 0" counts as a limit.
        validateTableOptions(o.table, o.headless && o.screenshot.empty() && !o.runFor && o.script.empty());
    } catch (const TableOptionError& e) {
        return OptionsError{e.what()};
    }
    return o;
}

}  // namespace velmora
