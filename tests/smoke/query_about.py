"""Opens the About window of the application started without files, through its Help menu as a tool
does, and reads it over the accessibility bus as a screen reader does: it must be a dialog, titled
"Untitled", whose labels read the product's name, the version, the description and the copyright
line, and which a screen reader reads whole as it opens. Then Escape, pressed as a user presses it, must close it. Prints what it read. Exits 77
(skipped) where the bus's Python bindings are not installed.

With a FILE, the application lists it, and About is chosen by the keyboard in the list's window as a
user chooses it: between Return on the item and the dialog, no focus event may come from the list,
which a screen reader would read before the dialog.

Usage: query_about.py APPLICATION VERSION [FILE]
"""
import subprocess
import sys
import time

try:
    import pyatspi
    from gi.repository import GLib
except ImportError:
    print("skipped: pyatspi (python3-pyatspi) is not installed", file=sys.stderr)
    sys.exit(77)

from heard_on_open import heard_on_open
from query_menu_windows import KEY_GAP_MS, XDisplay

WAIT_SECONDS = 30
ABOUT_ITEM = "About Brantwell..."
# From the list: the File menu by its access key, Help beside it, Return on its first item.
ESCAPE = 0xFF1B  # the key's symbol
KEYS_TO_ABOUT = ("f", 0xFF51, 0xFF0D)  # the letter with Alt, then the symbols of Left and Return


def application_of(pid):
    for application in pyatspi.Registry.getDesktop(0):
        if application is not None and application.get_process_id() == pid:
            return application
    return None


def find(node, test):
    """The first node under node, itself included, that passes the test."""
    if node is None:
        return None
    if test(node):
        return node
    for child in node:
        found = find(child, test)
        if found is not None:
            return found
    return None


def wait_for(what, look):
    deadline = time.monotonic() + WAIT_SECONDS
    while time.monotonic() < deadline:
        found = look()
        if found is not None:
            return found
        time.sleep(0.2)
    raise TimeoutError(f"no {what} within {WAIT_SECONDS} s")


def dialogs_of(application):
    return [window for window in application if window is not None and window.getRole() == pyatspi.ROLE_DIALOG]


def labels_of(node):
    texts = []
    for child in node:
        if child is None:
            continue
        if child.getRole() == pyatspi.ROLE_LABEL:
            texts.append(child.name)
        texts.extend(labels_of(child))
    return texts


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__, file=sys.stderr)
        return 2
    application, version = sys.argv[1:3]
    files = sys.argv[3:]
    process = subprocess.Popen([application] + files)
    try:
        if not files:
            return query(process.pid, version, [])
        display = list_window(process.pid, files[0])
        status = query(process.pid, version, choose_about_from_the_list(process.pid, display), chosen=True)
        failures = leave_a_menu_unchosen(process.pid, display, files[0])
        for failure in failures:
            print("FAIL: " + failure, file=sys.stderr)
        return 1 if failures or status else 0
    except TimeoutError as error:
        print(f"FAIL: {error}", file=sys.stderr)
        return 1
    finally:
        process.terminate()
        process.wait(10)


def list_window(pid, file):
    """The display, with the input focus on the window of the file once it shows its table."""
    title = file.rsplit("/", 1)[-1]
    wait_for(f"a table in the window {title}", lambda: find(
        application_of(pid), lambda node: node.getRole() == pyatspi.ROLE_TABLE))
    display = XDisplay()
    if not display.focus(title):
        raise TimeoutError(f"no window titled {title} on the display")
    return display


