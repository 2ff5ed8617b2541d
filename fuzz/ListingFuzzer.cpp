// Lists arbitrary bytes the way a window lists a file: header, chain, Exif and GPS walks and all
// three dictionaries, with the file-backed stream that users' files go through.
#include "platform/core/PlatformErrors.h"
#include "support/HeadlessWindow.h"
#include "tag_listing/TiffListing.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// One file per fuzzing process, rewritten for every input and removed at exit.
class InputFile {
public:
  InputFile()
      : m_path(std::filesystem::temp_directory_path() / ("brantwell-fuzz-" + std::to_string(::getpid()) + ".tif")) {}
  ~InputFile() {
    std::error_code ec;
    std::filesystem::remove(m_path, ec);
  }
  const std::filesystem::path& write(const std::uint8_t* data, std::size_t size) {
    std::FILE* out = std::fopen(m_path.c_str(), "wb");
    if (!out || std::fwrite(data, 1, size, out) != size || std::fclose(out) != 0) {
      std::perror("cannot write the fuzz input");
      std::abort();
    }
    return m_path;
  }

private:
  std::filesystem::path m_path;
};

// Bounds far below the application's, so that every input ends well within the fuzzer's one-second
// limit under the sanitizers; the bounds are met the same way, only sooner.
constexpr tag_listing::ListingLimits kFuzzLimits{.maxRows = 50'000, .maxListBytes = 16'000'000,
                                                 .maxReadBytes = 2'000'000};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static InputFile file;
  testing_support::HeadlessWindow window;
  window.wlistfile = platform::FileReference(file.write(data, size));
  try {
    tag_listing::TiffListing(window, kFuzzLimits).run();
  } catch (const platform::PlatformError&) {
    // The listing's defined way to end on a damaged file; anything else escaping is a fault.
    return 0;
  }
  // A listing that ends by itself shows at most its one stop message and closes the file.
  if (window.messages.size() > 1 || !window.ReadFile->isClosed())
    std::abort();
  return 0;
}
