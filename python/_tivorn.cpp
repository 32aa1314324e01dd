// The Python module's native part: one class over a libtivorn handle. Every call that decrypts,
// inflates, reads or writes releases the GIL; a failing status raises the class that the Python
// package registered for it (tivorn/__init__.py), with the library's message.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <string>
#include <vector>

#include <tivorn.h>

namespace py = pybind11;

namespace {

// Status -> exception class, filled by the package at import.
py::dict& ErrorClasses() {
    static py::dict* classes = new py::dict();
    return *classes;
}

// Runs a library call without the GIL.
template <class F> auto Unlocked(F&& call) {
    py::gil_scoped_release release;
    return call();
}

class CHandle {
public:
    CHandle() : m_h(tivorn_new()) {
        if (m_h == nullptr) {
            throw std::bad_alloc();
        }
    }
    ~CHandle() { tivorn_free(m_h); }
    CHandle(const CHandle&) = delete;
    CHandle& operator=(const CHandle&) = delete;

    void OpenPath(const py::bytes& path) {
        const std::string p = path;
        Check(Unlocked([&] { return tivorn_open_path(m_h, p.c_str()); }));
    }
    void OpenFd(int fd) {
        Check(Unlocked([&] { return tivorn_open_fd(m_h, fd); }));
    }
    void OpenMemory(const py::buffer& data) {
        const py::buffer_info info = data.request();
        const auto size = static_cast<std::size_t>(info.size * info.itemsize);
        Check(Unlocked([&] { return tivorn_open_memory(m_h, info.ptr, size); }));
    }
    std::vector<std::uint32_t> AcceptedKeys() {
        std::size_t count = 0;
        Check(tivorn_accepted_keys(m_h, nullptr, 0, &count));
        std::vector<std::uint32_t> kinds(count);
        Check(tivorn_accepted_keys(m_h, kinds.data(), kinds.size(), &count));
        kinds.resize(count);
        return kinds;
    }
    std::string InfoText() {
        const char* text = nullptr;
        Check(tivorn_info_text(m_h, &text));
        return text;
    }
    void SetPassword(const py::bytes& utf8) {
        char* data = nullptr;
        Py_ssize_t size = 0;
        PyBytes_AsStringAndSize(utf8.ptr(), &data, &size);
        Check(tivorn_set_password(m_h, data, static_cast<std::size_t>(size)));
    }
    void SetKeyFile(const py::bytes& path) {
        const std::string p = path;
        Check(Unlocked([&] { return tivorn_set_key_file(m_h, p.c_str()); }));
    }
    void SetKeyFileBytes(const py::buffer& data) {
        const py::buffer_info info = data.request();
        const auto size = static_cast<std::size_t>(info.size * info.itemsize);
        Check(Unlocked([&] { return tivorn_set_key_file_bytes(m_h, info.ptr, size); }));
    }
    void SetPrivateKey(const py::buffer& der) {
        const py::buffer_info info = der.request();
        const auto size = static_cast<std::size_t>(info.size * info.itemsize);
        Check(tivorn_set_private_key(m_h, info.ptr, size));
    }
    void Unlock() {
        Check(Unlocked([&] { return tivorn_unlock(m_h); }));
    }
    void AddPattern(int kind, const std::string& glob) {
        Check(tivorn_add_pattern(m_h, kind, glob.c_str()));
    }
    void ClearPatterns() { Check(tivorn_clear_patterns(m_h)); }
    // The next item as a tuple (see Entry), or None after the last.
    py::object Next() {
        const tivorn_entry* e = nullptr;
        const int status = Unlocked([&] { return tivorn_next(m_h, &e); });
        Check(status);
        if (status == TIVORN_END) {
            return py::none();
        }
        return Entry(e);
    }
    py::object Find(const std::string& path) {
        const tivorn_entry* e = nullptr;
        const int status = Unlocked([&] { return tivorn_find(m_h, path.c_str(), &e); });
        Check(status);
        if (status == TIVORN_END) {
            return py::none();
        }
        return Entry(e);
    }
    void Rewind() { Check(tivorn_rewind(m_h)); }
    std::size_t ReadInto(const py::buffer& target) {
        const py::buffer_info info = target.request(true);
        const auto size = static_cast<std::size_t>(info.size * info.itemsize);
        const std::int64_t n = Unlocked([&] { return tivorn_read(m_h, info.ptr, size); });
        if (n < 0) {
            Check(static_cast<int>(n));
        }
        return static_cast<std::size_t>(n);
    }
    void Extract(const py::bytes& folder, unsigned flags) {
        const std::string f = folder;
        Check(Unlocked([&] { return tivorn_extract(m_h, f.c_str(), flags); }));
    }

private:
    // (path, utf16 units as str with surrogates, host path bytes, folder, size, stored size,
    // mtime, attributes)
    static py::tuple Entry(const tivorn_entry* e) {
        std::size_t units = 0;
        const std::uint16_t* utf16 = tivorn_entry_path_utf16(e, &units);
        py::object exact = py::reinterpret_steal<py::object>(
            PyUnicode_DecodeUTF16(reinterpret_cast<const char*>(utf16),
                                  static_cast<Py_ssize_t>(units * 2), "surrogatepass", nullptr));
        if (!exact) {
            throw py::error_already_set();
        }
        return py::make_tuple(std::string(tivorn_entry_path(e)), exact,
                              py::bytes(tivorn_entry_host_path(e)), tivorn_entry_is_dir(e) != 0,
                              tivorn_entry_size(e), tivorn_entry_stored_size(e),
                              tivorn_entry_mtime(e), tivorn_entry_attributes(e));
    }

