// Finds the application's window on the X display, checks that its list shows striped rows, saves
// the window as a PPM image and asks it to close, as a desktop's close button would.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

namespace {

constexpr int kFindAttempts = 200; // 20 s in steps of 100 ms
constexpr int kPaintAttempts = 50; // the listing may still be running
constexpr std::chrono::milliseconds kStep{100};
// Pale green stripes in at least this many pixels: several rows are on screen.
constexpr int kMinimumStripePixels = 2000;

struct Rgb {
  unsigned red, green, blue;
};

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

unsigned channel(unsigned long pixel, unsigned long mask) {
  if (!mask)
    return 0;
  while (!(mask & 1)) {
    mask >>= 1;
    pixel >>= 1;
  }
  return static_cast<unsigned>((pixel & mask) * 255 / mask);
}

// Grabs the window, writes it as a PPM file and counts its pale green pixels.
int grabWindow(Display* display, Window window, const std::string& path) {
  XWindowAttributes attributes;
  XGetWindowAttributes(display, window, &attributes);
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (!image)
    return 0;
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << attributes.width << ' ' << attributes.height << "\n255\n";
  int pale = 0;
  for (int y = 0; y < attributes.height; ++y)
    for (int x = 0; x < attributes.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      const Rgb c{channel(pixel, image->red_mask), channel(pixel, image->green_mask), channel(pixel, image->blue_mask)};
      out.put(static_cast<char>(c.red)).put(static_cast<char>(c.green)).put(static_cast<char>(c.blue));
      if (c.red == 232 && c.green == 255 && c.blue == 232)
        ++pale;
    }
  XDestroyImage(image);
  return pale;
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

} // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s WINDOW-TITLE SCREENSHOT.ppm\n", argv[0]);
    return 2;
  }
  const std::string title = argv[1];
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "No X display\n");
    return 1;
  }
  Window window = 0;
  for (int attempt = 0; attempt < kFindAttempts && !window; ++attempt) {
    window = findWindow(display, DefaultRootWindow(display), title);
    if (!window)
      std::this_thread::sleep_for(kStep);
  }
  if (!window) {
    std::fprintf(stderr, "No window titled \"%s\" appeared\n", title.c_str());
    return 1;
  }
  int pale = 0;
  for (int attempt = 0; attempt < kPaintAttempts && pale < kMinimumStripePixels; ++attempt) {
    std::this_thread::sleep_for(kStep);
    pale = grabWindow(display, window, argv[2]);
  }
  if (pale < kMinimumStripePixels) {
    std::fprintf(stderr, "The window shows %d pale green pixels, fewer than %d: no striped rows\n", pale,
                 kMinimumStripePixels);
    return 1;
  }
  askToClose(display, window);
  XCloseDisplay(display);
  return 0;
}
