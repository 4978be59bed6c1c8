"""Fast, safe reading, editing, export, layout and rendering of DOCX packages."""

from . import _tarnwickdale_docx as _native
from ._tarnwickdale_docx import *  # noqa: F401,F403
from ._tarnwickdale_docx import __version__  # noqa: F401

__all__ = list(_native.__all__)
