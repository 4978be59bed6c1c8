"""The main job on the bundled sample: grows with each capability."""

import tarnwickdale_docx as t

print(f"tarnwickdale_docx {t.__version__}")
for name in t.__all__:
    print(f"  {name}")
