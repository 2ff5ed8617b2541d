"""Opens the About window of the application started without files, through its Help menu as a tool
does, and reads it over the accessibility bus as a screen reader does: it must be a dialog, titled
"Untitled", whose labels read the product's name, the version, the description and the copyright
line, and which a screen reader reads whole as it opens. Then Escape, pressed as a user presses it, must close it. Prints what it read. Exits 77
(skipped) where the bus's Python bindings are not installed.

Usage: query_about.py APPLICATION VERSION
"""
import subprocess
import sys
import time

try:
    import pyatspi
except ImportError:
    print("skipped: pyatspi (python3-pyatspi) is not installed", file=sys.stderr)
    sys.exit(77)

from heard_on_open import heard_on_open

WAIT_SECONDS = 30
ABOUT_ITEM = "About Brantwell..."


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
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    application, version = sys.argv[1:3]
    process = subprocess.Popen([application])
    try:
        return query(process.pid, version)
    except TimeoutError as error:
        print(f"FAIL: {error}", file=sys.stderr)
        return 1
    finally:
        process.terminate()
        process.wait(10)


def query(pid, version):
    item = wait_for(f"menu item {ABOUT_ITEM!r}", lambda: find(
        application_of(pid), lambda node: node.getRole() == pyatspi.ROLE_MENU_ITEM and node.name == ABOUT_ITEM))
    item.queryAction().doAction(0)
    dialog = wait_for("dialog", lambda: next(iter(dialogs_of(application_of(pid))), None))
    texts = labels_of(dialog)
    print(f"dialog: role {dialog.getRoleName()!r}, name {dialog.name!r}; labels: {texts}")
    failures = []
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
    escape = 0xFF1B  # the key's symbol
    pyatspi.Registry.generateKeyboardEvent(escape, None, pyatspi.KEY_SYM)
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
