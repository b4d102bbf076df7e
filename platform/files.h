#pragma once
// Files as the system keeps them: whole files read at once, files written so that a failure
// at any point (a full disk, a crash, a lost power) leaves the old file as it was, and a lock
// that tells a running program's files from those a program left behind when it died. Paths
// are the file system's own names, not 1254 text.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orvex {

// The whole of a regular file of at most `limit` bytes; nothing, with the reason in `error`
// (as the system words it), when it cannot be read or is larger.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string &path, uint64_t limit,
                                                  std::string &error);

// How far a replaced file is kept safe: at once against the end of the program (a reader finds
// the old file or the whole new one), or also against the end of the system, on the disk before
// the call returns.
enum class Durability : uint8_t { Atomic, OnDisk };

// Writes the bytes to a new file beside `path` and renames it over `path` (keeping the
// permissions of a file that was there). False, with the reason in `error`, when any step
// fails; the old file is then untouched and no new file is left.
bool ReplaceFile(const std::string &path, std::span<const uint8_t> bytes, Durability durability,
                 std::string &error);

// Removes a file if it is there; false only when it is there and stays.
bool RemoveFile(const std::string &path);

// An exclusive lock on a file, made if it is not there, held until Release or the end of the
// process: a lock that can be taken belongs to no living program.
class FileLock {
  public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Takes the lock without waiting; false when another holder has it or the file cannot be
    // made.
    bool TryLock(const std::string &path);
    bool Held() const { return fd_ >= 0; }
    // Lets the lock go, leaving the file.
    void Release();

  private:
    int fd_ = -1;
};

} // namespace orvex
