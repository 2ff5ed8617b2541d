// Finds the application's window on the X display, checks that its list shows striped rows, saves
// the window as a PPM image and asks it to close, as a desktop's close button would.
// With --while-listing the window is looked at while its listing runs: the rows must show their
// text as well, and the close request must stop the listing and close the window within kPromptly.
// With --where it prints the window's process, left and top edge. With --front it puts a window of
// its own above the window, with the input focus, runs the command, and then waits for the window to
// come above its own.
// With --titles it prints the process and the title of every window shown, one a line.
// With --stops close|ctrl-w|quit WINDOW-TITLE MESSAGE-TITLE the window is asked to close, or Ctrl+W
// or Ctrl+Q is pressed in it, as soon as it shows, while its listing runs: within kPromptly the
// window must be gone (close, Ctrl+W) or its process must have ended (quit), and no message (a
// window titled MESSAGE-TITLE) may show. It prints when the request was made (ms since the epoch) and how long it
// took to be done.
// With --message WINDOW-TITLE MESSAGE-TITLE the listing must end with a message that stands for the
// window; the probe dismisses it and then closes the window.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace {

constexpr int kFindAttempts = 200; // 20 s in steps of 100 ms
constexpr std::chrono::milliseconds kStep{100};
// A request to be made before a listing's message: the window is looked for often.
constexpr int kQuickFindAttempts = 2000; // 20 s in steps of 10 ms
constexpr std::chrono::milliseconds kQuickStep{10};
constexpr int kPaintAttempts = 50; // the listing may still be running
// Pale green stripes in at least this many pixels: several rows are on screen.
constexpr int kMinimumStripePixels = 2000;
// A pixel line with this many pale green pixels runs through a striped row.
constexpr int kStripeLinePixels = 100;
// Dark pixels on the striped rows' lines: the rows' text is drawn.
constexpr int kMinimumTextPixels = 200;
// How soon a close request or Quit made during a listing must have been done.
constexpr std::chrono::milliseconds kPromptly{500};
// How long the probe goes on looking for a message that must not come, after the request was done.
constexpr std::chrono::milliseconds kNoMessageWatch{1000};
// How long the probe waits to tell how late a request that was not done promptly was.
constexpr std::chrono::milliseconds kLateWatch{30000};

struct Rgb {
  unsigned red, green, blue;
};

struct Seen {
  int stripePixels = 0;
  int textPixels = 0; // dark pixels on lines through pale green stripes
};

bool g_windowGone = false; // set by the X error handler: the window no longer exists

int noteMissingWindow(Display*, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable || error->error_code == BadMatch)
    g_windowGone = true;
  return 0;
}

std::string windowName(Display* display, Window window) {
  const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  std::string name;
  if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &items, &after, &data) ==
          Success &&
      data) {
    name.assign(reinterpret_cast<const char*>(data), items);
    XFree(data);
  }
  return name;
}

Window findWindow(Display* display, Window parent, const std::string& title) {
  Window root = 0, up = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, parent, &root, &up, &children, &count))
    return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
        windowName(display, children[i]) == title)
      found = children[i];
    else
      found = findWindow(display, children[i], title);
  }
  if (children)
    XFree(children);
  return found;
}

// The window titled so, looked for at each step until it shows; 0, said on stderr, when it never did.
Window awaitWindow(Display* display, const std::string& title, int attempts = kFindAttempts,
                   std::chrono::milliseconds step = kStep) {
  for (int attempt = 0; attempt < attempts; ++attempt) {
    if (const Window window = findWindow(display, DefaultRootWindow(display), title))
      return window;
    std::this_thread::sleep_for(step);
  }
  std::fprintf(stderr, "No window titled \"%s\" appeared\n", title.c_str());
  return 0;
}

unsigned channel(unsigned long pixel, unsigned long mask) {
  if (!mask)
    return 0;
  while (!(mask & 1)) {
    mask >>= 1;
    pixel >>= 1;
  }
  return static_cast<unsigned>((pixel & mask) * 255 / mask);
}

