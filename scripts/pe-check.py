#!/usr/bin/env python3
"""Reads what the Windows loader reads in a program file (PE32+) and checks it.

  pe-check.py imports PROGRAM                the DLLs it imports: "static NAME" and "delay NAME"
  pe-check.py plantable PROGRAM...           the names under which a planted DLL could be loaded
  pe-check.py searched-names NAME...         those of the DLL names that Windows would look for
                                             in a program's folder (no KnownDLL or API set)
  pe-check.py searched-imports PROGRAM...    fails if Windows would look for a static import
                                             in the program's folder
  pe-check.py reference SOURCE PROGRAM...    writes a C program that imports what they import
                                             statically and nothing else; prints its -l options
  pe-check.py hardening PROGRAM...           fails unless each has the loader's and the
                                             compiler's protections
  pe-check.py time-stamp PROGRAM...          fails unless each has no time stamp in its header
  pe-check.py documented-imports DOC PROGRAM...
                                             fails unless DOC's table row of each program
                                             ("| `NAME.exe` | `DLL`, ... |") names its static
                                             imports
  pe-check.py build-paths PROGRAM...         fails if a path of a build machine is in one:
                                             Qt's prefix other than the resources' (":/qt"),
                                             or an absolute path of a source file

Windows takes the KnownDLLs from its own copies and resolves API sets (api-ms-win-*) from its
schema, without a search; for any other DLL the default search starts in the program's folder. A
program therefore imports only KnownDLLs statically, delay-loads the rest, and looks for those in
the system folder only (platform/DllSearchWindows.cpp).
"""
import re
import struct
import sys
import time

# HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\KnownDLLs on Windows 10 and 11 (x64), and
# the two the system maps into every process before any search.
KNOWN_DLLS = {
    "advapi32", "clbcatq", "combase", "comdlg32", "coml2", "difxapi", "gdi32", "gdiplus",
    "imagehlp", "imm32", "kernel32", "msctf", "msvcrt", "normaliz", "nsi", "ole32", "oleaut32",
    "psapi", "rpcrt4", "sechost", "setupapi", "shcore", "shell32", "shlwapi", "user32", "wldap32",
    "wow64", "wow64win", "ws2_32", "ntdll", "kernelbase",
}

IMAGE_FILE_RELOCS_STRIPPED = 0x0001
DLL_CHARACTERISTICS = {
    0x0020: "HIGH_ENTROPY_VA",  # 64-bit address space layout randomisation
    0x0040: "DYNAMIC_BASE",     # address space layout randomisation
    0x0100: "NX_COMPAT",        # data execution prevention
}
DIRECTORY_IMPORT, DIRECTORY_BASERELOC = 1, 5
STACK_PROTECTOR_MESSAGE = b"*** stack smashing detected ***"
QT_PREFIX = re.compile(rb"qt_prfxpath=([^\0]*)\0")
QT_RESOURCE_PREFIX = b":/qt"
# A NUL-terminated string that names a source file by an absolute path (__FILE__ of a build that
# kept its folders), POSIX or Windows.
SOURCE_FILE_PATH = re.compile(rb"(?<![\x21-\x7e])(?:/|[A-Za-z]:[\\/])[\x20-\x7e]*?"
                              rb"\.(?:c|cc|cpp|cxx|h|hpp|inl)\0")


