// The cooperative yield point that long loops pass; a no-op unless the GUI installs a hook.
#pragma once

namespace platform {

using BackgroundTaskHook = void (*)();

// Installs the hook (nullptr removes it). The GUI sets it once at start-up.
void setBackgroundTaskHook(BackgroundTaskHook hook);

namespace detail {
extern BackgroundTaskHook g_backgroundTaskHook;
}

// Called once per pass of every reading loop; must stay cheap when no hook is set.
inline void backgroundTask() {
  if (detail::g_backgroundTaskHook)
    detail::g_backgroundTaskHook();
}

} // namespace platform
