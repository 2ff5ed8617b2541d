"""Opens a file that is no TIFF with the application, and reads the message box that ends its listing
over the accessibility bus as a screen reader does at the moment the box becomes the active window:
what it reads as the box opens must be the message, whole and once. Prints what it read. Exits 77 (skipped) where the bus's Python bindings are not
installed.

Usage: query_message.py APPLICATION
"""
import os
import subprocess
import sys
import tempfile

try:
    import pyatspi
    from gi.repository import GLib
except ImportError:
    print("skipped: pyatspi (python3-pyatspi) is not installed", file=sys.stderr)
    sys.exit(77)

from heard_on_open import heard_on_open

WAIT_SECONDS = 30
TEXT = b"Hello, world.\nA text file.\n"


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "notes.tif")
        with open(path, "wb") as out:
            out.write(TEXT)
        expected = ("Listing " + path + " stopped after 4 rows. The file is not a TIFF file: its first bytes are "
                    "48 65 6C 6C 6F 2C 20 77 (\"Hello, w\").")
        return query(sys.argv[1], path, expected)


def query(application, path, expected):
    heard = {}
    process = None

    def on_activate(event):
        source = event.source
        try:
            if source.get_process_id() != process.pid or source.getRole() != pyatspi.ROLE_ALERT:
                return
            heard["name"] = source.name
            heard["texts"] = heard_on_open(source)
        except Exception as error:  # the box may be gone already
            heard["error"] = str(error)
        pyatspi.Registry.stop()

    def give_up():
        pyatspi.Registry.stop()
        return False

    pyatspi.Registry.registerEventListener(on_activate, "window:activate")
    process = subprocess.Popen([application, path])
    try:
        GLib.timeout_add_seconds(WAIT_SECONDS, give_up)
        pyatspi.Registry.start()
        if "texts" not in heard:
            print(f"FAIL: no message box became active within {WAIT_SECONDS} s {heard.get('error', '')}",
                  file=sys.stderr)
            return 1
        print(f"alert {heard['name']!r} opens with: {heard['texts']}")
        failures = []
        if heard["texts"] != [expected]:
            failures.append(f"it is heard as {heard['texts']}, not as {[expected]}")
        for failure in failures:
            print("FAIL: " + failure, file=sys.stderr)
        return 1 if failures else 0
    finally:
        process.terminate()
        process.wait(10)


if __name__ == "__main__":
    sys.exit(main())