    void Check(int status) const {
        if (status >= 0) {
            return;
        }
        py::dict& classes = ErrorClasses();
        py::object cls =
            classes.contains(py::int_(status)) ? classes[py::int_(status)] : classes[py::int_(0)];
        const std::string message = tivorn_error_message(m_h);
        PyErr_SetObject(cls.ptr(),
                        py::make_tuple(py::str(message), status, tivorn_error_errno(m_h)).ptr());
        throw py::error_already_set();
    }

    tivorn_container* m_h;
};

} // namespace

PYBIND11_MODULE(_tivorn, m) {
    m.doc() = "The native part of the tivorn package: a libtivorn handle.";
    m.def(
        "register_errors", [](const py::dict& classes) { ErrorClasses() = classes; },
        "Status -> exception class, used by every failing call (0: the default).");
    m.attr("KEY_PASSWORD") = TIVORN_KEY_PASSWORD;
    m.attr("KEY_KEY_FILE") = TIVORN_KEY_KEY_FILE;
    m.attr("KEY_MACHINE") = TIVORN_KEY_MACHINE;
    m.attr("KEY_PRIVATE_KEY") = TIVORN_KEY_PRIVATE_KEY;
    m.attr("INCLUDE") = TIVORN_INCLUDE;
    m.attr("EXCLUDE") = TIVORN_EXCLUDE;
    m.attr("EXTRACT_REPLACE") = TIVORN_EXTRACT_REPLACE;
    m.attr("EXTRACT_SKIP_FAILED") = TIVORN_EXTRACT_SKIP_FAILED;
    m.attr("EXTRACT_SKIP_DAMAGED") = TIVORN_EXTRACT_SKIP_DAMAGED;
    for (auto [name, status] : {std::pair{"E_INVALID_ARG", TIVORN_E_INVALID_ARG},
                                {"E_STATE", TIVORN_E_STATE},
                                {"E_NOT_CONTAINER", TIVORN_E_NOT_CONTAINER},
                                {"E_UNSUPPORTED", TIVORN_E_UNSUPPORTED},
                                {"E_DAMAGED", TIVORN_E_DAMAGED},
                                {"E_BAD_KEY", TIVORN_E_BAD_KEY},
                                {"E_SYSTEM", TIVORN_E_SYSTEM},
                                {"E_CANCELLED", TIVORN_E_CANCELLED},
                                {"E_FAILED", TIVORN_E_FAILED}}) {
        m.attr(name) = static_cast<int>(status);
    }
    py::class_<CHandle>(m, "Handle", "One libtivorn handle: one container.")
        .def(py::init<>())
        .def("open_path", &CHandle::OpenPath)
        .def("open_fd", &CHandle::OpenFd)
        .def("open_memory", &CHandle::OpenMemory)
        .def("accepted_keys", &CHandle::AcceptedKeys)
        .def("info_text", &CHandle::InfoText)
        .def("set_password", &CHandle::SetPassword)
        .def("set_key_file", &CHandle::SetKeyFile)
        .def("set_key_file_bytes", &CHandle::SetKeyFileBytes)
        .def("set_private_key", &CHandle::SetPrivateKey)
        .def("unlock", &CHandle::Unlock)
        .def("add_pattern", &CHandle::AddPattern)
        .def("clear_patterns", &CHandle::ClearPatterns)
        .def("next", &CHandle::Next)
        .def("find", &CHandle::Find)
        .def("rewind", &CHandle::Rewind)
        .def("readinto", &CHandle::ReadInto)
        .def("extract", &CHandle::Extract);
}
