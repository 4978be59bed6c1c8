"""The test data carried in the checkout (tests/data). Missing data raises, so
the test that needs it fails instead of passing without having looked."""

import pathlib

DATA = pathlib.Path(__file__).resolve().parents[1] / "data"
CORPUS = DATA / "corpus"


def data_file(name):
    """The path of one file under tests/data; raises when it is not there."""
    path = DATA / name
    if not path.is_file():
        raise FileNotFoundError("missing test data: %s" % path)
    return path


# Documents, macro-enabled documents and templates are one package kind.
PACKAGE_SUFFIXES = {".docx", ".docm", ".dotx", ".dotm"}
REFUSED = CORPUS / "refused"


def _packages(refused):
    files = sorted(path for path in CORPUS.rglob("*")
                   if path.is_file() and path.suffix in PACKAGE_SUFFIXES
                   and (path.parent == REFUSED) == refused)
    if not files:
        raise FileNotFoundError("no test corpus at %s" % CORPUS)
    return files


def corpus_files():
    """Every real package of the corpus that must open, sorted; raises when
    there is none."""
    return _packages(False)


def refused_files():
    """The packages that must be refused with a ParseError naming what is
    wrong."""
    return _packages(True)


# Corpus files whose save still loses or rewrites markup, each with what it
# loses. The tests that walk the corpus expect these to fail, strictly: a
# file that saves faithfully fails the test until it is taken off.
SAVE_NOT_YET_FAITHFUL = {}


def corpus_cases(open_faults):
    """corpus_files() as test parameters, those named in open_faults
    expected to fail for the reason given."""
    import pytest

    return [pytest.param(path, id=path.name,
                         marks=pytest.mark.xfail(reason=open_faults[path.name], strict=True))
            if path.name in open_faults else pytest.param(path, id=path.name)
            for path in corpus_files()]