def heard_after_keys(pid, display, keys, last_heard):
    """Presses the keys as the user does and hears the application's focus and activation events from
    the last key on, as (event, role, name), until one comes from an object of the last role heard."""
    heard = []
    keys = list(keys)

    def hear(event):
        try:  # an object may be gone by the time its event is read
            if keys or event.source.getApplication().get_process_id() != pid:
                return
            if event.type.startswith("object:state-changed:focused") and not event.detail1:
                return
            heard.append((event.type, event.source.getRoleName(), event.source.name))
            if event.source.getRole() == last_heard:
                pyatspi.Registry.stop()
        except GLib.GError:
            pass

    def press_next():
        key = keys.pop(0)
        if isinstance(key, str):
            display.press(key)
        else:
            pyatspi.Registry.generateKeyboardEvent(key, None, pyatspi.KEY_SYM)
        if keys:
            GLib.timeout_add(KEY_GAP_MS, press_next)
        return False

    kinds = ("object:state-changed:focused", "focus:", "window:activate")
    for kind in kinds:
        pyatspi.Registry.registerEventListener(hear, kind)
    GLib.timeout_add(KEY_GAP_MS, press_next)
    timeout = GLib.timeout_add_seconds(WAIT_SECONDS, pyatspi.Registry.stop)
    pyatspi.Registry.start()
    GLib.source_remove(timeout)
    for kind in kinds:
        pyatspi.Registry.deregisterEventListener(hear, kind)
    return heard


def choose_about_from_the_list(pid, display):
    """Chooses About with the keyboard in the list's window; the failures seen on the way."""
    heard = heard_after_keys(pid, display, KEYS_TO_ABOUT, pyatspi.ROLE_DIALOG)
    print(f"heard from Return to the dialog: {heard}")
    if not heard or heard[-1][1] != "dialog":
        return ["the dialog was not activated after Return"]
    from_the_list = [event for event in heard if event[1] == "table"]
    return [f"the list told of its focus before the dialog: {from_the_list}"] if from_the_list else []


def leave_a_menu_unchosen(pid, display, file):
    """Opens File and leaves it and the menu bar by Escape: the list must tell of its focus again."""
    display.focus(file.rsplit("/", 1)[-1])
    heard = heard_after_keys(pid, display, ("f", ESCAPE, ESCAPE), pyatspi.ROLE_TABLE)
    print(f"heard after Escape out of the menu bar: {heard}")
    return [] if heard and heard[-1][1] == "table" else ["the list did not tell of its focus after Escape"]


def query(pid, version, failures, chosen=False):
    if not chosen:
        item = wait_for(f"menu item {ABOUT_ITEM!r}", lambda: find(
            application_of(pid), lambda node: node.getRole() == pyatspi.ROLE_MENU_ITEM and node.name == ABOUT_ITEM))
        item.queryAction().doAction(0)
    dialog = wait_for("dialog", lambda: next(iter(dialogs_of(application_of(pid))), None))
    texts = labels_of(dialog)
    print(f"dialog: role {dialog.getRoleName()!r}, name {dialog.name!r}; labels: {texts}")
    if dialog.name != "Untitled":
        failures.append(f"the dialog is named {dialog.name!r}")
    expected = ["Brantwell", version, "A program to list the tags in a TIFF file."]
    missing = [text for text in expected if text not in texts]
    if missing or not any(text.startswith("Copyright") for text in texts):
        failures.append(f"the labels read {texts}")
    # Heard as it opens: every text, the short ones too, in the order the texts stand at the end.
    heard = heard_on_open(dialog)
    print(f"heard as it opens: {heard}")
    copyright_line = next((text for text in texts if text.startswith("Copyright")), "")
    whole = " ".join(expected + [copyright_line])
    if not heard or heard[-1] != whole:
        failures.append(f"it is heard as {heard}, which does not end with {whole!r}")

    # Shown by the command, the About window has the keyboard: Escape goes to it.
    pyatspi.Registry.generateKeyboardEvent(ESCAPE, None, pyatspi.KEY_SYM)
    try:
        wait_for("closing", lambda: True if not dialogs_of(application_of(pid)) else None)
        print("Escape closed the dialog")
    except TimeoutError:
        failures.append("Escape left the dialog open")

    for failure in failures:
        print("FAIL: " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