// Grabs the window, writes it as a PPM file and counts its pale green and its text pixels.
Seen grabWindow(Display* display, Window window, const std::string& path) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes))
    return {};
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (!image)
    return {};
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << attributes.width << ' ' << attributes.height << "\n255\n";
  Seen seen;
  for (int y = 0; y < attributes.height; ++y) {
    int pale = 0, dark = 0;
    for (int x = 0; x < attributes.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      const Rgb c{channel(pixel, image->red_mask), channel(pixel, image->green_mask), channel(pixel, image->blue_mask)};
      out.put(static_cast<char>(c.red)).put(static_cast<char>(c.green)).put(static_cast<char>(c.blue));
      if (c.red == 232 && c.green == 255 && c.blue == 232)
        ++pale;
      else if (c.red < 90 && c.green < 90 && c.blue < 90)
        ++dark;
    }
    seen.stripePixels += pale;
    if (pale >= kStripeLinePixels)
      seen.textPixels += dark;
  }
  XDestroyImage(image);
  return seen;
}

bool stillShown(Display* display, Window window) {
  XSync(display, False);
  g_windowGone = false;
  XWindowAttributes attributes;
  const Status found = XGetWindowAttributes(display, window, &attributes);
  XSync(display, False);
  return found && !g_windowGone && attributes.map_state == IsViewable;
}

void askToClose(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

// The window's process, as the toolkit notes it on the window.
long windowProcess(Display* display, Window window) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  long pid = 0;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL, &type,
                         &format, &items, &after, &data) == Success &&
      data) {
    if (items == 1 && format == 32)
      pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    XFree(data);
  }
  return pid;
}

// --titles: every shown window that has a title, under the parent.
void printTitles(Display* display, Window parent) {
  Window root = 0, up = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, parent, &root, &up, &children, &count))
    return;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    const std::string name = windowName(display, children[i]);
    if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable && !name.empty())
      std::printf("%ld %s\n", windowProcess(display, children[i]), name.c_str());
    printTitles(display, children[i]);
  }
  if (children)
    XFree(children);
}

// The child of the root window that holds the window: its place in the stacking order.
Window topLevelOf(Display* display, Window window) {
  for (;;) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
      return 0;
    if (children)
      XFree(children);
    if (parent == root || parent == 0)
      return window;
    window = parent;
  }
}

// Whether the first window is stacked above the second, both children of the root window.
bool stackedAbove(Display* display, Window upper, Window lower) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
    return false;
  int upperAt = -1, lowerAt = -1; // bottom first
  for (unsigned i = 0; i < count; ++i) {
    if (children[i] == upper)
      upperAt = static_cast<int>(i);
    if (children[i] == lower)
      lowerAt = static_cast<int>(i);
  }
  if (children)
    XFree(children);
  return upperAt > lowerAt && lowerAt >= 0;
}

bool hasFocus(Display* display, Window window) {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  return focus > PointerRoot && topLevelOf(display, focus) == topLevelOf(display, window);
}

