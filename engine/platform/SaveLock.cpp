/*
 * Takes a non-blocking flock on a lock file inside the save folder. One process-wide record keeps
 * the open descriptor and its folder, and the lock lasts as long as that descriptor stays open.
 * Acquire fills the record after all its steps have succeeded; Release closes the descriptor and
 * empties the record.
 */
#include "engine/platform/SaveLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {
namespace {

struct Held {
    int fd = -1;
    std::filesystem::path folder;
};

Held& held() {
    static Held h;
    return h;
}

}  // namespace

SaveLock::Result SaveLock::Acquire(const std::filesystem::path& folder, std::string& detail) {
    Held& h = held();
    if (h.fd >= 0 && h.folder == folder) return Result::Held;
    // Moving to another folder gives up the old lock first, so a failure below leaves this process
    // holding neither.
    Release();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            detail = "cannot create it: " + ec.message();
            return Result::Unusable;
        }
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        detail = std::string("cannot write in it: ") + std::strerror(errno);
        return Result::Unusable;
    }
    const std::filesystem::path file = folder / kFileName;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        detail = "cannot make " + file.string() + ": " + std::strerror(errno);
        return Result::Unusable;
    }
    // The lock goes with the process: a copy that crashed or was killed holds nothing.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // close may overwrite errno, so the reason is kept before the descriptor goes.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            detail = "another copy of the game is using it";
            return Result::TakenByAnother;
        }
        detail = "cannot lock " + file.string() + ": " + std::strerror(error);
        return Result::Unusable;
    }
    h.fd = fd;
    h.folder = folder;
    return Result::Held;
}

void SaveLock::Release() {
    Held& h = held();
    // Closing the descriptor is what drops the lock; the file itself stays on disk. With nothing
    // held this does no harm.
    if (h.fd >= 0) ::close(h.fd);
    h.fd = -1;
    h.folder.clear();
}

}  // namespace engine