class Program:
    def __init__(self, path):
        self.path = path
        with open(path, "rb") as f:
            self.data = f.read()
        if self.data[:2] != b"MZ":
            raise ValueError(f"{path}: not a program file")
        pe = struct.unpack_from("<I", self.data, 0x3C)[0]
        if self.data[pe:pe + 4] != b"PE\0\0":
            raise ValueError(f"{path}: no PE header")
        (self.machine, sections, self.time_stamp, _, _, optional_size,
         self.characteristics) = struct.unpack_from("<HHIIIHH", self.data, pe + 4)
        optional = pe + 24
        if struct.unpack_from("<H", self.data, optional)[0] != 0x20B:
            raise ValueError(f"{path}: not a 64-bit program")
        self.dll_characteristics = struct.unpack_from("<H", self.data, optional + 70)[0]
        count = struct.unpack_from("<I", self.data, optional + 108)[0]
        self.directories = [struct.unpack_from("<II", self.data, optional + 112 + 8 * i)
                            for i in range(count)]
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            name, virtual_size, address, raw_size, raw_offset = struct.unpack_from(
                "<8sIIII", self.data, table + 40 * i)
            self.sections.append((name.rstrip(b"\0").decode(), address,
                                  max(virtual_size, raw_size), raw_offset, raw_size))

    def offset(self, rva):
        for _, address, size, raw_offset, raw_size in self.sections:
            if address <= rva < address + size and rva - address < raw_size:
                return raw_offset + rva - address
        return None

    def text(self, rva):
        start = self.offset(rva)
        if start is None:
            return None
        end = self.data.find(b"\0", start)
        return self.data[start:end].decode("latin-1") if end > start else None

    def import_descriptors(self):
        """(DLL name, file offset of its name table) for each static import."""
        rva, _ = self.directories[DIRECTORY_IMPORT]
        at = self.offset(rva) if rva else None
        while at is not None:
            lookup, _, _, name, first_thunk = struct.unpack_from("<IIIII", self.data, at)
            if not (lookup or name or first_thunk):
                return
            yield self.text(name), self.offset(lookup or first_thunk)
            at += 20

    def static_imports(self):
        return [dll for dll, _ in self.import_descriptors()]

    def first_named_imports(self):
        """(DLL, the first function imported from it by name) for each static import."""
        result = []
        for dll, entry in self.import_descriptors():
            while entry is not None:
                value = struct.unpack_from("<Q", self.data, entry)[0]
                if value == 0:
                    break
                if not value >> 63:  # by name: the RVA of a hint and the name
                    result.append((dll, self.text(value + 2)))
                    break
                entry += 8
        return result

    def delay_imports(self):
        # GNU ld fills no delay-import directory: the descriptors (attributes 1, then the RVAs of
        # the name, the module handle, the address table and the name table) are found where
        # they lie, in any section.
        names = []
        for _, _, _, raw_offset, raw_size in self.sections:
            for at in range(raw_offset, raw_offset + raw_size - 32, 4):
                attributes, name, handle, table, lookup = struct.unpack_from("<IIIII", self.data, at)
                if attributes != 1 or not all(self.offset(r) is not None for r in (name, table, lookup)):
                    continue
                if handle == 0 or not self.inside(handle):
                    continue
                dll = self.text(name)
                if dll and re.fullmatch(r"[A-Za-z0-9_.-]+\.(dll|drv)", dll, re.IGNORECASE):
                    names.append(dll)
        return names

    def inside(self, rva):
        return any(address <= rva < address + size for _, address, size, _, _ in self.sections)

    def named_dlls(self):
        """DLL names in the file's text, in ASCII or UTF-16: names that code may pass to LoadLibrary."""
        pattern = rb"[A-Za-z0-9_.-]+\.(?:dll|DLL|Dll)\b"
        found = {m.group().decode() for m in re.finditer(pattern, self.data)}
        wide = self.data.decode("utf-16-le", errors="replace")
        found |= set(re.findall(r"[A-Za-z0-9_.-]+\.(?:dll|DLL|Dll)\b", wide))
        return {n for n in found if not n.startswith(".")}


def stem(name):
    return name.rsplit(".", 1)[0].lower()


def without_search(name):
    return stem(name) in KNOWN_DLLS or stem(name).startswith(("api-ms-win-", "ext-ms-win-"))


def command_imports(paths):
    program = Program(paths[0])
    for name in program.static_imports():
        print("static", name)
    for name in sorted(set(program.delay_imports()), key=str.lower):
        print("delay", name)
    return 0


def command_plantable(paths):
    names = {}
    for path in paths:
        program = Program(path)
        for name in program.static_imports() + program.delay_imports() + sorted(program.named_dlls()):
            if stem(name) not in KNOWN_DLLS:
                names.setdefault(stem(name), name.lower())
    for name in sorted(names.values()):
        print(name)
    return 0


def command_searched_names(names):
    for name in sorted({name.lower() for name in names if not without_search(name)}):
        print(name)
    return 0


def command_searched_imports(paths):
    failed = False
    for path in paths:
        searched = [n for n in Program(path).static_imports() if not without_search(n)]
        if searched:
            print(f"pe-check: FAILED: {path} imports DLLs that Windows looks for in the program's "
                  f"folder first, before the program runs: {', '.join(searched)}", file=sys.stderr)
            failed = True
        else:
            print(f"pe-check: {path} imports only KnownDLLs and API sets before it runs")
    return 1 if failed else 0


