// orvex-soak [--seeds FIRST..LAST] [--events N] [--event-limit-ms MS] [--out DIR]
//            [--budget-seconds S]
// orvex-soak --check SCRIPT [--event-limit-ms MS] [--cut FILE [--budget-seconds S]]
//
// The seeds are a range, one seed, or a comma-separated list of both (default 1..10); N is 500,
// MS 1000, DIR soak-findings, S 60 unless given.
//
// Runs a random event script of N lines for every seed, each in a child process, with the
// records checked after every event, refused steps held to leaving the design as it was and
// every event held to the time limit. A failing script is cut down within S seconds and
// written to DIR/seed-SEED.txt, its first line the reason; ./build/orvex-replay runs it as it
// is. --check runs one such script with the same checks, and with --cut writes it cut down to
// FILE when it fails. The exit status is 1 when any script failed, 2 for a command line not
// understood.

#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/orvex-soak/soak.h"

namespace {

using namespace orvex::soak;

constexpr std::string_view kUsage =
    "usage: orvex-soak [--seeds FIRST..LAST[,...]] [--events N] [--event-limit-ms MS] [--out DIR] "
    "[--budget-seconds S]\n"
    "       orvex-soak --check SCRIPT [--event-limit-ms MS] [--cut FILE [--budget-seconds S]]\n";

struct Options {
    std::vector<uint64_t> seeds = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    int32_t events = 500;
    Limits limits;
    std::filesystem::path out = "soak-findings";
    double budgetSeconds = 60;
    std::string check;
    std::filesystem::path cut;
};

template <typename T> bool ReadNumber(std::string_view text, T &value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// More seeds than a run could ever get through are a mistake of the command line.
constexpr uint64_t kMostSeeds = 1'000'000;

// FIRST..LAST, a single seed, or a comma-separated list of both.
bool ReadSeeds(std::string_view text, std::vector<uint64_t> &seeds) {
    seeds.clear();
    while (true) {
        const size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        const size_t dots = item.find("..");
        uint64_t first = 0;
        uint64_t last = 0;
        if (dots == std::string_view::npos) {
            if (!ReadNumber(item, first))
                return false;
            last = first;
        } else if (!ReadNumber(item.substr(0, dots), first) ||
                   !ReadNumber(item.substr(dots + 2), last) || last < first ||
                   last - first >= kMostSeeds) {
            return false;
        }
        for (uint64_t seed = first; seed <= last; ++seed)
            seeds.push_back(seed);
        if (comma == std::string_view::npos)
            return true;
        text.remove_prefix(comma + 1);
    }
}

bool ReadOptions(int argc, char **argv, Options &o) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc)
            return false;
        const std::string_view value = argv[++i];
        if (arg == "--seeds") {
            if (!ReadSeeds(value, o.seeds))
                return false;
        } else if (arg == "--events") {
            if (!ReadNumber(value, o.events) || o.events < 1)
                return false;
        } else if (arg == "--event-limit-ms") {
            int64_t ms = 0;
            if (!ReadNumber(value, ms) || ms < 1)
                return false;
            o.limits.eventMicros = ms * 1000;
        } else if (arg == "--out") {
            o.out = value;
        } else if (arg == "--budget-seconds") {
            int64_t s = 0;
            if (!ReadNumber(value, s) || s < 0)
                return false;
            o.budgetSeconds = static_cast<double>(s);
        } else if (arg == "--check") {
            o.check = value;
        } else if (arg == "--cut") {
            o.cut = value;
        } else {
            return false;
        }
    }
    return true;
}

std::string Milliseconds(int64_t micros) {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(1);
    s << static_cast<double>(micros) / 1000 << " ms";
    return s.str();
}

// The fault and the line it happened on, `number` in its file; a child that could not start
// failed on no line.
std::string Headline(const Outcome &o, size_t number) {
    const std::string fault = std::string(FaultName(o.kind)) + ": " + o.reason;
    if (o.failedAt < 0)
        return fault;
    const std::string &line = o.lines[static_cast<size_t>(o.failedAt)];
    return "line " + std::to_string(number) + " (" + line + "): " + fault;
}

// The number of the failing line in the files the soak writes, whose first line is the reason.
size_t WrittenLine(const Outcome &o) { return static_cast<size_t>(o.failedAt + 2); }

