#!/usr/bin/python3
"""The main window as a screen reader meets it, through the AT-SPI accessibility bus.

Starts the program on a small file, walks its accessible tree and reads every name, waits for the
checksums, types a matching and then a wrong checksum and reads each new verdict together with
the name-change event that announces it; then the same names in German from a text file beside
a copy of the program, and the error box's text for a file that cannot be read. The About window
is then used from the keyboard, its links met as links with an action; and the program is given
names that Qt would take for its own options or that are not UTF-8 text.

    screen_reader_walk.py <program> <German text file>

Run it within run-under-xvfb.sh, which provides the X server and the D-Bus session.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

MD5_OF_ABC = "900150983cd24fb0d6963f7d28e17f72"

ENGLISH = {
    "fields": ["File", "MD5 checksum", "SHA1 checksum", "SHA256 checksum",
               "MD5 comparison", "SHA1 comparison", "SHA256 comparison"],
    "buttons": ["Select File", "About", "Close"],
    "groups": ["Checksums", "Comparison"],
    "verdicts": ["No MD5 checksum to compare", "No SHA1 checksum to compare", "No SHA256 checksum to compare"],
    "progress": "Calculation progress",
    "md5 match": "MD5 checksum comparison successful!",
    "md5 mismatch": "MD5 checksum comparison not successful!",
}

GERMAN = {
    "fields": ["Datei", "MD5-Prüfsumme", "SHA1-Prüfsumme", "SHA256-Prüfsumme",
               "MD5-Vergleich", "SHA1-Vergleich", "SHA256-Vergleich"],
    "buttons": ["Datei wählen", "Info", "Beenden"],
    "groups": ["Prüfsummen", "Vergleich"],
    "verdicts": ["Keine MD5-Prüfsumme zum Vergleichen", "Keine SHA1-Prüfsumme zum Vergleichen",
                 "Keine SHA256-Prüfsumme zum Vergleichen"],
    "progress": "Fortschritt der Berechnung",
}

FIELD_ROLES = {pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT}


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def pump(seconds):
    """Lets the bus deliver events for a while."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if not context.iteration(False):
            time.sleep(0.01)


# Long enough for a machine loaded to 6 on 2 cores: states are waited for, never timed.
DEADLINE = 60


def wait_for(what, probe, timeout=DEADLINE):
    deadline = time.monotonic() + timeout
    last_error = ""
    while time.monotonic() < deadline:
        try:
            value = probe()
        except Exception as error:  # the tree changes under our feet while the window comes up
            value, last_error = None, f" (last: {error})"
        if value:
            return value
        pump(0.05)
    raise Failure("timed out waiting for " + what + last_error)


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def fresh_name(node):
    node.clear_cache()
    return node.name


def text_of(node):
    node.clear_cache()
    text = node.queryText()
    return text.getText(0, text.characterCount)


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def main_window(pid):
    app = application(pid)
    if app is None:
        return None
    for window in app:
        if window is not None and window.name == "Tessmoor":
            return window
    return None


def controls(window):
    """Every control of the window by its role, as (role, name, node)."""
    return [(node.getRole(), node.name, node) for node in descendants(window)]


def one(found, role_set, name):
    matches = [node for role, text, node in found if role in role_set and text == name]
    check(len(matches) == 1, f"{len(matches)} controls named {name!r} with role in {role_set}")
    return matches[0]


def check_names(window, texts):
    found = controls(window)
    for role, name, node in found:
        # The hidden holders of the three pictures are never shown, so never read.
        shown = node.getState().contains(pyatspi.STATE_VISIBLE)
        if shown and role in FIELD_ROLES | {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_IMAGE}:
            check(name, f"a {node.getRoleName()} without a name")
    for name in texts["fields"]:
        one(found, FIELD_ROLES, name)
    for name in texts["buttons"]:
        one(found, {pyatspi.ROLE_PUSH_BUTTON}, name)
    for name in texts["groups"]:
        check(any(text == name for _, text, _ in found), f"no group named {name!r}")
    verdicts = [one(found, {pyatspi.ROLE_IMAGE, pyatspi.ROLE_ICON, pyatspi.ROLE_LABEL}, name)
                for name in texts["verdicts"]]
    progress = one(found, {pyatspi.ROLE_PROGRESS_BAR}, texts["progress"])
    check(progress.queryValue() is not None, "the progress bar has no value")
    print(f"  {len(found)} accessible objects, every control named")
    return found, verdicts


def start(program, argument, folder, cwd=None):
    home = os.path.join(folder, "home")
    os.makedirs(home, exist_ok=True)
    return subprocess.Popen([program, argument], env=dict(os.environ, HOME=home), cwd=cwd)


