// Prints the rows that the Save As report holds for a file, one line per row with its cells joined by
// TAB, listed without a display: what a query of the window's list is held against. With --flagged it
// prints instead the indexes of the rows that the listing flags as out of tag order, one a line.
// Usage: report_rows [--flagged] FILE
#include "support/HeadlessWindow.h"

#include <cstdio>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
  const bool flagged = argc == 3 && std::string_view(argv[1]) == "--flagged";
  char* named[] = {argv[0], flagged ? argv[2] : nullptr, nullptr};
  testing_support::HeadlessWindow window;
  if (const int status = flagged ? testing_support::listNamedFile(window, 2, named)
                                 : testing_support::listNamedFile(window, argc, argv);
      status != 0)
    return status;
  std::string line;
  for (std::int64_t row = 0; row <= window.list.lastIndex(); ++row) {
    if (flagged) {
      if (window.isBadRow(row))
        std::printf("%lld\n", static_cast<long long>(row));
      continue;
    }
    line.clear();
    window.list.appendRow(line, row, '\t');
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  return 0;
}
