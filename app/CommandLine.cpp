/*
 * Turns the program's arguments into an Options record, or into one error message that names the
 * offending flag. ParseCommandLine walks the arguments once, taking each flag's value through a
 * shared lambda and handing numbers, sizes and paths to strict helpers. When the loop is done it
 * checks the combinations of flags, so their order on the command line does not matter. It stops
 * at the first problem and returns false, by which time the options may be partly filled, so they
 * are meant to be used only after true.
 */
#include "CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "Autopilot.h"

namespace {
// Numbers on the command line are read whole and strictly: digits only (a sign, spaces, a hex
// prefix, an exponent or anything after the number makes the flag refused, never silently
// read as something else), and within the range the flag allows.
bool ParseUnsigned(const std::string& s, unsigned long long max, unsigned long long& out) {
    // Twenty digits are enough for the largest 64-bit value. The length counts leading zeros too,
    // so a longer string is refused even if its value is small.
    if (s.empty() || s.size() > 20) return false;
    unsigned long long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        unsigned d = static_cast<unsigned>(c - '0');
        // Tests v * 10 + d <= max without computing it, so nothing can wrap around. With max 8192,
        // "8192" arrives at v = 819, d = 2 and the limit 8190 / 10 = 819 lets it through; "8193"
        // has the limit 8189 / 10 = 818 and is refused. max - d must not go below zero, so max has
        // to be at least 9.
        if (v > (max - d) / 10) return false;
        v = v * 10 + d;
    }
    // Written only on success: a refused number leaves the caller's value as it was.
    out = v;
    return true;
}
bool ParseLong(const std::string& s, long& out) {
    unsigned long long v = 0;
    // The limit is the largest long, so the cast below cannot change the value.
    if (!ParseUnsigned(s, static_cast<unsigned long long>(std::numeric_limits<long>::max()), v)) return false;
    out = static_cast<long>(v);
    return true;
}
// A plain decimal: digits with at most one point ("90", "2.5", ".5"), no sign, no exponent, no
// hex, no inf or nan; from 0 to 1e9.
bool ParseDouble(const std::string& s, double& out) {
    if (s.empty() || s.size() > 32) return false;
    int digits = 0, points = 0;
    for (char c : s) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else
            return false;
    }
    // Refuses a lone "." and anything like "1.2.3"; "5." and ".5" both pass.
    if (digits == 0 || points > 1) return false;
    double v = 0;
    // from_chars ignores the locale, so the decimal separator is a point everywhere. By itself it
    // would accept a minus sign, "inf" and "nan", which the character scan above has already ruled
    // out.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) || v < 0 || v > 1e9) return false;
    out = v;
    return true;
}
// "WIDTHxHEIGHT" with both in [64, 8192].
bool ParseSize(const std::string& s, int& w, int& h) {
    // Splits at the first x: "720x1280" gives 720 and 1280. A second x stays in the right-hand
    // part and fails there as a non-digit, and a missing side fails as an empty number.
    size_t x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    unsigned long long a = 0, b = 0;
    if (!ParseUnsigned(s.substr(0, x), 8192, a) || !ParseUnsigned(s.substr(x + 1), 8192, b)) return false;
    if (a < 64 || b < 64) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}
// A path flag needs a path: an empty one would fall back to a default (the user's own data
// folder, the current directory) that the caller never asked for.
bool ParsePath(const std::string& flag, const std::string& v, std::string& out, std::string& error) {
    if (v.empty()) {
        error = flag + " needs a path, not an empty string";
        return false;
    }
    out = v;
    return true;
}
}  // namespace