KEY_TAB, KEY_RETURN, KEY_ESCAPE = 0xFF09, 0xFF0D, 0xFF1B


def press(keysym):
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)


def click(node):
    place = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    pyatspi.Registry.generateMouseEvent(place.x + place.width // 2, place.y + place.height // 2, pyatspi.MOUSE_B1C)


def focused(node):
    node.clear_cache()
    return node.getState().contains(pyatspi.STATE_FOCUSED)


def showing(node):
    node.clear_cache()
    return node.getState().contains(pyatspi.STATE_SHOWING)


def stop(process):
    process.terminate()
    try:
        process.wait(DEADLINE)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def english_session(program, folder):
    print("English texts: names, typing, verdicts")
    checked = os.path.join(folder, "abc.txt")
    with open(checked, "w") as file:
        file.write("abc")
    process = start(program, checked, folder)
    try:
        window = wait_for("the main window on the accessibility bus", lambda: main_window(process.pid))
        found, verdicts = wait_for("every name", lambda: check_names(window, ENGLISH))
        checksum = one(found, FIELD_ROLES, "MD5 checksum")
        wait_for("the MD5 checksum", lambda: text_of(checksum) == MD5_OF_ABC)

        # Each change of a verdict is announced by one name-change event of its result image.
        announced = []

        def on_name_change(event):
            announced.append(event.source)

        def announcements(expected):
            # At least those expected, however late they come; then any late duplicate.
            count = lambda: sum(source == md5_verdict for source in announced)
            wait_for(f"{expected} announcements", lambda: count() >= expected)
            pump(0.3)
            return count()

        pyatspi.Registry.registerEventListener(on_name_change, "object:property-change:accessible-name")
        md5_verdict = verdicts[0]

        comparison = one(found, FIELD_ROLES, "MD5 comparison")
        # A click into the field, as a user would; with no window manager the keyboard follows
        # the pointer.
        place = comparison.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        pyatspi.Registry.generateMouseEvent(place.x + place.width // 2, place.y + place.height // 2,
                                            pyatspi.MOUSE_B1C)
        wait_for("the focus in the MD5 comparison field",
                 lambda: comparison.getState().contains(pyatspi.STATE_FOCUSED))
        pyatspi.Registry.generateKeyboardEvent(0, MD5_OF_ABC, pyatspi.KEY_STRING)
        wait_for("the typed checksum", lambda: text_of(comparison) == MD5_OF_ABC)
        wait_for("the match verdict", lambda: fresh_name(md5_verdict) == ENGLISH["md5 match"])
        # Grey to red with the first character, red to green with the last: two, not one a key.
        typed = announcements(2)
        check(typed == 2, f"{typed} announcements while typing, not 2")
        print("  typed the checksum: " + ENGLISH["md5 match"])

        pyatspi.Registry.generateKeyboardEvent(0, "0", pyatspi.KEY_STRING)
        wait_for("the mismatch verdict", lambda: fresh_name(md5_verdict) == ENGLISH["md5 mismatch"])
        mismatched = announcements(3)
        check(mismatched == 3, f"{mismatched - 2} announcements of the mismatch, not 1")
        print("  one character more: " + ENGLISH["md5 mismatch"])
        pyatspi.Registry.deregisterEventListener(on_name_change, "object:property-change:accessible-name")

        close = one(found, {pyatspi.ROLE_PUSH_BUTTON}, "Close")
        close.queryAction().doAction(0)
        check(process.wait(DEADLINE) == 0, "the program did not end with status 0 after Close")
    finally:
        if process.poll() is None:
            stop(process)


def german_session(program, german, folder):
    print("German texts beside a copy of the program: names follow the translation")
    copy = os.path.join(folder, "german")
    os.makedirs(copy)
    shutil.copy2(program, copy)
    shutil.copy2(german, os.path.join(copy, "Tessmoor.ini"))
    process = start(os.path.join(copy, os.path.basename(program)), "", folder)
    try:
        window = wait_for("the main window on the accessibility bus", lambda: main_window(process.pid))
        wait_for("every German name", lambda: check_names(window, GERMAN))
    finally:
        stop(process)


def error_box_session(program, folder):
    print("A file that cannot be read: the error box reads out its text")
    # The program's own memory from address 0: a file that opens but fails on the first read,
    # whoever runs the test.
    unreadable = "/proc/self/mem"
    process = start(program, unreadable, folder)
    try:
        # The report waits for the user to be in the window: a click on it, as a user would (no
        # window manager here gives a new window the focus).
        window = wait_for("the main window on the accessibility bus", lambda: main_window(process.pid))
        click(window)

        def error_box():
            app = application(process.pid)
            for node in descendants(app) if app is not None else []:
                if node.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG):
                    return node
            return None

        box = wait_for("the error box", error_box)
        spoken = " ".join([box.name, box.description] + [node.name for node in descendants(box)])
        check("Unable to read file" in spoken and unreadable in spoken, f"the error box reads {spoken!r}")
        print(f"  {box.getRoleName()} {box.name!r}: {box.description!r}")
    finally:
        stop(process)


