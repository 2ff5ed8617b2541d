"""Opens menus in two windows of one application, in turn and in both orders, as a keyboard user
opens them, and reads the items that take the focus as a screen reader reads them: heard as focus
events while the bus's event loop runs, so that the client keeps what it learnt of each object, and
walked up their parents to their frame. The frame must be the window that opened the menu, every
time, and the menu must stay open. Like a screen reader, it hears each key before the application
gets it, and takes a while over it: the toolkit holds the key back until then, while the access
key's shortcut acts at once. Prints the frame of each focused item. Exits 77 (skipped) where the
bus's Python bindings are not installed.

Usage: query_menu_windows.py APPLICATION FILE
  FILE is copied to a folder of its own under two names, and both are named on one start.
"""
import ctypes
import os
import shutil
import subprocess
import sys
import tempfile
import time

try:
    import pyatspi
    from gi.repository import GLib
except ImportError:
    print("skipped: pyatspi (python3-pyatspi) is not installed", file=sys.stderr)
    sys.exit(77)

WAIT_SECONDS = 30
KEY_GAP_MS = 600  # time for the application to take a key and for its events to come
KEY_HEARING_SECONDS = 0.02  # longer than Alt takes to come before the letter, shorter than the toolkit waits
HEAR_KEYS = "--hear-keys"
NAMES = ("sample.tif", "other.tif")
# Window, menu: each menu opened first in one window and then in the other, and back, several times.
OPENINGS = [
    ("sample.tif", "File"), ("other.tif", "File"),
    ("other.tif", "Edit"), ("sample.tif", "Edit"),
    ("sample.tif", "File"), ("sample.tif", "Edit"),
    ("other.tif", "Edit"), ("other.tif", "File"),
    ("sample.tif", "Edit"), ("other.tif", "File"),
]
# The keys that open each menu in the active window, its access key last, and the item that then
# has the focus. Down in the list first gives it a current cell, which Edit > Copy, the first item
# that Edit enables, needs.
MENUS = {
    "File": (("f",), "About Brantwell"),
    "Edit": (("Down", "e"), "Copy"),
}
KEYS = {"Down": 0xFF54, "Escape": 0xFF1B, "Alt": 0xFFE9}  # their symbols


class XDisplay:
    """The X server's side of the desktop: puts the input focus on a window found by its title, as a
    window manager does when the user picks a window; the toolkit takes the focus for activation."""

    def __init__(self):
        x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                   ctypes.POINTER(ctypes.c_uint)]
        x11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
        x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
        x11.XRaiseWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x11 = x11
        self.display = x11.XOpenDisplay(None)
        if not self.display:
            raise RuntimeError("no X display")

    def keycode(self, symbol):
        return self.x11.XKeysymToKeycode(self.display, symbol)

    def focus(self, title):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        self.x11.XQueryTree(self.display, self.x11.XDefaultRootWindow(self.display), ctypes.byref(root),
                            ctypes.byref(parent), ctypes.byref(children), ctypes.byref(count))
        for window in (children[i] for i in range(count.value)):
            name = ctypes.c_char_p()
            if self.x11.XFetchName(self.display, window, ctypes.byref(name)) and name.value == title.encode():
                self.x11.XRaiseWindow(self.display, window)
                self.x11.XSetInputFocus(self.display, window, 2, 0)  # RevertToParent, CurrentTime
                self.x11.XFlush(self.display)
                return True
        return False

    def press(self, key):
        """Presses the key as the user does; a letter with Alt held."""
        if len(key) == 1:
            alt = self.keycode(KEYS["Alt"])
            pyatspi.Registry.generateKeyboardEvent(alt, None, pyatspi.KEY_PRESS)
            pyatspi.Registry.generateKeyboardEvent(ord(key), None, pyatspi.KEY_SYM)
            pyatspi.Registry.generateKeyboardEvent(alt, None, pyatspi.KEY_RELEASE)
        else:
            pyatspi.Registry.generateKeyboardEvent(KEYS[key], None, pyatspi.KEY_SYM)


def application_of(pid):
    for application in pyatspi.Registry.getDesktop(0):
        if application is not None and application.get_process_id() == pid:
            return application
    return None


def frames_of(pid):
    application = application_of(pid)
    if application is None:
        return None
    titles = {window.name for window in application if window is not None and window.getRole() == pyatspi.ROLE_FRAME}
    return titles if all(name in titles for name in NAMES) else None


def frame_of(node):
    """The frame above the node, as the client finds it going up parent by parent."""
    while node is not None and node.getRole() != pyatspi.ROLE_FRAME:
        node = node.parent
    return node


def still_showing(item):
    try:
        return item is not None and item.getState().contains(pyatspi.STATE_SHOWING)
    except GLib.GError:
        return False  # gone with its menu


