// Prints the rows that the Save As report holds for a file, one line per row with its cells joined by
// TAB, listed without a display: what a query of the window's list is held against.
#include "support/HeadlessWindow.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  testing_support::HeadlessWindow window;
  if (const int status = testing_support::listNamedFile(window, argc, argv); status != 0)
    return status;
  std::string line;
  for (std::int64_t row = 0; row <= window.list.lastIndex(); ++row) {
    line.clear();
    window.list.appendRow(line, row, '\t');
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  return 0;
}
