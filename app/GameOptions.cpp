/*
 * Parses the game's own switches from one table, kSwitches, which also supplies the usage text and
 * the wording of mode errors. parse() looks each argument up, lets the row's `apply` store the
 * value in GameOptions, and checks only after the last argument whether the switches fit the mode.
 * Rules that also depend on the engine's options are kept apart in agreesWith() and
 * boardHeadless(). A new switch needs a row in the table and, if its value has rules, a small
 * parser beside the others.
 */
#include "GameOptions.h"

#include "engine/platform/LaunchOptions.h"

namespace {

// Gives each mode a bit of its own, so one mask can name several modes, as --bot does for three.
constexpr unsigned bit(GameOptions::Mode m) { return 1u << static_cast<unsigned>(m); }
// Zero cannot be mistaken for a mode's mask, because bit() never gives 0.
constexpr unsigned kAnyMode = 0;

struct Switch {
    const char* name;
    const char* value;  // the value's name in the usage, or null for a switch without one
    const char* help;
    // A mode switch selects `selects`; other switches belong to the modes of the mask `modes`
    // (kAnyMode: to every mode).
    bool selectsMode;
    GameOptions::Mode selects;
    unsigned modes;
    // Stores the value and returns true, or returns false with `error` set. A switch without a
    // value gets an empty string.
    bool (*apply)(GameOptions& o, const std::string& value, std::string& error);
};

// "7" means 7 to 7 and "3-9" means 3 to 9; "9-3" is refused. The upper limit keeps both numbers
// within an int.
bool parseLevels(GameOptions& o, const std::string& v, std::string& error) {
    auto dash = v.find('-');
    long long first = 0, last = 0;
    bool ok = dash == std::string::npos
                  ? engine::parseIntStrict(v, first) && (last = first, true)
                  : engine::parseIntStrict(v.substr(0, dash), first) && engine::parseIntStrict(v.substr(dash + 1), last);
    if (!ok || first < 1 || last < first || last > 100000) {
        error = "--levels: expected FIRST-LAST, got " + v;
        return false;
    }
    o.levelsFirst = static_cast<int>(first);
    o.levelsLast = static_cast<int>(last);
    return true;
}

// Splits at the first '=', so "a=b=c" sets a to "b=c", and "a=" sets an empty value. A missing key
// is refused. Each use adds a pair, in the order given.
bool parseSet(GameOptions& o, const std::string& v, std::string& error) {
    size_t eq = v.find('=');
    if (eq == 0 || eq == std::string::npos) {
        error = "--set: expected KEY=VALUE, got " + v;
        return false;
    }
    o.settings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    return true;
}

// The value of switch `name` as a whole number from `low` to `high` into `out`; `what` names it in
// the error.
bool parseWhole(const char* name, const char* what, long long low, long long high, const std::string& v, int& out,
                std::string& error) {
    // `out` is written only on success. The limits passed in must fit an int, since the result is
    // cast down to one.
    long long n = 0;
    if (!engine::parseIntStrict(v, n) || n < low || n > high) {
        error = std::string(name) + ": " + what + " must be a whole number from " + std::to_string(low) + " to " +
                std::to_string(high) + ", not '" + v + "'";
        return false;
    }
    out = static_cast<int>(n);
    return true;
}

bool parseBoard(GameOptions& o, const std::string& v, std::string& error) {
    return parseWhole("--board", "LEVEL", 1, 200, v, o.boardLevel, error);
}

// 0 is a valid number of moves. Giving the switch at all asks for the bot, which is why the flag
// is set whatever the number; boardHeadless() reads it.
bool parseMoves(GameOptions& o, const std::string& v, std::string& error) {
    if (!parseWhole("--moves", "K", 0, 1000000, v, o.boardMoves, error)) return false;
    o.boardBotSwitch = true;
    return true;
}

bool parseBot(GameOptions& o, const std::string& v, std::string& error) {
    if (v != "random" && v != "greedy") {
        error = "--bot: the bot is random or greedy, not '" + v + "'";
        return false;
    }
    o.bot = v;
    o.boardBotSwitch = true;
    return true;
}

// A level as the map shows it.
bool parseLevel(const char* name, const std::string& v, int& out, std::string& error) {
    // --play and --level share this; `name` makes the error speak of the switch that was typed.
    return parseWhole(name, "LEVEL", 1, 200, v, out, error);
}

bool parseBudget(GameOptions& o, const std::string& v, std::string& error) {
    return parseWhole("--budget", "N", 1, 250, v, o.budget, error);
}

bool parseSoak(GameOptions& o, const std::string& v, std::string& error) {
    return parseWhole("--soak", "SECONDS", 1, 604800, v, o.soakSeconds, error);
}

using M = GameOptions::Mode;

// The order of the rows is the order of the usage text and of the modes listed in an error. Rows
// that select a mode carry an empty mask, which parse() does not read; in the other rows `selects`
// is a filler and is not read either.
const Switch kSwitches[] = {
    {"--levels", "FIRST-LAST", "print the generated levels and exit", true, M::Levels, 0, parseLevels},
    {"--board", "LEVEL", "play one level's board (1..200): in the window, or headless by a bot", true, M::Board, 0,
     parseBoard},
    {"--moves", "K", "with --board: the bot plays K moves (10)", false, M::Play, bit(M::Board), parseMoves},
    {"--bot", "random|greedy", "with --board, --play or --soak: how the bot picks its move (greedy)", false, M::Play,
     bit(M::Board) | bit(M::PlayLevel) | bit(M::Soak), parseBot},
    {"--shot", "FILE.png", "with --board and --render offscreen: the screen after the last move", false, M::Play,
     bit(M::Board),
     [](GameOptions& o, const std::string& v, std::string&) {
         // A screenshot implies the bot's board. The assignment is also the return value, so one
         // statement sets the flag and reports success; other rows use the same form.
         o.boardShot = v;
         return o.boardBotSwitch = true;
     }},
    {"--play", "LEVEL", "play level 1..200 from its pre-level panel to its end with a bot; print the outcome", true,
     M::PlayLevel, 0,
     [](GameOptions& o, const std::string& v, std::string& e) { return parseLevel("--play", v, o.playLevel, e); }},
    {"--soak", "SECONDS",
     "play level after level with a bot for SECONDS (1..604800) of wall time; print samples of memory, live "
     "objects and open files; exit 1 if any grew",
     true, M::Soak, 0, parseSoak},
    {"--record", "FILE", "with --play: write the run as a headless script", false, M::Play, bit(M::PlayLevel),
     [](GameOptions& o, const std::string& v, std::string&) { return o.record = v, true; }},
    {"--from-menu", nullptr, "with --play: start at the main menu and reach the level through the map", false,
     M::Play, bit(M::PlayLevel), [](GameOptions& o, const std::string&, std::string&) { return o.fromMenu = true; }},
    {"--json", nullptr, "with --levels: one JSON document; with --board: one object per move; with --play: one object",
     false, M::Play, bit(M::Levels) | bit(M::Board) | bit(M::PlayLevel),
     [](GameOptions& o, const std::string&, std::string&) { return o.json = true; }},
    {"--level", "N", "open the pre-level panel of level N (1..200) first", false, M::Play, bit(M::Play),
     [](GameOptions& o, const std::string& v, std::string& e) { return parseLevel("--level", v, o.startLevel, e); }},
    {"--budget", "N", "every level starts with N moves (1..250) instead of its own budget", false, M::Play,
     bit(M::Play) | bit(M::PlayLevel) | bit(M::Soak), parseBudget},
    {"--set", "KEY=VALUE", "override a setting of settings/berrywick.ini (repeatable)", false, M::Play, kAnyMode,
     parseSet},
    {"--mute", nullptr, "start without sound (no sound device is opened)", false, M::Play, kAnyMode,
     [](GameOptions& o, const std::string&, std::string&) { return o.mute = true; }},
    {"--help", nullptr, "this text", false, M::Play, kAnyMode,
     [](GameOptions& o, const std::string&, std::string&) { return o.help = true; }},
    {"-h", nullptr, nullptr, false, M::Play, kAnyMode,
     [](GameOptions& o, const std::string&, std::string&) { return o.help = true; }},
};

// Matches the whole name exactly. The pointer leads into the static table, so it stays valid and
// two results can be compared by address.
const Switch* find(const std::string& name) {
    for (const Switch& s : kSwitches)
        if (name == s.name) return &s;
    return nullptr;
}

}  // namespace

