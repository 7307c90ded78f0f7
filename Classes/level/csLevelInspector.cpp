/*
 * Generates levels in order and writes each requested one as text or JSON. The entry function
 * checks the range, resets the shared generator state, puts a temporary boss table in place and
 * then drives one csGD object through setData from level 1 to the last. Both output forms read
 * that object after each call and share the same kind names, goal sentence and board rows, so they
 * agree with each other. Text goes out level by level, while JSON is collected in a writer and
 * printed at the end. The boss source that was set before is put back on the way out.
 */
#include "level/csLevelInspector.h"

#include <string>

#include "base/h_permutation.h"
#include "base/zu_rand.h"
#include "engine/base/Json.h"
#include "level/csBossTable.h"
#include "level/csGD.h"

namespace {

constexpr int kLevels = 200;

// The order of the names has to follow the values of the kinds in csGD; a value beyond the table
// gives "?".
const char* kindName(unsigned kind) {
    static const char* const names[5] = {"clear-count", "colour-collect", "food-drop", "mire", "boss"};
    return kind < 5 ? names[kind] : "?";
}


// '+' a cell, '.' no cell, '~' a cell under mire, 'v' an exit cell of food; top row first.
std::string boardRow(const csGD& gd, int y) {
    std::string row;
    for (int x = 0; x < 9; ++x) {
        const h_pos p(x, y);
        char c = '.';
        // Marks apply only to positions that exist, so a mire stamp that fell on a gap still shows
        // as '.'. Where several marks apply, the exit wins over mire and mire over the plain cell.
        if (gd.exists(x, y)) {
            c = '+';
            if (gd.kind == csGD::kindMire && gd.mireMask[p] == 0) c = '~';
            for (const h_pos& e : gd.exitCells) {
                if (e == p) c = 'v';
            }
        }
        row += c;
    }
    return row;
}

// Reads the slots of goals that the setup of this kind fills: class 0 for pieces and colours,
// class 1 for boss lives, class 2 for food and mire. A new goal layout in set2Tt0 to set2Tt4 needs
// the same change here.
std::string goalText(const csGD& gd) {
    // The longest text is the boss sentence, about 72 characters with two ten-digit numbers and
    // seven colours, so it fits.
    char buf[96];
    std::string s;
    auto add = [&](const char* text) {
        if (!s.empty()) s += ", ";
        s += text;
    };
    switch (gd.kind) {
        case csGD::kindClear:
            std::snprintf(buf, sizeof buf, "clear %u pieces", gd.goals[0][0]);
            add(buf);
            break;
        case csGD::kindCollect:
            for (int c = 1; c <= 7; ++c) {
                if (gd.goals[0][c] == 0) continue;
                std::snprintf(buf, sizeof buf, "colour %d x %u", c, gd.goals[0][c]);
                add(buf);
            }
            break;
        case csGD::kindFood:
            // Food types run from 1 to 5, the values type2_setTag lets through.
            for (int t = 1; t <= 5; ++t) {
                if (gd.goals[2][t] == 0) continue;
                std::snprintf(buf, sizeof buf, "food %d x %u", t, gd.goals[2][t]);
                add(buf);
            }
            break;
        case csGD::kindMire:
            std::snprintf(buf, sizeof buf, "clear %u mire cells", gd.goals[2][csGD::mireType]);
            add(buf);
            break;
        default: {
            std::string colours;
            for (int c = 1; c <= 7; ++c) {
                // On a boss level a colour entry holds the mark and not a count, so it is compared
                // with the mark. Entry 0 is the boss number and is left out of this loop.
                if (gd.goals[0][c] == static_cast<unsigned>(csGD::bossColourMark)) {
                    if (!colours.empty()) colours += ' ';
                    colours += std::to_string(c);
                }
            }
            std::snprintf(buf, sizeof buf, "defeat boss %u with %u lives, boss colours %s", gd.goals[0][0],
                          gd.goals[1][0], colours.c_str());
            add(buf);
            break;
        }
    }
    return s;
}

void printText(const csGD& gd, FILE* out) {
    std::string colours;
    for (int i = 0; i < gd.colourCount; ++i) {
        if (i) colours += ' ';
        colours += std::to_string(gd.colours[i]);
    }
    std::string hard;
    for (int c : gd.hardColours) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%s%d (%.3f)", hard.empty() ? "" : ", ", c, gd.hardness[c]);
        hard += buf;
    }
    // gd.level counts from 0 and the printed number from 1.
    std::fprintf(out, "level %u: %s, sub-kind %u, %d colours (%s), hard colours %s, moves %u\n", gd.level + 1,
                 kindName(gd.kind), gd.subKind, gd.colourCount, colours.c_str(), hard.empty() ? "none" : hard.c_str(),
                 gd.moves);
    std::fprintf(out, "  goals: %s\n", goalText(gd).c_str());
    // Row 8 is the top of the board, so rows are printed downwards to y = 0.
    for (int y = 8; y >= 0; --y) {
        std::string row = boardRow(gd, y);
        std::fputs("  ", out);
        for (int x = 0; x < 9; ++x) {
            std::fputc(row[static_cast<size_t>(x)], out);
            std::fputc(x < 8 ? ' ' : '\n', out);
        }
    }
}

