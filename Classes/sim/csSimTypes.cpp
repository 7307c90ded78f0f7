/*
 * Gives the simulator's enums and kind numbers their text names and formats one result as a JSON
 * line. The names are looked up by position in the tables, and the formatter uses the same
 * lookups, so a changed name shows up in the output too.
 */
#include "sim/csSimTypes.h"

#include <cstdio>
#include <string>

namespace {
// Indexed by the enum's numeric value, so the order here must match csSimBotKind.
const char* const kBotNames[] = {"random", "greedy", "goal", "lookahead"};
const char* const kKindNames[] = {"clear-count", "colour-collect", "food-drop", "mire", "boss"};
// Same order as csSimEnd.
const char* const kEndNames[] = {"goals", "moves", "stuck", "frames", "crashed", "timeout", "lost"};
}  // namespace

const char* csSimBotName(csSimBotKind bot) { return kBotNames[static_cast<int>(bot) & 3]; }

// `out` is written only on a match; an unknown name leaves it as it was.
bool csSimBotFromName(const std::string& name, csSimBotKind& out) {
    for (int i = 0; i < 4; ++i) {
        if (name == kBotNames[i]) {
            out = static_cast<csSimBotKind>(i);
            return true;
        }
    }
    return false;
}

const char* csSimKindName(unsigned kind) { return kind < 5 ? kKindNames[kind] : "unknown"; }

const char* csSimEndName(csSimEnd end) {
    const unsigned i = static_cast<unsigned>(end);
    // The bound comes from the table itself, so it follows when a name is added.
    return i < sizeof kEndNames / sizeof kEndNames[0] ? kEndNames[i] : "unknown";
}

std::string csSimResultJson(const csSimResult& r) {
    char line[640];
    std::snprintf(line, sizeof line,
                  "{\"attempt\":%lld,\"level\":%d,\"kind\":%d,\"kindName\":\"%s\",\"subKind\":%d,\"seed\":%u,"
                  "\"seedNumber\":%d,\"bot\":\"%s\",\"won\":%s,\"end\":\"%s\",\"movesUsed\":%d,\"moves\":%d,"
                  "\"stars\":%d,\"score\":%d,\"goal\":%d,\"goalsLeft\":%d,\"bossLeft\":%d,\"frames\":%d,"
                  "\"reshuffles\":%d,\"propsUsed\":%d,\"assists\":%d,\"effectiveMoves\":%d,\"colours\":%d,"
                  "\"cells\":%d,\"refused\":%d,\"signal\":%d}",
                  static_cast<long long>(r.index), r.level, r.kind, csSimKindName(static_cast<unsigned>(r.kind)),
                  r.subKind, r.seed, r.seedNumber, csSimBotName(r.bot), r.won ? "true" : "false",
                  csSimEndName(r.end), r.movesUsed, r.moves, r.stars, r.score, r.goal, r.goalsLeft, r.bossLeft,
                  r.frames, r.reshuffles, r.propsUsed, r.assists, r.effectiveMoves, r.colours, r.cells, r.refused, r.signal);
    // Ends with the closing brace, which is taken off to append one more field and put back at the
    // end.
    std::string out(line);
    // The cells as [x, y] pairs, last, so that the fields before keep their places.
    out.pop_back();
    out += ",\"leftCells\":[";
    bool first = true;
    for (int i = 0; i < 81; ++i) {
        if (!r.leftCells[i]) continue;
        if (!first) out += ',';
        first = false;
        // Undoes x + 9y: flag 23 becomes [5,2]. With no flag set the list stays [].
        out += '[' + std::to_string(i % 9) + ',' + std::to_string(i / 9) + ']';
    }
    out += "]}";
    return out;
}
