#!/usr/bin/env python3
"""Checks what a Windows program touched on disk, from Wine's trace of its run.

  wine-trace-check.py --program-folder P --current-folder D [--file F]... [--searched NAME]...
                      [--planted LIST] [--ignore FOLDER] [--dlls LIST] TRACE...

Each TRACE is the standard error of one run under WINEDEBUG=+pid,+file,+loaddll; only the lines
of the process that loaded a program from P count (not those of Wine's services it started).
Fails, naming each case, when the program

  - loaded a DLL of its own kind (native, not Wine's built-in code) from anywhere but the system
    folder, or
  - looked up a path (a file opened, its attributes read, or one that was not there) other than
      in P: P itself, the programs Tessmoor.exe and tessmoor-cli.exe and Tessmoor.ini;
      in D: D itself (the current folder);
      the files given with --file;
      the system's folders: C:\\windows, C:\\ProgramData, the host's fonts and Wine's own files;
      the user's profile, C:\\users\\NAME;
      what the file dialog shows around the current folder: the folders above it, the drives,
      C:\\users, and the desktop.ini of each (the shell's settings of a folder's look).
    Wine's loader looks for the DLLs that its own DLLs import in P first, where Windows takes the
    KnownDLLs and their dependencies from its own copies, and searches the dependencies of a DLL
    found in the system folder there too. A look-up of a DLL directly in P or D is therefore a
    failure only for the names given with --searched: the DLLs that the program itself imports
    or names (scripts/pe-check.py plantable), less those that Wine loads for its own DLLs at
    every start.
  - opened a DLL in P or D under one of the names in the file LIST (one a line): the planted DLLs
    that Wine is told to prefer to its own, which it loads, or fails to load, once it finds them.

--ignore FOLDER leaves out what the test itself keeps there (the marks of planted DLLs).
--dlls LIST writes every DLL that the runs loaded, with where from and whether native or built-in.
"""
import argparse
import ntpath
import re
import sys

LOADED = re.compile(r'trace:loaddll:build_module Loaded L"((?:[^"\\]|\\.)*)" at [0-9A-Fa-f]+: (\w+)')
LOOKUP_FOUND = re.compile(r'trace:file:nt_to_unix_file_name\w* L"\\\\\?\?\\\\((?:[^"\\]|\\.)*)" -> ')
LOOKUP_MISSING = re.compile(r'trace:file:nt_to_unix_file_name\w* L"((?:[^"\\]|\\.)*)" not found in "[^"]*/dosdevices/([a-z]):"')
ESCAPE = re.compile(r'\\(\\|"|n|r|t|[0-9a-fA-F]{4})')

# The host's folders that Wine shows on drive Z: as its system's: fonts and Wine itself.
HOST_SYSTEM_FOLDERS = ["z:\\usr\\share\\fonts", "z:\\usr\\local\\share\\fonts", "z:\\usr\\share\\wine",
                       "z:\\usr\\lib\\wine", "z:\\usr\\lib\\x86_64-linux-gnu\\wine", "z:\\etc\\fonts"]
SYSTEM_FOLDERS = ["c:\\windows", "c:\\programdata"] + HOST_SYSTEM_FOLDERS
PROGRAM_FILES = {"tessmoor.exe", "tessmoor-cli.exe", "tessmoor.ini"}


def unescape(text):
    def one(match):
        code = match.group(1)
        return {"\\": "\\", '"': '"', "n": "\n", "r": "\r", "t": "\t"}.get(code) or chr(int(code, 16))
    return ESCAPE.sub(one, text)


def normal(path):
    """A DOS path in one spelling: lower case, "\\" only, no "." or "..", no "\\" at the end."""
    return ntpath.normpath(path.replace("/", "\\")).rstrip("\\").lower()


def windows_path(unix_path):
    """The Z: drive path of an absolute Unix path, as Wine shows it."""
    return normal("z:" + unix_path)


def within(path, folder):
    return path == folder or path.startswith(folder + "\\")


