// One measurement in the form scripts/bench gathers into its table, printed after a
// program's own lines: "@row<TAB>operation<TAB>time<TAB>floor<TAB>ratio<TAB>unit".
#pragma once

#include <cstdio>

// time and floor in unit ("ms" for times, "MB" for memory); ratio as the program computes
// it (a median of per-round ratios may differ from time / floor).
inline void BenchRow(const char* operation, double time, double floor, double ratio,
                     const char* unit = "ms")
{
    std::printf("@row\t%s\t%.3f\t%.3f\t%.2f\t%s\n", operation, time, floor, ratio, unit);
    std::fflush(stdout);
}

inline void BenchRow(const char* operation, double time, double floor, const char* unit = "ms")
{
    BenchRow(operation, time, floor, floor > 0 ? time / floor : 0.0, unit);
}
