// The lock that a start holds while it looks for the running application and, finding none, becomes
// it. The system's file lock goes with the process that held it, so a lock file left behind (by a
// process that died, or holding anything at all) is never waited on.
#pragma once

#include <chrono>
#include <string>

namespace platform::gui {

class StartLock {
public:
  // Opens (or makes) the lock file, for the user alone; not locked yet.
  explicit StartLock(std::string path);
  ~StartLock();
  StartLock(const StartLock&) = delete;
  StartLock& operator=(const StartLock&) = delete;

  // Waits for the lock until the time is up; false, with the reason in why, when another holds it
  // still or the file cannot be opened.
  bool lock(std::chrono::milliseconds wait, std::string& why);

private:
  std::string m_path;
  int m_file = -1; // the lock goes when it is closed
};

} // namespace platform::gui
