// Timing of the calling thread's work from the kernel's own accounts.
#include "tests/support/thread_clock.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

namespace {

// /proc/stat counts in hundredths of a second and the kernel charges a processor's time in whole
// timer ticks of up to 10 ms: its figure can fall behind the wall clock by this much with nothing
// taken away at all.
constexpr double kAccountingSlackMs = 20;

double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

ThreadClock::ThreadClock() { Restart(); }

void ThreadClock::Restart() {
    ReadProcessors(&start_);
    ReadThread(&start_);
    start_.wall = std::chrono::steady_clock::now();
}

ThreadTimes ThreadClock::Elapsed() const {
    Reading end;
    end.wall = std::chrono::steady_clock::now();
    ReadThread(&end);
    ReadProcessors(&end);

    ThreadTimes times;
    times.wall_ms = Ms(end.wall - start_.wall);
    const double cpu = end.cpu_ms - start_.cpu_ms;
    const double taken = TakenByHostMs(start_, end);
    times.busy_ms = std::max(0.0, cpu - taken);
    if (start_.waited_ms >= 0 && end.waited_ms >= 0) {
        // What the host takes while the thread waits in line is already counted as waiting, so
        // no more than the processor time comes off.
        const double waited = end.waited_ms - start_.waited_ms;
        times.own_ms = std::max(0.0, times.wall_ms - waited - std::min(taken, cpu));
    } else {
        times.own_ms = times.busy_ms;
    }
    return times;
}

void ThreadClock::ReadThread(Reading* reading) {
    reading->processor = sched_getcpu();
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    reading->cpu_ms =
        static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    reading->waited_ms = -1;
    // The second figure: nanoseconds spent ready to run while no processor was free.
    if (FILE* file = std::fopen("/proc/thread-self/schedstat", "r")) {
        unsigned long long running = 0, waiting = 0;
        if (std::fscanf(file, "%llu %llu", &running, &waiting) == 2) {
            reading->waited_ms = static_cast<double>(waiting) / 1e6;
        }
        std::fclose(file);
    }
}

void ThreadClock::ReadProcessors(Reading* reading) {
    reading->accounted_ms.clear();
    const double ms_per_unit = 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    std::ifstream stat("/proc/stat");
    std::string line;
    while (std::getline(stat, line)) {
        // "cpuN user nice system idle iowait irq softirq steal ...": the total line has no N, and
        // steal (the host's own report of time taken) is left out so that it counts as taken.
        if (line.size() < 4 || line.compare(0, 3, "cpu") != 0 ||
            !std::isdigit(static_cast<unsigned char>(line[3]))) {
            continue;
        }
        unsigned processor = 0;
        unsigned long long user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0,
                           softirq = 0;
        if (std::sscanf(line.c_str(), "cpu%u %llu %llu %llu %llu %llu %llu %llu", &processor, &user,
                        &nice, &system, &idle, &iowait, &irq, &softirq) != 8) {
            continue;
        }
        if (processor >= reading->accounted_ms.size()) {
            reading->accounted_ms.resize(processor + 1, -1);
        }
        reading->accounted_ms[processor] =
            static_cast<double>(user + nice + system + idle + iowait + irq + softirq) * ms_per_unit;
    }
    reading->accounted_at = std::chrono::steady_clock::now();
}

double ThreadClock::TakenByHostMs(const Reading& start, const Reading& end) {
    const double span = Ms(end.accounted_at - start.accounted_at);
    double taken = 0;
    // The processors the thread was seen on; one it visited only in between goes unnoticed.
    for (int processor : {start.processor, end.processor}) {
        if (processor < 0 || static_cast<size_t>(processor) >= start.accounted_ms.size() ||
            static_cast<size_t>(processor) >= end.accounted_ms.size()) {
            continue;
        }
        const double before = start.accounted_ms[static_cast<size_t>(processor)];
        const double after = end.accounted_ms[static_cast<size_t>(processor)];
        if (before < 0 || after < 0) continue;
        taken = std::max(taken, span - (after - before) - kAccountingSlackMs);
    }
    return taken;
}
