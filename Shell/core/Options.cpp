/*
 * Turns the command-line words into an Options value and holds the matching help text.
 * parseOptions() walks the words once from left to right; a flag sets a field, and an option with
 * a value also consumes the next word. The first mistake ends the walk with a message in the
 * result's error, so the caller must check that before using the options. When an option is
 * repeated, the last one wins.
 */
#include "core/Options.h"

#include <charconv>
#include <cstdlib>

namespace shell {

namespace {

// Succeeds only if the number uses up the whole text, so "10s" and an empty word are refused, as
// is a value that does not fit a long.
bool parseLong(const std::string& text, long& out) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// Checks the form of the number only; the limits belong to the option that calls it.
bool parseDouble(const std::string& text, double& out) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

}  // namespace

ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the following word as the value of the current option and moves the loop index
        // past it, so that it is not read as an option itself. The word is taken whatever it looks
        // like, which is what lets "--seed -5" work. At the end of the list it sets the error and
        // returns false.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                result.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        // Help does not end the walk, so a mistake later on the line is still reported in the
        // error.
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--digest") {
            o.digest = true;
        } else if (a == "--record") {
            // This break leaves the for loop, not just the branch. The lambda has already stored
            // the message by then.
            if (!value(o.record)) break;
        } else if (a == "--dev") {
            o.dev = true;
        } else if (a == "--level") {
            if (!value(o.level)) break;
        } else if (a == "--quest") {
            if (!value(o.quest)) break;
        } else if (a == "--hero") {
            if (!value(o.hero)) break;
        } else if (a == "--test-scene") {
            o.testScene = true;
        } else if (a == "--units-scene") {
            o.unitsScene = true;
        } else if (a == "--window") {
            if (!value(v)) break;
            // Splits at the first 'x': "1280x720" gives x = 4, then "1280" and "720". A second 'x'
            // would land in the height and fail to parse. The missing 'x' is tested first, because
            // the substrings need a valid position.
            auto x = v.find('x');
            long w = 0, h = 0;
            if (x == std::string::npos || !parseLong(v.substr(0, x), w) || !parseLong(v.substr(x + 1), h) ||
                w <= 0 || h <= 0) {
                result.error = "--window takes WIDTHxHEIGHT, for example 1280x720";
                break;
            }
            o.windowWidth = static_cast<int>(w);
            o.windowHeight = static_cast<int>(h);
        } else if (a == "--resources") {
            if (!value(o.resources)) break;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) break;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) break;
        } else if (a == "--script") {
            if (!value(o.script)) break;
        } else if (a == "--seed") {
            // Parsed into a local first, so the optional stays empty unless a valid seed was
            // given. That keeps "--seed 0" distinct from no seed at all.
            long seed = 0;
            if (!value(v)) break;
            if (!parseLong(v, seed)) {
                result.error = "--seed takes a whole number";
                break;
            }
            o.seed = seed;
        } else if (a == "--frames") {
            if (!value(v)) break;
            // Zero is accepted. A negative count is refused because -1, the default, means there
            // is no limit.
            if (!parseLong(v, o.frames) || o.frames < 0) {
                result.error = "--frames takes a whole number >= 0";
                break;
            }
        } else if (a == "--fixed-dt") {
            double dt = 0;
            if (!value(v)) break;
            // A frame must last more than 0 and at most 1 second, so "--fixed-dt 60", a rate given
            // by mistake, is turned down.
            if (!parseDouble(v, dt) || dt <= 0 || dt > 1) {
                result.error = "--fixed-dt takes seconds per frame, for example 0.016667";
                break;
            }
            o.fixedDt = dt;
        } else {
            result.error = "unknown option " + a;
            break;
        }
    }
    // On an error the options read before it are still filled in, and those after it keep their
    // defaults.
    return result;
}

// Kept by hand beside the parser: a new option needs a branch above and a line here. --test-scene
// and --units-scene are parsed but not listed, in line with their "hidden" notes in Options.
std::string usageText() {
    return "Usage: wallwarden [options]\n"
           "  --window WxH       window size in pixels (default 1024x768)\n"
           "  --fullscreen       start in fullscreen (F11 toggles)\n"
           "  --headless         no window and no sound device: null renderer, fixed frame time\n"
           "  --resources WORD   resource set: medium, large or xlarge (default: from the window height)\n"
           "  --data-dir DIR     where saves, settings and logs go (default $XDG_DATA_HOME/wallwarden)\n"
           "  --seed N           seed the random generator with N instead of the clock\n"
           "  --frames N         quit after N frames\n"
           "  --fixed-dt S       advance the game by S seconds every frame\n"
           "  --screenshot FILE  save the window as a PNG when quitting\n"
           "  --script FILE      play timed touches and keys from FILE\n"
           "  --stats            log frame timings every few seconds\n"
           "  --level NAME       open this battle at once (\"survival\": a generated one)\n"
           "  --quest NAME       play this story quest at once (current language, not recorded)\n"
           "  --hero NAME        the hero of that battle (Witcher, Gnome, Wizard)\n"
           "  --dev              developer keys in battles: K kills the monsters, W hits the wall, H kills "
           "the hero\n"
           "  --autoplay         the game plays the battle itself (headless: prints its result and quits)\n"
           "  --record FILE      write the run's touches and keys to FILE as a --script\n"
           "  --digest           log the battle digest once a battle second\n"
           "  --help             this text\n";
}

}  // namespace shell
