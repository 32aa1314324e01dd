/*
 * Decides, before Qt starts, whether the Wayland platform should use Qt's compose input method.
 * RunsOnWayland predicts the platform from the environment. CompositorHasSeat loads
 * libwayland-client at run time, connects, asks for the registry, and records over one roundtrip
 * whether a wl_seat global is announced. AvoidSeatlessWayland combines both answers and sets
 * QT_IM_MODULE only when the answer is a definite no. The environment is the only shared state, so
 * this must run before Qt reads it.
 */
#include "app/ui/CInputMethodChoice.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace UI {

namespace {

// The few entry points of libwayland-client used here, with their stable C signatures
// (wayland-client-core.h); loaded at run time so that the program does not need the library
// where Qt's Wayland platform is not installed either.
struct wl_display;
struct wl_proxy;
struct wl_interface;
// Mirrors wl_registry_listener: wl_proxy_add_listener reads it as an array of function pointers,
// so the order global, then globalRemove, must stay.
struct CRegistryListener {
    void (*global)(void* data, wl_proxy* registry, std::uint32_t name, const char* interface,
                   std::uint32_t version);
    void (*globalRemove)(void* data, wl_proxy* registry, std::uint32_t name);
};

// The get_registry request of wl_display is opcode 1; opcode 0 is sync.
constexpr std::uint32_t WL_DISPLAY_GET_REGISTRY = 1;

// An empty variable counts as unset.
bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

// The platform Qt picks: QT_QPA_PLATFORM, or Wayland in a Wayland session.
bool RunsOnWayland() {
    if (const char* platform = std::getenv("QT_QPA_PLATFORM");
        platform != nullptr && platform[0] != '\0') {
        // Any value starting with "wayland", such as "wayland-egl", means yes; any other value,
        // such as "xcb", means no.
        return std::strncmp(platform, "wayland", 7) == 0;
    }
    const char* session = std::getenv("XDG_SESSION_TYPE");
    return Set("WAYLAND_DISPLAY") && session != nullptr && std::strcmp(session, "wayland") == 0;
}

} // namespace

int CInputMethodChoice::CompositorHasSeat() {
    // Connecting here would consume the handed-over socket before Qt's platform could take it.
    if (Set("WAYLAND_SOCKET")) {
        return -1;
    }
    void* library = ::dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return -1;
    }
    using Connect = wl_display* (*)(const char*);
    using Disconnect = void (*)(wl_display*);
    using Roundtrip = int (*)(wl_display*);
    using GetVersion = std::uint32_t (*)(wl_proxy*);
    using MarshalFlags = wl_proxy* (*)(wl_proxy*, std::uint32_t, const wl_interface*, std::uint32_t,
                                       std::uint32_t, ...);
    using AddListener = int (*)(wl_proxy*, void (**)(void), void*);
    using Destroy = void (*)(wl_proxy*);
    const auto connect = reinterpret_cast<Connect>(::dlsym(library, "wl_display_connect"));
    const auto disconnect = reinterpret_cast<Disconnect>(::dlsym(library, "wl_display_disconnect"));
    const auto roundtrip = reinterpret_cast<Roundtrip>(::dlsym(library, "wl_display_roundtrip"));
    const auto version = reinterpret_cast<GetVersion>(::dlsym(library, "wl_proxy_get_version"));
    const auto marshal = reinterpret_cast<MarshalFlags>(::dlsym(library, "wl_proxy_marshal_flags"));
    const auto addListener =
        reinterpret_cast<AddListener>(::dlsym(library, "wl_proxy_add_listener"));
    const auto destroy = reinterpret_cast<Destroy>(::dlsym(library, "wl_proxy_destroy"));
    const auto* registryInterface =
        static_cast<const wl_interface*>(::dlsym(library, "wl_registry_interface"));
    // Stays -1 when a symbol is missing, the connection fails or the roundtrip fails.
    int answer = -1;
    if (connect != nullptr && disconnect != nullptr && roundtrip != nullptr && version != nullptr &&
        marshal != nullptr && addListener != nullptr && destroy != nullptr &&
        registryInterface != nullptr) {
        // A null name makes the library use the same environment Qt's platform would.
        if (wl_display* display = connect(nullptr)) {
            // wl_display_get_registry, which the header defines inline.
            auto* proxy = reinterpret_cast<wl_proxy*>(display);
            // The zero flags and the null new-id placeholder stand in for the registry proxy the
            // library creates.
            wl_proxy* registry = marshal(proxy, WL_DISPLAY_GET_REGISTRY, registryInterface,
                                         version(proxy), 0, nullptr);
            bool seat = false;
            static const CRegistryListener listener = {
                [](void* data, wl_proxy*, std::uint32_t, const char* interface, std::uint32_t) {
                    if (std::strcmp(interface, "wl_seat") == 0) {
                        *static_cast<bool*>(data) = true;
                    }
                },
                [](void*, wl_proxy*, std::uint32_t) {}};
            // The roundtrip returns once the compositor has answered, by which time every global
            // has passed through the listener into seat.
            if (registry != nullptr &&
                addListener(
                    registry,
                    reinterpret_cast<void (**)(void)>(const_cast<CRegistryListener*>(&listener)),
                    &seat) == 0 &&
                roundtrip(display) >= 0) {
                answer = seat ? 1 : 0;
            }
            if (registry != nullptr) {
                destroy(registry);
            }
            disconnect(display);
        }
    }
    ::dlclose(library);
    return answer;
}

void CInputMethodChoice::AvoidSeatlessWayland() {
    if (Set("QT_IM_MODULE") || !RunsOnWayland()) {
        return;
    }
    // Only a definite 0 changes the input method; -1 leaves Qt's own choice.
    if (CompositorHasSeat() == 0) {
        ::setenv("QT_IM_MODULE", "compose", 1);
    }
}

} // namespace UI
