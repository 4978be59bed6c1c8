"""Every number format a numbering level may name gives a numbered item its
number: in the format's own characters where it has them, in decimal
where it has none (numbers in words, legal and financial forms) and for a
value the reader does not know. Only bullets and "none" show no number."""

import tarnwickdale_docx as t
from docx_builder import docx, word_parts
from test_sample_pages import SECTION, measurer

import page_regions

# Each format with the marker its first item gets from the level text "%1."
# and the start value 3 (None: no number, as a bullet or "none" shows).
MARKERS = {
    "decimal": "3.", "upperRoman": "III.", "lowerRoman": "iii.", "upperLetter": "C.",
    "lowerLetter": "c.", "ordinal": "3rd.", "cardinalText": "3.", "ordinalText": "3.",
    "hex": "3.", "chicago": "‡.", "ideographDigital": "三.", "japaneseCounting": "三.",
    "aiueo": "ｳ.", "iroha": "ﾊ.", "decimalFullWidth": "３.", "decimalHalfWidth": "3.",
    "japaneseLegal": "3.", "japaneseDigitalTenThousand": "3.", "decimalEnclosedCircle": "③.",
    "decimalFullWidth2": "３.", "aiueoFullWidth": "ウ.", "irohaFullWidth": "ハ.",
    "decimalZero": "03.", "bullet": None, "ganada": "다.", "chosung": "ㄷ.",
    "decimalEnclosedFullstop": "⒊.", "decimalEnclosedParen": "⑶.",
    "decimalEnclosedCircleChinese": "③.", "ideographEnclosedCircle": "㊂.",
    "ideographTraditional": "丙.", "ideographZodiac": "寅.", "ideographZodiacTraditional": "丙寅.",
    "taiwaneseCounting": "3.", "ideographLegalTraditional": "3.",
    "taiwaneseCountingThousand": "3.", "taiwaneseDigital": "三.", "chineseCounting": "三.",
    "chineseLegalSimplified": "3.", "chineseCountingThousand": "3.", "koreanDigital": "삼.",
    "koreanCounting": "삼.", "koreanLegal": "3.", "koreanDigital2": "3.",
    "vietnameseCounting": "3.", "russianLower": "в.", "russianUpper": "В.", "none": None,
    "numberInDash": "- 3 -.", "hebrew1": "ג.", "hebrew2": "ג.", "arabicAlpha": "ت.",
    "arabicAbjad": "ج.", "hindiVowels": "इ.", "hindiConsonants": "ग.", "hindiNumbers": "३.",
    "hindiCounting": "3.", "thaiLetters": "ค.", "thaiNumbers": "๓.", "thaiCounting": "3.",
    "notAFormat": "3.",  # read as decimal
}
FORMATS = list(MARKERS)


def numbering():
    levels = "".join(
        '<w:abstractNum w:abstractNumId="%d"><w:lvl w:ilvl="0"><w:start w:val="3"/>'
        '<w:numFmt w:val="%s"/><w:lvlText w:val="%%1."/>'
        '<w:pPr><w:ind w:left="720" w:hanging="360"/></w:pPr></w:lvl></w:abstractNum>'
        % (n, name) for n, name in enumerate(FORMATS))
    return levels + "".join('<w:num w:numId="%d"><w:abstractNumId w:val="%d"/></w:num>'
                            % (n + 1, n) for n in range(len(FORMATS)))


def package():
    body = "".join('<w:p><w:pPr><w:numPr><w:ilvl w:val="0"/><w:numId w:val="%d"/></w:numPr>'
                   '</w:pPr><w:r><w:t>item %s</w:t></w:r></w:p>' % (n + 1, name)
                   for n, name in enumerate(FORMATS))
    return docx(None, word_parts(numbering=numbering(), body=body + SECTION % ""))


def test_every_format_numbers_its_items_in_the_exports():
    assert len(FORMATS) == 61  # the reader's sixty and one it does not know
    document = t.Document.open(package())
    blocks = document.export_structured(revision_view="accepted")["stories"][0]["blocks"]
    got = {name: block["list"]["marker"] for name, block in zip(FORMATS, blocks)}
    numbered = {name: marker for name, marker in MARKERS.items() if marker}
    assert {name: got[name] for name in numbered} == numbered
    assert got["bullet"] == "%1." and got["none"] == ""  # the level text, and no number
    exported = document.export_markdown(revision_view="accepted")
    assert not [d for d in exported["diagnostics"] if d["code"] == "unsupported-numbering"]
    lines = {line.rsplit(" ", 1)[-1]: line for line in exported["markdown"].splitlines()
             if " item " in line}
    for name, marker in MARKERS.items():
        if marker is None:
            start = "- item"
        elif marker[:-1].isascii() and marker[:-1].isdigit():
            start = marker + " item"  # a number Markdown can carry itself
        elif marker.startswith("-"):
            start = "- \\" + marker + " item"  # escaped, so as not to open a list of its own
        else:
            start = "- " + marker + " item"
        assert lines[name].startswith(start), name


def test_every_format_draws_its_number_on_the_page():
    data = package()
    pages = page_regions.document_pages(t.Document.open(data), measurer(), data)
    shown = {item["text"] for page in pages.display_list.to_dict()["pages"]
             for item in page["primitives"] if item["kind"] == "text"}
    assert {marker for marker in MARKERS.values() if marker} <= shown