void writeJson(engine::JsonWriter& w, const csGD& gd) {
    w.beginObject();
    w.key("level").value(static_cast<int>(gd.level + 1));
    w.key("kind").value(static_cast<int>(gd.kind));
    w.key("kindName").value(kindName(gd.kind));
    w.key("subKind").value(static_cast<int>(gd.subKind));
    w.key("colourCount").value(gd.colourCount);
    w.key("colours").beginArray(true);
    for (int i = 0; i < gd.colourCount; ++i) w.value(gd.colours[i]);
    w.endArray();
    w.key("hardColours").beginArray();
    for (int c : gd.hardColours) {
        w.beginObject().key("colour").value(c).key("hardness").value(static_cast<double>(gd.hardness[c])).endObject();
    }
    w.endArray();
    w.key("moves").value(static_cast<int>(gd.moves));
    w.key("clearRate").value(static_cast<double>(gd.clearRate));
    w.key("goals").beginArray();
    for (int cls = 0; cls < 4; ++cls) {
        for (int t = 0; t < 8; ++t) {
            // Writes the raw non-zero entries, whatever the kind. On a boss level the counts in
            // class 0 are therefore the boss number and the colour marks, not pieces; goalText
            // gives the readable form.
            if (gd.goals[cls][t] == 0) continue;
            w.beginObject().key("class").value(cls).key("type").value(t);
            w.key("count").value(static_cast<int>(gd.goals[cls][t])).endObject();
        }
    }
    w.endArray();
    w.key("goalText").value(goalText(gd));
    w.key("cells").value(gd.cellCount());
    w.key("mireCells").value(gd.kind == csGD::kindMire ? gd.mireCount() : 0);
    w.key("exits").beginArray(true);
    for (const h_pos& e : gd.exitCells) {
        w.beginArray(true).value(e.x).value(e.y).endArray();
    }
    w.endArray();
    w.key("board").beginArray();
    for (int y = 8; y >= 0; --y) w.value(boardRow(gd, y));
    w.endArray();
    w.endObject();
}

}  // namespace

int csLevelInspector(int first, int last, bool hasSeed, uint64_t seed, bool json, FILE* out) {
    // Checked before any shared state is touched, so a refused range leaves the generator as it
    // was and writes nothing to out.
    if (first < 1 || last < first || last > kLevels) {
        std::fprintf(stderr, "levels: expected FIRST-LAST with 1 <= FIRST <= LAST <= %d, got %d-%d\n", kLevels, first,
                     last);
        return 2;
    }
    // Without a given seed the clock is cut to its low 31 bits. The value is printed, and passing
    // it back as the seed repeats the run.
    const uint64_t base = hasSeed ? seed : static_cast<uint64_t>(zu_now() & 0x7FFFFFFF);

    // As at launch: a fresh generator state, seeded, then a new player's boss table.
    zu_srand(zu_fixed_seed(base, 0));
    // The permutations and the last kind outlive a single level, so they are reset along with the
    // seed; otherwise the same seed could give other levels after earlier use in this process.
    h_permutation<1, 7>::restart();
    h_permutation<0, 9>::restart();
    csGD::lastKind = 0;
    uint8_t bossLevels[csBossTable::slotCount];
    uint8_t bossPictures[csBossTable::slotCount];
    // Drawn after the seeding and before the first level. Moving it would shift the random
    // sequence and change the levels that a seed gives.
    csBossTable::makeSlots(bossLevels, bossPictures);
    const csBossTable bosses(bossLevels);
    // bosses is a local object, so the generator must not keep a pointer to it after the return;
    // the earlier source is kept here and set again at the end.
    const csBossSource* previous = csGD::bossSource();
    csGD::setBossSource(&bosses);

    engine::JsonWriter w;
    if (json) {
        w.beginObject();
        w.key("seed").value(std::to_string(base));  // a string: 64-bit seeds do not fit a JSON number
        w.key("first").value(first);
        w.key("last").value(last);
        w.key("levels").beginArray();
    } else {
        std::fprintf(out, "# levels %d-%d, seed %llu\n", first, last, static_cast<unsigned long long>(base));
        std::fprintf(out, "# board, top row first: + cell, . no cell, ~ cell under mire, v exit for food\n");
    }

    csGD gd;
    for (int n = 1; n <= last; ++n) {
        // Levels before first are generated as well and then skipped, because their draws move the
        // sequence on. Asking for 50-60 thus gives the same level 50 as asking for 1-60.
        gd.setData(static_cast<unsigned>(n - 1));
        if (n < first) continue;
        if (json) {
            writeJson(w, gd);
        } else {
            printText(gd, out);
        }
    }

    if (json) {
        w.endArray();
        w.endObject();
        std::fputs(w.str().c_str(), out);
        std::fputc('\n', out);
    }
    csGD::setBossSource(previous);
    return 0;
}
