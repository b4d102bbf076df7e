#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace orvex {

namespace {

std::string Reason() { return std::strerror(errno); }

// The whole of a write, through the short writes and interruptions a system call may make.
bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The permissions a new file gets from the process's mask.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string &path, uint64_t limit,
                                                  std::string &error) {
    // Without waiting: a named pipe would hold the open until someone writes to it; it is
    // refused below as no regular file, whose reads the flag does not change.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = Reason();
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = Reason();
    } else if (!S_ISREG(st.st_mode)) {
        error = "not a regular file";
    } else if (static_cast<uint64_t>(st.st_size) > limit) {
        error = "larger than " + std::to_string(limit) + " bytes";
    } else {
        // The size may change while it is read; no more than the limit is taken.
        bytes.resize(static_cast<size_t>(limit) + 1);
        size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                error = Reason();
                break;
            }
            if (n == 0)
                break;
            got += static_cast<size_t>(n);
        }
        bytes.resize(got);
        if (got > limit)
            error = "larger than " + std::to_string(limit) + " bytes";
    }
    ::close(fd);
    if (!error.empty())
        return std::nullopt;
    return bytes;
}

bool ReplaceFile(const std::string &path, std::span<const uint8_t> bytes, Durability durability,
                 std::string &error) {
    const bool onDisk = durability == Durability::OnDisk;
    const std::filesystem::path target(path);
    std::filesystem::path dir = target.parent_path();
    if (dir.empty())
        dir = ".";
    std::string temp = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = Reason();
        return false;
    }
    struct stat old {};
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? old.st_mode & 07777 : NewFileMode();
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && (!onDisk || ::fsync(fd) == 0);
    if (!ok)
        error = Reason();
    if (::close(fd) != 0 && ok) {
        error = Reason();
        ok = false;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        error = Reason();
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself lasts once the directory is on the disk.
    if (const int d = onDisk ? ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
        d >= 0) {
        ::fsync(d);
        ::close(d);
    }
    return true;
}

bool RemoveFile(const std::string &path) { return ::unlink(path.c_str()) == 0 || errno == ENOENT; }

FileLock::~FileLock() { Release(); }

bool FileLock::TryLock(const std::string &path) {
    Release();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void FileLock::Release() {
    if (fd_ < 0)
        return;
    ::close(fd_);
    fd_ = -1;
}

} // namespace orvex
