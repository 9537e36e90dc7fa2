#!/usr/bin/env python3
"""The per-user Windows installer of Tessmoor, made with Debian's wixl (scripts/windows-msi.sh):

  windows-msi.py source VERSION FOLDER ICON WXS   writes the WiX source that installs every file
                                                  of FOLDER (the portable ZIP's) and ICON
  windows-msi.py package-code WXS                 prints the package code of what WXS builds
  windows-msi.py stamp MSI                        writes SOURCE_DATE_EPOCH as the package's times

What the package does, per user and without administrator rights:
  - the files into %LOCALAPPDATA%\\Programs\\Tessmoor, a Start menu entry "Tessmoor";
  - "Check with Tessmoor" in Explorer's menu of every file, the command
    "<folder>\\Tessmoor.exe" "%1", and Tessmoor among the "Open with" programs (keys under
    HKCU\\Software\\Classes); no code of Tessmoor runs inside Explorer;
  - its key paths (the install folder) under HKCU\\Software\\Tessmoor;
  - a newer version replaces an older one in place (a major upgrade); uninstalling removes all
    of it, and the folders it made when they are empty.

The menu entry's text is the value of shell_Check_Caption in section Shell of the Tessmoor.ini in
FOLDER, read as the program reads its texts, and the property CHECKMENUTEXT, which an
administrator may set at install (msiexec /i ... CHECKMENUTEXT="...").

Every code is derived from names (UUID version 5): the upgrade code from the product's name, the
product code from the version, the component codes from the paths they install, the package code
from the WiX source and the files it names. wixl writes a random package code and the time of the
build into the summary information; scripts/windows-msi.sh puts the derived code there with
msibuild, and `stamp` the times, in place.
"""
import hashlib
import os
import struct
import sys
import uuid
import xml.sax.saxutils

NAMESPACE = uuid.uuid5(uuid.NAMESPACE_URL, "https://tessmoor.example.org/windows-installer")
MANUFACTURER = "Tessmoor developers"
INSTALL_FOLDER = r"[LocalAppDataFolder]Programs\Tessmoor"
MENU_SECTION, MENU_KEY, MENU_DEFAULT = "Shell", "shell_Check_Caption", "Check with Tessmoor"
CLASSES = r"Software\Classes"
PROGRAM = "Tessmoor.exe"


def code(name):
    return "{" + str(uuid.uuid5(NAMESPACE, name)).upper() + "}"


def ini_text(path, section, key, default):
    """The value as the program's reader finds it: the first section and the first key of those
    names (letters A to Z in any case), blanks and control characters around them dropped, a pair
    of quotes around the value taken off; the default when the file, section or key is missing."""
    try:
        with open(path, "rb") as file:
            data = file.read()
    except FileNotFoundError:
        return default
    if data.startswith(b"\xef\xbb\xbf"):
        data = data[3:]
    trim = bytes(range(0x21))
    fold = bytes.maketrans(b"abcdefghijklmnopqrstuvwxyz", b"ABCDEFGHIJKLMNOPQRSTUVWXYZ")
    wanted_section, wanted_key = section.encode().translate(fold), key.encode().translate(fold)
    current = None  # the name of the section the line is in
    seen = set()
    for line in data.replace(b"\r\n", b"\n").replace(b"\r", b"\n").split(b"\n"):
        line = line.strip(trim)
        if not line or line.startswith(b";"):
            continue
        if line.startswith(b"[") and line.endswith(b"]") and len(line) >= 2:
            current = line[1:-1].translate(fold)
            if current in seen:
                current = b"\0"  # only the first section of a name is ever read
            seen.add(current)
            continue
        if current != wanted_section or b"=" not in line:
            continue
        name, value = (part.strip(trim) for part in line.split(b"=", 1))
        if name.translate(fold) == wanted_key:
            if len(value) >= 2 and value[:1] in (b'"', b"'") and value[-1:] == value[:1]:
                value = value[1:-1]
            return value.decode("utf-8", errors="replace")
    return default


def attribute(text):
    return xml.sax.saxutils.quoteattr(text)


