// Running a script in a child process and checking every event of it, and cutting a failing
// script down.
//
// The child runs the lines one at a time and tells the parent through a pipe what it starts
// ("C line"), how long it took ("D microseconds"), a fault it found ("F kind reason") and the
// end ("E"). Its standard error goes to a second pipe, where a failed self-check of the core
// writes what it found before it aborts. A line that does not finish in time is ended by the
// parent.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "curves/polyline.h"
#include "platform/cp1254.h"
#include "platform/headless/headless.h"
#include "state/elements.h"
#include "state/modes.h"
#include "store/arena.h"
#include "store/check.h"
#include "store/records.h"
#include "store/selection.h"
#include "surfaces/partition.h"
#include "tools/orvex-replay/replay.h"
#include "tools/orvex-soak/soak.h"

namespace orvex::soak {

namespace {

using Clock = std::chrono::steady_clock;

int64_t MicrosSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
}

// A line that has not finished this long after the limit is taken for hung.
constexpr int64_t kHangGraceMicros = 10'000'000;
// The most of a child's standard error kept for the reason of its end.
constexpr size_t kMostErrorBytes = 1 << 16;

// ---- the child -------------------------------------------------------------------------------

void WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = write(fd, text.data(), text.size());
        if (n <= 0)
            return;
        text.remove_prefix(static_cast<size_t>(n));
    }
}

void Send(int fd, char tag, std::string_view text) {
    std::string message(1, tag);
    message += ' ';
    for (const char c : text)
        message += c == '\n' || c == '\r' ? ' ' : c;
    message += '\n';
    WriteAll(fd, message);
}

// The design: the header and the records, [ph, ph + pw), and pw with them.
std::vector<uint8_t> Design() { return {ph, ph + pw}; }

// A message box that refuses: an OK box whose caption says warning or error. The questions
// (Yes/No) ask and are no refusals.
bool Refuses(const HeadlessEvent &e) {
    if (e.kind == HeadlessEvent::Kind::Beep)
        return true;
    if (e.buttons != MessageButtons::Ok)
        return false;
    std::string caption = Cp1254ToUtf8(e.caption);
    std::transform(caption.begin(), caption.end(), caption.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<uint8_t>(c))); });
    return caption.find("uyarı") != std::string::npos || caption.find("hata") != std::string::npos;
}

std::string Describe(const HeadlessEvent &e) {
    if (e.kind == HeadlessEvent::Kind::Beep)
        return "beep";
    return "message \"" + Cp1254ToUtf8(e.caption) + " | " + Cp1254ToUtf8(e.text) + "\"";
}

// Whether a press may change the design before anything it does can be refused: the line being
// entered is ended or hidden, the living construction closed, or the active function left,
// which takes its handles and marks away. The refusal that may follow is checked only when
// none of that applies.
bool PressChangesFirst(const replay::Command &command) {
    if (command.op != replay::Op::Press)
        return false;
    // Integrate Surface unselects everything, whether it joins or refuses.
    if (ppl != 0 || lcst != 0 || command.n[0] == kCmdIntegrateSurface)
        return true;
    switch (af) {
    case kCmdThreePointPlane:
    case kCmdShifting:
    case kCmdRotation:
    case kCmdCurveSetting:
    case kCmdSurfaceCurveSetting:
    case kCmdSlidingSurface:
    case kCmdRoundingSurface:
    case kCmdPointIntegration:
    case kCmdWriting:
        return true;
    // Leaving a partition under way gives up the surface chosen, selected with its end points
    // shown.
    case kCmdSurfacePartition:
        return steps != 0;
    default:
        return af >= kCmdQuadrangle && af <= kCmdTangentPlane;
    }
}

// Whether a press in the drawing area may change the design before it can be refused: it closes
// the living construction, the Line function first ends a chain grown past its warning size
// and unselects whatever is selected before the first click of a chain, and a refusal of Surface
// Partition gives up the surface chosen (selected, its end points shown) and the marker of the
// first point.
bool AreaPressChangesFirst(const replay::Command &command) {
    const bool press = command.op == replay::Op::Down || command.op == replay::Op::Click ||
                       (command.op == replay::Op::Press && command.n[0] == kDrawingArea) ||
                       ((command.op == replay::Op::Key || command.op == replay::Op::KeyDown) &&
                        command.n[0] == kKeyEnter);
    if (!press)
        return false;
    return lcst != 0 || (af == kCmdLine && (pw > kPolylineWarning || (ppl == 0 && nso != 0))) ||
           (af == kCmdSurfacePartition && steps != 0);
}

