#include "GameOptions.h"

#include "engine/platform/LaunchOptions.h"

namespace {

constexpr unsigned modeBit(GameOptions::Mode m) { return 1u << static_cast<unsigned>(m); }
constexpr unsigned kPlay = modeBit(GameOptions::Mode::Play), kLevels = modeBit(GameOptions::Mode::Levels),
                   kPlayLevel = modeBit(GameOptions::Mode::PlayLevel);

struct Switch {
    const char* name;
    const char* value;  // the value's name in the usage, or null for a switch without one
    const char* help;
    // The mode the switch selects, or the modes it belongs to (a mask of modeBit()); 0 for a
    // switch of any mode.
    unsigned modes;
    bool selectsMode;
    bool (*apply)(GameOptions& o, const std::string& value, std::string& error);
};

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

bool parseSet(GameOptions& o, const std::string& v, std::string& error) {
    size_t eq = v.find('=');
    if (eq == 0 || eq == std::string::npos) {
        error = "--set: expected KEY=VALUE, got " + v;
        return false;
    }
    o.settings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    return true;
}

// A level as the map shows it, 1..200.
bool parseLevel(const char* name, const std::string& v, int& out, std::string& error) {
    long long n = 0;
    if (!engine::parseIntStrict(v, n) || n < 1 || n > 200) {
        error = std::string(name) + ": expected a level from 1 to 200, got " + v;
        return false;
    }
    out = static_cast<int>(n);
    return true;
}

bool parseBot(GameOptions& o, const std::string& v, std::string& error) {
    if (v != "random" && v != "greedy") {
        error = "--bot: expected random or greedy, got " + v;
        return false;
    }
    o.bot = v;
    return true;
}

const Switch kSwitches[] = {
    {"--levels", "FIRST-LAST", "print the generated levels and exit", kLevels, true, parseLevels},
    {"--play", "LEVEL", "play level 1..200 with a bot from its pre-level panel to its end, print the outcome",
     kPlayLevel, true,
     [](GameOptions& o, const std::string& v, std::string& e) { return parseLevel("--play", v, o.playLevel, e); }},
    {"--bot", "random|greedy", "with --play: how the bot picks its moves (greedy: the most for the goal)",
     kPlayLevel, false, parseBot},
    {"--record", "FILE", "with --play: write the run as a headless script", kPlayLevel, false,
     [](GameOptions& o, const std::string& v, std::string&) { return o.record = v, true; }},
    {"--json", nullptr, "with --levels or --play: one JSON document", kLevels | kPlayLevel, false,
     [](GameOptions& o, const std::string&, std::string&) { return o.json = true; }},
    {"--budget", "N", "every level starts with N moves (1..250) instead of its own budget (for tests)",
     kPlay | kPlayLevel, false,
     [](GameOptions& o, const std::string& v, std::string& e) {
         long long n = 0;
         if (!engine::parseIntStrict(v, n) || n < 1 || n > 250) {
             e = "--budget: expected a move budget from 1 to 250, got " + v;
             return false;
         }
         o.budget = static_cast<int>(n);
         return true;
     }},
    {"--level", "N", "open the pre-level panel of level N (1..200) first", kPlay, false,
     [](GameOptions& o, const std::string& v, std::string& e) { return parseLevel("--level", v, o.startLevel, e); }},
    {"--set", "KEY=VALUE", "override a setting of settings/berrywick.ini (repeatable)", 0, false, parseSet},
    {"--help", nullptr, "this text", 0, false,
     [](GameOptions& o, const std::string&, std::string&) { return o.help = true; }},
    {"-h", nullptr, nullptr, 0, false, [](GameOptions& o, const std::string&, std::string&) { return o.help = true; }},
};

const Switch* find(const std::string& name) {
    for (const Switch& s : kSwitches)
        if (name == s.name) return &s;
    return nullptr;
}

}  // namespace

bool GameOptions::parse(const std::vector<std::string>& args, GameOptions& o, std::string& error) {
    const Switch* modeSwitch = nullptr;
    std::vector<const Switch*> modeBound;  // switches that only make sense in one mode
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
            value = args[++i];
        }
        if (s->selectsMode) {
            if (modeSwitch && modeSwitch != s) {
                error = std::string(s->name) + " and " + modeSwitch->name + " cannot be combined";
                return false;
            }
            modeSwitch = s;
            for (Mode m : {Mode::Play, Mode::Levels, Mode::PlayLevel})
                if (s->modes == modeBit(m)) o.mode = m;
        } else if (s->modes != 0) {
            modeBound.push_back(s);
        }
        if (!s->apply(o, value, error)) return false;
    }
    for (const Switch* s : modeBound) {
        if ((s->modes & modeBit(o.mode)) == 0) {
            // Name the mode switches it goes with ("--json needs --levels or --play"); a switch
            // of the plain game too is refused only beside the mode switch given.
            std::string needed;
            for (const Switch& m : kSwitches) {
                if (!m.selectsMode || (s->modes & m.modes) == 0) continue;
                needed += (needed.empty() ? "" : " or ") + std::string(m.name);
            }
            if ((s->modes & kPlay) != 0 || needed.empty()) {
                error = std::string(s->name) + " cannot be used with " + modeSwitch->name;
            } else {
                error = std::string(s->name) + " needs " + needed;
            }
            return false;
        }
    }
    return true;
}

std::string GameOptions::usage() {
    std::string out;
    for (const Switch& s : kSwitches) {
        if (!s.help) continue;
        std::string left = std::string("  ") + s.name + (s.value ? std::string(" ") + s.value : std::string());
        if (left.size() < 24) left.resize(24, ' ');
        out += left + "  " + s.help + "\n";
    }
    return out;
}
