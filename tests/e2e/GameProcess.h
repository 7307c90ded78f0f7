#pragma once
// Runs the game binary as a player would start it, for end-to-end tests.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace e2e {

struct GameRun {
    int status;          // exit status, -1 when the program did not exit normally
    std::string output;  // stdout and stderr together
};

// `program <args>`; stdout and stderr captured.
inline GameRun runProgram(const std::string& program, const std::string& args) {
    std::string cmd = program + " " + args + " 2>&1";
    GameRun r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// `berrywick <args>`.
inline GameRun runGame(const std::string& args) { return runProgram(BERRYWICK_BINARY, args); }

inline std::string slurp(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

}  // namespace e2e
