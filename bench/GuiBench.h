// What the benchmarks that run inside the application on the offscreen platform share: the dialogs
// answered without a user. GuiBenchMain.cpp starts the application once and runs them in it.
#pragma once

#include "support/RecordedDialogs.h"

namespace bench {

testing_support::RecordedDialogs& dialogs();

} // namespace bench
