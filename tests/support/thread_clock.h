// Timing of a stretch of work on the calling thread with what a busy test machine adds taken
// out, so that a check on time judges the program and not the machine it runs on.
#pragma once
#include <chrono>
#include <vector>

struct ThreadTimes {
    // As a clock on the wall saw it.
    double wall_ms = 0;
    // The thread working or blocked (asleep, waiting for a lock, a file or a name lookup), without
    // the time it waited for a processor and the time the host took its processor away. Where the
    // system does not say how long the thread waited, this is busy_ms.
    double own_ms = 0;
    // Processor time, without the time the host took the processor away.
    double busy_ms = 0;
};

// Started on construction. Linux only: the figures come from /proc.
//
// Why the host: in a virtual machine the host can stop a processor (for 100 ms at a time on a
// loaded test runner, or for part of every few milliseconds) while the thread on it stays
// "running", and the guest counts that time as the thread's processor time and not as waiting.
// Only the processor's own tick accounting in /proc/stat stops with it, so its shortfall against
// the wall clock shows the time taken away. That accounting is coarse: a stop shorter than about
// 20 ms goes unnoticed, and about that much of a longer one stays in the figures.
class ThreadClock {
public:
    ThreadClock();
    void Restart();
    // Since construction or the last Restart; can be read any number of times.
    ThreadTimes Elapsed() const;

private:
    struct Reading {
        std::chrono::steady_clock::time_point wall;
        double cpu_ms = 0;
        double waited_ms = -1;  // for a processor; -1 when unknown
        int processor = -1;
        // /proc/stat: each processor's accounted time (steal excluded) and when it was read.
        std::vector<double> accounted_ms;
        std::chrono::steady_clock::time_point accounted_at;
    };
    static void ReadThread(Reading* reading);
    static void ReadProcessors(Reading* reading);
    static double TakenByHostMs(const Reading& start, const Reading& end);

    Reading start_;
};