// Writes a cut-down script, its first line `title` and the fault; false if it could not.
bool WriteCutDown(const std::filesystem::path &path, const std::string &title, const Outcome &m) {
    std::error_code ec;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << "# " << title << ", " << Headline(m, WrittenLine(m)) << '\n';
    for (const std::string &line : m.lines)
        file << line << '\n';
    file.close();
    return static_cast<bool>(file);
}

int Check(const Options &options) {
    std::ifstream file(options.check, std::ios::binary);
    if (!file) {
        std::cerr << "orvex-soak: cannot read " << options.check << '\n';
        return 2;
    }
    Job job;
    // The number in the file of each line run: comments and blank lines are not run.
    std::vector<size_t> numbers;
    size_t number = 0;
    for (std::string line; std::getline(file, line);) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line[first] != '#') {
            job.lines.push_back(line);
            numbers.push_back(number);
        }
    }
    const Outcome o = RunIsolated(job, options.limits);
    if (o.kind == FaultKind::None) {
        std::cout << options.check << ": " << o.lines.size() << " events, no fault";
        if (!o.micros.empty()) {
            const auto slowest = std::max_element(o.micros.begin(), o.micros.end());
            const size_t i = static_cast<size_t>(slowest - o.micros.begin());
            std::cout << ", slowest " << Milliseconds(*slowest) << " (" << o.lines[i] << ")";
        }
        std::cout << '\n';
        return 0;
    }
    std::cout << options.check << ": "
              << Headline(o, o.failedAt < 0 ? 0 : numbers[static_cast<size_t>(o.failedAt)]) << '\n';
    if (!options.cut.empty()) {
        const Outcome m = Minimise(o, options.limits, options.budgetSeconds);
        const bool written = WriteCutDown(options.cut, "orvex-soak --check " + options.check, m);
        std::cout << options.check << ": cut down to " << m.lines.size() << " of " << o.failedAt + 1
                  << " events: " << options.cut.string()
                  << (written ? "" : " (could not be written)") << '\n';
    }
    return 1;
}

int Soak(const Options &options) {
    const auto started = std::chrono::steady_clock::now();
    int32_t failures = 0;
    int64_t events = 0;
    struct Slowest {
        uint64_t seed = 0;
        size_t index = 0;
        std::string line;
        int64_t micros = -1;
    } slowest;
    for (const uint64_t seed : options.seeds) {
        Job job;
        job.generate = true;
        job.seed = seed;
        job.events = options.events;
        const Outcome o = RunIsolated(job, options.limits);
        events += static_cast<int64_t>(o.lines.size());
        size_t seedSlowest = 0;
        for (size_t i = 0; i < o.micros.size(); ++i) {
            if (o.micros[i] > o.micros[seedSlowest])
                seedSlowest = i;
            if (o.micros[i] > slowest.micros)
                slowest = {seed, i, o.lines[i], o.micros[i]};
        }
        if (o.kind == FaultKind::None) {
            std::cout << "seed " << seed << ": " << o.lines.size() << " events, ok";
            if (!o.micros.empty())
                std::cout << ", slowest " << Milliseconds(o.micros[seedSlowest]) << " (line "
                          << seedSlowest + 1 << ": " << o.lines[seedSlowest] << ")";
            std::cout << std::endl;
            continue;
        }
        ++failures;
        std::cout << "seed " << seed << ": FAILED at " << Headline(o, WrittenLine(o)) << std::endl;
        const Outcome m = Minimise(o, options.limits, options.budgetSeconds);
        const std::filesystem::path path = options.out / ("seed-" + std::to_string(seed) + ".txt");
        const bool written = WriteCutDown(path, "orvex-soak seed " + std::to_string(seed), m);
        std::cout << "seed " << seed << ": cut down to " << m.lines.size() << " of "
                  << o.failedAt + 1 << " events: " << path.string()
                  << (written ? "" : " (could not be written)") << std::endl;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "soak: " << options.seeds.size() << " seeds, " << failures << " failed, " << events
              << " events in " << static_cast<int64_t>(seconds) << " s";
    if (slowest.micros >= 0)
        std::cout << "; slowest event: seed " << slowest.seed << ", line " << slowest.index + 1
                  << " (" << slowest.line << "), " << Milliseconds(slowest.micros);
    std::cout << std::endl;
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
    Options options;
    if (!ReadOptions(argc, argv, options)) {
        std::cerr << kUsage;
        return 2;
    }
    return options.check.empty() ? Soak(options) : Check(options);
}
