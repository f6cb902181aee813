/*
 * Turns the argument list into a CommandLine, or into an error text and no result. Parse walks the
 * arguments once, checking each value as it is read, and tests combinations of options only after
 * the loop, so the order of options does not matter. It prints nothing and acts on no option, not
 * even --help; that is left to the caller.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/LevelIndex.h"

namespace cp {
namespace {
// Accepts text only if strtod consumes all of it, so "12x" fails while "1e3" gives 1000. errno is
// cleared first because strtod sets it on a range error but never resets it. The isfinite test
// refuses "inf" and "nan", which strtod itself accepts.
bool ParseNumber(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtod(text.c_str(), &end);
  return errno == 0 && end && *end == '\0' && std::isfinite(out);
}
}  // namespace

// Returns a string literal, so the caller must not free it. The option names and limits are
// repeated by hand from Parse and have to be changed together with it.
const char* CommandLine::Usage() {
  return "usage: checkpoint [options]\n"
         "  --headless           run without a window, sound device or GL, as fast as possible\n"
         "  --seconds S          stop after S seconds of game time in the first scene (exit 0)\n"
         "  --data-dir DIR       where preferences and the analytics log are kept\n"
         "  --assets DIR         the assets directory (default: the one built with the game)\n"
         "  --scene NAME         start in scene NAME (after half a second of splash)\n"
         "  --level N            store \"CurrentLevel\" = N (0-based) and start \"GamePlay\"\n"
         "  --validate           check every scene and prefab, then exit 0 (valid) or 2\n"
         "  --walkthrough FILE   play a scripted walkthrough; exit 1 if an expectation fails\n"
         "  --screenshot FILE    render one frame to a PNG (with --after S)\n"
         "  --shots DIR          with --walkthrough: write its screenshot steps as PNGs in DIR\n"
         "  --after S            the screenshot shows the frame after S seconds of game time\n"
         "  --stop-at-frame N    stop the process (SIGSTOP) right after frame N has ended, so\n"
         "                       that a crash-safety test can kill it exactly there\n"
         "  --soak SEED          play random input across every menu and level for --seconds S\n"
         "                       (default 60) of game time (needs --data-dir); exit 1 if the\n"
         "                       game logged a fault\n"
         "  --render-scale F     draw the 3D world at F (0.25 to 1) of the window's size, then\n"
         "                       scale it up; the UI stays sharp (default: the display settings)\n"
         "  --help               show this text\n"
         "exit status: 0 success, 1 a walkthrough expectation failed, 2 bad input or start-up "
         "error, 128 + N stopped by signal N (SIGTERM, SIGINT; the progress is saved)\n";
}

// On failure `error` holds one message and the result is empty; on success `error` is left
// untouched. A repeated option overwrites its earlier value, so the last one wins. An unknown
// option fails the parse even when --help is also given.
std::optional<CommandLine> CommandLine::Parse(int argc, char** argv, std::string& error) {
  CommandLine cl;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the next argument and moves the loop's own index past it, so the value is not read
    // again as an option. Whatever follows is taken, even text starting with "--": "--data-dir
    // --headless" names a directory called "--headless".
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = "option " + arg + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    auto number = [&](double& out, bool nonNegative) {
      std::string text;
      // A missing value has already set its own message in value(), so it is passed on unchanged.
      if (!value(text)) return false;
      if (!ParseNumber(text, out) || (nonNegative && out < 0)) {
        error = "option " + arg + " needs a " + (nonNegative ? "non-negative " : "") +
                "number, not \"" + text + "\"";
        return false;
      }
      return true;
    };
    std::string s;
    double d = 0;
    if (arg == "--headless") {
      cl.headless = true;
    } else if (arg == "--validate") {
      cl.validate = true;
    } else if (arg == "--help" || arg == "-h") {
      cl.help = true;
    } else if (arg == "--seconds") {
      if (!number(d, true)) return std::nullopt;
      cl.seconds = d;
    } else if (arg == "--after") {
      if (!number(d, true)) return std::nullopt;
      cl.after = d;
    } else if (arg == "--soak") {
      if (!number(d, true)) return std::nullopt;
      // Whole seeds from 1 to 2^53 pass. Above that limit a double can no longer hold every whole
      // number, so different seeds could merge into one.
      if (d != std::floor(d) || d < 1 || d > 9007199254740992.0) {
        error = "option --soak needs a whole number from 1 as its seed";
        return std::nullopt;
      }
      cl.soak = static_cast<uint64_t>(d);
    } else if (arg == "--render-scale") {
      if (!number(d, true)) return std::nullopt;
      if (d < 0.25 || d > 1) {
        error = "option --render-scale needs a number from 0.25 to 1";
        return std::nullopt;
      }
      cl.renderScale = d;
    } else if (arg == "--level") {
      if (!number(d, true)) return std::nullopt;
      // number() has already refused negatives, so only fractions and the upper end remain: 2.5
      // fails, and so does kLevelCount itself, since levels count from 0. Checking before the cast
      // matters because converting an out-of-range double to int is undefined.
      if (d != std::floor(d) || d >= kLevelCount) {
        error = "option --level needs a level index from 0 to " + std::to_string(kLevelCount - 1);
        return std::nullopt;
      }
      cl.level = static_cast<int>(d);
    } else if (arg == "--stop-at-frame") {
      if (!number(d, true)) return std::nullopt;
      // The upper limit keeps the value well inside long long, so the cast below is exact.
      if (d != std::floor(d) || d < 1 || d > 1e12) {
        error = "option --stop-at-frame needs a frame number from 1 to 10^12";
        return std::nullopt;
      }
      cl.stopAtFrame = static_cast<long long>(d);
    } else if (arg == "--data-dir") {
      if (!value(s)) return std::nullopt;
      cl.dataDir = s;
    } else if (arg == "--assets") {
      if (!value(s)) return std::nullopt;
      cl.assetsDir = s;
    } else if (arg == "--scene") {
      if (!value(s)) return std::nullopt;
      cl.scene = s;
    } else if (arg == "--walkthrough") {
      if (!value(s)) return std::nullopt;
      cl.walkthrough = s;
    } else if (arg == "--screenshot") {
      if (!value(s)) return std::nullopt;
      cl.screenshot = s;
    } else if (arg == "--shots") {
      if (!value(s)) return std::nullopt;
      cl.shots = s;
    } else {
      error = "unknown option \"" + arg + "\" (see --help)";
      return std::nullopt;
    }
  }
  // The checks from here on compare options with each other and stop at the first conflict, so one
  // message is reported even if several apply.
  if (cl.scene && cl.level) {
    error = "--scene and --level cannot be combined (--level starts \"GamePlay\")";
    return std::nullopt;
  }
  if (cl.shots && !cl.walkthrough) {
    error = "--shots only applies to --walkthrough";
    return std::nullopt;
  }
  if (cl.soak && (cl.walkthrough || cl.scene || cl.level || cl.screenshot)) {
    error =
        "--soak plays its own tour: it cannot be combined with --walkthrough, --scene, "
        "--level or --screenshot";
    return std::nullopt;
  }
  // The soak unlocks every level and spends cash: never in the player's own store.
  if (cl.soak && !cl.dataDir) {
    error = "--soak needs --data-dir: it plays into the store kept there";
    return std::nullopt;
  }
  if (cl.after && !cl.screenshot) {
    error = "--after only applies to --screenshot";
    return std::nullopt;
  }
  // Options that were not given keep the defaults of CommandLine. The 60 seconds that the usage
  // text promises for --soak are not filled in here.
  return cl;
}

}  // namespace cp