def source(version, folder, icon, wxs):
    base = os.path.dirname(os.path.abspath(wxs))
    files = sorted(os.listdir(folder), key=lambda name: name.encode())
    if PROGRAM not in files:
        raise SystemExit(f"windows-msi: {folder} holds no {PROGRAM}")
    size_kib = sum((os.path.getsize(os.path.join(folder, name)) + 1023) // 1024 for name in files)
    menu_text = ini_text(os.path.join(folder, "Tessmoor.ini"), MENU_SECTION, MENU_KEY, MENU_DEFAULT)
    relative = lambda path: os.path.relpath(path, base)
    command = f'"[INSTALLFOLDER]{PROGRAM}" "%1"'
    shell_values = [
        (rf"{CLASSES}\*\shell\Tessmoor", None, "[CHECKMENUTEXT]"),
        (rf"{CLASSES}\*\shell\Tessmoor", "Icon", f"[INSTALLFOLDER]{PROGRAM},0"),
        (rf"{CLASSES}\*\shell\Tessmoor\command", None, command),
        (rf"{CLASSES}\Applications\{PROGRAM}", "FriendlyAppName", "Tessmoor"),
        (rf"{CLASSES}\Applications\{PROGRAM}\DefaultIcon", None, f"[INSTALLFOLDER]{PROGRAM},0"),
        (rf"{CLASSES}\Applications\{PROGRAM}\shell\open\command", None, command),
    ]

    def value(key, name, text, key_path=False):
        named = f" Name={attribute(name)}" if name else ""
        keyed = ' KeyPath="yes"' if key_path else ""
        return (f'<RegistryValue Root="HKCU" Key={attribute(key)}{named} Type="string" '
                f'Value={attribute(text)}{keyed}/>')

    lines = [
        '<?xml version="1.0" encoding="utf-8"?>',
        '<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">',
        f'  <Product Id="{code("product " + version)}" Name="Tessmoor" Language="1033" Version="{version}"',
        f'           Manufacturer="{MANUFACTURER}" UpgradeCode="{code("upgrade")}">',
        f'    <Package InstallerVersion="500" Compressed="yes" InstallScope="perUser" Manufacturer="{MANUFACTURER}"',
        f'             Description="Tessmoor {version}" Comments="Checks a file against its MD5, SHA-1 or SHA-256 checksum"/>',
        '    <MajorUpgrade DowngradeErrorMessage="A newer version of Tessmoor is installed already."/>',
        '    <MediaTemplate EmbedCab="yes"/>',
        f'    <Icon Id="Tessmoor.ico" SourceFile={attribute(relative(icon))}/>',
        '    <Property Id="ARPPRODUCTICON" Value="Tessmoor.ico"/>',
        f'    <Property Id="ARPSIZE" Value="{size_kib}"/>',
        '    <Property Id="ARPNOMODIFY" Value="1"/>',
        f'    <Property Id="CHECKMENUTEXT" Value={attribute(menu_text)}/>',
        '    <Directory Id="TARGETDIR" Name="SourceDir">',
        '      <Directory Id="LocalAppDataFolder">',
        '        <Directory Id="ProgramsFolder" Name="Programs">',
        '          <Directory Id="INSTALLFOLDER" Name="Tessmoor">',
        f'            <Component Id="Programs" Guid="{code("component " + INSTALL_FOLDER + " " + "|".join(files))}" Win64="yes">',
    ]
    for index, name in enumerate(files):
        identifier = PROGRAM if name == PROGRAM else f"file{index}"
        lines.append(f'              <File Id="{identifier}" Name={attribute(name)} Source={attribute(relative(os.path.join(folder, name)))}/>')
    lines += [
        '              ' + value(r"Software\Tessmoor", "InstallFolder", "[INSTALLFOLDER]", True),
        '              <RemoveFolder Id="RemoveInstallFolder" On="uninstall"/>',
        '            </Component>',
        f'            <Component Id="Explorer" Guid="{code("component " + CLASSES + " Tessmoor")}" Win64="yes">',
    ]
    for index, (key, name, text) in enumerate(shell_values):
        lines.append("              " + value(key, name, text, index == 2))
    lines += [
        '            </Component>',
        '          </Directory>',
        f'          <Component Id="ProgramsFolder" Guid="{code("component [LocalAppDataFolder]Programs")}" Win64="yes">',
        '            ' + value(r"Software\Tessmoor", "ProgramsFolder", "[ProgramsFolder]", True),
        '            <RemoveFolder Id="RemoveProgramsFolder" On="uninstall"/>',
        '          </Component>',
        '        </Directory>',
        '      </Directory>',
        '      <Directory Id="ProgramMenuFolder">',
        f'        <Component Id="StartMenu" Guid="{code("component [ProgramMenuFolder]Tessmoor.lnk")}" Win64="yes">',
        f'          <Shortcut Id="StartMenuEntry" Name="Tessmoor" Target="[INSTALLFOLDER]{PROGRAM}" WorkingDirectory="INSTALLFOLDER"',
        '                    Description="Checks a file against its MD5, SHA-1 or SHA-256 checksum"/>',
        '          ' + value(r"Software\Tessmoor", "StartMenuEntry", "[ProgramMenuFolder]Tessmoor.lnk", True),
        '        </Component>',
        '      </Directory>',
        '    </Directory>',
        '    <Feature Id="Tessmoor" Title="Tessmoor" Level="1">',
    ]
    lines += [f'      <ComponentRef Id="{c}"/>' for c in ("Programs", "Explorer", "ProgramsFolder", "StartMenu")]
    lines += ['    </Feature>', '  </Product>', '</Wix>', '']
    with open(wxs, "w", encoding="utf-8") as out:
        out.write("\n".join(lines))
    return 0


def package_code(wxs):
    """From the source and every file it names, in the order it names them."""
    digest = hashlib.sha256()
    with open(wxs, "rb") as file:
        text = file.read()
    digest.update(text)
    base = os.path.dirname(os.path.abspath(wxs))
    for attribute_name in (b'Source="', b'SourceFile="'):
        at = 0
        while (at := text.find(attribute_name, at)) >= 0:
            at += len(attribute_name)
            path = xml.sax.saxutils.unescape(text[at:text.index(b'"', at)].decode(), {"&quot;": '"'})
            with open(os.path.join(base, path), "rb") as file:
                digest.update(hashlib.sha256(file.read()).digest())
    print(code("package " + digest.hexdigest()))
    return 0


SUMMARY_STREAM = "\x05SummaryInformation"
PID_CREATE_DTM, PID_LASTSAVE_DTM = 12, 13
VT_FILETIME = 64


def stamp(msi):
    """Writes SOURCE_DATE_EPOCH as the times of creation and of the last save in the summary
    information, in place: the stream keeps its size, nothing else moves."""
    import olefile
    epoch = os.environ.get("SOURCE_DATE_EPOCH", "")
    if not epoch.isdigit():
        raise SystemExit("windows-msi: SOURCE_DATE_EPOCH must hold the time of the sources in seconds")
    filetime = (int(epoch) + 11644473600) * 10_000_000  # 100 ns since 1601
    with olefile.OleFileIO(msi, write_mode=True) as ole:
        data = bytearray(ole.openstream(SUMMARY_STREAM).read())
        # The property set stream: a header of 28 bytes, one format ID with the set's offset, then
        # the set: its size, the count, and (ID, offset) pairs; offsets from the set's start.
        section = struct.unpack_from("<I", data, 44)[0]
        count = struct.unpack_from("<I", data, section + 4)[0]
        written = set()
        for i in range(count):
            identifier, offset = struct.unpack_from("<II", data, section + 8 + 8 * i)
            if identifier in (PID_CREATE_DTM, PID_LASTSAVE_DTM):
                at = section + offset
                if struct.unpack_from("<I", data, at)[0] != VT_FILETIME:
                    raise SystemExit(f"windows-msi: {msi}: property {identifier} is no time")
                struct.pack_into("<Q", data, at + 4, filetime)
                written.add(identifier)
        if written != {PID_CREATE_DTM, PID_LASTSAVE_DTM}:
            raise SystemExit(f"windows-msi: {msi}: the summary information holds no times to set")
        ole.write_stream(SUMMARY_STREAM, bytes(data))
    return 0


def main(argv):
    if len(argv) == 6 and argv[1] == "source":
        return source(*argv[2:])
    if len(argv) == 3 and argv[1] == "package-code":
        return package_code(argv[2])
    if len(argv) == 3 and argv[1] == "stamp":
        return stamp(argv[2])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
