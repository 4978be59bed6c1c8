"""The memory of the calling process, for the benches that report it (Linux).

Peaks come from the process's own high-water mark (VmHWM), not from the
rusage peak: a child inherits that one from its parent across the exec, so a
bench run as the child of a larger process would print the parent's peak.

The benches import it with bench/common on sys.path.
"""


def _status_kib(field):
    """A field of /proc/self/status in KiB, or None where there is none."""
    try:
        with open("/proc/self/status") as status:
            for line in status:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def peak_bytes():
    """The process's peak resident set so far, in bytes."""
    kib = _status_kib("VmHWM")
    if kib is None:
        raise RuntimeError("no VmHWM in /proc/self/status")
    return kib * 1024


def resident_bytes():
    """The process's resident set now in bytes, or None where it cannot be read."""
    kib = _status_kib("VmRSS")
    return None if kib is None else kib * 1024