// The lines that are surface curves, waiting for the check of their quadrilateral or not.
std::vector<uint32_t> SurfaceCurves() {
    std::vector<uint32_t> lines;
    for (const uint32_t off : RecordsOf(kTagLinecurve))
        if (Linecurve{off}.Mode() >= kModeSurfaceOverCurve)
            lines.push_back(off);
    return lines;
}

// Whether one of these lines, still where it was, is a plain curve now: the check of a surface
// curve's quadrilateral beeps as it turns one into a plain curve again, which is a change of
// the design that refuses nothing.
bool SomeFellBack(const std::vector<uint32_t> &lines) {
    return std::any_of(lines.begin(), lines.end(), [](uint32_t off) {
        return off >= floc && off < pw && ReadAt<uint8_t>(off) == kTagLinecurve &&
               ReadAt<uint32_t>(off + Record::kSelf) == off &&
               Linecurve{off}.Mode() < kModeSurfaceOverCurve;
    });
}

// Where two designs first differ.
std::string Difference(const std::vector<uint8_t> &before, const std::vector<uint8_t> &after) {
    const size_t common = std::min(before.size(), after.size());
    size_t i = 0;
    while (i < common && before[i] == after[i])
        ++i;
    return "used " + std::to_string(before.size()) + " -> " + std::to_string(after.size()) +
           ", first difference at byte " + std::to_string(i);
}

// Runs the job's lines with every check and ends the process.
[[noreturn]] void RunChild(const Job &job, const Limits &limits, int fd) {
    std::ostream quiet(nullptr);
    replay::Session session(replay::kDefaultWidth, replay::kDefaultHeight, quiet);
    replay::ReplayPlatform &host = session.host();
    std::optional<Generator> generator;
    if (job.generate)
        generator.emplace(job.seed);
    const size_t count = job.generate ? static_cast<size_t>(job.events) : job.lines.size();
    const auto Fail = [fd](FaultKind kind, const std::string &reason) {
        Send(fd, 'F', std::to_string(static_cast<int>(kind)) + " " + reason);
        _exit(0);
    };
    for (size_t i = 0; i < count; ++i) {
        const std::string line = generator ? generator->Next() : job.lines[i];
        Send(fd, 'C', line);
        const replay::Script script = replay::ReadScript(line);
        if (script.badLine != 0 || script.commands.size() != 1)
            Fail(FaultKind::Unreadable, script.reason.empty() ? "not one command" : script.reason);
        replay::Command command = script.commands[0];
        // The written file has its reason on the first line, so event i is line i + 2.
        command.line = static_cast<int32_t>(i) + 2;
        host.ClearLog();
        const bool changesFirst = PressChangesFirst(command) || AreaPressChangesFirst(command);
        const std::vector<uint8_t> before = Design();
        const std::vector<uint32_t> surfaceCurves = SurfaceCurves();
        replay::Session::Failure failure;
        const Clock::time_point start = Clock::now();
        const bool ran = session.Run(command, failure);
        const int64_t micros = MicrosSince(start);
        Send(fd, 'D', std::to_string(micros));
        if (!ran)
            Fail(FaultKind::Unreadable, failure.reason);
        if (const std::string fault = CheckInvariants(); !fault.empty())
            Fail(FaultKind::Invariant, fault);
        if (micros > limits.eventMicros)
            Fail(FaultKind::Slow, "took " + std::to_string(micros / 1000) +
                                      " ms, over the limit of " +
                                      std::to_string(limits.eventMicros / 1000) + " ms");
        const bool fellBack = SomeFellBack(surfaceCurves);
        const auto refusal = std::find_if(
            host.events.begin(), host.events.end(), [fellBack](const HeadlessEvent &e) {
                return Refuses(e) && !(fellBack && e.kind == HeadlessEvent::Kind::Beep);
            });
        if (refusal != host.events.end() && !changesFirst) {
            const std::vector<uint8_t> after = Design();
            if (after != before)
                Fail(FaultKind::Refusal, "a refused step changed the design (" +
                                             Describe(*refusal) + "; " + Difference(before, after) +
                                             ")");
        }
    }
    Send(fd, 'E', "");
    _exit(0);
}