// `o` is not reset, so what no switch sets keeps the value the caller gave it, the mode included.
// On false, switches before the bad one have already been applied.
bool GameOptions::parse(const std::vector<std::string>& args, GameOptions& o, std::string& error) {
    const Switch* modeSwitch = nullptr;
    std::vector<const Switch*> modeBound;  // switches that only make sense in some modes
    for (size_t i = 0; i < args.size(); ++i) {
        const Switch* s = find(args[i]);
        if (!s) {
            error = "unknown argument: " + args[i];
            return false;
        }
        std::string value;
        if (s->value) {
            if (i + 1 >= args.size()) {
                error = std::string(s->name) + " needs a value";
                return false;
            }
            // The next argument is taken as it is, even if it looks like a switch: "--record
            // --json" records to a file named "--json".
            value = args[++i];
        }
        if (s->selectsMode) {
            // The same mode switch may be repeated, the later value winning; two different ones
            // are refused.
            if (modeSwitch && modeSwitch != s) {
                error = std::string(s->name) + " and " + modeSwitch->name + " cannot be combined";
                return false;
            }
            modeSwitch = s;
            o.mode = s->selects;
        } else if (s->modes != kAnyMode) {
            // Judged after the loop, because the mode may be named later: "--moves 5 --board 3" is
            // as good as the other order.
            modeBound.push_back(s);
        }
        if (!s->apply(o, value, error)) return false;
    }
    // Only a bot's board has moves to print.
    if (o.mode == Mode::Board && o.json) o.boardBotSwitch = true;
    // The first switch that does not fit ends the parse. In play mode with no mode switch,
    // "--moves 5" gives "--moves needs --board"; beside --board, "--budget 9" gives "--budget
    // cannot be used with --board".
    for (const Switch* s : modeBound) {
        if (s->modes & bit(o.mode)) continue;
        // A switch of the game itself is refused only beside the mode switch given.
        if ((s->modes & bit(Mode::Play)) && modeSwitch) {
            error = std::string(s->name) + " cannot be used with " + modeSwitch->name;
            return false;
        }
        // Lists the mode switches that would allow this one, so --bot alone reports "needs --board
        // or --play or --soak". The list is empty if no switch selects a fitting mode, hence the
        // general wording below.
        std::string needed;
        for (const Switch& m : kSwitches)
            if (m.selectsMode && (s->modes & bit(m.selects))) needed += (needed.empty() ? "" : " or ") + std::string(m.name);
        error = std::string(s->name) + " needs " + (needed.empty() ? std::string("another mode") : needed);
        return false;
    }
    return true;
}

// Kept out of parse() because it needs the engine's options as well. In the body `engine` is the
// parameter, which hides the namespace of that name.
bool GameOptions::agreesWith(const engine::LaunchOptions& engine, std::string& error) const {
    if (mode == Mode::Board && !boardShot.empty() && engine.render != "offscreen") {
        error = "--shot needs --render offscreen";
        return false;
    }
    return true;
}

// Any one of these is enough. Besides --headless, an offscreen render or a tree path, that means a
// switch that asks for the bot, or --json with --board.
bool GameOptions::boardHeadless(const engine::LaunchOptions& engine) const {
    return engine.headless || boardBotSwitch || engine.render == "offscreen" || !engine.treePath.empty();
}

std::string GameOptions::usage() {
    std::string out;
    for (const Switch& s : kSwitches) {
        // A row without help, such as -h, works but is not listed.
        if (!s.help) continue;
        std::string left = std::string("  ") + s.name + (s.value ? std::string(" ") + s.value : std::string());
        // Only shorter text is padded, as resize would cut a longer one. "  --mute" grows from 8
        // to 24 characters, so the help texts line up.
        if (left.size() < 24) left.resize(24, ' ');
        out += left + "  " + s.help + "\n";
    }
    return out;
}
