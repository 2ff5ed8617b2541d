/*
 * Takes an exclusive flock on a file, trying without blocking until the wait runs out. The file is
 * opened at the first lock call and stays open until the object is destroyed, so a lock once taken
 * lasts as long as the object does.
 */
#include "platform/gui/handover/StartLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>
#include <utility>

namespace platform::gui {

namespace {

// Short, since the holder keeps the lock only while it makes a socket.
constexpr std::chrono::milliseconds kRetryStep{10};

} // namespace

StartLock::StartLock(std::string path) : m_path(std::move(path)) {}

StartLock::~StartLock() {
  if (m_file >= 0)
    ::close(m_file);
}

bool StartLock::lock(std::chrono::milliseconds wait, std::string& why) {
  if (m_file < 0)
    m_file = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
  if (m_file < 0) {
    why = "cannot open " + m_path + ": " + std::generic_category().message(errno);
    return false;
  }
  const auto until = std::chrono::steady_clock::now() + wait;
  // EINTR is tried again like a held lock; with a wait of zero exactly one try is made.
  while (::flock(m_file, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) {
      why = "cannot lock " + m_path + ": " + std::generic_category().message(errno);
      return false;
    }
    if (std::chrono::steady_clock::now() >= until) {
      why = "another start kept " + m_path + " locked";
      return false;
    }
    // A wait of 1000 ms thus gives about a hundred tries.
    std::this_thread::sleep_for(kRetryStep);
  }
  return true;
}

} // namespace platform::gui
