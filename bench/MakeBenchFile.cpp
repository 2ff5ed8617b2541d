// Writes a generated benchmark file:
//   make_bench_file OUT [DIRECTORIES ENTRIES_PER_DIRECTORY]   the mixed file (16 x 65,535 by default)
//   make_bench_file OUT like-for-like                          the file compared with tiffdump
#include "BenchFiles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

// Exit code 2 marks usage errors, 1 a failed write and 0 success.
int main(int argc, char** argv) {
  if (argc != 2 && argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: %s OUT [DIRECTORIES ENTRIES_PER_DIRECTORY | like-for-like]\n", argv[0]);
    return 2;
  }
  std::vector<std::uint8_t> bytes;
  if (argc == 3) {
    if (std::strcmp(argv[2], "like-for-like") != 0) {
      std::fprintf(stderr, "unknown file shape %s\n", argv[2]);
      return 2;
    }
    bytes = bench::likeForLikeFile();
  } else {
    // std::atoi yields 0 for text that is no number, which the check below rejects; without counts
    // the 16 x 65,535 file is written.
    const int directories = argc == 4 ? std::atoi(argv[2]) : bench::kLargeDirectories;
    const int entries = argc == 4 ? std::atoi(argv[3]) : bench::kLargeEntriesPerDirectory;
    // The cap keeps each entry's tag, i + 1, within 16 bits.
    if (directories < 1 || entries < 1 || entries > 65'535) {
      std::fprintf(stderr, "need at least one directory and 1 to 65535 entries\n");
      return 2;
    }
    bytes = bench::manyEntriesFile(directories, entries);
  }
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // The stream state covers both a file that could not be opened and a failed write.
  return out ? 0 : 1;
}