int runCommand(char** command) {
  const pid_t child = fork();
  if (child == 0) {
    execvp(command[0], command);
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
    return -1;
  return WEXITSTATUS(status);
}

int bringsToFront(Display* display, Window window, char** command) {
  Window own = XCreateSimpleWindow(display, DefaultRootWindow(display), 300, 300, 200, 200, 0, 0, 0);
  XMapRaised(display, own);
  XSync(display, False);
  for (int attempt = 0; attempt < kFindAttempts && !hasFocus(display, own); ++attempt) {
    XSetInputFocus(display, own, RevertToParent, CurrentTime);
    XSync(display, False);
    std::this_thread::sleep_for(kStep);
  }
  if (!hasFocus(display, own) || !stackedAbove(display, own, topLevelOf(display, window))) {
    std::fprintf(stderr, "The probe could not take the focus\n");
    return 1;
  }
  if (const int status = runCommand(command); status != 0) {
    std::fprintf(stderr, "%s ended with status %d\n", command[0], status);
    return 1;
  }
  // Without a window manager the X server gives the focus only for a request newer than the probe's
  // own, which a toolkit that has seen no event since cannot make: only the stacking order is checked.
  for (int attempt = 0; attempt < kFindAttempts; ++attempt) {
    if (stackedAbove(display, topLevelOf(display, window), own))
      return 0;
    std::this_thread::sleep_for(kStep);
  }
  std::fprintf(stderr, "The window did not come above the probe's window\n");
  return 1;
}

// As a key typed on the keyboard while the window has the focus: the press and the release.
void pressKey(Display* display, Window window, KeySym key, unsigned modifiers) {
  XEvent event{};
  event.xkey.type = KeyPress;
  event.xkey.display = display;
  event.xkey.window = window;
  event.xkey.root = DefaultRootWindow(display);
  event.xkey.subwindow = None;
  event.xkey.time = CurrentTime;
  event.xkey.x = event.xkey.y = event.xkey.x_root = event.xkey.y_root = 1;
  event.xkey.same_screen = True;
  event.xkey.state = modifiers;
  event.xkey.keycode = XKeysymToKeycode(display, key);
  XSendEvent(display, window, True, KeyPressMask, &event);
  event.xkey.type = KeyRelease;
  XSendEvent(display, window, True, KeyReleaseMask, &event);
  XFlush(display);
}

bool standsFor(Display* display, Window message, Window document) {
  Window owner = 0;
  return XGetTransientForHint(display, message, &owner) && owner == document;
}

// Whether the process has ended: gone, or a zombie that its parent has not waited for yet.
bool processEnded(long pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string pidText, name, state;
  if (!(stat >> pidText >> name >> state))
    return true;
  return state == "Z" || state == "X";
}

// Whether the process holds the listed file open, as it does while the listing runs.
bool listingRuns(long pid, const std::string& fileName) {
  std::error_code error;
  for (const auto& descriptor : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    const std::filesystem::path target = std::filesystem::read_symlink(descriptor.path(), error);
    if (!error && target.filename() == fileName)
      return true;
  }
  return false;
}

// Waits up to kPromptly for the request to be done; how long it took, or nothing when it was not.
template <class Done>
std::optional<std::chrono::milliseconds> awaitDone(Done&& done, std::chrono::steady_clock::time_point since) {
  for (;;) {
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since);
    if (done())
      return elapsed;
    if (elapsed > kPromptly)
      return std::nullopt;
    std::this_thread::sleep_for(kQuickStep);
  }
}

// --stops: the request is made as soon as the window shows, and must stop the listing at once.
int requestStops(Display* display, const std::string& request, const std::string& title,
                 const std::string& messageTitle) {
  const Window window = awaitWindow(display, title, kQuickFindAttempts, kQuickStep);
  if (!window)
    return 1;
  const long pid = windowProcess(display, window);
  if (pid <= 0) {
    std::fprintf(stderr, "The window names no process\n");
    return 1;
  }
  // As a user's request comes: to the active window. The application turns auto-quit on when it
  // becomes active; a window closed before that would leave it running, as it should.
  for (int attempt = 0; attempt < kQuickFindAttempts && !hasFocus(display, window); ++attempt)
    std::this_thread::sleep_for(kQuickStep);
  if (!hasFocus(display, window)) {
    std::fprintf(stderr, "The window never took the input focus\n");
    return 1;
  }
  if (!listingRuns(pid, title)) {
    std::fprintf(stderr, "The listing had ended before the request could be made\n");
    return 1;
  }
  const bool quits = request == "quit";
  const char* named = quits ? "Ctrl+Q" : request == "ctrl-w" ? "Ctrl+W" : "close request";
  const auto done = [&] { return quits ? processEnded(pid) : !stillShown(display, window); };
  const auto since = std::chrono::steady_clock::now();
  if (request == "close")
    askToClose(display, window);
  else
    pressKey(display, window, quits ? XK_q : XK_w, ControlMask);
  // When, for a test that times what else happens around the request.
  std::printf("%s made at %lld ms\n", named,
              static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::system_clock::now().time_since_epoch())
                                         .count()));
  std::fflush(stdout);
  const std::optional<std::chrono::milliseconds> took = awaitDone(done, since);
  if (!took) {
    std::fprintf(stderr, "%s was not done within %lld ms", named, static_cast<long long>(kPromptly.count()));
    // How late it was, for the record.
    while (std::chrono::steady_clock::now() - since < kLateWatch && !done())
      std::this_thread::sleep_for(kQuickStep);
    std::fprintf(stderr, ": %s after %lld ms\n", done() ? "done" : "not done",
                 static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::steady_clock::now() - since)
                                            .count()));
    return 1;
  }
  std::printf("%s done in %lld ms\n", named, static_cast<long long>(took->count()));
  const auto watchEnd = std::chrono::steady_clock::now() + kNoMessageWatch;
  while (std::chrono::steady_clock::now() < watchEnd) {
    if (findWindow(display, DefaultRootWindow(display), messageTitle)) {
      std::fprintf(stderr, "The stopped listing showed a message\n");
      return 1;
    }
    std::this_thread::sleep_for(kStep);
  }
  return 0;
}

