"""A layout envelope made from an opened Document, for tests that need real
documents to reach pages: the accepted view of the body as measured blocks
(paragraphs cut into lines of 60 UTF-16 units, 18 px high; headings kept
with the next block; pictures as 96 by 96 image runs; page and column breaks
as blocks; tables with their rows and cells) and a section break after each
section but the last, carrying the size, margins and break type of the
section it ends. Twips become px at 15 to one."""

LINE_UNITS = 60
LINE_HEIGHT = 18
PICTURE_SIZE = 96
TWIPS_PER_PX = 15
BREAK_BLOCKS = {"page": "pageBreak", "column": "columnBreak"}


def utf16_length(text):
    return len(text.encode("utf-16-le")) // 2


def typeset_lines(runs, lengths):
    """Lines of LINE_UNITS units over the runs; an empty paragraph has one."""
    total = sum(lengths)
    if total == 0:
        return [line_of(0, 0, 0, 0)]
    lines = []
    start = 0
    while start < total:
        end = min(start + LINE_UNITS, total)
        head_run, head_char = locate(lengths, start, False)
        tail_run, tail_char = locate(lengths, end, True)
        lines.append(line_of(head_run, head_char, tail_run, tail_char))
        start = end
    return lines


def locate(lengths, offset, at_end):
    """The run and the offset inside it of a paragraph offset; an end falls
    at the end of the run it closes."""
    for index, length in enumerate(lengths):
        if offset < length or (at_end and offset == length):
            return index, offset
        offset -= length
    return max(len(lengths) - 1, 0), lengths[-1] if lengths else 0


def line_of(head_run, head_char, tail_run, tail_char):
    return {"headRun": head_run, "headChar": head_char, "tailRun": tail_run,
            "tailChar": tail_char, "width": 0, "ascent": 14, "descent": 4,
            "lineHeight": LINE_HEIGHT}


