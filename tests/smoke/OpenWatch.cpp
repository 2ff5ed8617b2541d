// Prints the name of each file opened in a folder, one a line, as the system tells of each opening,
// until it is ended: open_watch FOLDER. "ready" comes first, once the watch is set. A test learns by
// it which files a process that has ended by then had opened.
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr std::size_t kEventRoom = 64 * 1024;

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const int watch = inotify_init();
  if (watch < 0 || inotify_add_watch(watch, argv[1], IN_OPEN) < 0) {
    std::perror(argv[1]);
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  alignas(inotify_event) static char events[kEventRoom];
  for (;;) {
    const ssize_t length = read(watch, events, sizeof events);
    if (length <= 0)
      return 1;
    for (ssize_t at = 0; at < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events + at);
      if (event->len > 0 && std::strlen(event->name) > 0)
        std::printf("%s\n", event->name);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
    std::fflush(stdout);
  }
}