def program_lines(trace, program_folder):
    """The lines of the process that loaded a program from the program folder."""
    pid = None
    with open(trace, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            if pid is None:
                match = LOADED.search(line)
                if match:
                    path = normal(unescape(match.group(1)))
                    if ntpath.dirname(path) == program_folder and path.endswith(".exe"):
                        pid = line.split(":", 1)[0]
                        yield line
            elif line.startswith(pid + ":"):
                yield line
    if pid is None:
        raise SystemExit(f"wine-trace-check: {trace}: no program was loaded from the program folder")


def check(arguments):
    program_folder = windows_path(arguments.program_folder)
    current_folder = windows_path(arguments.current_folder)
    files = {windows_path(f) for f in arguments.file}
    searched = {n.lower().rsplit(".", 1)[0] for n in arguments.searched}
    planted = set()
    if arguments.planted:
        with open(arguments.planted, encoding="utf-8") as names:
            planted = {line.strip().lower() for line in names if line.strip()}
    ignored = [windows_path(f) for f in arguments.ignore]
    profile = re.compile(r"c:\\users\\[^\\]+(\\|$)")

    shown = {current_folder, "c:\\users"}
    folder = current_folder
    while ntpath.dirname(folder) != folder:
        folder = ntpath.dirname(folder)
        shown.add(folder)

    def shown_by_dialog(path):
        if re.fullmatch(r"[a-z]:", path) or path in shown - {current_folder}:
            return True
        return ntpath.basename(path) == "desktop.ini" and (
            ntpath.dirname(path) in shown or re.fullmatch(r"[a-z]:\\", ntpath.dirname(path)))

    def allowed(path):
        if path in files or path in (program_folder, current_folder) or shown_by_dialog(path):
            return True
        for folder in (program_folder, current_folder):
            if ntpath.dirname(path) == folder:
                name = ntpath.basename(path)
                if folder == program_folder and name in PROGRAM_FILES:
                    return True
                stem, _, extension = name.rpartition(".")
                return extension in ("dll", "drv") and stem not in searched
        if any(within(path, folder) for folder in (program_folder, current_folder)):
            return False
        return any(within(path, folder) for folder in SYSTEM_FOLDERS) or profile.match(path) is not None

    loaded = []
    outside = {}
    opened = {}
    for trace in arguments.trace:
        for line in program_lines(trace, program_folder):
            match = LOADED.search(line)
            if match:
                path, kind = unescape(match.group(1)), match.group(2)
                loaded.append((ntpath.basename(trace), path, kind))
                continue
            match = LOOKUP_FOUND.search(line)
            if match:
                path = normal(unescape(match.group(1)))
                if ntpath.dirname(path) in (program_folder, current_folder) and ntpath.basename(path) in planted:
                    opened.setdefault(path, ntpath.basename(trace))
            else:
                match = LOOKUP_MISSING.search(line)
                if not match:
                    continue
                path = normal(match.group(2) + ":\\" + unescape(match.group(1)))
            if not re.match(r"[a-z]:\\", path):
                continue  # pipes and devices: \??\pipe\..., \??\CONOUT$
            if not allowed(path) and not any(within(path, folder) for folder in ignored):
                outside.setdefault(path, ntpath.basename(trace))

    # Native code is the programs' own and that of real DLLs; Wine's DLLs are built in. Any native
    # DLL must come from the system folder.
    system32 = "c:\\windows\\system32"
    foreign = sorted({path for _, path, kind in loaded if kind == "native"
                      and ntpath.dirname(normal(path)) != system32
                      and not (ntpath.dirname(normal(path)) == program_folder
                               and ntpath.basename(normal(path)) in PROGRAM_FILES)})

    if arguments.dlls:
        with open(arguments.dlls, "w", encoding="utf-8") as out:
            for run, path, kind in loaded:
                out.write(f"{run}\t{kind}\t{path}\n")

    failed = False
    if foreign:
        failed = True
        for path in foreign:
            print(f"wine-trace-check: FAILED: a DLL was loaded from outside the system folder: {path}",
                  file=sys.stderr)
    else:
        print(f"wine-trace-check: every DLL of its own that Wine loaded came from {system32}")
    if opened:
        failed = True
        for path, run in sorted(opened.items()):
            print(f"wine-trace-check: FAILED: opened the planted {path} ({run})", file=sys.stderr)
    elif planted:
        print(f"wine-trace-check: none of the {len(planted)} planted DLLs that Wine prefers was opened")
    if outside:
        failed = True
        for path, run in sorted(outside.items()):
            print(f"wine-trace-check: FAILED: looked up {path} ({run})", file=sys.stderr)
    else:
        print("wine-trace-check: no path was looked up beside the program or in the current folder "
              "but the programs, Tessmoor.ini and the files named, nor outside the system's folders "
              "and the user's profile")
    return 1 if failed else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program-folder", required=True)
    parser.add_argument("--current-folder", required=True)
    parser.add_argument("--file", action="append", default=[])
    parser.add_argument("--searched", action="append", default=[])
    parser.add_argument("--planted")
    parser.add_argument("--ignore", action="append", default=[])
    parser.add_argument("--dlls")
    parser.add_argument("trace", nargs="+")
    return check(parser.parse_args())


if __name__ == "__main__":
    sys.exit(main())
