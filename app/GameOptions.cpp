#include "GameOptions.h"

#include "engine/platform/LaunchOptions.h"

namespace {

struct Switch {
    const char* name;
    const char* value;  // the value's name in the usage, or null for a switch without one
    const char* help;
    // The mode the switch selects or belongs to; Play for switches of any mode.
    GameOptions::Mode mode;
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

const Switch kSwitches[] = {
    {"--levels", "FIRST-LAST", "print the generated levels and exit", GameOptions::Mode::Levels, true, parseLevels},
    {"--json", nullptr, "with --levels: one JSON document", GameOptions::Mode::Levels, false,
     [](GameOptions& o, const std::string&, std::string&) { return o.json = true; }},
    {"--set", "KEY=VALUE", "override a setting of settings/berrywick.ini (repeatable)", GameOptions::Mode::Play,
     false, parseSet},
    {"--mute", nullptr, "start without sound (no sound device is opened)", GameOptions::Mode::Play, false,
     [](GameOptions& o, const std::string&, std::string&) { return o.mute = true; }},
    {"--help", nullptr, "this text", GameOptions::Mode::Play, false,
     [](GameOptions& o, const std::string&, std::string&) { return o.help = true; }},
    {"-h", nullptr, nullptr, GameOptions::Mode::Play, false,
     [](GameOptions& o, const std::string&, std::string&) { return o.help = true; }},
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
            o.mode = s->mode;
        } else if (s->mode != Mode::Play) {
            modeBound.push_back(s);
        }
        if (!s->apply(o, value, error)) return false;
    }
    for (const Switch* s : modeBound) {
        if (s->mode != o.mode) {
            const Switch* needed = nullptr;
            for (const Switch& m : kSwitches)
                if (m.selectsMode && m.mode == s->mode) needed = &m;
            error = std::string(s->name) + " needs " + (needed ? needed->name : "another mode");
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