// ---- the parent ------------------------------------------------------------------------------

// The line of a failed self-check in what the child wrote to its standard error, else its last
// line.
std::string AbortReason(const std::string &errors) {
    std::string last;
    size_t start = 0;
    while (start < errors.size()) {
        const size_t end = std::min(errors.find('\n', start), errors.size());
        const std::string line = errors.substr(start, end - start);
        if (line.find("self-check failed") != std::string::npos)
            return line;
        if (!line.empty())
            last = line;
        start = end + 1;
    }
    return last;
}

// The reason with the script line a self-check names taken away and every number written as
// '#'.
std::string Normalised(std::string_view reason) {
    std::string text(reason);
    constexpr std::string_view kContext = "script line ";
    if (const size_t at = text.find(kContext); at != std::string::npos) {
        size_t end = text.find(": ", at);
        end = end == std::string::npos ? text.size() : end + 2;
        text.erase(at, end - at);
    }
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool digit = std::isdigit(static_cast<uint8_t>(text[i])) != 0;
        if (!digit)
            out += text[i];
        else if (out.empty() || out.back() != '#')
            out += '#';
    }
    return out;
}

struct Child {
    pid_t pid = -1;
    int progress = -1;
    int errors = -1;
};

Child Start(const Job &job, const Limits &limits) {
    int progress[2];
    int errors[2];
    if (pipe(progress) != 0 || pipe(errors) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(progress[0]);
        close(errors[0]);
        dup2(errors[1], STDERR_FILENO);
        close(errors[1]);
        RunChild(job, limits, progress[1]);
    }
    close(progress[1]);
    close(errors[1]);
    if (pid < 0) {
        close(progress[0]);
        close(errors[0]);
        return {};
    }
    return {pid, progress[0], errors[0]};
}

void TakeMessage(const std::string &message, Outcome &o, bool &inFlight, bool &ended) {
    if (message.size() < 2)
        return;
    const std::string text = message.substr(2);
    switch (message[0]) {
    case 'C':
        o.lines.push_back(text);
        inFlight = true;
        break;
    case 'D':
        o.micros.push_back(std::stoll(text));
        inFlight = false;
        break;
    case 'F': {
        const size_t space = text.find(' ');
        o.kind = static_cast<FaultKind>(std::stoi(text.substr(0, space)));
        o.reason = space == std::string::npos ? std::string() : text.substr(space + 1);
        o.failedAt = static_cast<int32_t>(o.lines.size()) - 1;
        break;
    }
    case 'E':
        ended = true;
        break;
    default:
        break;
    }
}

} // namespace

std::string_view FaultName(FaultKind kind) {
    switch (kind) {
    case FaultKind::None:
        return "none";
    case FaultKind::Invariant:
        return "invariant";
    case FaultKind::Abort:
        return "abort";
    case FaultKind::Refusal:
        return "refusal";
    case FaultKind::Slow:
        return "slow";
    case FaultKind::Unreadable:
        return "unreadable";
    }
    return "?";
}