def hear_keys():
    """The screen reader's ear, in a process of its own: the toolkit waits for it on every key, and
    the keys that this script presses must not."""

    def hear(event):
        time.sleep(KEY_HEARING_SECONDS)
        return False  # the application gets the key

    pyatspi.Registry.registerKeystrokeListener(hear, mask=[0, 1 << pyatspi.MODIFIER_ALT],
                                               kind=(pyatspi.KEY_PRESSED_EVENT, pyatspi.KEY_RELEASED_EVENT))
    print("listening", flush=True)
    pyatspi.Registry.start()
    return 0


def main():
    if sys.argv[1:] == [HEAR_KEYS]:
        return hear_keys()
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    application, file = sys.argv[1:3]
    folder = tempfile.mkdtemp()
    files = []
    for name in NAMES:
        files.append(os.path.join(folder, name))
        shutil.copyfile(file, files[-1])
    ear = subprocess.Popen([sys.executable, __file__, HEAR_KEYS], stdout=subprocess.PIPE, text=True)
    ear.stdout.readline()
    process = subprocess.Popen([application] + files)
    try:
        return query(process)
    except TimeoutError as error:
        print(f"FAIL: {error}", file=sys.stderr)
        return 1
    finally:
        for started in (process, ear):
            started.terminate()
            started.wait(10)
        shutil.rmtree(folder)


def query(process):
    pid = process.pid
    deadline = time.monotonic() + WAIT_SECONDS
    while frames_of(pid) is None:
        if time.monotonic() > deadline or process.poll() is not None:
            raise TimeoutError(f"no windows {NAMES} within {WAIT_SECONDS} s")
        time.sleep(0.2)

    display = XDisplay()
    heard = []  # (item, frame) of each menu item that took the focus, as its event came
    failures = []
    steps = iter(OPENINGS)
    current = {}

    def focused(event):
        # An object may be gone by the time its event is read: the client then finds no such object.
        try:
            if not event.detail1 or event.source.getRole() != pyatspi.ROLE_MENU_ITEM:
                return
            if event.source.getApplication().get_process_id() != pid:
                return
            frame = frame_of(event.source)
            heard.append((event.source.name, frame.name if frame is not None else None))
            current.update(last_focused=event.source)
        except GLib.GError:
            pass

    def next_step():
        opening = next(steps, None)
        if opening is None:
            pyatspi.Registry.stop()
            return False
        if not display.focus(opening[0]):
            failures.append(f"no window titled {opening[0]} on the display")
            pyatspi.Registry.stop()
            return False
        current.update(opening=opening)
        GLib.timeout_add(KEY_GAP_MS, start_keys)
        return False

    def start_keys():
        current.update(heard_before=len(heard), last_focused=None)
        press_keys(MENUS[current["opening"][1]][0])
        return False

    def press_keys(keys):
        if keys:
            display.press(keys[0])
            GLib.timeout_add(KEY_GAP_MS, press_keys, keys[1:])
        else:
            GLib.timeout_add(KEY_GAP_MS, check_step)
        return False

    def check_step():
        window, menu = current["opening"]
        items = [item for item, _ in heard[current["heard_before"]:]]
        frames = [frame for _, frame in heard[current["heard_before"]:]]
        expected = MENUS[menu][1]
        print(f"{menu} opened in {window}: focused {items}, under the frames {frames}")
        if menu not in items or expected not in items:
            failures.append(f"{menu} opened in {window}: {menu} and then {expected!r} did not take the focus")
        elif not still_showing(current["last_focused"]):
            failures.append(f"{menu} opened in {window}: the menu closed again at once")
        wrong = [f"{item!r} under {frame!r}" for item, frame in zip(items, frames) if frame != window]
        if wrong:
            failures.append(f"{menu} opened in {window}: focused " + ", ".join(wrong))
        # Escape closes the menu, and again leaves the menu bar for the list.
        display.press("Escape")
        GLib.timeout_add(KEY_GAP_MS, leave_bar)
        return False

    def leave_bar():
        display.press("Escape")
        GLib.timeout_add(KEY_GAP_MS, next_step)
        return False

    pyatspi.Registry.registerEventListener(focused, "object:state-changed:focused")
    GLib.timeout_add(KEY_GAP_MS, next_step)
    # A step that hangs ends the run.
    GLib.timeout_add_seconds(len(OPENINGS) * 8 + WAIT_SECONDS, pyatspi.Registry.stop)
    pyatspi.Registry.start()

    for failure in failures:
        print("FAIL: " + failure, file=sys.stderr)
    if len(heard) == 0 or current.get("opening") != OPENINGS[-1]:
        print("FAIL: the openings did not all run", file=sys.stderr)
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
