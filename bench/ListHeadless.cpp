// Lists one file headless and reports the outcome on stderr, for whole-process timing.
#include "platform/core/PlatformErrors.h"
#include "support/HeadlessWindow.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  testing_support::HeadlessWindow window;
  window.wlistfile = platform::FileReference(argv[1]);
  try {
    window.ListTIFF();
  } catch (const platform::PlatformError& error) {
    std::fprintf(stderr, "error: %s\n", error.what());
    return 1;
  }
  for (const std::string& message : window.messages)
    std::fprintf(stderr, "message: %s\n", message.c_str());
  std::fprintf(stderr, "rows: %lld, row store: %zu bytes\n", static_cast<long long>(window.list.rowCount()),
               window.list.bytesUsed());
  return window.messages.empty() ? 0 : 1;
}