def about_window(pid):
    app = application(pid)
    for window in app if app is not None else []:
        if window is not None and window.name == "About Tessmoor":
            return window
    return None


def about_session(program, folder):
    print("The About window from the keyboard: Enter on Close, Tab to the links, Escape")
    process = start(program, "", folder)
    try:
        window = wait_for("the main window on the accessibility bus", lambda: main_window(process.pid))
        about_button = wait_for("the About button", lambda: one(controls(window), {pyatspi.ROLE_PUSH_BUTTON}, "About"))
        about_button.queryAction().doAction(0)
        about = wait_for("the About window", lambda: about_window(process.pid))
        found = wait_for("the About window's controls", lambda: controls(about) if len(controls(about)) > 5 else None)
        links = [node for role, _, node in found if role == pyatspi.ROLE_LINK]
        check(len(links) == 2, f"{len(links)} links, not 2")
        for link in links:
            actions = link.queryAction()
            names = [actions.getName(i) for i in range(actions.nActions)]
            check(link.name.startswith("https://") or "@" in link.name, f"a link named {link.name!r}")
            check(any(name.lower() == "press" for name in names), f"the link {link.name!r} has the actions {names}")
            check(link.getState().contains(pyatspi.STATE_FOCUSABLE), f"the link {link.name!r} takes no focus")
        memo = one(found, FIELD_ROLES, "Credits")
        close = one(found, {pyatspi.ROLE_PUSH_BUTTON}, "Close")
        print(f"  links {[link.name for link in links]}, each with its action; the memo is named {memo.name!r}")

        wait_for("the focus on Close", lambda: focused(close))
        press(KEY_RETURN)
        wait_for("the About window to close on Enter", lambda: not showing(about))

        about_button.queryAction().doAction(0)
        wait_for("the About window again", lambda: showing(about))
        wait_for("the focus on Close again", lambda: focused(close))
        for expected in [memo] + links:
            press(KEY_TAB)
            wait_for(f"the focus on {expected.name!r}", lambda: focused(expected))
        print("  Tab: Close, the memo, " + ", ".join(link.name for link in links))
        press(KEY_ESCAPE)
        wait_for("the About window to close on Escape", lambda: not showing(about))
        print("  Enter on Close and Escape close the window")
    finally:
        stop(process)


def command_line_session(program, folder):
    print("The command line: Qt takes none of it, and a name that is not UTF-8 text is hashed")
    place = os.path.join(folder, "arguments")
    os.makedirs(place)
    for name in ["-reverse", b"bad\xff\xfename.txt"]:
        with open(os.path.join(os.fsencode(place), os.fsencode(name)), "w") as file:
            file.write("abc")
        process = start(program, name, folder, cwd=place)
        try:
            window = wait_for("the main window on the accessibility bus", lambda: main_window(process.pid))
            found = wait_for("every name", lambda: check_names(window, ENGLISH))[0]
            checksum = one(found, FIELD_ROLES, "MD5 checksum")
            wait_for(f"the MD5 checksum of {name!r}", lambda: text_of(checksum) == MD5_OF_ABC)
            path = one(found, FIELD_ROLES, "File")
            shown = text_of(path)
            check(shown == os.fsdecode(name) if name == "-reverse" else "\ufffd" in shown,
                  f"the path field shows {shown!r} for {name!r}")
            # Qt's -reverse would mirror the window: the button would stand left of the field.
            button = one(found, {pyatspi.ROLE_PUSH_BUTTON}, "Select File")
            field_x = path.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).x
            button_x = button.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).x
            check(field_x < button_x, f"the layout is mirrored for {name!r}")
            print(f"  {name!r}: the field shows {shown!r}, the MD5 checksum is that of the file")
        finally:
            stop(process)


def main():
    program, german = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as folder:
        try:
            english_session(program, folder)
            german_session(program, german, folder)
            error_box_session(program, folder)
            about_session(program, folder)
            command_line_session(program, folder)
        except Failure as failure:
            print("FAILED: " + str(failure))
            return 1
    print("All screen reader checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