// --message: the listing ends with a message that stands for its window; dismissed, then the window
// is closed.
int awaitMessage(Display* display, const std::string& title, const std::string& messageTitle) {
  const Window window = awaitWindow(display, title);
  if (!window)
    return 1;
  const Window message = awaitWindow(display, messageTitle);
  if (!message)
    return 1;
  if (!standsFor(display, message, window)) {
    std::fprintf(stderr, "The window titled \"%s\" does not stand for the document window\n", messageTitle.c_str());
    return 1;
  }
  askToClose(display, message);
  for (int attempt = 0; attempt < kFindAttempts && findWindow(display, DefaultRootWindow(display), messageTitle);
       ++attempt)
    std::this_thread::sleep_for(kStep);
  askToClose(display, window);
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  const bool where = argc == 3 && mode == "--where";
  const bool titles = argc == 2 && mode == "--titles";
  const bool front = argc >= 4 && mode == "--front";
  const bool whileListing = argc == 4 && mode == "--while-listing";
  const std::string request = argc == 5 ? argv[2] : "";
  const bool stops = argc == 5 && mode == "--stops" && (request == "close" || request == "ctrl-w" || request == "quit");
  const bool message = argc == 4 && mode == "--message";
  if (argc != 3 && !whileListing && !front && !stops && !message && !titles) {
    std::fprintf(stderr,
                 "usage: %s [--while-listing] WINDOW-TITLE SCREENSHOT.ppm\n"
                 "       %s --where WINDOW-TITLE\n"
                 "       %s --titles\n"
                 "       %s --front WINDOW-TITLE COMMAND [ARGUMENT...]\n"
                 "       %s --stops close|ctrl-w|quit WINDOW-TITLE MESSAGE-TITLE\n"
                 "       %s --message WINDOW-TITLE MESSAGE-TITLE\n",
                 argv[0], argv[0], argv[0], argv[0], argv[0], argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "No X display\n");
    return 1;
  }
  XSetErrorHandler(&noteMissingWindow);
  if (titles) {
    printTitles(display, DefaultRootWindow(display));
    XCloseDisplay(display);
    return 0;
  }
  if (stops || message) {
    const int result = stops ? requestStops(display, argv[2], argv[3], argv[4]) : awaitMessage(display, argv[2], argv[3]);
    XCloseDisplay(display);
    return result;
  }
  const std::string title = where || front ? argv[2] : argv[argc - 2];
  const Window window = awaitWindow(display, title);
  if (!window)
    return 1;
  if (where) {
    Window child = 0;
    int left = 0, top = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &left, &top, &child);
    std::printf("%ld %d %d\n", windowProcess(display, window), left, top);
    return 0;
  }
  if (front)
    return bringsToFront(display, window, argv + 3);
  const std::string screenshot = argv[argc - 1];
  const int textNeeded = whileListing ? kMinimumTextPixels : 0;
  Seen seen;
  for (int attempt = 0;
       attempt < kPaintAttempts && (seen.stripePixels < kMinimumStripePixels || seen.textPixels < textNeeded);
       ++attempt) {
    std::this_thread::sleep_for(kStep);
    seen = grabWindow(display, window, screenshot);
  }
  if (seen.stripePixels < kMinimumStripePixels || seen.textPixels < textNeeded) {
    std::fprintf(stderr, "The window shows %d pale green pixels (%d needed) and %d text pixels on them (%d needed)\n",
                 seen.stripePixels, kMinimumStripePixels, seen.textPixels, textNeeded);
    return 1;
  }
  if (whileListing && !listingRuns(windowProcess(display, window), title)) {
    std::fprintf(stderr, "The listing had ended before its rows were seen\n");
    return 1;
  }
  const auto since = std::chrono::steady_clock::now();
  askToClose(display, window);
  if (whileListing) {
    const std::optional<std::chrono::milliseconds> took =
        awaitDone([&] { return !stillShown(display, window); }, since);
    if (!took) {
      std::fprintf(stderr, "The close request was not done within %lld ms\n", static_cast<long long>(kPromptly.count()));
      return 1;
    }
    std::printf("close request during the listing done in %lld ms\n", static_cast<long long>(took->count()));
  }
  XCloseDisplay(display);
  return 0;
}
