"""Adds the licence texts of every library a repaired wheel carries to the
wheel itself, under <package>.libs/LICENSES/, and rewrites its RECORD.

    python packaging/wheel_licenses.py WHEEL [--linked DEBIAN_PACKAGE ...]

Each shared library under <package>.libs/ is traced to the Debian package that
installed it; that package's copyright file goes in as <package>.txt, with each
common licence text it refers to. --linked names the packages whose static
archives the module links, which carry no file of their own in the wheel.
Stops with an error naming the library when a licence cannot be found, so no
wheel leaves without one.
"""

import argparse
import base64
import hashlib
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import zipfile

DOC = pathlib.Path("/usr/share/doc")
COMMON = pathlib.Path("/usr/share/common-licenses")
# auditwheel renames a library libfoo.so.1.2 to libfoo-<8 hex digits>.so.1.2.
MANGLED = re.compile(r"^(?P<stem>.+)-[0-9a-f]{8}(?P<suffix>\.so(\.[0-9.]+)?)$")


class LicenceError(Exception):
    pass


def debian_package(library):
    """The Debian package that installed a library file name, without its
    architecture."""
    result = subprocess.run(["dpkg-query", "-S", "*/" + library], capture_output=True, text=True)
    owners = {line.split(":")[0] for line in result.stdout.splitlines() if line.strip()}
    owners = {o.split(",")[0].strip() for o in owners}
    if result.returncode != 0 or len(owners) != 1:
        raise LicenceError("no single Debian package installed %s (found: %s)" %
                           (library, ", ".join(sorted(owners)) or "none"))
    return owners.pop()


def licence_files(package):
    """(name in the wheel, text) for a package's copyright file and the common
    licences it refers to."""
    copyright_file = DOC / package / "copyright"
    if not copyright_file.is_file():
        raise LicenceError("Debian package %s has no %s" % (package, copyright_file))
    text = copyright_file.read_text(encoding="utf-8", errors="replace")
    files = [(package + ".txt", text)]
    for name in sorted(set(re.findall(r"common-licenses/([A-Za-z0-9+_.-]*[A-Za-z0-9+_-])", text))):
        common = COMMON / name
        if common.is_file():
            files.append(("common-" + name + ".txt", common.read_text(encoding="utf-8")))
    return files


def record_line(name, data):
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
    return "%s,sha256=%s,%d" % (name, digest, len(data))


def add_licences(wheel, linked):
    with zipfile.ZipFile(wheel) as archive:
        entries = [(info, archive.read(info)) for info in archive.infolist()]
    names = [info.filename for info, _ in entries]
    libs_dir = next((n.split("/")[0] for n in names if n.split("/")[0].endswith(".libs")), None)
    record = next(n for n in names if n.endswith(".dist-info/RECORD"))
    if libs_dir is None:
        raise LicenceError("%s bundles no library folder; was it repaired?" % wheel)

    bundled = {}  # library file name -> Debian package
    for name in names:
        base = name.rsplit("/", 1)[-1]
        if name.startswith(libs_dir + "/") and MANGLED.match(base):
            match = MANGLED.match(base)
            bundled[base] = debian_package(match.group("stem") + match.group("suffix"))
    packages = sorted(set(bundled.values()) | set(linked))

    texts = {}
    for package in packages:
        texts.update(licence_files(package))
    index = ["Licences of the libraries this wheel carries or links.", ""]
    index += ["%s: Debian package %s, see %s.txt" % (lib, pkg, pkg)
              for lib, pkg in sorted(bundled.items())]
    index += ["linked statically from Debian package %s, see %s.txt" % (pkg, pkg)
              for pkg in sorted(linked)]
    texts["README.txt"] = "\n".join(index) + "\n"

    added = [("%s/LICENSES/%s" % (libs_dir, name), text.encode("utf-8"))
             for name, text in sorted(texts.items())]
    kept = [(info, data) for info, data in entries
            if info.filename != record and "/LICENSES/" not in info.filename]
    lines = [record_line(info.filename, data) for info, data in kept if not info.is_dir()]
    lines += [record_line(name, data) for name, data in added]
    lines.append(record + ",,")

    fd, temp = tempfile.mkstemp(dir=os.path.dirname(os.path.abspath(wheel)), suffix=".whl")
    os.close(fd)
    try:
        with zipfile.ZipFile(temp, "w", zipfile.ZIP_DEFLATED) as out:
            for info, data in kept:
                out.writestr(info, data)
            for name, data in added:
                out.writestr(zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0)), data,
                             zipfile.ZIP_DEFLATED)
            out.writestr(zipfile.ZipInfo(record, date_time=(1980, 1, 1, 0, 0, 0)),
                         "\n".join(lines) + "\n", zipfile.ZIP_DEFLATED)
        os.replace(temp, wheel)
    except BaseException:
        os.unlink(temp)
        raise
    return bundled, packages


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("wheel")
    parser.add_argument("--linked", nargs="*", default=[])
    args = parser.parse_args(argv[1:])
    try:
        bundled, packages = add_licences(args.wheel, args.linked)
    except LicenceError as error:
        print("wheel_licenses: %s" % error, file=sys.stderr)
        return 1
    print("licences of %d bundled libraries from %d Debian packages: %s" % (
        len(bundled), len(packages), ", ".join(packages)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
