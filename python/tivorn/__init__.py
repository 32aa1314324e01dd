"""Read locked .qbox containers, in the shape of :mod:`zipfile`.

    import tivorn

    with tivorn.open("sample.qbox", password="tivorn") as c:
        print(c.namelist())
        data = c.read("資料/メモ.txt")
        with c.open("はじめに.txt") as f:
            shutil.copyfileobj(f, sys.stdout.buffer)
        c.extractall("out")

A container opens from a path, from bytes, or from a binary file object (one without a regular
file behind it is read whole into memory first). It is unlocked with a password, a key file
(path or bytes), a private key (PKCS #8 DER bytes) or several of these together. Items are
walked in container order: a body is decoded only when it is read, so iterating, ``namelist()``
and ``infolist()`` decode none, and ``read(name)`` or ``open(name)`` cost the walk up to the
item. One item is open at a time: opening another, or walking, ends the one before.

Failures raise subclasses of :class:`Error`. The library's work (decrypting, inflating, writing)
runs without the GIL, so containers opened in different threads are read in parallel; one
container is used by one thread at a time.
"""

import io
import os
import stat
import time

from . import _tivorn

__all__ = [
    "open", "Container", "TivornInfo", "Error", "NotAContainer", "Unsupported",
    "DamagedContainer", "BadPassword", "Cancelled", "SystemFailure", "UsageError",
    "KEY_PASSWORD", "KEY_KEY_FILE", "KEY_MACHINE", "KEY_PRIVATE_KEY",
]

KEY_PASSWORD = _tivorn.KEY_PASSWORD
KEY_KEY_FILE = _tivorn.KEY_KEY_FILE
KEY_MACHINE = _tivorn.KEY_MACHINE
KEY_PRIVATE_KEY = _tivorn.KEY_PRIVATE_KEY


class Error(Exception):
    """A failure of the library: ``args[0]`` is its message (the programs' text, in the
    environment's language), ``status`` the library's status and ``errno`` the system error of
    a :class:`SystemFailure`."""

    def __init__(self, message, status=0, errno=0):
        super().__init__(message)
        self.status = status
        self.errno = errno


class NotAContainer(Error):
    """The bytes are no container."""


class Unsupported(Error):
    """A container of another version or with an unknown cipher."""


class DamagedContainer(Error):
    """The container's bytes are damaged."""


class BadPassword(Error):
    """None of the secrets given unlocks the container."""


class Cancelled(Error):
    """The work was cancelled."""


class SystemFailure(Error, OSError):
    """A system call failed (``errno`` says which)."""

    def __init__(self, message, status=0, errno=0):
        Error.__init__(self, message, status, errno)


class UsageError(Error, ValueError):
    """An argument the library refuses, or a call out of order."""


_tivorn.register_errors({
    0: Error,
    _tivorn.E_INVALID_ARG: UsageError,
    _tivorn.E_STATE: UsageError,
    _tivorn.E_NOT_CONTAINER: NotAContainer,
    _tivorn.E_UNSUPPORTED: Unsupported,
    _tivorn.E_DAMAGED: DamagedContainer,
    _tivorn.E_BAD_KEY: BadPassword,
    _tivorn.E_SYSTEM: SystemFailure,
    _tivorn.E_CANCELLED: Cancelled,
    _tivorn.E_FAILED: Error,
})


class TivornInfo:
    """One item, as :class:`zipfile.ZipInfo` describes one member."""

    __slots__ = ("filename", "exact_name", "host_path", "file_size", "compress_size",
                 "date_time", "mtime", "attributes", "_folder")

    def __init__(self, entry):
        (self.filename, self.exact_name, self.host_path, self._folder, self.file_size,
         self.compress_size, self.mtime, self.attributes) = entry
        #: The last write as (year, month, day, hour, minute, second), UTC.
        self.date_time = tuple(time.gmtime(self.mtime)[:6]) if self.mtime else (1980, 1, 1, 0, 0, 0)

    def is_dir(self):
        """Whether the item is a folder."""
        return self._folder

    @property
    def read_only(self):
        """Whether the item carries the read-only attribute."""
        return bool(self.attributes & 0x1)

    def __repr__(self):
        kind = "folder" if self._folder else f"file_size={self.file_size}"
        return f"<TivornInfo filename={self.filename!r} {kind}>"


class _ItemReader(io.RawIOBase):
    """The bytes of one item, read as the walk reaches them (not seekable)."""

    def __init__(self, container, info, generation):
        super().__init__()
        self._container = container
        self._generation = generation
        self.name = info.filename

    def readable(self):
        return True

    def readinto(self, buffer):
        if self.closed:
            raise ValueError("I/O operation on closed file")
        if self._container._generation != self._generation:
            raise UsageError("another item was opened or the walk went on")
        with memoryview(buffer) as view:
            return self._container._handle.readinto(view.cast("B"))


