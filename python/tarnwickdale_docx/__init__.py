"""Fast, safe reading, editing, export, layout and rendering of DOCX packages."""

from ._tarnwickdale_docx import *  # noqa: F401,F403
from ._tarnwickdale_docx import __version__  # noqa: F401
