"""The repaired wheel as a user gets it: installed into fresh virtual
environments of two Python versions, imported with LD_LIBRARY_PATH empty, the
bundled sample opened and read, and every library the module needs found
inside the wheel or among those every manylinux system has.

Run by `./dev wheel` (and `./dev test`), which set TDX_WHEEL to the wheel.
"""

import glob
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import zipfile

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
SAMPLE = ROOT / "examples" / "sample.docx"


def the_wheel():
    path = os.environ.get("TDX_WHEEL")
    if not path or not pathlib.Path(path).is_file():
        raise FileNotFoundError("TDX_WHEEL names no wheel (%r); run ./dev wheel" % path)
    return pathlib.Path(path)


def allowed_libraries(wheel):
    """The libraries the wheel's manylinux policy lets it leave to the system,
    as auditwheel, which tagged it, lists them."""
    import auditwheel

    policies = pathlib.Path(auditwheel.__file__).parent / "policy" / "manylinux-policy.json"
    tag = re.search(r"(manylinux_2_\d+)_x86_64", wheel.name).group(1)
    policy = next(p for p in json.loads(policies.read_text()) if p["name"] == tag)
    # The dynamic loader comes with the C library.
    return set(policy["lib_whitelist"]) | {"ld-linux-x86-64.so.2"}


def needed_libraries(elf):
    out = subprocess.run(["readelf", "-dW", str(elf)], check=True, capture_output=True,
                         text=True).stdout
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", out)


def version_of(python):
    try:
        out = subprocess.run([python, "-c", "import sys; print('%d.%d' % sys.version_info[:2])"],
                             capture_output=True, text=True, timeout=60)
    except (OSError, subprocess.TimeoutExpired):
        return None
    return tuple(map(int, out.stdout.split("."))) if out.returncode == 0 else None


def interpreters():
    """Two CPython versions to install into: this one, and the newest other
    one found on PATH or under pyenv; only this one when no other exists."""
    found = {version_of(sys.executable): sys.executable}
    candidates = [shutil.which("python3.%d" % minor) for minor in range(8, 20)]
    root = subprocess.run(["pyenv", "root"], capture_output=True, text=True) \
        if shutil.which("pyenv") else None
    if root and root.returncode == 0:
        candidates += sorted(glob.glob(os.path.join(root.stdout.strip(), "versions", "3.*",
                                                    "bin", "python3")))
    for candidate in filter(None, candidates):
        version = version_of(candidate)
        if version and version >= (3, 8) and version not in found:
            found[version] = candidate
    others = sorted(v for v in found if v != version_of(sys.executable))
    chosen = [version_of(sys.executable)] + others[-1:]
    if len(chosen) == 1:
        print("only one Python version exists here (%d.%d); the wheel is tried on it alone"
              % chosen[0])
    return [(v, found[v]) for v in chosen]


PYTHONS = interpreters()


def test_wheel_is_manylinux_and_carries_its_licences():
    wheel = the_wheel()
    assert re.search(r"-cp36-abi3-manylinux_2_\d+_x86_64\.whl$", wheel.name), wheel.name
    with zipfile.ZipFile(wheel) as archive:
        names = archive.namelist()
        libs = [n for n in names if n.startswith("tarnwickdale_docx.libs/") and ".so" in n]
        index = archive.read("tarnwickdale_docx.libs/LICENSES/README.txt").decode()
    assert libs
    for lib in libs:
        assert pathlib.PurePath(lib).name in index, lib


@pytest.mark.parametrize("version,python", PYTHONS, ids=["%d.%d" % v for v, _ in PYTHONS])
def test_installs_imports_and_reads_the_sample(version, python, tmp_path):
    venv = tmp_path / "venv"
    subprocess.run([python, "-m", "venv", str(venv)], check=True, capture_output=True)
    venv_python = str(venv / "bin" / "python")
    subprocess.run([venv_python, "-m", "pip", "install", "-q", "--no-index", "--no-deps",
                    str(the_wheel())], check=True, capture_output=True, text=True)
    env = {k: v for k, v in os.environ.items() if k not in ("PYTHONPATH", "PYTHONHOME")}
    env["LD_LIBRARY_PATH"] = ""
    script = (
        "import sys, tarnwickdale_docx as t\n"
        "doc = t.Document.open_path(sys.argv[1])\n"
        "print(t._tarnwickdale_docx.__file__)\n"
        "print(doc.paragraphs()[2].text)\n")
    out = subprocess.run([venv_python, "-c", script, str(SAMPLE)], check=True, cwd=tmp_path,
                         capture_output=True, text=True, env=env).stdout.splitlines()
    module, text = out[0], out[1]
    assert module.startswith(str(venv)), module
    assert text == "Sales rose in every region this quarter, led by the north."

    # Each library the module and its bundled libraries ask for is either one
    # the wheel's manylinux policy lets every system provide, or bundled; and
    # the loader finds all of them with no help.
    site = pathlib.Path(module).parents[1]
    bundled = {p.name for p in (site / "tarnwickdale_docx.libs").glob("*.so*")}
    allowed = allowed_libraries(the_wheel())
    for elf in [pathlib.Path(module)] + sorted((site / "tarnwickdale_docx.libs").glob("*.so*")):
        for needed in needed_libraries(elf):
            assert needed in allowed or needed in bundled, "%s needs %s" % (elf.name, needed)
    ldd = subprocess.run(["ldd", module], check=True, capture_output=True, text=True,
                         env=env).stdout
    assert "not found" not in ldd, ldd
