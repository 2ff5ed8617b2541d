// The cooperative yield point that long loops pass; a no-op unless the GUI installs a hook.
#pragma once

namespace platform {

// What the hook throws when the user wants the loop's work no more: its window is being closed or
// the application quits. Not an error: no error handler takes it, and nobody is told of it; the
// place that started the work ends it quietly.
struct StopRequested {};

// What the yield point calls. The GUI's list refresh is one: it shows new rows and lets the window
// system in now and then. It may throw StopRequested.
class BackgroundTaskHook {
public:
  virtual void yieldOrStop() = 0;

protected:
  ~BackgroundTaskHook() = default;
};

// Installs the hook (nullptr removes it); it is not owned and must be removed before it goes. The
// GUI sets it once at start-up.
void setBackgroundTaskHook(BackgroundTaskHook* hook);

namespace detail {
extern BackgroundTaskHook* g_backgroundTaskHook;
}

// Called once per pass of every reading loop: lets the hook show new rows and the window system in,
// and throws StopRequested when the loop's work is wanted no more. Must stay cheap when no hook is set.
inline void yieldOrStop() {
  if (BackgroundTaskHook* hook = detail::g_backgroundTaskHook)
    hook->yieldOrStop();
}

} // namespace platform
