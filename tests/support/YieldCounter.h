// Counts the passes of the yield point while it lives.
#pragma once

#include "platform/core/BackgroundTask.h"

namespace testing_support {

struct YieldCounter final : platform::BackgroundTaskHook {
  YieldCounter() { platform::setBackgroundTaskHook(this); }
  ~YieldCounter() { platform::setBackgroundTaskHook(nullptr); }
  YieldCounter(const YieldCounter&) = delete;
  YieldCounter& operator=(const YieldCounter&) = delete;
  void yieldOrStop() override { ++yields; }
  int yields = 0;
};

} // namespace testing_support
