/*
 * Sets SIG_IGN as the SIGXFSZ disposition, with an empty mask and no flags, dropping whatever
 * disposition was there.
 */
#include "platform/core/FileSizeLimit.h"

#include <signal.h>

namespace platform {

void letWritesPastTheFileSizeLimitFail() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, nullptr);
}

} // namespace platform
