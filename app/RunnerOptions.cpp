// Command-line parsing for the runner executable.
#include "RunnerOptions.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "sdks/ads/AdsStandInSettings.h"

namespace {

// Succeeds only when the whole word is one number, so "12x" and an empty word are refused. On
// false, out must not be used: the integer branch may already have stored the 12 of "12x", while
// the floating branch leaves it alone.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    try {
      std::size_t used = 0;
      double v = std::stod(std::string(text), &used);
      // stod stops quietly at the first character it cannot use and accepts "inf" and "nan", so
      // both are ruled out here: "1.5s" gives used 3 against a size of 4. Since NaN never gets
      // through, the callers' "< 0" tests are enough.
      if (used != text.size() || !std::isfinite(v)) return false;
      out = static_cast<T>(v);
      return true;
    } catch (...) {
      // stod throws when there is no number at all or the value is out of double's range; both
      // become an ordinary false, so the caller can report the word.
      return false;
    }
  } else {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // from_chars skips no spaces and takes no leading plus, and it reports a value too large for T
    // through ec instead of wrapping it. The pointer test refuses whatever is left after the
    // digits.
    return ec == std::errc() && ptr == text.data() + text.size();
  }
}

}  // namespace

// One literal kept by hand: nothing ties it to the option chain in ParseRunnerOptions, so an
// option added there needs its entry here as well.
const char* RunnerUsage() {
  return "usage: runner [--headless] [--frames N] [--seconds S] [--data-dir DIR] [--assets DIR]\n"
         "              [--seed N] [--script FILE] [--autoplay] [--log FILE] [--trace FILE]\n"
         "              [--screenshot FILE] [--fixed-step] [--msaa N] [--battery] [--fps N]\n"
         "              [--audio-out FILE] [--lang CODE] [--window WxH] [--safe-area L,T,R,B]\n"
         "              [--ads finished|skipped|failed|error|never|unavailable|noinit] [--ads-seconds S]\n"
         "              [--dev [--watch]] [--section NAME [--difficulty D]]\n"
         "              [--reduced-motion] [--tap-to-slow] [--text-scale 100|125|150] [--hazard-contrast]\n"
         "              [--sound-cues] [--contrast-report FILE]\n"
         "              [--check-levels [FROM-TO]] [--check-sections [NAME...] [--watch]] [--maps DIR]\n"
         "              [--record FILE | --replay FILE]\n"
         "       runner --map LEVEL FILE.png [--seed N] [--with-player]\n"
         "       runner --heat ANALYTICS.jsonl... FILE.png [--seed N]\n"
         "       runner --hash-password   (reads the word on standard input)\n";
}

