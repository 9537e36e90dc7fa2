#!/usr/bin/env python3
"""Writes the winget manifest of the Windows installer (schema 1.6.0: a version, an installer and
a default locale file), laid out as the winget-pkgs repository takes it:

  winget-manifest.py MSI FOLDER    writes FOLDER/Tessmoor.Tessmoor/VERSION/Tessmoor.Tessmoor.yaml,
                                   .installer.yaml and .locale.en-US.yaml; prints that folder
  winget-manifest.py check MSI FOLDER
                                   fails unless the installer file there names MSI by its
                                   SHA-256, with its version, InstallerType wix and Scope user

The version and the product code come from the MSI's Property table (msiinfo). The download
address is a placeholder of this build, like the About window's (about/Addresses.h).
"""
import hashlib
import os
import re
import subprocess
import sys

IDENTIFIER = "Tessmoor.Tessmoor"
SCHEMA = "1.6.0"
ADDRESS = "https://tessmoor.example.org/"


def properties(msi):
    table = subprocess.run(["msiinfo", "export", msi, "Property"], check=True, capture_output=True, text=True).stdout
    return dict(line.split("\t", 1) for line in table.splitlines()[3:] if "\t" in line)


def sha256(path):
    with open(path, "rb") as file:
        return hashlib.sha256(file.read()).hexdigest().upper()


def header(kind):
    return f"# yaml-language-server: $schema=https://aka.ms/winget-manifest.{kind}.{SCHEMA}.schema.json\n\n"


def write(msi, folder):
    found = properties(msi)
    version, product = found["ProductVersion"], found["ProductCode"]
    folder = os.path.join(folder, IDENTIFIER, version)
    name = os.path.basename(msi)
    common = f"PackageIdentifier: {IDENTIFIER}\nPackageVersion: {version}\n"
    files = {
        f"{IDENTIFIER}.yaml": header("version") + common +
        f"DefaultLocale: en-US\nManifestType: version\nManifestVersion: {SCHEMA}\n",
        f"{IDENTIFIER}.installer.yaml": header("installer") + common +
        "MinimumOSVersion: 10.0.17763.0\n"  # Qt 6: Windows 10 1809
        "InstallerType: wix\n"
        "Scope: user\n"
        "InstallModes:\n- interactive\n- silent\n- silentWithProgress\n"
        "UpgradeBehavior: install\n"
        "Installers:\n"
        "- Architecture: x64\n"
        f"  InstallerUrl: {ADDRESS}releases/{version}/{name}\n"
        f"  InstallerSha256: {sha256(msi)}\n"
        f"  ProductCode: '{product}'\n"
        f"ManifestType: installer\nManifestVersion: {SCHEMA}\n",
        f"{IDENTIFIER}.locale.en-US.yaml": header("defaultLocale") + common +
        "PackageLocale: en-US\n"
        f"Publisher: {found['Manufacturer']}\n"
        f"PublisherUrl: {ADDRESS}\n"
        f"PackageName: {found['ProductName']}\n"
        f"PackageUrl: {ADDRESS}\n"
        "License: GPL-3.0-or-later\n"
        "ShortDescription: Checks a file against its MD5, SHA-1 or SHA-256 checksum\n"
        "Tags:\n- checksum\n- md5\n- sha1\n- sha256\n- verify\n"
        f"ManifestType: defaultLocale\nManifestVersion: {SCHEMA}\n",
    }
    os.makedirs(folder, exist_ok=True)
    for file, text in files.items():
        with open(os.path.join(folder, file), "w", encoding="utf-8", newline="\n") as out:
            out.write(text)
    print(folder)
    return 0


def check(msi, folder):
    version = properties(msi)["ProductVersion"]
    with open(os.path.join(folder, IDENTIFIER, version, f"{IDENTIFIER}.installer.yaml"), encoding="utf-8") as file:
        text = file.read()
    wanted = {"InstallerSha256": sha256(msi), "InstallerType": "wix", "Scope": "user", "PackageVersion": version}
    failed = False
    for key, value in wanted.items():
        found = re.search(rf"^\s*{key}: (.*)$", text, re.MULTILINE)
        if not found or found.group(1) != value:
            print(f"winget-manifest: FAILED: {key} is {found.group(1) if found else 'missing'}, not {value}", file=sys.stderr)
            failed = True
    if not failed:
        print(f"winget-manifest: the installer manifest names {os.path.basename(msi)} by its SHA-256 {wanted['InstallerSha256']}")
    return 1 if failed else 0


def main(argv):
    if len(argv) == 3:
        return write(argv[1], argv[2])
    if len(argv) == 4 and argv[1] == "check":
        return check(argv[2], argv[3])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
