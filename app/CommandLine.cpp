#include "CommandLine.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {
bool ParseLong(const std::string& s, long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    if (errno || *end || v < 0) return false;
    out = v;
    return true;
}
bool ParseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    if (errno || *end || !(v >= 0) || v > 1e9) return false;
    out = v;
    return true;
}
}  // namespace

const char* UsageText() {
    return "usage: valtoris [options]\n"
           "  --headless                 no window; simulated 60 fps clock, as fast as possible\n"
           "  --data-dir DIR             the persistent-data folder (default: the user's data folder)\n"
           "  --seed N                   random seed (default: from the clock)\n"
           "  --autoplay[=N]             a bot plays N levels (default 1) with synthetic touches\n"
           "  --input FILE               replay touches and keys from a JSON script\n"
           "  --frames N | --seconds S   stop after N frames or S seconds of game clock\n"
           "  --report FILE              write a JSON report at exit\n"
           "  --screenshot FILE          save a PNG of the window (with --at-frame N)\n"
           "  --size WxH                 window size in pixels\n"
           "  --dev                      development configuration (tuning panel, developer keys)\n"
           "  --gallery [--variant V]    the interface kit gallery\n"
           "  --check-levels [FILE...]   validate the level files (default: the shipped ones) and report on each\n"
           "  --level FILE               play this one level file instead of the shipped levels\n"
           "  --watch                    with --level: restart the level whenever the file changes\n";
}

bool ParseCommandLine(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--dev") o.dev = true;
        else if (a == "--gallery") o.gallery = true;
        else if (a == "--check-levels") {
            o.checkLevels = true;
            // The files that follow, up to the next option.
            while (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) o.checkLevelFiles.push_back(argv[++i]);
        } else if (a == "--watch") o.watch = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--data-dir") { if (!value(o.dataDir)) return false; }
        else if (a == "--input") { if (!value(o.inputFile)) return false; }
        else if (a == "--report") { if (!value(o.reportFile)) return false; }
        else if (a == "--screenshot") { if (!value(o.screenshotFile)) return false; }
        else if (a == "--variant") { if (!value(o.variant)) return false; }
        else if (a == "--level") {
            if (!value(o.levelFile)) return false;
            if (o.levelFile.empty()) { error = "--level needs a level file"; return false; }
        }
        else if (a == "--seed") {
            if (!value(v)) return false;
            long n;
            if (!ParseLong(v, n)) { error = "--seed needs a whole number of at least 0, not \"" + v + "\""; return false; }
            o.seed = static_cast<unsigned long long>(n);
        } else if (a == "--frames") {
            if (!value(v)) return false;
            if (!ParseLong(v, o.frames)) { error = "--frames needs a whole number of at least 0, not \"" + v + "\""; return false; }
        } else if (a == "--at-frame") {
            if (!value(v)) return false;
            if (!ParseLong(v, o.atFrame)) { error = "--at-frame needs a whole number, not \"" + v + "\""; return false; }
        } else if (a == "--seconds") {
            if (!value(v)) return false;
            if (!ParseDouble(v, o.seconds)) { error = "--seconds needs a number of at least 0, not \"" + v + "\""; return false; }
        } else if (a == "--size") {
            if (!value(v)) return false;
            int w = 0, h = 0;
            char x = 0;
            if (std::sscanf(v.c_str(), "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') || w < 64 || h < 64 ||
                w > 8192 || h > 8192) {
                error = "--size needs WIDTHxHEIGHT between 64 and 8192, not \"" + v + "\"";
                return false;
            }
            o.width = w;
            o.height = h;
            o.sizeGiven = true;
        } else if (a == "--autoplay") o.autoplay = 1;
        else if (a.rfind("--autoplay=", 0) == 0) {
            long n;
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
    if (o.watch && o.levelFile.empty()) {
        error = "--watch needs --level FILE";
        return false;
    }
    if (!o.levelFile.empty() && (o.checkLevels || o.gallery)) {
        error = o.checkLevels ? "--level cannot be used with --check-levels; give the file to --check-levels"
                              : "--level cannot be used with --gallery";
        return false;
    }
    if (o.frames >= 0 && o.seconds >= 0) {
        error = "--frames and --seconds cannot be used together";
        return false;
    }
    return true;
}
