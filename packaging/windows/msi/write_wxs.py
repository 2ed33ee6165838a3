#!/usr/bin/env python3
"""Writes the WiX source (.wxs) of the program's .msi, for wixl (Debian's msitools), from the
brand's values. The .msi installs what the NSIS installer installs, in the same places:

  per user (the default): %LOCALAPPDATA%\\Programs\\<product>, the user's Start menu, the
    user's URL class of the deep-link scheme (HKCU), no administrator rights asked;
  per machine (--scope machine): Program Files\\<product>, every user's Start menu, the
    machine's URL class (HKLM), as an administrator.

Its uninstall entry is the one Windows Installer makes (name, version, publisher, icon; no
Modify or Repair). Every version replaces whatever other version of the product is installed,
older or newer (a major upgrade that allows going down), removed before the new files go in.
runtime-setup.exe, installed beside the program, brings the WebView2 runtime where it is missing,
from the deferred part of the install (per machine as the system, so the runtime is installed for
every user); unless the install is silent, it then says in a message box, from the user's own
process, when the runtime is still missing. Its failure never fails the install. It also gives
the Start-menu shortcut the identifier as its AppUserModelID (wixl writes no shortcut
properties), the one the program gives its process.
update-waiter.exe, installed beside them, installs the program's own updates: the program starts
a copy of it as it ends, which runs the verified new .msi silently once the program is gone.

  write_wxs.py --product NAME --publisher NAME --version X.Y.Z --slug SLUG
               --identifier ID --staging DIR --icon FILE --out FILE.wxs
               [--scope user|machine] [--scheme SCHEME] [--webview2-loader FILE]

The staging folder holds <slug>.exe (stamped "MSI"), runtime-setup.exe and update-waiter.exe.
Windows Installer versions allow 255 at most for major and minor: a larger version stops it with a message.
Product and upgrade codes are derived from the identifier, the scope and the version, so the
same brand always gives the same codes.
"""
import argparse
import os
import sys
import uuid
from xml.sax.saxutils import quoteattr

# Names the codes of every brand's packages; fixed once, never to change.
CODES = uuid.UUID("6c1f0f7e-93c4-4d1e-9a55-2f6b9b1d8c40")


def code(*parts):
    return str(uuid.uuid5(CODES, "/".join(parts))).upper()


def attributes(**values):
    return " ".join("%s=%s" % (name.rstrip("_"), quoteattr(value))
                    for name, value in values.items())


def element(name, body="", **values):
    if body:
        return "<%s %s>%s</%s>" % (name, attributes(**values), body, name)
    return "<%s %s/>" % (name, attributes(**values))


def registry_values(root, scheme, exe):
    """The URL class of the scheme: the shell starts the program with the address."""
    key = "Software\\Classes\\" + scheme
    program = "[INSTALLDIR]" + exe
    return element("RegistryKey", "".join((
        element("RegistryValue", Type="string", Value="URL:[ProductName]"),
        element("RegistryValue", Type="string", Name="URL Protocol", Value=""),
        element("RegistryValue", Type="string", Key="DefaultIcon", Value=program + ",0"),
        element("RegistryValue", Type="string", Key="shell\\open\\command",
                Value='"%s" "%%1"' % program),
    )), Root=root, Key=key)


def formatted(text):
    """Text taken literally where Windows Installer expands [property] references."""
    return "".join({"[": "[\\[]", "]": "[\\]]"}.get(c, c) for c in text)


