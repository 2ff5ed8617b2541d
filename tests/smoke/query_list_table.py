"""Opens each file in the application and reads its window's list over the accessibility bus, as a
screen reader does: the list must be a table named after the file, of the report's rows, whose cells
read the report's cell texts under the seven column heads, whose Tag cells that the listing flags as
out of tag order (red on screen) carry a description that no other Tag cell carries, and whose row
selected by a tool reads back as selected and is scrolled into view. At least one file must have
flagged rows. Prints what it read. Exits 77 (skipped) where the bus's Python bindings are not installed.

Usage: query_list_table.py APPLICATION REPORT-ROWS FILE...
  REPORT-ROWS: prints the report's rows of a file, one line per row, cells joined by TAB; with
  --flagged before the file, the indexes of the flagged rows, one a line.
"""
import os
import subprocess
import sys
import time

try:
    import pyatspi
except ImportError:
    print("skipped: pyatspi (python3-pyatspi) is not installed", file=sys.stderr)
    sys.exit(77)

HEADS = ["Address", "Tag", "Type", "Count", "Value/Offset", "Identification", "Value"]
TAG_COLUMN = 1
WAIT_SECONDS = 30


def find_table(node):
    """The first table under node; the walk does not go into tables, whose cells may be millions."""
    if node is None:
        return None
    if node.getRole() == pyatspi.ROLE_TABLE:
        return node
    for child in node:
        found = find_table(child)
        if found is not None:
            return found
    return None


def application_of(pid):
    for application in pyatspi.Registry.getDesktop(0):
        if application is not None and application.get_process_id() == pid:
            return application
    return None


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    application, report_rows = sys.argv[1:3]
    failed = False
    any_flagged = False
    for file in sys.argv[3:]:
        print(f"file: {file}")
        report = subprocess.run([report_rows, file], check=True, capture_output=True, text=True).stdout
        expected = [line.split("\t") for line in report.splitlines()]
        flags = subprocess.run([report_rows, "--flagged", file], check=True, capture_output=True, text=True).stdout
        flagged = {int(line) for line in flags.split()}
        any_flagged = any_flagged or bool(flagged)
        failed = query(application, file, expected, flagged) != 0 or failed
    if not any_flagged:
        print("FAIL: no file has tags out of order, so no description was read", file=sys.stderr)
        failed = True
    return 1 if failed else 0


def query(application, file, expected, flagged):
    process = subprocess.Popen([application, file])
    try:
        deadline = time.monotonic() + WAIT_SECONDS
        table = None
        while time.monotonic() < deadline:
            table = find_table(application_of(process.pid))
            if table is not None and table.queryTable().nRows == len(expected):
                break
            time.sleep(0.2)
        if table is None:
            print(f"no table in the application's window within {WAIT_SECONDS} s", file=sys.stderr)
            return 1
        return check(table, "Tags of " + os.path.basename(file), expected, flagged)
    finally:
        process.terminate()
        process.wait(10)


def check(table, name, expected, flagged):
    rows = table.queryTable()
    print(f"table: role {table.getRoleName()!r}, name {table.name!r}, {rows.nRows} rows, {rows.nColumns} columns")
    failures = []
    if table.name != name:
        failures.append(f"the table is named {table.name!r}, not {name!r}")
    if rows.nRows != len(expected):
        failures.append(f"{rows.nRows} rows, the report has {len(expected)}")
    heads = [rows.getColumnHeader(column).name if rows.getColumnHeader(column) else None
             for column in range(rows.nColumns)]
    print("heads: " + " | ".join(str(head) for head in heads))
    if heads != HEADS:
        failures.append(f"heads {heads}")
    for row, cells in enumerate(expected[: rows.nRows]):
        read = [rows.getAccessibleAt(row, column).name for column in range(rows.nColumns)]
        if row < 6 or row == len(expected) - 1:
            print(f"row {row}: " + " | ".join(read))
        if read != cells:
            failures.append(f"row {row} reads {read}, the report has {cells}")

    # What the red of a flagged Tag cell says: one description on every flagged cell, none elsewhere.
    descriptions = [rows.getAccessibleAt(row, TAG_COLUMN).description for row in range(rows.nRows)]
    flagged_descriptions = {descriptions[row] for row in flagged if row < rows.nRows}
    print(f"flagged rows {sorted(flagged)}; their Tag cells' descriptions: {sorted(flagged_descriptions)}")
    if flagged and (len(flagged_descriptions) != 1 or "" in flagged_descriptions):
        failures.append(f"the flagged Tag cells are described as {sorted(flagged_descriptions)}")
    for row, description in enumerate(descriptions):
        if row not in flagged and description and description in flagged_descriptions:
            failures.append(f"row {row} is in order, but its Tag cell is described as {description!r}")

    middle = len(expected) // 2
    rows.addRowSelection(middle)
    selected = list(rows.getSelectedRows())
    cell = rows.getAccessibleAt(middle, 0)
    state = cell.getState()
    print(f"selected after selecting row {middle}: {selected}; its first cell selected: "
          f"{state.contains(pyatspi.STATE_SELECTED)}, showing: {state.contains(pyatspi.STATE_SHOWING)}")
    if selected != [middle] or not state.contains(pyatspi.STATE_SELECTED):
        failures.append(f"row {middle} selected by the tool reads back as {selected}")
    if not state.contains(pyatspi.STATE_SHOWING):
        failures.append(f"row {middle} selected by the tool is not scrolled into view")

    for failure in failures:
        print("FAIL: " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
