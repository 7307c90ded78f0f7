/*
 * Takes one snapshot from text files and a directory under /proc, where a source that cannot be
 * read leaves its figure at the default.
 */
#include "engine/platform/ProcessStats.h"

#include <cstdio>

#include "engine/base/Ref.h"

#if defined(__linux__)
#include <dirent.h>
#include <unistd.h>
#endif

namespace engine {

ProcessStats ProcessStats::sample() {
    ProcessStats s;
    s.liveObjects = Ref::liveCount();
#if defined(__linux__)
    // statm: total and resident size in pages.
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        long long total = 0, resident = 0;
        // Pages become kilobytes: with 4096-byte pages, 2500 resident pages give 2500 * 4 = 10000.
        if (std::fscanf(f, "%lld %lld", &total, &resident) == 2)
            s.residentKb = resident * (sysconf(_SC_PAGESIZE) / 1024);
        std::fclose(f);
    }
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        long long kb = 0;
        // Only the RssAnon line matches the pattern; without one the figure stays -1.
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "RssAnon: %lld kB", &kb) == 1) s.anonymousKb = kb;
        std::fclose(f);
    }
    if (DIR* d = opendir("/proc/self/fd")) {
        int64_t n = 0;
        // The . and .. entries are skipped.
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') ++n;
        closedir(d);
        s.openFiles = n - 1;  // the listing's own descriptor
    }
#endif
    return s;
}

}  // namespace engine