Outcome RunIsolated(const Job &job, const Limits &limits) {
    Outcome o;
    const Child child = Start(job, limits);
    if (child.pid < 0) {
        o.kind = FaultKind::Abort;
        o.reason = std::string("cannot start a child process: ") + std::strerror(errno);
        return o;
    }
    std::string buffer;
    std::string errors;
    bool inFlight = false;
    bool ended = false;
    bool hung = false;
    Clock::time_point lineStart = Clock::now();
    const int64_t hangMicros = limits.eventMicros + kHangGraceMicros;
    pollfd fds[2] = {{child.progress, POLLIN, 0}, {child.errors, POLLIN, 0}};
    int open = 2;
    while (open > 0) {
        if (poll(fds, 2, 100) < 0 && errno != EINTR)
            break;
        for (pollfd &f : fds) {
            if (f.fd < 0 || (f.revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                continue;
            char chunk[4096];
            const ssize_t n = read(f.fd, chunk, sizeof chunk);
            if (n <= 0) {
                close(f.fd);
                f.fd = -1;
                --open;
                continue;
            }
            if (f.fd == child.errors) {
                if (errors.size() < kMostErrorBytes)
                    errors.append(chunk, static_cast<size_t>(n));
                continue;
            }
            buffer.append(chunk, static_cast<size_t>(n));
            size_t end;
            while ((end = buffer.find('\n')) != std::string::npos) {
                const bool wasInFlight = inFlight;
                TakeMessage(buffer.substr(0, end), o, inFlight, ended);
                if (inFlight && !wasInFlight)
                    lineStart = Clock::now();
                buffer.erase(0, end + 1);
            }
        }
        if (inFlight && MicrosSince(lineStart) > hangMicros && !hung) {
            hung = true;
            kill(child.pid, SIGKILL);
        }
    }
    int status = 0;
    waitpid(child.pid, &status, 0);
    if (o.kind != FaultKind::None || ended)
        return o;
    o.failedAt = static_cast<int32_t>(o.lines.size()) - 1;
    if (hung) {
        o.kind = FaultKind::Slow;
        o.reason = "did not finish within " + std::to_string(hangMicros / 1000) + " ms";
        return o;
    }
    o.kind = FaultKind::Abort;
    std::string why = AbortReason(errors);
    if (WIFSIGNALED(status)) {
        const std::string signal = std::string("signal ") + std::to_string(WTERMSIG(status)) +
                                   " (" + strsignal(WTERMSIG(status)) + ")";
        o.reason = why.empty() ? signal : signal + ": " + why;
    } else {
        o.reason = "exit status " + std::to_string(WEXITSTATUS(status)) +
                   (why.empty() ? std::string() : ": " + why);
    }
    return o;
}

bool SameFault(const Outcome &a, const Outcome &b) {
    if (a.kind != b.kind)
        return false;
    // A slow event is slow whatever its time.
    return a.kind == FaultKind::Slow || Normalised(a.reason) == Normalised(b.reason);
}

Outcome Minimise(const Outcome &failing, const Limits &limits, double budgetSeconds) {
    const Clock::time_point deadline =
        Clock::now() + std::chrono::microseconds(static_cast<int64_t>(budgetSeconds * 1e6));
    // A press and the move to its element before it go together.
    std::vector<std::vector<std::string>> units;
    const auto Group = [&units](const std::vector<std::string> &lines, int32_t upTo) {
        units.clear();
        for (int32_t i = 0; i <= upTo && i < static_cast<int32_t>(lines.size()); ++i) {
            const std::string &line = lines[static_cast<size_t>(i)];
            if (line.starts_with("press ") && !units.empty() && units.back().size() == 1 &&
                units.back()[0].starts_with("move "))
                units.back().push_back(line);
            else
                units.push_back({line});
        }
    };
    Outcome best = failing;
    Group(best.lines, best.failedAt);
    for (size_t chunk = std::max<size_t>(units.size() / 2, 1); Clock::now() < deadline;) {
        bool dropped = false;
        for (size_t start = 0; start < units.size() && Clock::now() < deadline;) {
            if (units.size() <= 1)
                break;
            Job trial;
            for (size_t u = 0; u < units.size(); ++u)
                if (u < start || u >= start + chunk)
                    trial.lines.insert(trial.lines.end(), units[u].begin(), units[u].end());
            const Outcome o = RunIsolated(trial, limits);
            if (o.kind != FaultKind::None && SameFault(o, failing)) {
                best = o;
                Group(best.lines, best.failedAt);
                dropped = true;
            } else {
                start += chunk;
            }
        }
        if (chunk == 1 && !dropped)
            break;
        chunk = std::max<size_t>(chunk / 2, 1);
    }
    best.lines.resize(static_cast<size_t>(best.failedAt) + 1);
    return best;
}

} // namespace orvex::soak
