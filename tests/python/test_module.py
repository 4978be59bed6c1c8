import tarnwickdale_docx as t


def test_module_imports():
    assert t.__version__ == "0.2.0"
