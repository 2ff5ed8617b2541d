// Helpers for tests of the hand-over between starts: a start made on a thread of its own, since it
// waits for the running application, which opens what it is handed (and, where a test makes its
// server itself, answers) through this thread's event loop; and the environment that decides where
// the endpoint lives.
#pragma once

#include "platform/gui/handover/RunningInstance.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace gui_testing {

// Sets (or, given nothing, unsets) an environment variable for its lifetime.
class ScopedEnvironment {
public:
  ScopedEnvironment(const char* name, const std::optional<std::string>& value) : m_name(name) {
    if (const char* old = std::getenv(name))
      m_old = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnvironment() {
    if (m_old)
      ::setenv(m_name, m_old->c_str(), 1);
    else
      ::unsetenv(m_name);
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
  const char* m_name;
  std::optional<std::string> m_old;
};

// A temporary folder of the test's own as the temporary folder, and no XDG_RUNTIME_DIR: the
// endpoint lives in a folder that no other test shares.
class PrivateTemporaryFolder {
public:
  std::string path() const { return m_folder.path().toStdString(); }

private:
  QTemporaryDir m_folder; // made for the user alone
  ScopedEnvironment m_temporary{"TMPDIR", m_folder.path().toStdString()};
  ScopedEnvironment m_runtime{"XDG_RUNTIME_DIR", std::nullopt};
};

// Runs a start on a thread of its own while this thread's event loop serves the running
// application; gives back how the start ended.
inline platform::gui::RunningInstance::Start startElsewhere(platform::gui::RunningInstance& start,
                                                            const std::vector<std::string>& names) {
  std::atomic<bool> done{false};
  platform::gui::RunningInstance::Start outcome = platform::gui::RunningInstance::Start::Alone;
  std::unique_ptr<QThread> thread(QThread::create([&] {
    outcome = start.start(names);
    done = true;
  }));
  thread->start();
  const bool ended = QTest::qWaitFor([&] { return done.load(); }, 20000);
  thread->wait();
  EXPECT_TRUE(ended) << "the start did not end";
  QCoreApplication::processEvents(); // what the running application was handed
  return outcome;
}

} // namespace gui_testing
