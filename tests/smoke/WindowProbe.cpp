// Finds the application's window on the X display, checks that its list shows striped rows, saves
// the window as a PPM image and asks it to close, as a desktop's close button would.
// With --while-listing the window is looked at while its listing runs: the rows must show their
// text as well, and the close request must wait for the listing's end, so the window must still be
// there a while after it was asked to close.
// With --before-message close|quit MESSAGE-TITLE the window is asked to close, or Ctrl+Q is pressed
// in it, as soon as it shows, while its listing runs; the listing must end with a message (a window
// titled MESSAGE-TITLE that stands for the document window) while the document window is still
// there. The probe then dismisses the message, after which the request must be done.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

namespace {

constexpr int kFindAttempts = 200; // 20 s in steps of 100 ms
// A listing that ends with a message may take well under a second: its window is looked for often.
constexpr int kQuickFindAttempts = 2000; // 20 s in steps of 10 ms
constexpr std::chrono::milliseconds kQuickStep{10};
constexpr int kPaintAttempts = 50; // the listing may still be running
constexpr std::chrono::milliseconds kStep{100};
// Pale green stripes in at least this many pixels: several rows are on screen.
constexpr int kMinimumStripePixels = 2000;
// A pixel line with this many pale green pixels runs through a striped row.
constexpr int kStripeLinePixels = 100;
// Dark pixels on the striped rows' lines: the rows' text is drawn.
constexpr int kMinimumTextPixels = 200;
// How long a close request must stay unanswered while the listing runs.
constexpr std::chrono::milliseconds kCloseWait{500};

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

Window findOnScreen(Display* display, const std::string& title, int attempts, std::chrono::milliseconds step) {
  for (int attempt = 0; attempt < attempts; ++attempt) {
    if (const Window window = findWindow(display, DefaultRootWindow(display), title))
      return window;
    std::this_thread::sleep_for(step);
  }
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

// --before-message: the request is made as soon as the document window shows, and must wait for the
// message at the listing's end.
int requestBeforeMessage(Display* display, const std::string& request, const std::string& title,
                         const std::string& messageTitle) {
  const Window window = findOnScreen(display, title, kQuickFindAttempts, kQuickStep);
  if (!window) {
    std::fprintf(stderr, "No window titled \"%s\" appeared\n", title.c_str());
    return 1;
  }
  if (findWindow(display, DefaultRootWindow(display), messageTitle)) {
    std::fprintf(stderr, "The listing had ended before the request could be made\n");
    return 1;
  }
  if (request == "close")
    askToClose(display, window);
  else
    pressKey(display, window, XK_q, ControlMask);
  const Window message = findOnScreen(display, messageTitle, kQuickFindAttempts, kQuickStep);
  if (!message || !standsFor(display, message, window)) {
    std::fprintf(stderr, "No message titled \"%s\" appeared for the window\n", messageTitle.c_str());
    return 1;
  }
  if (!stillShown(display, window)) {
    std::fprintf(stderr, "The request was done before the listing's message\n");
    return 1;
  }
  askToClose(display, message);
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--before-message" &&
      (std::string(argv[2]) == "close" || std::string(argv[2]) == "quit")) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
      std::fprintf(stderr, "No X display\n");
      return 1;
    }
    XSetErrorHandler(&noteMissingWindow);
    const int result = requestBeforeMessage(display, argv[2], argv[3], argv[4]);
    XCloseDisplay(display);
    return result;
  }
  const bool whileListing = argc == 4 && std::string(argv[1]) == "--while-listing";
  if (argc != 3 && !whileListing) {
    std::fprintf(stderr,
                 "usage: %s [--while-listing] WINDOW-TITLE SCREENSHOT.ppm\n"
                 "       %s --before-message close|quit WINDOW-TITLE MESSAGE-TITLE\n",
                 argv[0], argv[0]);
    return 2;
  }
  const std::string title = argv[argc - 2];
  const std::string screenshot = argv[argc - 1];
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "No X display\n");
    return 1;
  }
  XSetErrorHandler(&noteMissingWindow);
  const Window window = findOnScreen(display, title, kFindAttempts, kStep);
  if (!window) {
    std::fprintf(stderr, "No window titled \"%s\" appeared\n", title.c_str());
    return 1;
  }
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
  askToClose(display, window);
  if (whileListing) {
    std::this_thread::sleep_for(kCloseWait);
    if (!stillShown(display, window)) {
      std::fprintf(stderr, "The window closed at once: its listing had ended before its rows were seen\n");
      return 1;
    }
  }
  XCloseDisplay(display);
  return 0;
}
