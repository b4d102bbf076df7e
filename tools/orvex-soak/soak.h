#pragma once
// The random-event soak: seeded random event scripts, in the replay script language, run event
// by event on the headless platform, each script in a child process of its own so that an
// abort of the self-checking core or a crash is reported rather than ending the soak.
//
// After every event the records are checked, a refused step (a warning or error message box,
// or a beep) must leave the design as it was, and the event must finish within a time limit.
// A failing script is cut down to the events that still make it fail and written to a file
// that ./build/orvex-replay runs as it is.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::soak {

// What went wrong with an event.
enum class FaultKind : uint8_t {
    None,
    Invariant,  // CheckInvariants found a fault after the event
    Abort,      // the process stopped: a failed self-check, a crash or another signal
    Refusal,    // a refused step changed the design
    Slow,       // the event took longer than the limit
    Unreadable, // the line could not be run (a press on an element that takes none now)
};
std::string_view FaultName(FaultKind kind);

struct Limits {
    int64_t eventMicros = 1'000'000;
};

// A script to run: generated as it goes from a seed, or given line by line.
struct Job {
    bool generate = false;
    uint64_t seed = 0;
    int32_t events = 0;
    std::vector<std::string> lines;
};

// What a run did: every line it started (the failing one last), the time of each line that
// finished, and the first fault with the index of its line.
struct Outcome {
    std::vector<std::string> lines;
    std::vector<int64_t> micros;
    FaultKind kind = FaultKind::None;
    std::string reason;
    int32_t failedAt = -1;
};

// Runs a job in a child process and waits for it.
Outcome RunIsolated(const Job &job, const Limits &limits);

// Whether two faults are the same one: the same kind and the same reason but for numbers
// (offsets and line numbers change as events are dropped).
bool SameFault(const Outcome &a, const Outcome &b);

// The shortest script found within `budgetSeconds` that still fails as `failing` did: events
// are dropped from the front and the middle, in ever smaller runs, while the fault stays.
// Returns the outcome of the shortest failing run.
Outcome Minimise(const Outcome &failing, const Limits &limits, double budgetSeconds);

// Makes the script lines of one seed, one event at a time, from the state the program is in
// after the previous ones: presses on what can take a press now, clicks, drags, keys, typing
// and answers, mostly in the sequences a user builds a design with.
class Generator {
  public:
    explicit Generator(uint64_t seed);
    ~Generator();
    Generator(const Generator &) = delete;
    Generator &operator=(const Generator &) = delete;
    std::string Next();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace orvex::soak
