"""Content controls bound to data (`w:dataBinding`): the text a binding
resolves to in a custom XML part of the package.

    bound = bindings_of(formats).value("1234")  # by the control's w:id; None when unresolved

A binding resolves when its `w:storeItemID` names a custom XML part of the
package (by the item ID the part's properties give) and its `w:xpath` is a
plain path down from the part's root, each step an element's name (with a
prefix `w:prefixMappings` maps, or none for no namespace) and its place
among its siblings of that name: "/ns0:root[1]/ns0:item[2]". Nothing else
is evaluated. A part that declares a document type is not read, so that no
entity is ever expanded, nor is one too large to read whole.
"""

import re
import weakref
import xml.etree.ElementTree as ElementTree

from package_format import related_parts
from wordml import W, read_xml

# The parts around the main one whose content controls may be bound.
STORY_PARTS = ("/header", "/footer", "/footnotes", "/endnotes")
MAX_PART_BYTES = 4 << 20  # a custom XML part larger than this is not read
STEP = re.compile(r"(?:([A-Za-z_][\w.-]*):)?([A-Za-z_][\w.-]*)\[([1-9][0-9]{0,5})\]\Z")
MAPPING = re.compile(r"xmlns:([A-Za-z_][\w.-]*)\s*=\s*(['\"])(.*?)\2")
DECLARATIONS = re.compile(rb"<!(DOCTYPE|ENTITY)", re.IGNORECASE)

_READ = weakref.WeakKeyDictionary()  # PackageFormat -> its DataBindings


def bindings_of(formats):
    """The DataBindings of the package `formats` reads, read once."""
    if formats not in _READ:
        _READ[formats] = DataBindings(formats)
    return _READ[formats]


def resolved(root, xpath, mappings):
    """The text of the element a plain path (see the notes) picks from
    `root`, or None when the path is not plain, names a prefix the
    mappings lack, or picks nothing."""
    prefixes = {found.group(1): found.group(3) for found in MAPPING.finditer(mappings or "")}
    if not xpath or not xpath.startswith("/"):
        return None
    element, candidates = None, [root]
    for step in xpath[1:].split("/"):
        found = STEP.match(step)
        if found is None:
            return None
        prefix, name, place = found.groups()
        if prefix is not None and prefix not in prefixes:
            return None
        tag = "{%s}%s" % (prefixes[prefix], name) if prefix is not None else name
        matching = [child for child in candidates if child.tag == tag]
        if int(place) > len(matching):
            return None
        element = matching[int(place) - 1]
        candidates = list(element)
    return "".join(element.itertext())


def _control_id(text):
    """A content control's `w:id` as the export gives it: a whole number in
    decimal."""
    try:
        return str(int(text))
    except (TypeError, ValueError):
        return text


def _item_id(root):
    """The item ID a custom XML part's properties give, in capitals."""
    for name, value in root.items():
        if name.rpartition("}")[2] == "itemID":
            return value.strip().upper()
    return None


def _bound_controls(content):
    """How many content controls bound to data stand in a text box's
    content, not counting those of a text box inside it."""
    count, stack = 0, list(content)
    while stack:
        element = stack.pop()
        if element.tag == W + "txbxContent":
            continue
        if element.tag == W + "sdtPr" and element.find(W + "dataBinding") is not None:
            count += 1
        stack.extend(element)
    return count


class DataBindings:
    """The bindings of a package's content controls, read from its main
    part and the headers, footers and notes it relates, and its custom XML
    parts, each read the first time a binding needs it."""

    def __init__(self, formats):
        self.formats = formats
        self._bindings = None  # w:id -> (xpath, store item ID, prefix mappings); None if twice
        self._stores = {}  # item ID in capitals -> the custom XML part's name
        self._roots = {}  # part name -> its root element, or None where it does not read
        self._boxes = None  # a text box's story key -> the bound controls it holds
        # story ("body", "hf:rId7") -> its bound controls around table rows
        # or cells, which the export passes over
        self._around_cells = {}

    def value(self, control_id):
        """The text the binding of the control whose `w:id` is `control_id`
        resolves to, or None."""
        if self._bindings is None:
            self._read()
        binding = self._bindings.get(_control_id(control_id))
        if binding is None:
            return None
        xpath, store, mappings = binding
        part = self._stores.get((store or "").strip().upper())
        root = self._root(part) if part else None
        return resolved(root, xpath, mappings) if root is not None else None

    def around_cells(self, story):
        """How many content controls bound to data stand around the table
        rows or cells of a story of the main part ("body") or a header or
        footer ("hf:rId7"): its rows and cells are drawn as stored."""
        if self._bindings is None:
            self._read()
        return self._around_cells.get(story, 0)

    def in_text_box(self, key):
        """How many content controls bound to data the text box whose
        paragraphs are read under the story `key` holds (those of a text
        box inside it apart): the sample draws a text box's paragraphs as
        the package stores them."""
        if self._boxes is None:
            self._boxes = {}
            for para in self.formats.paragraphs.values():
                for found in para.text_boxes + [box for box in para.vml_boxes if box]:
                    self._boxes[found[0]] = _bound_controls(found[1].content)
        return self._boxes.get(key, 0)

    def _read(self):
        self._bindings = {}
        formats = self.formats
        main = formats.main_part
        if main is None:
            return
        stories = [("body", main)] + [("hf:" + rel, part) for rel, part in related_parts(
            formats, main, STORY_PARTS)]
        for story, part in stories:
            data = formats.part(part)
            if not data or b"dataBinding" not in data:
                continue
            try:
                root = read_xml(data)
            except (ElementTree.ParseError, ValueError):
                continue
            for control in root.iter(W + "sdt"):
                binding = control.find(W + "sdtPr/" + W + "dataBinding")
                if binding is None:
                    continue
                content = control.find(W + "sdtContent")
                if content is not None and any(child.tag in (W + "tr", W + "tc")
                                               for child in content):
                    self._around_cells[story] = self._around_cells.get(story, 0) + 1
                found = control.find(W + "sdtPr/" + W + "id")
                if found is None:
                    continue
                key = _control_id(found.get(W + "val"))
                self._bindings[key] = None if key in self._bindings else (
                    binding.get(W + "xpath"), binding.get(W + "storeItemID"),
                    binding.get(W + "prefixMappings"))
        for _, item in related_parts(formats, main, ("/customXml",)):
            for _, properties in related_parts(formats, item, ("/customXmlProps",)):
                root = self._root(properties)
                found = _item_id(root) if root is not None else None
                if found:
                    self._stores.setdefault(found, item)

    def _root(self, part):
        """The root element of a part, or None where it does not read or
        is not read (too large, or declaring a document type)."""
        if part not in self._roots:
            data = self.formats.part(part)
            root = None
            # Without the NULs a part in UTF-16 or UTF-32 reads as ASCII does.
            if data and len(data) <= MAX_PART_BYTES and not DECLARATIONS.search(
                    data.replace(b"\0", b"")):
                try:
                    root = ElementTree.fromstring(data)
                except (ElementTree.ParseError, ValueError):
                    root = None
            self._roots[part] = root
        return self._roots[part]