// One string literal, so the pointer stays valid for the whole run. The flags are listed by hand
// here: a flag or player style added to the parser has to be added to this text as well.
const char* UsageText() {
    return "usage: valtoris [options]\n"
           "  --headless                 no window; simulated 60 fps clock, as fast as possible\n"
           "  --data-dir DIR             the persistent-data folder (default: the user's data folder)\n"
           "  --seed N                   random seed (default: from the clock)\n"
           "  --autoplay[=N]             a bot plays N levels (default 1) with synthetic touches\n"
           "  --player NAME              with --autoplay: how the bot chooses (autopilot, best_line, left, right,\n"
           "                             nearer, missed, greedy, one_step)\n"
           "  --sprint-taps N            with --autoplay: taps a second in the sprint (default: as fast as it can)\n"
           "  --input FILE               replay touches and keys from a JSON script\n"
           "  --frames N | --seconds S   stop after N frames or S seconds of game clock\n"
           "  --report FILE              write a JSON report at exit\n"
           "  --trace FILE               write one line per frame of the game's state (exact floats)\n"
           "  --screenshot FILE          save a PNG of the window (with --at-frame N)\n"
           "  --size WxH                 window size in pixels\n"
           "  --dev                      development configuration (tuning panel, developer keys)\n"
           "  --gallery [--variant V]    the interface kit gallery\n"
           "  --check-levels [FILE...]   validate the level files (default: the shipped ones) and report on each\n"
           "  --level FILE               play this one level file instead of the shipped levels\n"
           "  --watch                    with --level: restart the level whenever the file changes\n"
           "  --generate-levels N --out DIR [--first K] [--candidates M]\n"
           "                             write N checked levels LevelK.json on (default 13), from --seed\n";
}

