"""What the job leaves out of a document, by kind, and how the left-out line
words it: an element the export does not represent is named by what it is
(or not at all when it shows nothing), and each kind is counted.

    skipped[skipped_kind(element, kind)] += 1
    print(left_out_text(skipped))
"""

# Inline content the sample does not pass, by the element the export names.
ELEMENT_KINDS = {"m:oMath": "equation", "m:oMathPara": "equation", "w:object": "embedded object",
                 "w:pict": "drawing", "w:drawing": "drawing", "mc:AlternateContent": "drawing",
                 "w:txbxContent": "text box", "wps:txbx": "text box", "w:ruby": "ruby text",
                 "c:chart": "chart", "wps:wsp": "shape", "wpg:wgp": "shape group",
                 "v:rect": "shape", "v:shape": "shape", "v:group": "shape group",
                 "w:p": "paragraph the export does not represent",
                 "w:ins": "tracked change the export does not represent",
                 "w:del": "tracked change the export does not represent",
                 "w:altChunk": "imported document part"}
# Markers that show nothing: bookmarks, permissions, comment ranges, proofing
# marks, and the ranges of moves and of custom XML inserted, deleted or moved.
INVISIBLE = ("w:bookmarkStart", "w:bookmarkEnd", "w:permStart", "w:permEnd", "w:proofErr",
             "w:commentRangeStart", "w:commentRangeEnd", "w:moveFromRangeStart",
             "w:moveFromRangeEnd", "w:moveToRangeStart", "w:moveToRangeEnd") + tuple(
                 "w:customXml%sRange%s" % (kind, edge)
                 for kind in ("Ins", "Del", "MoveFrom", "MoveTo") for edge in ("Start", "End"))
# Counted nouns whose plural is not "(s)" after the kind.
PLURALS = {"text box": "text box(es)",
           "picture that cannot be decoded": "picture(s) the renderer cannot decode",
           "picture past the image limits": "picture(s) past the image limits",
           "paragraph the export does not represent":
               "paragraph(s) the export does not represent",
           "tracked change the export does not represent":
               "tracked change(s) the export does not represent",
           "drawing canvas": "drawing canvas(es)", "group of shapes": "group(s) of shapes"}


def skipped_kind(element, kind):
    """What an element the export does not represent is named in the
    left-out line, or None for one that shows nothing."""
    if element in INVISIBLE:
        return None
    if element in ELEMENT_KINDS:
        return ELEMENT_KINDS[element]
    return '"%s" %s' % (element, "element" if kind == "unsupported" else kind) if element else (
        "%s block" % kind)


# How the kinds of what was left out read; any other kind is counted as
# "<count> <kind>(s)", or by its plural above.
LEFT_OUT = {
    "missing glyph": "%d character(s) without a glyph in the measured faces",
    "section's unequal column widths, laid out equal": "unequal column widths, laid out equal",
    "unread package XML": "the document's formats (the package's XML did not read)",
    "field code": "%d field code(s) without a shown result",
    "floating table laid in the flow": "%d floating table(s) laid in the flow",
    "wrapped floating table": "%d floating table(s) with text beside them laid in the flow",
    "frame outside headers and footers":
        "%d framed paragraph(s) outside headers and footers laid in the flow",
    "frame with values it does not know, laid in the flow":
        "%d framed paragraph(s) with values the sample does not know laid in the flow",
    "paragraph drawn with its tracked mark unapplied":
        "%d paragraph(s) drawn as stored, their tracked paragraph mark unapplied",
    "content control bound to data, shown as stored":
        "%d content control(s) bound to data shown with the text they store",
    "header or footer over the body":
        "%d page(s) whose header and footer, held to leave the body an inch, overlap it",
    "run border": "%d run border(s)",
    "picture bullet": "%d picture bullet(s) drawn as \u2022",
    "linked picture": "%d linked picture(s) outside the package",
    "picture": "%d picture(s) whose drawing the sample does not read",
    "floating picture": "%d VML picture(s) placed absolutely",
    "wrapped floating picture": "%d floating picture(s) with text wrapped around them",
    "wrapped text box": "%d text box(es) with text wrapped around them",
    "picture in a text box": "%d picture(s) in text boxes",
    "table in a text box": "%d table(s) in text boxes",
    "word art in a text box": "%d word art shape(s) in text boxes",
    "drawing in a text box": "%d drawing(s) in text boxes",
    "text box shape drawn as a rectangle": "text box shapes drawn as rectangles",
    "text box gradient": "%d text box gradient fill(s) drawn in their first colour",
    "picture drawn unturned": "%d turned picture(s) drawn unturned",
    "picture drawn in its stored colours": "%d recoloured picture(s) drawn in their stored colours",
    "floating picture in a table cell": "%d floating picture(s) in table cells",
    "art page border": "art page borders drawn as plain lines",
    "line numbers": "line numbers",
    "symbol character": "%d character(s) of symbol fonts the sample cannot map",
    "text cut at a text box's height": "%d text box(es) with text cut at their height",
    "text box drawn unturned": "%d turned text box(es) drawn unturned",
    "text box colour the theme lacks":
        "%d text box fill(s) or outline(s) whose style or colour the theme lacks, left out",
    "run effect": "%d run(s) of engraved, embossed, outlined or shadowed text drawn plain",
    "text effect":
        "%d run(s) with glow, shadow, reflection, outline, fill or 3-D text effects drawn plain",
    "picture cropped past its size": "%d picture(s) cropped past their size, drawn whole",
    "page colour that does not read": "the page colour (it does not read), left white",
}
LEFT_OUT.update({"page background " + kind: "the page background's %s, drawn as its colour" % kind
                 for kind in ("gradient", "texture", "pattern", "picture")})


def left_out_text(skipped):
    """What was left out, for one line: each kind with its count."""
    out = []
    for kind, count in sorted(skipped.items()):
        if kind.startswith("column count of "):
            out.append("a " + kind)
        elif kind in LEFT_OUT:
            out.append(LEFT_OUT[kind] % count if "%d" in LEFT_OUT[kind] else LEFT_OUT[kind])
        else:
            out.append("%d %s" % (count, PLURALS.get(kind, kind + "(s)")))
    return ", ".join(out)
