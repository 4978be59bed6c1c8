"""The sample paints a document's page colour over each page before anything
else, where the settings show it as a word processor does; a fill it does
not draw leaves its colour and is named, and a colour that does not read
leaves the page white."""

import pytest

import tarnwickdale_docx as t
from docx_builder import docx, word_parts
from png_reader import pixels
from test_sample_pages import SECTION, measurer, para, texts

import envelope  # noqa: E402  (beside the sample, on the path test_sample_pages gives)
import page_regions  # noqa: E402

SHOWN = "<w:displayBackgroundShape/>"
THEME = ('<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" name="T">'
         '<a:themeElements><a:clrScheme name="T"><a:accent1><a:srgbClr val="4F81BD"/>'
         '</a:accent1></a:clrScheme></a:themeElements></a:theme>')
VML = 'xmlns:v="urn:schemas-microsoft-com:vml"'
WHITE = (255, 255, 255)


def coloured(background, settings=SHOWN, body=None):
    """The document, its pages and first page of the display list, of a
    package whose main part gives the page `background` (a `w:background`
    element) and holds `body` (one paragraph by default), with the theme
    above and the settings `settings`."""
    parts = word_parts(settings=settings, body=(body or para("Body")) + SECTION % "",
                       related=[("rId9", "theme", "theme/theme1.xml", THEME)])
    parts["word/document.xml"] = parts["word/document.xml"].replace(
        "<w:body>", background + "<w:body>")
    data = docx(None, parts)
    doc = t.Document.open(data)
    pages = page_regions.document_pages(doc, measurer(), data)
    return doc, pages, pages.display_list.to_dict()["pages"][0]


def corner(background, settings=SHOWN):
    """Page 1's top-left pixel, as rendered, and the left-out line."""
    doc, pages, _ = coloured(background, settings)
    measurer().register(doc)
    rows = pixels(doc.render_png(pages.display_list, 0).bytes)
    return rows[4][4][:3], envelope.left_out_text(pages.left_out)


def rgb(hex_digits):
    return tuple(int(hex_digits[at:at + 2], 16) for at in (0, 2, 4))


@pytest.mark.parametrize("background, settings, colour, named", [
    ('<w:background w:color="92D050"/>', SHOWN, "92D050", ""),
    ('<w:background w:themeColor="accent1"/>', SHOWN, "4F81BD", ""),
    # The theme colour stands over the colour written beside it, lightened
    # or darkened by its tint or shade as a word processor's palette shows
    # them ("accent 1, darker 25 %", "lighter 80 %").
    ('<w:background w:color="FF0000" w:themeColor="accent1" w:themeShade="BF"/>', SHOWN,
     "365F91", ""),
    ('<w:background w:themeColor="accent1" w:themeTint="33"/>', SHOWN, "DBE5F1", ""),
    # A fill the sample does not draw leaves its colour, named.
    ('<w:background w:color="FFFF00"><v:background %s id="b" fillcolor="yellow"><v:fill '
     'color2="#0070C0" type="gradient"/></v:background></w:background>' % VML, SHOWN, "FFFF00",
     "the page background's gradient, drawn as its colour"),
    ('<w:background w:color="FFFFCC"><v:background %s id="b"><v:fill r:id="rId5" type="tile"/>'
     '</v:background></w:background>' % VML, SHOWN, "FFFFCC",
     "the page background's texture, drawn as its colour"),
    # Not shown without the setting, or with it switched off.
    ('<w:background w:color="92D050"/>', None, "FFFFFF", ""),
    ('<w:background w:color="92D050"/>', '<w:displayBackgroundShape w:val="0"/>', "FFFFFF", ""),
    # What does not read leaves the page white, named; "auto" is no colour.
    ('<w:background w:color="zz"/>', SHOWN, "FFFFFF",
     "the page colour (it does not read), left white"),
    ('<w:background w:themeColor="accent9"/>', SHOWN, "FFFFFF",
     "the page colour (it does not read), left white"),
    ('<w:background w:themeColor="accent9" w:color="92D050"/>', SHOWN, "92D050", ""),
    ('<w:background w:color="auto"/>', SHOWN, "FFFFFF", ""),
    ('<w:background w:themeColor="accent1" w:themeShade="zz"/>', SHOWN, "4F81BD", ""),
], ids=["colour", "theme-colour", "theme-shade", "theme-tint", "gradient", "texture",
        "not-shown", "switched-off", "bad-colour", "theme-lacks", "theme-lacks-colour-stands",
        "auto", "bad-shade"])
def test_the_page_colour_is_painted_where_the_settings_show_it(background, settings, colour,
                                                               named):
    found, left_out = corner(background, settings)
    assert all(abs(a - b) <= 2 for a, b in zip(found, rgb(colour))), found
    assert left_out == named


def test_every_page_takes_the_colour_and_the_text_still_shows():
    body = para("One") + '<w:p><w:r><w:br w:type="page"/></w:r></w:p>' + para("Two")
    _, pages, _ = coloured('<w:background w:color="92D050"/>', body=body)
    listed = pages.display_list.to_dict()["pages"]
    assert len(listed) == 2 and all(page["background"] == "#92D050" for page in listed)
    assert "Two" in texts(listed[1]["primitives"])


def test_white_letters_with_an_effect_stay_white_on_a_dark_page():
    # Only on a white page are they greyed to be seen.
    body = para("GHOST", run_props='<w:color w:val="FFFFFF"/><w:emboss/>')
    _, _, page = coloured('<w:background w:color="1F3864"/>', body=body)
    assert texts(page["primitives"])["GHOST"]["color"].upper() == "#FFFFFF"
    _, _, page = coloured('<w:background w:color="1F3864"/>', settings=None, body=body)
    assert texts(page["primitives"])["GHOST"]["color"].upper() != "#FFFFFF"
