"""Packs the extension module that the Release tree built, as it stands, into
a wheel: the same bytes the tests ran, with no second compile.

    python packaging/pack_wheel.py BUILD_PACKAGE_DIR OUT_DIR

BUILD_PACKAGE_DIR is the package as the build tree assembles it
(build/python/tarnwickdale_docx: the Python files and the abi3 module). The
wheel is tagged for the stable ABI and linux_x86_64; auditwheel then repairs it
into a manylinux wheel. Prints the wheel's path and the module's SHA-256.
"""

import base64
import hashlib
import pathlib
import platform
import re
import sys
import zipfile

ROOT = pathlib.Path(__file__).resolve().parents[1]
PYTHON_TAG = "cp36"
ABI_TAG = "abi3"
# Fixed entry times keep the wheel's bytes a function of its contents.
ENTRY_TIME = (2020, 1, 1, 0, 0, 0)


def project_fields():
    """The [project] fields the metadata needs, read from pyproject.toml."""
    text = (ROOT / "pyproject.toml").read_text(encoding="utf-8")
    section = re.search(r"^\[project\]\n(.*?)(?=^\[)", text, re.M | re.S).group(1)
    fields = dict(re.findall(r'^([\w-]+)\s*=\s*"([^"]*)"', section, re.M))
    licence = re.search(r'^license\s*=\s*\{\s*text\s*=\s*"([^"]*)"', section, re.M)
    if licence:
        fields["license"] = licence.group(1)
    return fields


def metadata(fields):
    lines = ["Metadata-Version: 2.1",
             "Name: %s" % fields["name"],
             "Version: %s" % fields["version"],
             "Summary: %s" % fields["description"]]
    if "license" in fields:
        lines.append("License: %s" % fields["license"])
    lines += ["Requires-Python: %s" % fields["requires-python"],
              "Description-Content-Type: text/markdown",
              ""]
    readme = (ROOT / fields.get("readme", "README.md")).read_text(encoding="utf-8")
    return "\n".join(lines) + "\n" + readme


def platform_tag():
    return "linux_%s" % platform.machine()


def record_line(name, data):
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
    return "%s,sha256=%s,%d" % (name, digest, len(data))


def package_files(package_dir):
    """The package's Python files and its module, nothing the tests left."""
    files = sorted(p for p in package_dir.iterdir()
                   if p.is_file() and (p.suffix == ".py" or p.name.endswith(".abi3.so")))
    modules = [p for p in files if p.name.endswith(".abi3.so")]
    if len(modules) != 1:
        raise SystemExit("pack_wheel: %s holds %d abi3 modules, not one; build it first"
                         % (package_dir, len(modules)))
    return files, modules[0]


def main(argv):
    if len(argv) != 3:
        raise SystemExit(__doc__)
    package_dir, out_dir = pathlib.Path(argv[1]), pathlib.Path(argv[2])
    fields = project_fields()
    name, version = fields["name"], fields["version"]
    tag = "%s-%s-%s" % (PYTHON_TAG, ABI_TAG, platform_tag())
    dist_info = "%s-%s.dist-info" % (name, version)
    files, module = package_files(package_dir)

    entries = [("%s/%s" % (package_dir.name, p.name), p.read_bytes()) for p in files]
    entries.append(("%s/METADATA" % dist_info, metadata(fields).encode()))
    entries.append(("%s/WHEEL" % dist_info, (
        "Wheel-Version: 1.0\nGenerator: %s packaging/pack_wheel.py\n"
        "Root-Is-Purelib: false\nTag: %s\n" % (name, tag)).encode()))
    record = [record_line(n, d) for n, d in entries] + ["%s/RECORD,," % dist_info]
    entries.append(("%s/RECORD" % dist_info, ("\n".join(record) + "\n").encode()))

    out_dir.mkdir(parents=True, exist_ok=True)
    wheel = out_dir / ("%s-%s-%s.whl" % (name, version, tag))
    with zipfile.ZipFile(wheel, "w", zipfile.ZIP_DEFLATED) as archive:
        for entry_name, data in entries:
            info = zipfile.ZipInfo(entry_name, ENTRY_TIME)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = (0o755 if entry_name.endswith(".so") else 0o644) << 16
            archive.writestr(info, data)
    print(wheel)
    print("module %s sha256 %s" % (module.name, hashlib.sha256(module.read_bytes()).hexdigest()))


if __name__ == "__main__":
    main(sys.argv)
