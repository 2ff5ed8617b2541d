"""Opens a file in the application and reads its window's list over the accessibility bus, as a screen
reader does: the list must be a table of the report's rows, whose cells read the report's cell texts
under the seven column heads, and whose selected row a tool can set and read back. Prints what it read.
Exits 77 (skipped) where the bus's Python bindings are not installed.

Usage: query_list_table.py APPLICATION REPORT-ROWS FILE
  REPORT-ROWS: prints the report's rows of a file, one line per row, cells joined by TAB.
"""
import subprocess
import sys
import time

try:
    import pyatspi
except ImportError:
    print("skipped: pyatspi (python3-pyatspi) is not installed", file=sys.stderr)
    sys.exit(77)

HEADS = ["Address", "Tag", "Type", "Count", "Value/Offset", "Identification", "Value"]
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
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    application, report_rows, file = sys.argv[1:]
    report = subprocess.run([report_rows, file], check=True, capture_output=True, text=True).stdout
    expected = [line.split("\t") for line in report.splitlines()]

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
        return check(table, expected)
    finally:
        process.terminate()
        process.wait(10)


def check(table, expected):
    rows = table.queryTable()
    print(f"table: role {table.getRoleName()!r}, {rows.nRows} rows, {rows.nColumns} columns")
    failures = []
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

    middle = len(expected) // 2
    rows.addRowSelection(middle)
    selected = list(rows.getSelectedRows())
    cell = rows.getAccessibleAt(middle, 0)
    print(f"selected after selecting row {middle}: {selected}; its first cell selected: "
          f"{cell.getState().contains(pyatspi.STATE_SELECTED)}")
    if selected != [middle] or not cell.getState().contains(pyatspi.STATE_SELECTED):
        failures.append(f"row {middle} selected by the tool reads back as {selected}")

    for failure in failures:
        print("FAIL: " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
