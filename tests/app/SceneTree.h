/*
 * Parses JSON text into a tree of nodes held by value, in one forward pass. parse() walks the
 * top-level object and hands the "root" value to a Reader, which calls itself once per child; all
 * steps share one cursor and one failed flag, and the flag ends the loops. Keys may come in any
 * order, and unknown ones are read past. Check Tree::ok before relying on the content. The search
 * methods return pointers into the tree, so the Tree must outlive them.
 */
#pragma once
// Reads the scene tree a headless run writes (--tree, the script's `tree`) back into nodes, so
// that tests ask for a node by name or class and read its text, tag and visibility.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace scenetree {

struct Node {
    std::string cls, name, text;
    // Stays -1 when the JSON gives no tag, so findTag(-1) finds the first untagged node.
    int tag = -1;
    bool visible = true;
    std::vector<Node> children;

    // The first node at or below this one (depth first) with that name; null when none.
    const Node* find(const std::string& n) const {
        // The node itself is tested before its children, so a parent wins over a descendant of the
        // same name.
        if (name == n) return this;
        for (const Node& c : children)
            if (const Node* f = c.find(n)) return f;
        return nullptr;
    }
    const Node* findTag(int t) const {
        if (tag == t) return this;
        for (const Node& c : children)
            if (const Node* f = c.findTag(t)) return f;
        return nullptr;
    }
    // Counts this node as well as everything below it, whether visible or not.
    int count(const std::string& className) const {
        int n = cls == className ? 1 : 0;
        for (const Node& c : children) n += c.count(className);
        return n;
    }
};

struct Tree {
    std::string scene;
    int frame = 0;
    Node root;
    // Set only at the end of parse(); every early return leaves it false, though other fields may
    // already be filled.
    bool ok = false;
};

namespace detail {

// A small reader for the writer's JSON: objects, arrays, strings, numbers, true, false, null.
struct Reader {
    // A reference, not a copy: the text must outlive the reader.
    const std::string& s;
    size_t i = 0;
    bool failed = false;

    void ws() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\r' || s[i] == '\t')) ++i;
    }
    // Skips whitespace, then consumes c only if it is next. On a mismatch the cursor stays on the
    // other character, so callers can use it to test for optional tokens.
    bool eat(char c) {
        ws();
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    std::string str() {
        ws();
        std::string out;
        if (i >= s.size() || s[i] != '"') {
            failed = true;
            return out;
        }
        for (++i; i < s.size() && s[i] != '"'; ++i) {
            if (s[i] == '\\' && i + 1 < s.size()) {
                ++i;
                switch (s[i]) {
                    case 'n': out += '\n'; break;
                    case 't': out += '\t'; break;
                    case 'u': out += '?'; i += 4; break;
                    default: out += s[i]; break;
                }
            } else {
                out += s[i];
            }
        }
        ++i;
        return out;
    }
    // Skips any value; returns its text for scalars.
    std::string scalar() {
        ws();
        if (i < s.size() && s[i] == '"') return str();
        if (i < s.size() && (s[i] == '{' || s[i] == '[')) {
            skipCompound();
            return std::string();
        }
        size_t start = i;
        while (i < s.size() && s[i] != ',' && s[i] != '}' && s[i] != ']' && s[i] != ' ' && s[i] != '\n') ++i;
        return s.substr(start, i - start);
    }
    // Counts brackets of both sorts together: {"a":[1,2]} takes depth through 1, 2, 1, 0 and
    // leaves the cursor just after the last brace. Brackets inside strings don't count.
    void skipCompound() {
        int depth = 0;
        bool inString = false;
        for (; i < s.size(); ++i) {
            char c = s[i];
            if (inString) {
                // Steps over the escaped character, so \" does not end the string.
                if (c == '\\') ++i;
                else if (c == '"') inString = false;
                continue;
            }
            if (c == '"') inString = true;
            if (c == '{' || c == '[') ++depth;
            if (c == '}' || c == ']') {
                if (--depth == 0) {
                    ++i;
                    return;
                }
            }
        }
    }
    Node node() {
        Node n;
        if (!eat('{')) {
            failed = true;
            return n;
        }
        if (eat('}')) return n;
        do {
            const std::string key = str();
            if (!eat(':')) {
                failed = true;
                return n;
            }
            if (key == "children") {
                if (!eat('[')) {
                    failed = true;
                    return n;
                }
                // An empty array has to be ruled out first, since node() fails on anything but an
                // opening brace.
                if (!eat(']')) {
                    do n.children.push_back(node());
                    while (!failed && eat(','));
                    if (!eat(']')) failed = true;
                }
            } else {
                // Read before the key is looked at, so that an unknown key's value is consumed
                // too.
                const std::string v = scalar();
                if (key == "class") n.cls = v;
                else if (key == "name") n.name = v;
                else if (key == "text") n.text = v;
                else if (key == "tag") n.tag = std::atoi(v.c_str());
                else if (key == "visible") n.visible = v == "true";
            }
        } while (!failed && eat(','));
        if (!eat('}')) failed = true;
        return n;
    }
};

}  // namespace detail

inline Tree parse(const std::string& json) {
    Tree t;
    detail::Reader r{json};
    if (!r.eat('{')) return t;
    do {
        const std::string key = r.str();
        if (!r.eat(':')) return t;
        if (key == "root") {
            r.ws();
            // A root that is not an object, such as null, is passed over and leaves the default
            // node.
            if (r.i < json.size() && json[r.i] == '{') t.root = r.node();
            else r.scalar();
        } else {
            const std::string v = r.scalar();
            if (key == "scene") t.scene = v;
            else if (key == "frame") t.frame = std::atoi(v.c_str());
        }
    } while (!r.failed && r.eat(','));
    t.ok = !r.failed && r.eat('}');
    return t;
}

}  // namespace scenetree
