#include "document/recovery.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>

#include "document/designfile.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "state/modes.h"
#include "store/arena.h"
#include "store/undo.h"

namespace orvex {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kRunPrefix = "run-";
constexpr std::string_view kLockSuffix = ".lock";

// This run: its directory (empty while there is none), its name there and its lock.
std::string dir;
std::string run;
FileLock lock;

// The design as it was when it was last written to the recovery file.
bool written = false;
uint32_t writtenSteps = 0;
uint32_t writtenEnd = 0;
uint8_t writtenHeader[kHeaderSize];

std::string LockOf(const std::string &name) {
    return (fs::path(dir) / (name + std::string(kLockSuffix))).string();
}
std::string DesignOf(const std::string &name) {
    return (fs::path(dir) / (name + std::string(kDesignSuffix))).string();
}

// A name no other run has had: the time of the start and a random number.
std::string NewRunName() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    std::random_device random;
    return std::string(kRunPrefix) + std::to_string(ns) + "-" + std::to_string(random());
}

void Forget() {
    dir.clear();
    run.clear();
    written = false;
}

bool SameAsWritten() {
    return written && writtenSteps == recordedSteps && writtenEnd == pw &&
           std::memcmp(writtenHeader, mem, kHeaderSize) == 0;
}

} // namespace

void StartRecovery() {
    if (!dir.empty())
        return;
    dir = platform().StateDirectory();
    if (dir.empty())
        return;
    run = NewRunName();
    if (!lock.TryLock(LockOf(run)))
        Forget();
}

std::vector<std::string> AbandonedDesigns() {
    std::vector<std::pair<fs::file_time_type, std::string>> found;
    if (dir.empty())
        return {};
    std::error_code ec;
    for (const fs::directory_entry &e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        if (!name.starts_with(kRunPrefix) || !name.ends_with(kLockSuffix))
            continue;
        const std::string other = name.substr(0, name.size() - kLockSuffix.size());
        FileLock probe;
        if (other == run || !probe.TryLock(e.path().string()))
            continue; // a run that is still going
        probe.Release();
        const std::string design = DesignOf(other);
        const fs::file_time_type when = fs::last_write_time(design, ec);
        if (ec)
            RemoveFile(e.path().string()); // it changed nothing worth keeping
        else
            found.emplace_back(when, design);
    }
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a > b; });
    std::vector<std::string> paths;
    for (const auto &f : found)
        paths.push_back(f.second);
    return paths;
}

void DiscardAbandoned(const std::string &path) {
    RemoveFile(path);
    RemoveFile(fs::path(path).replace_extension(kLockSuffix).string());
}

void KeepRecovery() {
    if (dir.empty())
        return;
    if (changed == 0) {
        if (written && RemoveFile(DesignOf(run)))
            written = false;
        return;
    }
    if (SameAsWritten())
        return;
    // A write that fails (a full disk) is tried again at the next change, not at every event.
    std::string error;
    ReplaceFile(DesignOf(run), EncodeDesign(), Durability::Atomic, error);
    written = true;
    writtenSteps = recordedSteps;
    writtenEnd = pw;
    std::memcpy(writtenHeader, mem, kHeaderSize);
}

void EndRecovery() {
    if (dir.empty())
        return;
    RemoveFile(DesignOf(run));
    lock.Release();
    RemoveFile(LockOf(run));
    Forget();
}

void AbandonRecovery() {
    lock.Release();
    Forget();
}

} // namespace orvex
