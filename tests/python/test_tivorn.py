"""The Python module as a user imports it (from its installed place): opening, keys, the walk,
reading, extraction and the exceptions. TIVORN_FIXTURES names the folder of make_fixtures,
TIVORN_SAMPLE the bundled sample container."""

import io
import os
import shutil
import threading

import pytest

import tivorn

FIXTURES = os.environ["TIVORN_FIXTURES"]
SAMPLE = os.environ["TIVORN_SAMPLE"]


def fixture(name):
    return os.path.join(FIXTURES, name)


def sample_bytes():
    with open(SAMPLE, "rb") as f:
        return f.read()


class Unseekable(io.RawIOBase):
    """A binary stream without a file behind it, like a socket's."""

    def __init__(self, data):
        self._data = io.BytesIO(data)

    def readable(self):
        return True

    def readinto(self, b):
        return self._data.readinto(b)


@pytest.mark.parametrize("source", ["path", "bytes", "file", "unseekable"])
def test_every_source_gives_the_same_container(source):
    opened = {
        "path": lambda: SAMPLE,
        "bytes": sample_bytes,
        "file": lambda: open(SAMPLE, "rb"),
        "unseekable": lambda: Unseekable(sample_bytes()),
    }[source]()
    with tivorn.open(opened, password="tivorn") as c:
        assert c.namelist() == ["資料", "はじめに.txt", "資料/見積書.txt", "資料/メモ.txt"]
        info = c.getinfo("資料/メモ.txt")
        assert (info.file_size, info.is_dir(), len(info.date_time)) == (2000, False, 6)
        assert c.getinfo("資料").is_dir()
        assert len(c.read("資料/メモ.txt")) == 2000
        assert c.accepted_keys == [tivorn.KEY_PASSWORD]
    if hasattr(opened, "close"):
        opened.close()


def test_walk_reads_and_extracts(tmp_path):
    with tivorn.open(fixture("names.qbox"), password=b"secret") as c:
        assert c.info_text == "for the Python tests"
        infos = list(c)  # the iterator walks without building a list first
        assert [i.filename for i in infos] == ["docs", "docs/a.txt", "odd\ufffd.txt", "big.bin"]
        odd = infos[2]
        assert odd.exact_name == "odd\udc01.txt"  # the unit that is no Unicode, as it is
        assert odd.read_only
        big = c.getinfo("big.bin")
        with c.open(big) as f:
            copied = io.BytesIO()
            shutil.copyfileobj(f, copied, 7000)
        assert len(copied.getvalue()) == big.file_size == 1 << 20
        assert c.read("docs/a.txt") == b"hi\n"
        with pytest.raises(KeyError):
            c.read("missing")
        c.extract("docs", tmp_path / "one")
        assert sorted(os.listdir(tmp_path / "one")) == ["docs"]
        assert (tmp_path / "one" / "docs" / "a.txt").read_bytes() == b"hi\n"
        c.extractall(tmp_path / "all")
        assert (tmp_path / "all" / "big.bin").read_bytes() == copied.getvalue()


def test_only_one_item_is_open_at_a_time():
    with tivorn.open(fixture("names.qbox"), password="secret") as c:
        first = c.open("big.bin")
        first.read(10)
        c.read("docs/a.txt")
        with pytest.raises(tivorn.UsageError):
            first.read()


@pytest.mark.parametrize("secrets", [
    {"key_file": "path"},
    {"key_file": "bytes"},
])
def test_key_files_unlock(secrets):
    key = fixture("key.bin")
    with open(key, "rb") as f:
        key_bytes = f.read()
    key_file = key if secrets["key_file"] == "path" else key_bytes
    with tivorn.open(fixture("keyfile.qbox"), key_file=key_file) as c:
        assert c.read("docs/a.txt") == b"hi\n"
    with tivorn.open(fixture("both.qbox"), password="pw", key_file=key_file) as c:
        assert c.accepted_keys == [tivorn.KEY_PASSWORD, tivorn.KEY_PASSWORD | tivorn.KEY_KEY_FILE]
        assert c.read("docs/a.txt") == b"hi\n"
    with pytest.raises(tivorn.BadPassword):
        tivorn.open(fixture("both.qbox"), key_file=key_file)


def read_every_file(c):
    return [c.read(i) for i in c.infolist() if not i.is_dir()]


@pytest.mark.parametrize("opened, error", [
    (lambda: tivorn.open(SAMPLE, password="wrong"), tivorn.BadPassword),
    (lambda: tivorn.open(b"not a container at all" * 10), tivorn.NotAContainer),
    (lambda: tivorn.open("/nonexistent/x.qbox"), tivorn.SystemFailure),
    (lambda: read_every_file(tivorn.open(sample_bytes()[:-16], password="tivorn")),
     tivorn.DamagedContainer),
    (lambda: tivorn.open(SAMPLE).namelist(), tivorn.UsageError),
])
def test_failures_raise_the_matching_error(opened, error):
    with pytest.raises(error) as raised:
        opened()
    assert isinstance(raised.value, tivorn.Error)
    assert raised.value.args[0]  # the programs' message
    assert raised.value.status < 0


def test_threads_read_in_parallel():
    results = {}

    def read(n):
        with tivorn.open(fixture("names.qbox"), password="secret") as c:
            results[n] = c.read("big.bin")

    threads = [threading.Thread(target=read, args=(n,)) for n in range(3)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert len(results) == 3 and results[0] == results[1] == results[2]
    assert len(results[0]) == 1 << 20


def test_help_reads_well():
    assert "zipfile" in tivorn.__doc__
    for name in ("open", "Container", "TivornInfo", "Error"):
        assert getattr(tivorn, name).__doc__