// Goes through argv from index 1, since index 0 is the program. A flag given twice keeps its last
// value, except that the files after --check-levels add up.
bool ParseCommandLine(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the argument after the current flag and moves i past it, so the loop does not read
        // the value as a flag. An empty string counts as a value here; flags that cannot use one
        // refuse it themselves.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            // A value left out must not swallow the next flag: "--report --autoplay=1" would
            // write a file named "--autoplay=1" and never run the bot. A path that really starts
            // with "--" can be given as "./--name".
            if (std::strncmp(argv[i + 1], "--", 2) == 0) {
                error = a + " needs a value, but the next argument is the flag " + argv[i + 1];
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--dev")
            o.dev = true;
        else if (a == "--gallery")
            o.gallery = true;
        else if (a == "--check-levels") {
            o.checkLevels = true;
            // The files that follow, up to the next option.
            while (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) o.checkLevelFiles.push_back(argv[++i]);
        } else if (a == "--watch")
            o.watch = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--data-dir") {
            if (!value(v) || !ParsePath(a, v, o.dataDir, error)) return false;
        } else if (a == "--input") {
            if (!value(v) || !ParsePath(a, v, o.inputFile, error)) return false;
        } else if (a == "--report") {
            if (!value(v) || !ParsePath(a, v, o.reportFile, error)) return false;
        } else if (a == "--trace") {
            if (!value(v) || !ParsePath(a, v, o.traceFile, error)) return false;
        } else if (a == "--screenshot") {
            if (!value(v) || !ParsePath(a, v, o.screenshotFile, error)) return false;
        } else if (a == "--variant") {
            if (!value(o.variant)) return false;
        } else if (a == "--level") {
            if (!value(o.levelFile)) return false;
            // An empty levelFile means "not given" in the checks after the loop, so an empty value
            // must be refused here or the flag would be silently ignored.
            if (o.levelFile.empty()) {
                error = "--level needs a level file";
                return false;
            }
        } else if (a == "--seed") {
            if (!value(v)) return false;
            unsigned long long n;
            // The whole unsigned range is allowed, and 0 is a valid seed.
            if (!ParseUnsigned(v, std::numeric_limits<unsigned long long>::max(), n)) {
                error = "--seed needs a whole number of at least 0, not \"" + v + "\"";
                return false;
            }
            o.seed = n;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            if (!ParseLong(v, o.frames)) {
                error = "--frames needs a whole number of at least 0, not \"" + v + "\"";
                return false;
            }
        } else if (a == "--at-frame") {
            if (!value(v)) return false;
            if (!ParseLong(v, o.atFrame)) {
                error = "--at-frame needs a whole number, not \"" + v + "\"";
                return false;
            }
        } else if (a == "--seconds") {
            if (!value(v)) return false;
            if (!ParseDouble(v, o.seconds)) {
                error = "--seconds needs a number of at least 0, not \"" + v + "\"";
                return false;
            }
        } else if (a == "--size") {
            if (!value(v)) return false;
            int w = 0, h = 0;
            // Parsed into locals first, so width and height change together or not at all.
            // sizeGiven records that the size was asked for.
            if (!ParseSize(v, w, h)) {
                error = "--size needs WIDTHxHEIGHT between 64 and 8192, not \"" + v + "\"";
                return false;
            }
            o.width = w;
            o.height = h;
            o.sizeGiven = true;
        } else if (a == "--player") {
            if (!value(v)) return false;
            const std::vector<std::string>& players = Autopilot::Players();
            // Autopilot's own list decides which names are accepted. The message below repeats the
            // names as text, so the two must be kept in step.
            if (std::find(players.begin(), players.end(), v) == players.end()) {
                error =
                    "--player needs one of autopilot, best_line, left, right, nearer, missed, greedy, one_step, not "
                    "\"" +
                    v + "\"";
                return false;
            }
            o.player = v;
        } else if (a == "--sprint-taps") {
            if (!value(v)) return false;
            // ParseDouble refuses a sign, so a negative value cannot come from the user and is
            // free to mean "not given". 0 is accepted and counts as given.
            if (!ParseDouble(v, o.sprintTaps) || o.sprintTaps > 60.0) {
                error = "--sprint-taps needs a number of taps a second from 0 to 60, not \"" + v + "\"";
                return false;
            }
        } else if (a == "--generate-levels" || a == "--first" || a == "--candidates") {
            // Three counts share one branch and differ only in their upper limit and in the option
            // they fill. Both limits fit an int, which makes the cast below lossless.
            if (!value(v)) return false;
            unsigned long long n = 0;
            const unsigned long long most = a == "--first" ? 9999 : 100000;
            if (!ParseUnsigned(v, most, n) || n < 1) {
                error = a + " needs a whole number from 1 to " + std::to_string(most) + ", not \"" + v + "\"";
                return false;
            }
            (a == "--generate-levels" ? o.generateLevels
             : a == "--first"         ? o.firstLevel
                                      : o.candidates) = static_cast<int>(n);
        } else if (a == "--out") {
            if (!value(v) || !ParsePath(a, v, o.outDir, error)) return false;
        } else if (a == "--autoplay")
            o.autoplay = 1;
        else if (a.rfind("--autoplay=", 0) == 0) {
            long n;
            // Position 11 is just past "--autoplay=". Nothing after the equals sign is refused as
            // an empty number, and the upper limit keeps the cast to int exact.
            if (!ParseLong(a.substr(11), n) || n < 1 || n > 100000) {
                error = "--autoplay=N needs a number of levels from 1, not \"" + a.substr(11) + "\"";
                return false;
            }
            o.autoplay = static_cast<int>(n);
        } else {
            error = "unknown argument \"" + a + "\"";
            return false;
        }
    }
    // Autoplay counts are at least 1, so 0 means the bot was not asked for. Checking after the
    // loop lets "--player left --autoplay" work as well as the other order.
    if ((!o.player.empty() || o.sprintTaps >= 0) && o.autoplay == 0) {
        error = "--player and --sprint-taps need --autoplay";
        return false;
    }
    if (o.watch && o.levelFile.empty()) {
        error = "--watch needs --level FILE";
        return false;
    }
    if (!o.levelFile.empty() && (o.checkLevels || o.gallery)) {
        error = o.checkLevels ? "--level cannot be used with --check-levels; give the file to --check-levels"
                              : "--level cannot be used with --gallery";
        return false;
    }
    // True when exactly one of the two was given: a count with no folder, or a folder with no
    // count.
    if ((o.generateLevels > 0) != !o.outDir.empty()) {
        error = "--generate-levels N and --out DIR go together";
        return false;
    }
    // Both are stop conditions, and 0 is a real value for either, so the test is for at least 0:
    // "--frames 0 --seconds 5" is refused too.
    if (o.frames >= 0 && o.seconds >= 0) {
        error = "--frames and --seconds cannot be used together";
        return false;
    }
    return true;
}
