#pragma once
// Milliseconds since the launch time that bench/startup_timing.py passes in
// PLUVEXA_PROBE_T0_NS (CLOCK_REALTIME, nanoseconds).
#include <QString>
#include <cstdio>
#include <ctime>

inline double msSinceLaunch()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const double t0 = qEnvironmentVariable("PLUVEXA_PROBE_T0_NS").toDouble();
    return (double(now.tv_sec) * 1e9 + double(now.tv_nsec) - t0) / 1e6;
}

inline long residentKb()
{
    FILE *f = std::fopen("/proc/self/status", "r");
    char line[256];
    long kb = -1;
    while (f && std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1)
            break;
    if (f)
        std::fclose(f);
    return kb;
}
