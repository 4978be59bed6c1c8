"""Display lists adopted from JSON text: what from_json keeps and rewrites,
what it refuses, and the DisplayList's own members."""

import json
import os

import pytest

import tarnwickdale_docx as t

PAGE = '{"pageIndex":0,"width":816,"height":1056,"primitives":[%s]}'
RECT = '{"kind":"rect","x":1,"y":2,"w":3,"h":4,"fill":"#ff0000"}'


def test_an_empty_display_list():
    dl = t.DisplayList.from_json('{"pages":[]}')
    assert len(dl) == 0
    assert dl.contract_version is None
    assert dl.primitives == 0
    assert dl.json == '{"pages":[]}'
    assert repr(dl) == "DisplayList(pages=0, primitives=0)"
    assert dl.to_dict() == {"pages": []}


def test_the_text_is_rewritten_from_the_record():
    text = ' { "extra" : [1, {"a": 2}] , "contractVersion" : 2 , "pages" : [ %s ] } ' % (
        PAGE % (RECT + "," + RECT))
    dl = t.DisplayList.from_json(text)
    assert dl.contract_version == 2
    assert dl.json.startswith('{"contractVersion":2,"pages":[')
    assert "extra" not in dl.json and " " not in dl.json
    assert (len(dl), dl.primitives) == (1, 2)
    assert repr(dl) == "DisplayList(pages=1, primitives=2)"
    assert dl.to_dict() == json.loads(dl.json)
    assert dl.to_dict() is not dl.to_dict()
    assert t.DisplayList.from_json('{"contractVersion":null,"pages":[]}').json == '{"pages":[]}'


def test_metadata_survives_the_round_trip():
    rect = ('{"kind":"rect","x":0,"y":0,"w":1,"h":1,"fill":"red","lang":"de","docStart":4,'
            '"commentIds":[],"fillPaint":{"z":1,"a":2},"effects":[1,null]}')
    dl = t.DisplayList.from_json('{"pages":[%s]}' % (PAGE % rect))
    written = dl.to_dict()["pages"][0]["primitives"][0]
    assert list(written)[-5:] == ["docStart", "commentIds", "lang", "effects", "fillPaint"]
    assert written["commentIds"] == [] and written["effects"] == [1, None]
    assert t.DisplayList.from_json(dl.json).json == dl.json


@pytest.mark.parametrize("text, message", [
    ("", "EOF while parsing a value at line 1 column 0"),
    ("[1]", "invalid length 1, expected struct DisplayList with 2 elements at line 1 column 3"),
    ('{"pages":[],"pages":[]}', "duplicate field `pages` at line 1 column 20"),
    ('{"contractVersion":-1,"pages":[]}',
     "invalid value: integer `-1`, expected u32 at line 1 column 21"),
    ('{"pages":[%s]}' % (PAGE % RECT.replace('"x":1', '"x":1,"href":"a","href":"b"')),
     None),
    ('{"pages":[]} x', None),
    ('{"pages":[%s]}' % (PAGE % RECT.replace('"x":1', '"x":1,"fillPaint":%s%s' % (
        "[" * 130, "]" * 130))), None),
    ('{"pages":[%s]}' % (PAGE % RECT.replace('"y":2', '"y":2,"docStart":4.0')), None),
])
def test_refusals_are_value_errors(text, message):
    with pytest.raises(ValueError) as caught:
        t.DisplayList.from_json(text)
    assert str(caught.value).startswith("invalid display list: ")
    if message is not None:
        assert str(caught.value) == "invalid display list: " + message
    assert " at line " in str(caught.value)


def test_write_replaces_the_file_whole(tmp_path):
    dl = t.DisplayList.from_json('{"pages":[%s]}' % (PAGE % RECT))
    target = tmp_path / "list.json"
    target.write_text("an older and much longer content than the display list itself" * 10)
    assert dl.write(target) is None
    assert target.read_text() == dl.json
    assert dl.write(str(target)) is None
    assert target.read_text() == dl.json
    assert sorted(os.listdir(tmp_path)) == ["list.json"]


def test_write_into_a_missing_directory(tmp_path):
    dl = t.DisplayList.from_json('{"pages":[]}')
    path = str(tmp_path / "missing" / "list.json")
    with pytest.raises(FileNotFoundError) as caught:
        dl.write(path)
    assert caught.value.filename == path
