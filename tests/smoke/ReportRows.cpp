// Prints the rows that the Save As report holds for a file, one line per row with its cells joined by
// TAB, listed without a display: what a query of the window's list is held against.
#include "platform/core/PlatformErrors.h"
#include "support/HeadlessWindow.h"

#include <cstdio>
#include <string>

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
  std::string line;
  for (std::int64_t row = 0; row <= window.list.lastIndex(); ++row) {
    line.clear();
    window.list.appendRow(line, row, '\t');
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  return 0;
}
