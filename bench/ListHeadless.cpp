// Lists one file headless and reports the outcome on stderr, for whole-process timing.
#include "support/HeadlessWindow.h"

#include <cstdio>

int main(int argc, char** argv) {
  testing_support::HeadlessWindow window;
  if (const int status = testing_support::listNamedFile(window, argc, argv); status != 0)
    return status;
  for (const std::string& message : window.messages)
    std::fprintf(stderr, "message: %s\n", message.c_str());
  std::fprintf(stderr, "rows: %lld, row store: %zu bytes\n", static_cast<long long>(window.list.rowCount()),
               window.list.bytesUsed());
  return window.messages.empty() ? 0 : 1;
}