def _escape(name):
    """The item's name as a pattern that matches only itself."""
    return "".join("\\" + c if c in "*?[]\\" else c for c in name)


class Container:
    """An opened container; see :func:`open`."""

    def __init__(self, file, password=None, key_file=None, private_key=None):
        self._handle = _tivorn.Handle()
        self._generation = 0
        self._infolist = None
        if isinstance(file, (bytes, bytearray, memoryview)):
            self._handle.open_memory(file)
        elif isinstance(file, (str, os.PathLike)):
            self._handle.open_path(os.fsencode(file))
        elif hasattr(file, "read"):
            self._open_file_object(file)
        else:
            raise TypeError("a path, bytes or a binary file object")
        if password is not None or key_file is not None or private_key is not None:
            if password is not None:
                self._handle.set_password(
                    password.encode("utf-8") if isinstance(password, str) else bytes(password))
            if isinstance(key_file, (str, os.PathLike)):
                self._handle.set_key_file(os.fsencode(key_file))
            elif key_file is not None:
                self._handle.set_key_file_bytes(key_file)
            if private_key is not None:
                self._handle.set_private_key(private_key)
            self._handle.unlock()

    def _open_file_object(self, file):
        try:
            fd = file.fileno()
            regular = stat.S_ISREG(os.fstat(fd).st_mode)
        except (AttributeError, OSError, io.UnsupportedOperation):
            regular = False
        if regular:
            self._handle.open_fd(fd)
        else:
            self._handle.open_memory(file.read())

    # Context manager and closing.
    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        """Closes the container and wipes what is left of its secrets."""
        self._handle = None

    # What the container says of itself.
    @property
    def info_text(self):
        """The container's information text ("" when it has none)."""
        return self._handle.info_text()

    @property
    def accepted_keys(self):
        """The kinds of key the container takes, as masks of the KEY_... bits (several bits
        for a multi-factor key)."""
        return self._handle.accepted_keys()

    # The walk.
    def _restart(self):
        self._generation += 1
        self._handle.rewind()

    def __iter__(self):
        """The items in container order, one at a time (no list is built)."""
        self._restart()
        generation = self._generation
        while True:
            if self._generation != generation:
                raise UsageError("the walk was restarted while iterating")
            entry = self._handle.next()
            if entry is None:
                return
            yield TivornInfo(entry)

    def infolist(self):
        """Every item, in container order."""
        if self._infolist is None:
            self._infolist = list(self)
        return list(self._infolist)

    def namelist(self):
        """The paths of every item, in container order."""
        return [info.filename for info in self.infolist()]

    def getinfo(self, name):
        """The item with this path; KeyError when there is none."""
        for info in self.infolist():
            if info.filename == name:
                return info
        raise KeyError(f"There is no item named {name!r} in the container")

    def open(self, name, mode="r"):
        """A binary file object over the item's bytes (``name`` a path or a TivornInfo)."""
        if mode != "r":
            raise ValueError("open() takes mode 'r' only")
        path = name.filename if isinstance(name, TivornInfo) else name
        self._generation += 1
        entry = self._handle.find(path)
        if entry is None:
            raise KeyError(f"There is no item named {path!r} in the container")
        info = TivornInfo(entry)
        if info.is_dir():
            raise IsADirectoryError(path)
        return io.BufferedReader(_ItemReader(self, info, self._generation))

    def read(self, name):
        """The item's bytes."""
        with self.open(name) as f:
            return f.read()

    def extractall(self, path=None, members=None, replace=False):
        """Extracts every item, or the members named (paths or TivornInfo; a folder brings its
        content), below path (the current folder by default), as tivorn-cli does: nothing
        outside it, no link followed, each file complete or not at all. Existing files are kept
        unless replace is true."""
        self._generation += 1
        self._handle.clear_patterns()
        try:
            for member in members or ():
                name = member.filename if isinstance(member, TivornInfo) else member
                self._handle.add_pattern(_tivorn.INCLUDE, _escape(name))
            flags = _tivorn.EXTRACT_REPLACE if replace else 0
            self._handle.extract(os.fsencode(os.fspath(path) if path is not None else "."), flags)
        finally:
            self._handle.clear_patterns()

    def extract(self, member, path=None, replace=False):
        """Extracts one member (with a folder's content) below path; its path on disk."""
        name = member.filename if isinstance(member, TivornInfo) else member
        self.extractall(path, [name], replace)
        return os.path.join(os.fspath(path) if path is not None else ".", name)


def open(file, password=None, key_file=None, private_key=None):  # noqa: A001 (zipfile-like)
    """Opens a container (a path, bytes, or a binary file object) and, when secrets are given,
    unlocks it: ``password`` (str or UTF-8 bytes), ``key_file`` (a path, or the file's bytes),
    ``private_key`` (PKCS #8 DER bytes), alone or together."""
    return Container(file, password=password, key_file=key_file, private_key=private_key)
