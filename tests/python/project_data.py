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


def corpus_files():
    """Every real package of the corpus, sorted; raises when there is none."""
    files = sorted(CORPUS.rglob("*.docx"))
    if not files:
        raise FileNotFoundError("no test corpus at %s" % CORPUS)
    return files
