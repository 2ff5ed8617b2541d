// Lists arbitrary bytes the way a window lists a file: header, chain, Exif and GPS walks and all
// three dictionaries, with the file-backed stream that users' files go through.
#include "platform/core/PlatformErrors.h"
#include "support/HeadlessWindow.h"
#include "tag_listing/TiffListing.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The input as a file that lives only in memory and only as long as the process: a run that the
// fuzzer kills on a timeout or a crash leaves nothing behind. The listing opens it by its path, as
// it opens a user's file.
class InputFile {
public:
  InputFile() : m_fd(::memfd_create("brantwell-fuzz-input", MFD_CLOEXEC)) {
    if (m_fd < 0)
      fail("cannot make the fuzz input file");
    m_path = "/proc/self/fd/" + std::to_string(m_fd);
  }
  ~InputFile() { ::close(m_fd); }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  const std::filesystem::path& write(const std::uint8_t* data, std::size_t size) {
    if (::ftruncate(m_fd, 0) != 0)
      fail("cannot empty the fuzz input file");
    for (std::size_t done = 0; done < size;) {
      const ssize_t written = ::pwrite(m_fd, data + done, size - done, static_cast<off_t>(done));
      if (written < 0 && errno == EINTR)
        continue;
      if (written <= 0)
        fail("cannot write the fuzz input");
      done += static_cast<std::size_t>(written);
    }
    return m_path;
  }

private:
  [[noreturn]] static void fail(const char* what) {
    std::perror(what);
    std::abort();
  }
  int m_fd;
  std::filesystem::path m_path;
};

// Bounds far below the application's, so that under the sanitizers every input, however hostile,
// ends in a small part of the fuzzer's per-input limit, also on a busy machine; the bounds are met
// the same way, only sooner. A run's work follows its rows and the bytes it reads (each entry's value
// text is bounded on its own). The files that the fuzzer starts from list in a few hundred rows
// and a few kilobytes read; the read bound is the size of its largest input, 128 KiB.
constexpr tag_listing::ListingLimits kFuzzLimits{.maxRows = 10'000, .maxListBytes = 1'000'000,
                                                 .maxReadBytes = 128 * 1024};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static InputFile file;
  testing_support::HeadlessWindow window;
  window.wlistfile = platform::FileReference(file.write(data, size));
  try {
    tag_listing::TiffListing(window, kFuzzLimits).run();
  } catch (const platform::PlatformError&) {
    // The listing's defined way to end on a damaged file; anything else escaping is a fault. An
    // input that could not even be opened would leave every run testing nothing.
    if (!window.ReadFile)
      std::abort();
    return 0;
  }
  // A listing that ends by itself shows at most its one stop message and closes the file.
  if (window.messages.size() > 1 || !window.ReadFile->isClosed())
    std::abort();
  return 0;
}
