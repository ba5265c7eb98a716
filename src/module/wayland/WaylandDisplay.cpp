#include "module/wayland/WaylandDisplay.h"

#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace nivora {

namespace {

TWaylandDisplay& Of(void* Data) {
    return *static_cast<TWaylandDisplay*>(Data);
}

const wl_registry_listener RegistryListener = {
    [](void* Data, wl_registry* Registry, uint32_t Name, const char* Interface, uint32_t Version) {
        Of(Data).Global(Registry, Name, Interface, Version);
    },
    [](void* Data, wl_registry*, uint32_t Name) { Of(Data).GlobalRemove(Name); },
};

const xdg_wm_base_listener WmBaseListener = {
    [](void*, xdg_wm_base* Base, uint32_t Serial) { xdg_wm_base_pong(Base, Serial); },
};

const wl_output_listener OutputListener = {
    [](void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*,
       int32_t) {},
    [](void* Data, wl_output*, uint32_t Flags, int32_t, int32_t, int32_t Refresh) {
        static_cast<TWaylandOutput*>(Data)->OutputMode(Flags, Refresh);
    },
    [](void* Data, wl_output*) { static_cast<TWaylandOutput*>(Data)->OutputDone(); },
    [](void* Data, wl_output*, int32_t Scale) {
        static_cast<TWaylandOutput*>(Data)->OutputScaleChanged(Scale);
    },
    [](void*, wl_output*, const char*) {},
    [](void*, wl_output*, const char*) {},
};

const wl_seat_listener SeatListener = {
    [](void* Data, wl_seat*, uint32_t Capabilities) { Of(Data).SeatCapabilities(Capabilities); },
    [](void*, wl_seat*, const char*) {},
};

const wl_keyboard_listener KeyboardListener = {
    // The keymap is not needed: any key ends it. Its descriptor is ours to close.
    [](void*, wl_keyboard*, uint32_t, int32_t Fd, uint32_t) { close(Fd); },
    [](void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {},
    [](void*, wl_keyboard*, uint32_t, wl_surface*) {},
    [](void* Data, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t State) {
        // A release may belong to the key that started the saver from a shell.
        if (State == WL_KEYBOARD_KEY_STATE_PRESSED)
            Of(Data).Press();
    },
    [](void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {},
    [](void*, wl_keyboard*, int32_t, int32_t) {},
};

const wl_pointer_listener PointerListener = {
    [](void* Data, wl_pointer* Pointer, uint32_t Serial, wl_surface* Surface, wl_fixed_t X,
       wl_fixed_t Y) {
        Of(Data).PointerEnter(Pointer, Serial, Surface, wl_fixed_to_int(X), wl_fixed_to_int(Y));
    },
    [](void*, wl_pointer*, uint32_t, wl_surface*) {},
    [](void* Data, wl_pointer*, uint32_t, wl_fixed_t X, wl_fixed_t Y) {
        Of(Data).PointerAt(wl_fixed_to_int(X), wl_fixed_to_int(Y));
    },
    [](void* Data, wl_pointer*, uint32_t, uint32_t, uint32_t, uint32_t State) {
        if (State == WL_POINTER_BUTTON_STATE_PRESSED)
            Of(Data).Press();
    },
    [](void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {},
    [](void*, wl_pointer*) {},
    [](void*, wl_pointer*, uint32_t) {},
    [](void*, wl_pointer*, uint32_t, uint32_t) {},
    [](void*, wl_pointer*, uint32_t, int32_t) {},
    [](void*, wl_pointer*, uint32_t, int32_t) {},
};

const wl_touch_listener TouchListener = {
    [](void* Data, wl_touch*, uint32_t, uint32_t, wl_surface* Surface, int32_t, wl_fixed_t,
       wl_fixed_t) { Of(Data).Touch(Surface); },
    [](void*, wl_touch*, uint32_t, uint32_t, int32_t) {},
    [](void*, wl_touch*, uint32_t, int32_t, wl_fixed_t, wl_fixed_t) {},
    [](void*, wl_touch*) {},
    [](void*, wl_touch*) {},
    [](void*, wl_touch*, int32_t, wl_fixed_t, wl_fixed_t) {},
    [](void*, wl_touch*, int32_t, wl_fixed_t) {},
};

// A seat's keyboard, pointer or touch as the seat has it now: its object got, with Listener,
// when it comes; released (destroyed, before the release request) when it goes.
template <typename T, typename TListener>
void FollowDevice(T*& Device, bool Present, wl_seat* Seat, T* (*Get)(wl_seat*),
                  int (*Listen)(T*, const TListener*, void*), const TListener& Listener, void* Data,
                  void (*Release)(T*), void (*Destroy)(T*), uint32_t ReleaseSince) {
    if (Present && Device == nullptr) {
        Device = Get(Seat);
        Listen(Device, &Listener, Data);
    } else if (!Present && Device != nullptr) {
        if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(Device)) >= ReleaseSince)
            Release(Device);
        else
            Destroy(Device);
        Device = nullptr;
    }
}

template <typename T>
T* Bind(wl_registry* Registry, uint32_t Name, const wl_interface* Interface, uint32_t Offered,
        uint32_t Wanted) {
    return static_cast<T*>(wl_registry_bind(Registry, Name, Interface, std::min(Offered, Wanted)));
}

} // namespace

std::unique_ptr<TWaylandDisplay> TWaylandDisplay::Open(bool Window, int32_t Width, int32_t Height,
                                                       TDisplayFailure& Failure) {
    std::unique_ptr<TWaylandDisplay> D(new TWaylandDisplay);
    Failure = D->Start(Window, Width, Height);
    if (!Failure.Message.empty())
        return nullptr;
    return D;
}

TDisplayFailure TWaylandDisplay::Start(bool Window, int32_t Width, int32_t Height) {
    FWindow = Window;
    FDisplay = wl_display_connect(nullptr);
    if (FDisplay == nullptr) {
        const char* Name = std::getenv("WAYLAND_DISPLAY");
        return {std::string("cannot connect to the Wayland compositor") +
                    (Name != nullptr ? std::string(" '") + Name + "'" : std::string()) +
                    " (is WAYLAND_DISPLAY set?)",
                1};
    }
    FRegistry = wl_display_get_registry(FDisplay);
    wl_registry_add_listener(FRegistry, &RegistryListener, this);
    // The globals, then the outputs' own events (their scale).
    if (wl_display_roundtrip(FDisplay) < 0 || wl_display_roundtrip(FDisplay) < 0)
        return {"the Wayland compositor ended the connection", 1};
    if (FCompositor == nullptr || FShm == nullptr)
        return {"the Wayland compositor offers no wl_compositor or wl_shm", 1};
    if (!Window && FLayerShell == nullptr)
        return {"the Wayland compositor offers no layer-shell (zwlr_layer_shell_v1), which the "
                "saver needs to cover the screen; GNOME has none. -window shows the snow in an "
                "ordinary full-screen window instead",
                2};
    if (Window && FWmBase == nullptr)
        return {"the Wayland compositor offers no xdg-shell (xdg_wm_base) for a window", 1};
    FStarted = true;
    if (Window) {
        auto Output = std::make_unique<TWaylandOutput>(*this, 0, nullptr);
        Output->StartWindow(Width, Height);
        FOutputs[0] = std::move(Output);
    } else {
        for (auto& [Name, Output] : FOutputs)
            Output->StartLayer();
    }
    // Each surface's first configure, so that the outputs have their sizes from the start.
    if (wl_display_roundtrip(FDisplay) < 0)
        return {"the Wayland compositor ended the connection", 1};
    for (auto& [Name, Output] : FOutputs)
        if (Output->Ready())
            Output->SetAnnounced();
    FEvents.clear();
    return {};
}

TWaylandDisplay::~TWaylandDisplay() {
    if (FDisplay == nullptr)
        return;
    FRemoved.clear();
    FOutputs.clear();
    SeatCapabilities(0);
    if (FSeat != nullptr)
        wl_seat_destroy(FSeat);
    if (FLayerShell != nullptr) {
        if (FLayerShellVersion >= ZWLR_LAYER_SHELL_V1_DESTROY_SINCE_VERSION)
            zwlr_layer_shell_v1_destroy(FLayerShell);
        else
            wl_proxy_destroy(reinterpret_cast<wl_proxy*>(FLayerShell));
    }
    if (FWmBase != nullptr)
        xdg_wm_base_destroy(FWmBase);
    if (FFractionalScales != nullptr)
        wp_fractional_scale_manager_v1_destroy(FFractionalScales);
    if (FViewporter != nullptr)
        wp_viewporter_destroy(FViewporter);
    if (FShm != nullptr)
        wl_shm_destroy(FShm);
    if (FCompositor != nullptr)
        wl_compositor_destroy(FCompositor);
    wl_registry_destroy(FRegistry);
    if (FReading)
        wl_display_cancel_read(FDisplay);
    wl_display_flush(FDisplay);
    wl_display_disconnect(FDisplay);
}

void TWaylandDisplay::Global(wl_registry* Registry, uint32_t Name, const char* Interface,
                             uint32_t Version) {
    const std::string I = Interface;
    if (I == wl_compositor_interface.name) {
        // damage_buffer is version 4.
        if (Version >= 4)
            FCompositor = Bind<wl_compositor>(Registry, Name, &wl_compositor_interface, Version, 4);
    } else if (I == wl_shm_interface.name) {
        FShm = Bind<wl_shm>(Registry, Name, &wl_shm_interface, Version, 1);
    } else if (I == wl_seat_interface.name && FSeat == nullptr) {
        FSeat = Bind<wl_seat>(Registry, Name, &wl_seat_interface, Version, 5);
        wl_seat_add_listener(FSeat, &SeatListener, this);
    } else if (I == zwlr_layer_shell_v1_interface.name) {
        FLayerShellVersion = std::min(Version, 4u);
        FLayerShell =
            Bind<zwlr_layer_shell_v1>(Registry, Name, &zwlr_layer_shell_v1_interface, Version, 4);
    } else if (I == xdg_wm_base_interface.name) {
        FWmBase = Bind<xdg_wm_base>(Registry, Name, &xdg_wm_base_interface, Version, 1);
        xdg_wm_base_add_listener(FWmBase, &WmBaseListener, this);
    } else if (I == wp_viewporter_interface.name) {
        FViewporter = Bind<wp_viewporter>(Registry, Name, &wp_viewporter_interface, Version, 1);
    } else if (I == wp_fractional_scale_manager_v1_interface.name) {
        FFractionalScales = Bind<wp_fractional_scale_manager_v1>(
            Registry, Name, &wp_fractional_scale_manager_v1_interface, Version, 1);
    } else if (I == wl_output_interface.name && Name != 0) {
        auto* Output = Bind<wl_output>(Registry, Name, &wl_output_interface, Version, 3);
        auto Saver = std::make_unique<TWaylandOutput>(*this, Name, Output);
        wl_output_add_listener(Output, &OutputListener, Saver.get());
        TWaylandOutput& Added = *Saver;
        if (FWindow) {
            // The window's scale follows the outputs; they get no surface of their own.
            FRemoved[Name] = std::move(Saver);
            return;
        }
        FOutputs[Name] = std::move(Saver);
        if (FStarted)
            Added.StartLayer();
    }
}

void TWaylandDisplay::GlobalRemove(uint32_t Name) {
    if (FWindow) {
        FRemoved.erase(Name);
        return;
    }
    const auto It = FOutputs.find(Name);
    if (It == FOutputs.end())
        return;
    const bool Announced = It->second->Announced();
    FRemoved[Name] = std::move(It->second);
    FOutputs.erase(It);
    if (Announced)
        Push({deOutputRemoved, Name});
    else
        FRemoved.erase(Name);
}

void TWaylandDisplay::OutputChanged(TWaylandOutput& Output) {
    if (!FStarted)
        return;
    if (!Output.Announced()) {
        Output.SetAnnounced();
        Push({deOutputAdded, Output.Id()});
    } else {
        Push({deResize, Output.Id()});
    }
}

void TWaylandDisplay::OutputClosed(TWaylandOutput& Output) {
    if (FWindow) {
        Push({deClose});
        return;
    }
    // The compositor took the overlay away (its output going): the saver on it goes too.
    if (Output.Announced())
        Push({deOutputRemoved, Output.Id()});
}

int32_t TWaylandDisplay::LargestScale() const {
    int32_t Scale = 1;
    for (const auto& [Name, Output] : FRemoved)
        Scale = std::max(Scale, Output->OutputScale());
    return Scale;
}

void TWaylandDisplay::SeatCapabilities(uint32_t Capabilities) {
    // A device that goes takes its object's use with it; one that comes gets a new object.
    FollowDevice(FKeyboard, (Capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0, FSeat,
                 wl_seat_get_keyboard, wl_keyboard_add_listener, KeyboardListener, this,
                 wl_keyboard_release, wl_keyboard_destroy, WL_KEYBOARD_RELEASE_SINCE_VERSION);
    FollowDevice(FPointer, (Capabilities & WL_SEAT_CAPABILITY_POINTER) != 0, FSeat,
                 wl_seat_get_pointer, wl_pointer_add_listener, PointerListener, this,
                 wl_pointer_release, wl_pointer_destroy, WL_POINTER_RELEASE_SINCE_VERSION);
    FollowDevice(FTouch, (Capabilities & WL_SEAT_CAPABILITY_TOUCH) != 0, FSeat, wl_seat_get_touch,
                 wl_touch_add_listener, TouchListener, this, wl_touch_release, wl_touch_destroy,
                 WL_TOUCH_RELEASE_SINCE_VERSION);
}

uint32_t TWaylandDisplay::OutputOf(wl_surface* Surface) const {
    for (const auto& [Name, Output] : FOutputs)
        if (Output->Surface() == Surface)
            return Name;
    return FPointerOutput;
}

void TWaylandDisplay::PointerEnter(wl_pointer* Pointer, uint32_t Serial, wl_surface* Surface,
                                   int32_t X, int32_t Y) {
    // No cursor over the snow.
    wl_pointer_set_cursor(Pointer, Serial, nullptr, 0, 0);
    // Coming onto a surface is no move of the user's: the overlay appeared under the pointer,
    // or a move on the surface it left came first.
    FPointerOutput = OutputOf(Surface);
    Push({deRest, FPointerOutput, TPoint{X, Y}});
}

void TWaylandDisplay::PointerAt(int32_t X, int32_t Y) {
    Push({deMove, FPointerOutput, TPoint{X, Y}});
}

void TWaylandDisplay::Press() {
    // A key too: the overlay has the keyboard to itself, so a key is over the snow, and ends
    // it after the grace period as a button does.
    Push({dePress, FPointerOutput});
}

void TWaylandDisplay::Touch(wl_surface* Surface) {
    Push({dePress, OutputOf(Surface)});
}

std::vector<TDisplayOutput> TWaylandDisplay::Outputs() const {
    std::vector<TDisplayOutput> List;
    for (const auto& [Name, Output] : FOutputs)
        if (Output->Ready() && Output->Announced())
            List.push_back(Output->Describe());
    return List;
}

bool TWaylandDisplay::Seen(uint32_t Output) const {
    const auto It = FOutputs.find(Output);
    return It != FOutputs.end() && It->second->Seen();
}

int32_t TWaylandDisplay::RefreshRate(uint32_t Output) const {
    const auto It = FOutputs.find(Output);
    return It != FOutputs.end() ? It->second->RefreshRate() : 60;
}

IDisplayImage& TWaylandDisplay::Image(uint32_t Output) {
    if (const auto It = FOutputs.find(Output); It != FOutputs.end())
        return *It->second;
    return *FRemoved.at(Output);
}

void TWaylandDisplay::ReleaseOutput(uint32_t Output) {
    FRemoved.erase(Output);
}

TDisplayEvent TWaylandDisplay::NextEvent() {
    if (FEvents.empty())
        wl_display_dispatch_pending(FDisplay);
    if (FEvents.empty())
        return {};
    const TDisplayEvent Event = FEvents.front();
    FEvents.pop_front();
    return Event;
}

int TWaylandDisplay::Fd() const {
    return wl_display_get_fd(FDisplay);
}

bool TWaylandDisplay::PrepareWait() {
    while (wl_display_prepare_read(FDisplay) != 0)
        if (wl_display_dispatch_pending(FDisplay) < 0)
            return true; // the error shows after the wait
    FReading = true;
    if (!FEvents.empty()) {
        wl_display_cancel_read(FDisplay);
        FReading = false;
        return false;
    }
    // A full socket is sent on the next round; the compositor reads meanwhile.
    wl_display_flush(FDisplay);
    return true;
}

bool TWaylandDisplay::FinishWait(short Events) {
    if (FReading) {
        FReading = false;
        if ((Events & (POLLIN | POLLERR | POLLHUP)) != 0) {
            if (wl_display_read_events(FDisplay) < 0)
                return false;
        } else {
            wl_display_cancel_read(FDisplay);
        }
    }
    return wl_display_dispatch_pending(FDisplay) >= 0 && wl_display_get_error(FDisplay) == 0;
}

} // namespace nivora