// Works in two stages. The loop takes the words from left to right and checks each value on its
// own; the rules between options run after it, so they hold in whatever order the options were
// typed. The first problem ends parsing with error set, and the half-filled options are dropped.
// An option given twice keeps its last value, except that --check-sections adds its names to those
// already there.
std::optional<RunnerOptions> ParseRunnerOptions(int argc, char** argv, std::string& error) {
  RunnerOptions o;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Takes the next word whatever it starts with, so "--seed -5" works, and "--log --dev" logs to
    // a file called "--dev". Empty words are refused because the later rules read an empty string
    // as "option not given".
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= argc || std::string_view(argv[i + 1]).empty()) {
        error = std::string(arg) + " needs a value";
        return false;
      }
      // Moving i on keeps the loop from reading the value as an option of its own.
      out = argv[++i];
      return true;
    };
    std::string text;
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--reduced-motion") {
      o.reducedMotion = true;
    } else if (arg == "--tap-to-slow") {
      o.tapToSlow = true;
    } else if (arg == "--hazard-contrast") {
      o.hazardContrast = true;
    } else if (arg == "--sound-cues") {
      o.soundCues = true;
    } else if (arg == "--contrast-report") {
      if (!value(o.contrastReport)) return std::nullopt;
    } else if (arg == "--text-scale") {
      int n = 0;
      if (!value(text)) return std::nullopt;
      // ParseNumber comes first: n means something only once it has succeeded.
      if (!ParseNumber(text, n) || (n != 100 && n != 125 && n != 150)) {
        error = "--text-scale expects 100, 125 or 150 (percent), not \"" + text + "\"";
        return std::nullopt;
      }
      o.textScale = n;
    } else if (arg == "--fixed-step") {
      o.fixedStep = true;
    } else if (arg == "--battery") {
      o.battery = true;
    } else if (arg == "--fps") {
      int n = 0;
      if (!value(text)) return std::nullopt;
      if (!ParseNumber(text, n) || n < 1 || n > 1000) {
        error = "--fps expects frames a second, a whole number from 1 to 1000, not \"" + text + "\"";
        return std::nullopt;
      }
      o.fps = n;
    } else if (arg == "--autoplay") {
      o.autoplay = true;
    } else if (arg == "--dev") {
      o.dev = true;
    } else if (arg == "--watch") {
      o.watch = true;
    } else if (arg == "--check-levels") {
      o.checkLevels = true;
      // An optional range: N or FROM-TO, in level numbers counted from 1.
      if (i + 1 < argc && argv[i + 1][0] != '-') {
        // The word is taken only when it does not start with a dash, so in "--check-levels --maps
        // DIR" the range stays at its defaults.
        text = argv[++i];
        const std::size_t dash = text.find('-');
        std::int64_t from = 0, to = 0;
        // A lone number is both ends: the comma expression copies from into to and yields true, so
        // "7" checks 7 to 7. "3-9" splits at index 1 into "3" and "9". With "3-" the second part
        // is empty, which ParseNumber refuses.
        const bool ok = dash == std::string::npos ? ParseNumber(text, from) && (to = from, true)
                                                  : ParseNumber(std::string_view(text).substr(0, dash), from) &&
                                                        ParseNumber(std::string_view(text).substr(dash + 1), to);
        // Testing from against 1 and to against from also keeps to at 1 or more.
        if (!ok || from < 1 || to < from) {
          error = "--check-levels expects N or FROM-TO, level numbers from 1, not \"" + text + "\"";
          return std::nullopt;
        }
        o.checkFrom = from;
        o.checkTo = to;
      }
    } else if (arg == "--check-sections") {
      o.checkSections = true;
      // Optional section template names, up to the next option.
      while (i + 1 < argc && argv[i + 1][0] != '-' && argv[i + 1][0] != '\0') o.checkSectionNames.push_back(argv[++i]);
    } else if (arg == "--map") {
      if (!value(text)) return std::nullopt;
      // The level is read before the file name, so the two words must come in that order. mapLevel
      // may be written even when this fails, which does no harm because the options are not
      // returned then.
      if (!ParseNumber(text, o.mapLevel) || o.mapLevel < 1) {
        error = "--map expects a level number from 1, then the picture's file, not \"" + text + "\"";
        return std::nullopt;
      }
      if (!value(o.mapFile)) return std::nullopt;
    } else if (arg == "--with-player") {
      o.mapWithPlayer = true;
    } else if (arg == "--maps") {
      if (!value(o.mapsDir)) return std::nullopt;
    } else if (arg == "--heat") {
      // Analytics logs, then the picture's file: every word up to the next option.
      std::vector<std::string> words;
      while (i + 1 < argc && argv[i + 1][0] != '-' && argv[i + 1][0] != '\0') words.push_back(argv[++i]);
      // Two words are the least that make sense, one log and the picture. "--heat a.jsonl b.jsonl
      // out.png" reads two logs and draws into out.png.
      if (words.size() < 2) {
        error = "--heat expects one or more analytics logs, then the picture's file";
        return std::nullopt;
      }
      // The last word is copied out before pop_back removes it; what remains is exactly the logs.
      o.heatFile = words.back();
      words.pop_back();
      o.heatLogs = std::move(words);
    } else if (arg == "--section") {
      if (!value(o.section)) return std::nullopt;
    } else if (arg == "--difficulty") {
      int d = 0;
      if (!value(text)) return std::nullopt;
      if (!ParseNumber(text, d) || d < 0) {
        error = "--difficulty expects a difficulty, a whole number from 0, not \"" + text + "\"";
        return std::nullopt;
      }
      // Stored as an optional, so a difficulty of 0 still counts as given in the rule on --section
      // below.
      o.difficulty = d;
    } else if (arg == "--hash-password") {
      o.hashPassword = true;
    } else if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--frames") {
      std::int64_t n = 0;
      if (!value(text)) return std::nullopt;
      if (!ParseNumber(text, n) || n < 0) {
        error = "--frames expects a whole number of frames, not \"" + text + "\"";
        return std::nullopt;
      }
      o.frames = n;
    } else if (arg == "--msaa") {
      int n = 0;
      if (!value(text)) return std::nullopt;
      if (!ParseNumber(text, n) || (n != 0 && n != 2 && n != 4 && n != 8)) {
        error = "--msaa expects 0, 2, 4 or 8 samples, not \"" + text + "\"";
        return std::nullopt;
      }
      // 0 is a choice of its own here, no anti-aliasing, and differs from leaving the option out,
      // which leaves msaa unset.
      o.msaa = n;
    } else if (arg == "--seconds") {
      double s = 0;
      if (!value(text)) return std::nullopt;
      if (!ParseNumber(text, s) || s < 0) {
        error = "--seconds expects a number of seconds, not \"" + text + "\"";
        return std::nullopt;
      }
      o.seconds = s;
    } else if (arg == "--seed") {
      int s = 0;
      if (!value(text)) return std::nullopt;
      // Parsing into an int does the range check: 2147483647 passes and 2147483648 is refused.
      // Negative seeds are allowed.
      if (!ParseNumber(text, s)) {
        error = "--seed expects a 32-bit integer, not \"" + text + "\"";
        return std::nullopt;
      }
      o.seed = s;
    } else if (arg == "--data-dir") {
      if (!value(o.dataDir)) return std::nullopt;
    } else if (arg == "--assets") {
      if (!value(o.assetsDir)) return std::nullopt;
    } else if (arg == "--script") {
      if (!value(o.scriptFile)) return std::nullopt;
    } else if (arg == "--log") {
      if (!value(o.logFile)) return std::nullopt;
    } else if (arg == "--trace") {
      if (!value(o.traceFile)) return std::nullopt;
    } else if (arg == "--screenshot") {
      if (!value(o.screenshotFile)) return std::nullopt;
    } else if (arg == "--record") {
      if (!value(o.recordFile)) return std::nullopt;
    } else if (arg == "--replay") {
      if (!value(o.replayFile)) return std::nullopt;
    } else if (arg == "--audio-out") {
      if (!value(o.audioOutFile)) return std::nullopt;
    } else if (arg == "--window") {
      if (!value(text)) return std::nullopt;
      const std::size_t x = text.find('x');
      int w = 0, h = 0;
      // The npos test has to come first, since x + 1 would wrap round to 0 without an "x" in the
      // word. "540x960" splits at index 3 into 540 and 960; a capital X does not count as the
      // separator.
      if (x == std::string::npos || !ParseNumber(std::string_view(text).substr(0, x), w) ||
          !ParseNumber(std::string_view(text).substr(x + 1), h) || w < 64 || h < 64 || w > 8192 || h > 8192) {
        error = "--window expects WIDTHxHEIGHT in pixels, each 64 to 8192, not \"" + text + "\"";
        return std::nullopt;
      }
      o.windowWidth = w;
      o.windowHeight = h;
    } else if (arg == "--safe-area") {
      if (!value(text)) return std::nullopt;
      std::array<int, 4> insets{};
      std::size_t parts = 0, start = 0;
      bool ok = true;
      // One pass for each comma-separated part. "0,80,0,40" makes four passes and leaves parts at
      // 4; the loop ends at the part with no comma after it, or after the first bad one.
      while (ok) {
        const std::size_t comma = text.find(',', start);
        const std::string_view part =
            std::string_view(text).substr(start, comma == std::string::npos ? comma : comma - start);
        // The count is tested before insets is indexed, so a fifth number ends the loop instead of
        // writing past the array. An empty part, as in "0,,0,0" or after a trailing comma, fails
        // in ParseNumber.
        ok = parts < insets.size() && ParseNumber(part, insets[parts]) && insets[parts] >= 0 && insets[parts] <= 4096;
        ++parts;
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
      // Catches too few numbers: "0,80" parses cleanly but stops with parts at 2.
      ok = ok && parts == insets.size();
      if (!ok) {
        error = "--safe-area expects four pixel counts LEFT,TOP,RIGHT,BOTTOM (0 to 4096), not \"" + text + "\"";
        return std::nullopt;
      }
      o.safeArea = insets;
    } else if (arg == "--lang") {
      if (!value(o.lang)) return std::nullopt;
    } else if (arg == "--ads") {
      if (!value(o.adsMode)) return std::nullopt;
      if (!PellorAds::ParseAdsMode(o.adsMode)) {
        error =
            "--ads expects finished, skipped, failed, error, never, unavailable or noinit, not \"" + o.adsMode + "\"";
        return std::nullopt;
      }
    } else if (arg == "--ads-seconds") {
      if (!value(text)) return std::nullopt;
      if (!ParseNumber(text, o.adsSeconds) || o.adsSeconds < 0) {
        error = "--ads-seconds expects a number of seconds, not \"" + text + "\"";
        return std::nullopt;
      }
    } else {
      // Stray words end up here too, as there are no positional arguments outside the options that
      // collect several words.
      error = "unknown option \"" + std::string(arg) + "\"";
      return std::nullopt;
    }
  }
  if (o.checkLevels && o.checkSections) {
    error = "--check-levels and --check-sections are separate runs: give one of them";
    return std::nullopt;
  }
  if (o.difficulty && o.section.empty()) {
    error = "--difficulty says which difficulty the --section template is drawn at: give --section NAME too";
    return std::nullopt;
  }
  if (!o.section.empty() && (o.checkLevels || o.checkSections)) {
    error = "--section plays one section; the checker chooses its own runs (--check-sections NAME checks one)";
    return std::nullopt;
  }
  if (!o.contrastReport.empty() && o.headless) {
    error =
        "--contrast-report measures rendered pixels: it needs the window (SDL_VIDEODRIVER=offscreen without a display)";
    return std::nullopt;
  }
  // --check-levels does not count as a reason to watch; only --dev and --check-sections do.
  if (o.watch && !o.dev && !o.checkSections) {
    error = "--watch is for development: give --dev, or --check-sections to check again on every change";
    return std::nullopt;
  }
  if (o.watch && !o.audioOutFile.empty()) {
    error = "--audio-out records one run; it cannot be used with --watch, which restarts the game";
    return std::nullopt;
  }
  // Each term is a bool that adds 0 or 1, so --map together with --check-levels gives 2 and is
  // refused. The two checkers share one term because giving both was already turned down above.
  if (!o.mapFile.empty() + !o.heatFile.empty() + (o.checkLevels || o.checkSections) > 1) {
    error = "--map, --heat and the level checker are separate runs: give one of them";
    return std::nullopt;
  }
  if (o.mapWithPlayer && o.mapFile.empty()) {
    error = "--with-player draws the built-in player's run on a map: give --map LEVEL FILE too";
    return std::nullopt;
  }
  if (!o.mapsDir.empty() && !o.checkLevels && !o.checkSections) {
    error = "--maps DIR has the level checker draw what it checks: give --check-levels or --check-sections";
    return std::nullopt;
  }
  if (o.Mapping() && (o.watch || !o.section.empty() || !o.scriptFile.empty())) {
    error = "--map and --heat draw levels as built; they take no --watch, --section or --script";
    return std::nullopt;
  }
  // Maps are drawn headless; the built-in player plays the run of --with-player.
  if (o.Mapping()) {
    // autoplay is overwritten, not added to: a map without --with-player has it off even if
    // --autoplay was given.
    o.headless = true;
    o.autoplay = o.mapWithPlayer;
  }
  // The chain below names only the first clash it finds. seed is tested for being present, so
  // --seed 0 clashes as well. This has to run before the checker's line further down switches
  // autoplay on, or --check-levels would be reported as --autoplay.
  if (!o.replayFile.empty()) {
    // What was played comes from the replay, not from the command line.
    const char* clash = !o.recordFile.empty()              ? "--record"
                        : !o.scriptFile.empty()            ? "--script"
                        : o.autoplay                       ? "--autoplay"
                        : o.checkLevels || o.checkSections ? "the level checker"
                        : o.Mapping()                      ? "--map and --heat"
                        : o.watch                          ? "--watch"
                        : !o.section.empty()               ? "--section"
                        : o.seed                           ? "--seed"
                        : !o.lang.empty()                  ? "--lang"
                        : o.tapToSlow                      ? "--tap-to-slow"
                                                           : nullptr;
    if (clash) {
      error = std::string("--replay plays what was recorded, with its own input and settings: leave out ") + clash;
      return std::nullopt;
    }
  }
  // The checker plays headless with the built-in player.
  if (o.checkLevels || o.checkSections) o.headless = o.autoplay = true;
  // Comes after the steps that force headless, so a screenshot is also refused for maps and
  // checker runs, not only when --headless was typed.
  if (!o.screenshotFile.empty() && o.headless) {
    error = "--screenshot needs the window; it cannot be used with --headless";
    return std::nullopt;
  }
  return o;
}
