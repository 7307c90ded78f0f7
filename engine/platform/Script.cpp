/*
 * Turns script text into a list of checked steps, line by line: the comment is cut off, the rest
 * is split into words, the first word picks the step, and small lambdas read the others and build
 * the error text. Nothing is run here, and parsing stops at the first bad line. Ranges are checked
 * at this point, so the driver can turn the values into frames and touches without testing them
 * again.
 */
#include "engine/platform/Script.h"

#include <sstream>

#include "engine/platform/LaunchOptions.h"

namespace engine {

namespace {
// Splitting on white space also drops the carriage return of a Windows line ending, which gets
// this far because the driver opens scripts in binary mode.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}
}  // namespace

bool parseScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error) {
    // After an error the list still holds the steps before the bad line, so callers must go by the
    // result.
    steps.clear();
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so messages give the line number an
        // editor shows.
        ++lineNo;
        // The cut is at the first # anywhere on the line, so a file or scene name cannot contain
        // one.
        auto hash = raw.find('#');
        if (hash != std::string::npos) raw.erase(hash);
        std::vector<std::string> w = words(raw);
        if (w.empty()) continue;
        const std::string prefix = "line " + std::to_string(lineNo) + ": ";
        auto fail = [&](const std::string& why) {
            error = prefix + why;
            return false;
        };
        // The word count is checked first, which keeps w[i + 1] in range: "tap 10" has 2 words
        // where 3 are needed, and the message says it got 1 number.
        auto numbers = [&](size_t count, float* out) {
            if (w.size() != count + 1)
                return fail(w[0] + " takes " + std::to_string(count) + " number(s), got " + std::to_string(w.size() - 1));
            for (size_t i = 0; i < count; ++i)
                if (!parseFloatStrict(w[i + 1], out[i])) return fail("bad number '" + w[i + 1] + "'");
            return true;
        };
        // i: the index of the value among the step's numbers (its word is w[i + 1]).
        auto point = [&](const float* v, size_t i) {
            if (v[i] < -kScriptMaxCoordinate || v[i] > kScriptMaxCoordinate)
                return fail("coordinate " + w[i + 1] + " is beyond +/-" +
                            std::to_string(static_cast<int>(kScriptMaxCoordinate)));
            return true;
        };
        // NaN does not get here, since parseFloatStrict() refuses it, so two comparisons are
        // enough.
        auto duration = [&](const char* what, float v) {
            if (v < 0) return fail(std::string(what) + " must not be negative");
            if (v > kScriptMaxSeconds)
                return fail(std::string(what) + " is longer than " +
                            std::to_string(static_cast<int>(kScriptMaxSeconds)) + " seconds");
            return true;
        };
        ScriptStep s{};
        s.line = lineNo;
        const std::string& cmd = w[0];
        if (cmd == "tap") {
            float v[2];
            // numbers() has to come first: v is uninitialised until it succeeds, and || then keeps
            // point() from reading it.
            if (!numbers(2, v) || !point(v, 0) || !point(v, 1)) return false;
            s.kind = ScriptStep::Kind::Tap;
            s.x0 = v[0];
            s.y0 = v[1];
        } else if (cmd == "drag") {
            float v[5];
            if (!numbers(5, v)) return false;
            for (size_t i = 0; i < 4; ++i)
                if (!point(v, i)) return false;
            if (!duration("drag duration", v[4])) return false;
            s.kind = ScriptStep::Kind::Drag;
            s.x0 = v[0];
            s.y0 = v[1];
            s.x1 = v[2];
            s.y1 = v[3];
            s.seconds = v[4];
        } else if (cmd == "wait") {
            float v[1];
            if (!numbers(1, v) || !duration("wait", v[0])) return false;
            s.kind = ScriptStep::Kind::Wait;
            s.seconds = v[0];
        } else if (cmd == "shot" || cmd == "tree" || cmd == "expect-scene") {
            // The command counts as a word too. A name with a space in it makes three words and is
            // refused.
            if (w.size() != 2) return fail(cmd + " takes one argument");
            s.kind = cmd == "shot" ? ScriptStep::Kind::Shot
                     : cmd == "tree" ? ScriptStep::Kind::Tree
                                     : ScriptStep::Kind::ExpectScene;
            s.text = w[1];
        } else if (cmd == "background" || cmd == "foreground") {
            if (w.size() != 1) return fail(cmd + " takes no argument");
            s.kind = cmd == "background" ? ScriptStep::Kind::Background : ScriptStep::Kind::Foreground;
        } else if (cmd == "escape" || cmd == "back") {
            if (w.size() != 1) return fail(cmd + " takes no argument");
            s.kind = cmd == "escape" ? ScriptStep::Kind::Escape : ScriptStep::Kind::Back;
        } else {
            return fail("unknown step '" + cmd + "'");
        }
        steps.push_back(std::move(s));
    }
    return true;
}

}  // namespace engine
