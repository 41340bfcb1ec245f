#pragma once
// Milliseconds since the launch time that bench/startup_timing.py passes in
// PLUVEXA_PROBE_T0_NS (CLOCK_REALTIME, nanoseconds).
#include <QString>
#include <chrono>
#include <cstdio>

inline double msSinceLaunch()
{
    // system_clock is CLOCK_REALTIME on Linux, the clock the script reads.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const double t0 = qEnvironmentVariable("PLUVEXA_PROBE_T0_NS").toDouble();
    return (double(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) - t0) / 1e6;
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