def command_reference(arguments):
    source, paths = arguments[0], arguments[1:]
    imports = {}
    for path in paths:
        for dll, function in Program(path).first_named_imports():
            if without_search(dll) and not stem(dll).startswith(("api-ms-win-", "ext-ms-win-")):
                imports.setdefault(stem(dll), function)
    with open(source, "w") as out:
        out.write("/* Imports one function of each DLL, as the programs do, and does nothing. */\n")
        for function in imports.values():
            out.write(f"extern void *__imp_{function};\n")
        out.write("void *volatile imported[] = {\n")
        for function in imports.values():
            out.write(f"    &__imp_{function},\n")
        out.write("};\nint main(void) { return imported[0] == 0; }\n")
    print(" ".join(f"-l{name}" for name in imports))
    return 0


def command_hardening(paths):
    failed = False
    for path in paths:
        program = Program(path)
        problems = [f"not marked {flag}" for bit, flag in DLL_CHARACTERISTICS.items()
                    if not program.dll_characteristics & bit]
        # Without relocations the loader cannot move the program, whatever DYNAMIC_BASE says.
        reloc_rva, reloc_size = program.directories[DIRECTORY_BASERELOC]
        if program.characteristics & IMAGE_FILE_RELOCS_STRIPPED or not reloc_rva or reloc_size == 0:
            problems.append("no base relocations, so it always loads at the same address")
        # GCC's stack protector calls __stack_chk_fail of libssp, linked in with its message.
        if STACK_PROTECTOR_MESSAGE not in program.data:
            problems.append("no stack protector (libssp's __stack_chk_fail is not linked in)")
        if problems:
            failed = True
            for problem in problems:
                print(f"pe-check: FAILED: {path}: {problem}", file=sys.stderr)
        else:
            print(f"pe-check: {path}: {', '.join(DLL_CHARACTERISTICS.values())}, base relocations, "
                  "stack protector")
    return 1 if failed else 0


def command_build_paths(paths):
    failed = False
    for path in paths:
        data = Program(path).data
        problems = [f"Qt's prefix is {m.group(1).decode(errors='replace')!r}, not the resources'"
                    for m in QT_PREFIX.finditer(data) if m.group(1) != QT_RESOURCE_PREFIX]
        problems += [f"the path {m.group()[:-1].decode()} is in it"
                     for m in SOURCE_FILE_PATH.finditer(data)]
        if problems:
            failed = True
            for problem in problems:
                print(f"pe-check: FAILED: {path}: {problem}", file=sys.stderr)
        else:
            print(f"pe-check: {path}: no path of a build machine")
    return 1 if failed else 0


def command_documented_imports(arguments):
    with open(arguments[0], encoding="utf-8") as doc:
        rows = {m.group(1): set(re.findall(r"`([^`]+)`", m.group(2)))
                for m in re.finditer(r"^\s*\| `([^`]+\.exe)` \|(.*)\|\s*$", doc.read(), re.MULTILINE)}
    failed = False
    for path in arguments[1:]:
        name = path.replace("\\", "/").rsplit("/", 1)[-1]
        actual = {stem(dll) for dll in Program(path).static_imports()}
        documented = {stem(dll) for dll in rows.get(name, set())}
        if name not in rows:
            print(f"pe-check: FAILED: {arguments[0]} lists no static imports of {name}", file=sys.stderr)
            failed = True
        elif documented != actual:
            print(f"pe-check: FAILED: {arguments[0]} lists for {name} {', '.join(sorted(documented))}; "
                  f"it imports {', '.join(sorted(actual))}", file=sys.stderr)
            failed = True
        else:
            print(f"pe-check: {arguments[0]} lists the static imports of {name}")
    return 1 if failed else 0


def command_time_stamp(paths):
    failed = False
    for path in paths:
        stamp = Program(path).time_stamp
        if stamp:
            print(f"pe-check: FAILED: {path}: the time stamp {stamp} ({time.strftime('%Y-%m-%d %H:%M:%S', time.gmtime(stamp))} UTC) "
                  "in its header", file=sys.stderr)
            failed = True
        else:
            print(f"pe-check: {path}: no time stamp in its header")
    return 1 if failed else 0


def main(argv):
    commands = {"imports": command_imports, "plantable": command_plantable, "searched-names": command_searched_names,
                "searched-imports": command_searched_imports, "reference": command_reference,
                "hardening": command_hardening, "time-stamp": command_time_stamp,
                "build-paths": command_build_paths, "documented-imports": command_documented_imports}
    if len(argv) < 3 or argv[1] not in commands:
        print(__doc__, file=sys.stderr)
        return 2
    return commands[argv[1]](argv[2:])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
