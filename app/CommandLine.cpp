/*
 * Turns the argument list into a CommandLine in one pass from left to right, starting from the
 * struct's defaults. A flag just sets its member; an option with a value takes the next argument,
 * and numbers are converted and checked for range before they are stored. The first thing wrong
 * fills the error text and ends the parse with nullopt, so the caller never gets half-read
 * options. An option given twice keeps its last value.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

namespace jetline {
namespace {

// The whole text must be the number: "12x" stops at the x, short of end, and fails, as do an empty
// text, a leading space or plus sign, and a value too large for T.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool ParseFloat(const std::string& text, float& out) {
    // from_chars for float is in GCC 12's library, but keep the check explicit.
    try {
        std::size_t used = 0;
        out = std::stof(text, &used);
        // stof accepts "inf" and "nan", hence the finite check. It also stops quietly at the first
        // character it cannot use: "0.016s" gives used = 5 against a size of 6 and fails.
        return used == text.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

}  // namespace

// The defaults quoted here are typed by hand: 540x960 repeats the members of CommandLine, 1/60
// GameApp::DEFAULT_HEADLESS_STEP and GameScene GameStart::DEFAULT_SCENE, so a change there needs
// one here.
const char* CommandLine::Usage() {
    return "Usage: jetline [options]\n"
           "  --headless          run without a window (fixed step, scripted input)\n"
           "  --data-dir DIR      keep saves and logs in DIR instead of the per-user directory\n"
           "  --dev               development behaviour: frame-time readout, developer panel,\n"
           "                      debug frame rate, debug level (off in the player's build)\n"
           "  --fixed-dt S        advance every frame by S seconds (default 1/60 headless)\n"
           "  --frames N          stop after N frames\n"
           "  --input FILE        replay pointer and app events from a JSON list\n"
           "                      ({\"frame\": 30, \"type\": \"down\", \"x\": 200, \"y\": 400}; types: down,\n"
           "                      move, up, pause, resume, quit), or from a recorded run:\n"
           "                      {\"seed\": N, \"screen\": [540, 960], \"fixed_dt\": 0.016666668,\n"
           "                      \"events\": [...]} (options given here win over the file's)\n"
           "  --seed N            seed the shared random generator with N (0 to 4294967295), so\n"
           "                      runs with the same input end alike\n"
           "  --record FILE       write this run's pointer and app events, seed, screen and time\n"
           "                      steps to FILE as an input file that replays it\n"
           "  --screen WxH        screen size in pixels (default 540x960)\n"
           "  --screenshot FILE   write a PNG of the last frame (window backend)\n"
           "  --log-file FILE     also write log lines to FILE\n"
           "  --scene NAME        start the scene NAME of the build's scene list (default GameScene)\n"
           "  --dev-panel         open the developer panel at start (F1 toggles it; needs --dev\n"
           "                      in the player's build, window backend)\n"
           "  --stats             at the end of the run (also on quit or Ctrl+C) log one line of\n"
           "                      frame costs over frames 61 on: processor time of the frame step\n"
           "                      (mean, p50, p99, max) and heap allocations per frame\n"
           "  --help              show this text\n";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Fetches the argument after the current option. One starting with "--" is taken for the
        // next option, so "--record --stats" is an error and not a file named --stats; a single
        // dash passes, so "--frames -5" gets the message about whole numbers.
        auto value = [&](std::string& out) {
            // An empty value would quietly stand for the default (for --data-dir, the player's own saves).
            if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0) {
                error = fmt::format("Option {} needs a value; see jetline --help.", arg);
                return false;
            }
            // Moving i past the value keeps the loop from reading it as an option: with --frames
            // at 3, the value is at 4 and the loop goes on at 5.
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--dev") {
            options.dev = true;
        } else if (arg == "--help" || arg == "-h") {
            // Only noted here: the arguments after it are still checked, and a wrong one gives its
            // error in place of the usage text.
            options.help = true;
        } else if (arg == "--data-dir") {
            if (!value(options.dataDir)) return std::nullopt;
        } else if (arg == "--fixed-dt") {
            float dt = 0.0f;
            if (!value(text)) return std::nullopt;
            if (!ParseFloat(text, dt) || dt <= 0.0f || dt > 1.0f) {
                error = fmt::format("--fixed-dt wants seconds between 0 and 1, like 0.016; got '{}'.", text);
                return std::nullopt;
            }
            options.fixedDt = dt;
        } else if (arg == "--frames") {
            long long n = 0;
            if (!value(text)) return std::nullopt;
            if (!ParseNumber(text, n) || n < 1) {
                error = fmt::format("--frames wants a whole number of 1 or more; got '{}'.", text);
                return std::nullopt;
            }
            options.frames = n;
        } else if (arg == "--input") {
            if (!value(options.inputFile)) return std::nullopt;
        } else if (arg == "--screen") {
            if (!value(text)) return std::nullopt;
            const auto x = text.find('x');
            int w = 0, h = 0;
            // For "540x960" x is 3, so the parts are "540" and "960". A second x, as in
            // "540x960x2", leaves "960x2", which ParseNumber refuses.
            if (x == std::string::npos || !ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h) ||
                w < 16 || h < 16 || w > 8192 || h > 8192) {
                error = fmt::format("--screen wants WIDTHxHEIGHT in pixels, like 540x960; got '{}'.", text);
                return std::nullopt;
            }
            options.screenWidth = w;
            options.screenHeight = h;
            options.screenGiven = true;
        } else if (arg == "--seed") {
            unsigned long long seed = 0;
            if (!value(text)) return std::nullopt;
            // Read in 64 bits, so 4294967296 still parses and is turned down by the limit, and the
            // cast below loses nothing. "-1" fails in ParseNumber, as from_chars takes no minus
            // for an unsigned type.
            if (!ParseNumber(text, seed) || seed > 0xFFFFFFFFull) {
                error = fmt::format("--seed wants a whole number from 0 to 4294967295; got '{}'.", text);
                return std::nullopt;
            }
            options.seed = static_cast<std::uint32_t>(seed);
        } else if (arg == "--record") {
            if (!value(options.recordFile)) return std::nullopt;
        } else if (arg == "--screenshot") {
            if (!value(options.screenshotFile)) return std::nullopt;
        } else if (arg == "--log-file") {
            if (!value(options.logFile)) return std::nullopt;
        } else if (arg == "--dev-panel") {
            options.devPanel = true;
        } else if (arg == "--stats") {
            options.stats = true;
        } else if (arg == "--scene") {
            if (!value(options.scene)) return std::nullopt;
        } else {
            error = fmt::format("Unknown option '{}'; see jetline --help.", arg);
            return std::nullopt;
        }
    }
    // Checked after the loop, since the two options may come in either order.
    if (options.headless && !options.screenshotFile.empty()) {
        error = "--screenshot needs the window backend; leave out --headless to take one.";
        return std::nullopt;
    }
    return options;
}

}  // namespace jetline