class EnvelopeBuilder:
    def __init__(self):
        self.next_id = 0
        self.position = 0

    def block_id(self):
        self.next_id += 1
        return self.next_id

    def paragraph(self, inlines, keep_next):
        """Measured blocks of one exported paragraph: its runs, cut where a
        page or column break stands in it."""
        out = []
        runs, lengths = [], []

        def flush(always):
            if runs or always:
                out.append(self.measured_paragraph(list(runs), list(lengths), keep_next))
            runs.clear()
            lengths.clear()

        for item in inlines:
            kind = item["kind"]
            if kind == "text":
                length = utf16_length(item["text"])
                runs.append({"kind": "text", "text": item["text"], "pmStart": self.position,
                             "pmEnd": self.position + length})
                lengths.append(length)
                self.position += length
            elif kind == "tab":
                runs.append({"kind": "tab", "pmStart": self.position,
                             "pmEnd": self.position + 1, "width": 48})
                lengths.append(1)
                self.position += 1
            elif kind == "image":
                runs.append({"kind": "image", "src": "", "width": PICTURE_SIZE,
                             "height": PICTURE_SIZE, "pmStart": self.position,
                             "pmEnd": self.position + 1})
                lengths.append(1)
                self.position += 1
            elif kind == "break" and item["breakType"] in BREAK_BLOCKS:
                flush(False)
                out.append(self.break_block(BREAK_BLOCKS[item["breakType"]]))
            elif kind == "contentControl":
                for inner in self.paragraph(item["inlines"], keep_next):
                    out.append(inner)
        flush(not out)
        return out

    def measured_paragraph(self, runs, lengths, keep_next):
        block = {"kind": "paragraph", "id": self.block_id(), "runs": runs}
        if keep_next:
            block["attrs"] = {"keepNext": True}
        lines = typeset_lines(runs, lengths)
        tall = max([PICTURE_SIZE for run in runs if run["kind"] == "image"] + [0])
        height = LINE_HEIGHT * len(lines) + max(tall - LINE_HEIGHT, 0)
        return {"block": block,
                "measure": {"kind": "paragraph", "lines": lines, "totalHeight": height}}

    def break_block(self, kind):
        return {"block": {"kind": kind, "id": self.block_id()}, "measure": {"kind": kind}}

    def table(self, table):
        rows, row_measures, total = [], [], 0
        for row in table["rows"]:
            cells, cell_measures, row_height = [], [], LINE_HEIGHT
            for cell in row["cells"]:
                inner = self.blocks(cell["blocks"], in_cell=True)
                height = sum(measure_height(m["measure"]) for m in inner)
                cells.append({"id": self.block_id(), "blocks": [m["block"] for m in inner],
                              "colSpan": cell["gridSpan"]})
                cell_measures.append({"blocks": [m["measure"] for m in inner],
                                      "width": 100 * cell["gridSpan"], "height": height,
                                      "colSpan": cell["gridSpan"]})
                row_height = max(row_height, height)
            rows.append({"id": self.block_id(), "cells": cells, "isHeader": row["header"]})
            row_measures.append({"cells": cell_measures, "height": row_height})
            total += row_height
        columns = max(table["gridColumns"], 1)
        return {"block": {"kind": "table", "id": self.block_id(), "rows": rows},
                "measure": {"kind": "table", "rows": row_measures,
                            "columnWidths": [100] * columns, "totalWidth": 100 * columns,
                            "totalHeight": total}}

    def blocks(self, exported, in_cell=False, sections=None, break_types=None):
        out = []
        for index, block in enumerate(exported):
            kind = block["kind"]
            if kind in ("paragraph", "heading", "listItem"):
                out.extend(self.paragraph(block["paragraph"]["inlines"], kind == "heading"))
            elif kind == "table":
                out.append(self.table(block["table"]))
            elif kind == "contentControl":
                out.extend(self.blocks(block["blocks"], in_cell, sections, break_types))
            elif kind == "break" and block["breakType"] in BREAK_BLOCKS:
                out.append(self.break_block(BREAK_BLOCKS[block["breakType"]]))
            elif kind == "sectionBreak" and not in_cell and sections is not None:
                ended = block["sectionIndex"] - 1
                out.append(self.section_break(sections, break_types, ended))
        return out

    def section_break(self, sections, break_types, ended):
        block = {"kind": "sectionBreak", "id": self.block_id()}
        if 0 <= ended < len(sections):
            block.update(section_geometry(sections[ended]))
        if ended in break_types:
            block["type"] = break_types[ended]
        return {"block": block, "measure": {"kind": "sectionBreak"}}


def measure_height(measure):
    return measure.get("totalHeight", measure.get("height", 0))


def section_geometry(section):
    """pageSize and margins in px, each left out when the section lacks a part."""
    out = {}
    if section.page_width is not None and section.page_height is not None:
        out["pageSize"] = {"w": section.page_width / TWIPS_PER_PX,
                           "h": section.page_height / TWIPS_PER_PX}
    margins = (section.margin_top, section.margin_right, section.margin_bottom,
               section.margin_left)
    if all(value is not None for value in margins):
        top, right, bottom, left = (value / TWIPS_PER_PX for value in margins)
        out["margins"] = {"top": top, "right": right, "bottom": bottom, "left": left}
    return out


def layout_envelope(document):
    exported = document.export_structured(revision_view="accepted", stories=["body"])
    body = next(story for story in exported["stories"] if story["kind"] == "body")
    sections = document.sections()
    # The break before section k tells how section k starts.
    break_types = {}
    for block in body["blocks"]:
        if block["kind"] == "sectionBreak":
            break_types[block["sectionIndex"]] = block["breakType"]
    measured = EnvelopeBuilder().blocks(body["blocks"], sections=sections,
                                        break_types=break_types)
    options = {}
    if sections:
        final = section_geometry(sections[-1])
        if "pageSize" in final:
            options["pageSize"] = final["pageSize"]
        if "margins" in final:
            options["margins"] = final["margins"]
        last = len(sections) - 1
        if last in break_types:
            options["bodyBreakType"] = break_types[last]
    return {"measured": measured, "options": options}