def wxs(args):
    # wixl takes the files' paths relative to the source it reads.
    def source(path):
        return os.path.relpath(path, os.path.dirname(os.path.abspath(args.out)))
    machine = args.scope == "machine"
    exe = args.slug + ".exe"
    root = "HKLM" if machine else "HKCU"
    upgrade_code = code(args.identifier, args.scope)
    product_code = code(args.identifier, args.scope, args.version)
    component = code(args.identifier, args.scope, "program")
    shortcut_component = code(args.identifier, args.scope, "shortcut")

    files = [element("File", Id="ProgramFile", Name=exe, Source=source(os.path.join(args.staging, exe)),
                     KeyPath="yes"),
             element("File", Id="RuntimeSetupFile", Name="runtime-setup.exe",
                     Source=source(os.path.join(args.staging, "runtime-setup.exe"))),
             element("File", Id="UpdateWaiterFile", Name="update-waiter.exe",
                     Source=source(os.path.join(args.staging, "update-waiter.exe")))]
    if args.webview2_loader:
        files.append(element("File", Id="LoaderFile", Name="WebView2Loader.dll",
                             Source=source(args.webview2_loader)))
    program = files + [element("RemoveFolder", Id="RemoveInstallFolder", On="uninstall")]
    if args.scheme:
        program.append(registry_values(root, args.scheme, exe))
    # A per-user component's key path is a value of the user's registry, as Windows Installer
    # expects of files in a user's profile.
    shortcut = [element("Shortcut", Id="StartMenuShortcut", Name=args.product,
                        Target="[INSTALLDIR]" + exe, WorkingDirectory="INSTALLDIR",
                        Icon="ProgramIcon"),
                element("RegistryValue", Root=root, Key="Software\\%s\\%s" % (
                    args.publisher, args.product), Name="StartMenuShortcut", Type="integer",
                    Value="1", KeyPath="yes")]

    install_dir = element("Directory", element("Component", "".join(program), Id="Program",
                                               Guid=component, Win64="yes"),
                          Id="INSTALLDIR", Name=args.product)
    if machine:
        program_folder = element("Directory", install_dir, Id="ProgramFiles64Folder")
    else:
        program_folder = element("Directory", element("Directory", install_dir,
                                                      Id="UserProgramsFolder", Name="Programs"),
                                 Id="LocalAppDataFolder")
    menu = element("Directory", element("Component", "".join(shortcut), Id="Shortcut",
                                        Guid=shortcut_component, Win64="yes"),
                   Id="ProgramMenuFolder")

    # Per machine, the runtime's bootstrapper runs as the system (it installs the runtime for
    # every user), in a session where no message could be seen; per user, as the user. The
    # report comes after the install, from the user's own process.
    runtime_actions = "".join((
        element("CustomAction", Id="RuntimeSetup", FileKey="RuntimeSetupFile", ExeCommand="",
                Execute="deferred", Impersonate="no" if machine else "yes", Return="ignore"),
        element("CustomAction", Id="RuntimeReport", FileKey="RuntimeSetupFile",
                ExeCommand="--report --show", Execute="immediate", Impersonate="yes",
                Return="ignore"),
        element("CustomAction", Id="ShortcutAppId", FileKey="RuntimeSetupFile",
                ExeCommand='--shortcut-app-id "%s" "[ProgramMenuFolder]%s.lnk"' % (
                    args.identifier, formatted(args.product)),
                Execute="deferred", Impersonate="no" if machine else "yes", Return="ignore"),
    ))
    sequence = "".join((
        # The other version goes first, right after InstallValidate (1400), so that going down
        # never meets the newer files.
        element("RemoveExistingProducts", Sequence="1401"),
        # After CreateShortcuts (4500).
        element("Custom", "NOT REMOVE", Action="ShortcutAppId", Sequence="4510"),
        element("Custom", "NOT REMOVE", Action="RuntimeSetup", Sequence="6590"),
        # UILevel 2 is a silent install (msiexec /qn): no message then.
        element("Custom", "NOT REMOVE AND UILevel &gt; 2", Action="RuntimeReport",
                Sequence="6700"),
    ))

    product = "".join((
        element("Package", InstallerVersion="500", Compressed="yes",
                InstallScope="perMachine" if machine else "perUser",
                Description="%s %s" % (args.product, args.version)),
        element("Media", Id="1", Cabinet="program.cab", EmbedCab="yes"),
        element("Upgrade", element("UpgradeVersion", Minimum="0.0.0", IncludeMinimum="yes",
                                   Property="OTHER_VERSIONS"), Id=upgrade_code),
        element("Icon", Id="ProgramIcon", SourceFile=source(args.icon)),
        element("Property", Id="ARPPRODUCTICON", Value="ProgramIcon"),
        element("Property", Id="ARPNOMODIFY", Value="1"),
        element("Property", Id="ARPNOREPAIR", Value="1"),
        element("Directory", program_folder + menu, Id="TARGETDIR", Name="SourceDir"),
        runtime_actions,
        element("InstallExecuteSequence", sequence),
        element("Feature", element("ComponentRef", Id="Program") +
                element("ComponentRef", Id="Shortcut"), Id="Main", Level="1"),
    ))
    return ('<?xml version="1.0" encoding="utf-8"?>\n'
            '<!-- Generated by packaging/windows/msi/write_wxs.py; do not edit. -->\n'
            '<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">%s</Wix>\n' % element(
                "Product", product, Id=product_code, Name=args.product, Language="1033",
                Version=args.version, Manufacturer=args.publisher, UpgradeCode=upgrade_code))


def main():
    parser = argparse.ArgumentParser()
    for name in ("product", "publisher", "version", "slug", "identifier", "staging", "icon",
                 "out"):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("--scope", choices=("user", "machine"), default="user")
    parser.add_argument("--scheme", default="")
    parser.add_argument("--webview2-loader", default="")
    args = parser.parse_args()
    major, minor, _ = (int(part) for part in args.version.split("."))
    if major > 255 or minor > 255:
        print("write_wxs.py: version %s: a Windows Installer package takes major and minor "
              "versions up to 255" % args.version, file=sys.stderr)
        return 1
    text = wxs(args)
    try:
        with open(args.out, encoding="utf-8") as f:
            if f.read() == text:
                return 0
    except FileNotFoundError:
        pass
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
