#pragma once

// The CPU time another process has used, read from /proc, for benchmarks
// that run the real program and watch it from outside.

#include <fstream>
#include <sstream>
#include <string>
#include <sys/types.h>
#include <unistd.h>

// User plus system time of a process, in seconds.
inline double processCpuSeconds(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // Fields after the command name, which is in parentheses and may hold blanks.
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    unsigned long utime = 0, stime = 0;
    for (int k = 3; k <= 15 && rest >> field; ++k) {
        if (k == 14)
            utime = std::stoul(field);
        if (k == 15)
            stime = std::stoul(field);
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}
