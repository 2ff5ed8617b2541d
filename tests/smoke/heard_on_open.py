"""What a screen reader reads of a dialog or an alert as it opens, taken from the accessibility bus
the way it takes it: the labels under the window that label nothing, are showing and hold enough
words (three for a dialog, one for an alert), not repeating the window's name; then the window's
description, also where it found no such label."""
import pyatspi

LABEL_ROLES = (pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC)
SKIPPED_ROLES = (pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_MENU, pyatspi.ROLE_MENU_BAR,
                 pyatspi.ROLE_SCROLL_PANE, pyatspi.ROLE_SPLIT_PANE, pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE,
                 pyatspi.ROLE_TREE_TABLE)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def unrelated_labels(window, minimum_words):
    found = []

    def walk(node):
        for child in node:
            if child is None or child.getRole() in SKIPPED_ROLES or not showing(child):
                continue
            if child.getRole() in LABEL_ROLES and not child.getRelationSet():
                text = child.name
                if (text and text != window.name and len(text.split()) >= minimum_words
                        and window.name.find(text) < 0 and text not in found):
                    found.append(text)
            walk(child)

    walk(window)
    return found


def heard_on_open(window):
    """The texts read after the window's name and role."""
    minimum_words = 1 if window.getRole() == pyatspi.ROLE_ALERT else 3
    labels = unrelated_labels(window, minimum_words)
    return labels + ([window.description] if window.description else [])
