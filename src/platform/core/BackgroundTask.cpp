/*
 * Holds the one process-wide hook that yieldOrStop calls; each call replaces the hook set before.
 */
#include "platform/core/BackgroundTask.h"

namespace platform {

namespace detail {
BackgroundTaskHook* g_backgroundTaskHook = nullptr;
}

void setBackgroundTaskHook(BackgroundTaskHook* hook) { detail::g_backgroundTaskHook = hook; }

} // namespace platform
