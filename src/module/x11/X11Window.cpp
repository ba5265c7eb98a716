/*
 * Opens an X display, draws on one window through an image of its size, and reduces the server's
 * events to a few kinds. TX11Window::Open() creates or adopts the window, reads its visual and
 * size, and starts the connection watch last. After that the caller cycles: NextEvent() updates
 * size, visibility and the busy flag, PrepareImage() fits the image to the size, the caller fills
 * ImageData(), and a put sends it. A shared memory put sets Busy, which stays set until
 * NextEvent() reads the completion or the image is rebuilt, so events must be read between puts.
 */
#include "module/x11/X11Window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrandr.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

namespace nivora {

namespace {

// Xlib's default handler ends the process; a window that went away or shared memory the
// server cannot attach is something we handle ourselves.
int LastXError = 0;
// Errors arrive later than the request that caused them. Code that needs a verdict sets LastXError
// to 0, sends its requests, makes a round trip such as XSync, and only then reads it.
int RecordXError(Display*, XErrorEvent* Event) {
    LastXError = Event->error_code;
    return 0;
}

// Xlib's own handler would call exit(), whose static destructors race the pacing thread; a
// lost server leaves nothing to clean up that the kernel does not.
[[noreturn]] void EndForLostConnection() {
    // Runs on either thread, so it uses only write and _exit. The - 1 leaves out the string's
    // closing NUL.
    static constexpr char Message[] = "snowsaver: the connection to the X server was lost\n";
    if (write(STDERR_FILENO, Message, sizeof Message - 1) < 0) {
        // Ending matters more than the message.
    }
    _exit(1);
}

int ConnectionLost(Display*) {
    EndForLostConnection();
}

// Xlib notices a lost server only at the main thread's next call, which a long frame may
// put off: this thread sees the connection hang up at once. It only polls the descriptor;
// Xlib stays the main thread's.
class TConnectionWatch {
public:
    // If the pipe cannot be made, no thread starts, since nothing could stop it; a lost server is
    // then noticed only through ConnectionLost.
    explicit TConnectionWatch(int Connection) {
        if (pipe2(FStop, O_CLOEXEC) != 0)
            return;
        FThread = std::thread([this, Connection] { Watch(Connection); });
    }
    // The byte in the pipe wakes the endless poll. The join must come before the descriptors are
    // closed, because the thread still polls one of them.
    ~TConnectionWatch() {
        if (FThread.joinable()) {
            const char Byte = 1;
            while (write(FStop[1], &Byte, 1) < 0 && errno == EINTR) {
            }
            FThread.join();
        }
        for (int Fd : FStop)
            if (Fd >= 0)
                close(Fd);
    }
    // The thread holds this object's address and the object owns the pipe, so it must stay one
    // object in one place.
    TConnectionWatch(const TConnectionWatch&) = delete;
    TConnectionWatch& operator=(const TConnectionWatch&) = delete;

private:
    void Watch(int Connection) {
        for (;;) {
            // POLLIN is not asked for on the connection, so ordinary X traffic never wakes the
            // thread. POLLHUP and POLLERR are reported without being asked for.
            pollfd Fds[2] = {{Connection, POLLRDHUP, 0}, {FStop[0], POLLIN, 0}};
            if (poll(Fds, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            // The stop request is looked at first: when both are ready, an orderly shutdown wins
            // over ending the process.
            if ((Fds[1].revents & POLLIN) != 0)
                return;
            if ((Fds[0].revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0)
                EndForLostConnection();
        }
    }

    int FStop[2] = {-1, -1};
    std::thread FThread;
};

// Base 0 takes decimal, hexadecimal or octal: "0x2a" gives 42. Unset, empty or followed by other
// text ("42x") gives 0, which Open() turns into the root window.
uint64_t WindowFromEnvironment() {
    const char* Text = std::getenv("XSCREENSAVER_WINDOW");
    if (Text == nullptr || *Text == '\0')
        return 0;
    char* End = nullptr;
    const unsigned long long Id = std::strtoull(Text, &End, 0);
    return End != nullptr && *End == '\0' ? Id : 0;
}

// What window managers and tools read: the class, the process and its machine, and the place
// asked for.
void DescribeOwnWindow(Display* Dpy, Window Win, const TX11Place& Place, int X, int Y) {
    // XClassHint wants pointers to writable characters, hence the copies.
    std::string Name = Place.ResName, Class = Place.ResClass;
    XClassHint Hint{Name.data(), Class.data()};
    XSetClassHint(Dpy, Win, &Hint);
    // The zeroed buffer and the size less one keep the name terminated even if gethostname cuts
    // it.
    char Host[256] = {};
    if (gethostname(Host, sizeof Host - 1) == 0) {
        XTextProperty Machine{};
        char* Hosts[] = {Host};
        if (XStringListToTextProperty(Hosts, 1, &Machine) != 0) {
            XSetWMClientMachine(Dpy, Win, &Machine);
            XFree(Machine.value);
        }
    }
    // Xlib reads format 32 property data as an array of long, even where long has 64 bits, so the
    // type matters here.
    const long Pid = static_cast<long>(getpid());
    XChangeProperty(Dpy, Win, XInternAtom(Dpy, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&Pid), 1);
    XSizeHints Hints{};
    // USPosition tells the window manager that the user chose the position; without it the manager
    // is free to place the window itself.
    Hints.flags = USSize | (Place.Placed ? USPosition : 0);
    Hints.x = X;
    Hints.y = Y;
    Hints.width = Place.Width;
    Hints.height = Place.Height;
    XSetWMNormalHints(Dpy, Win, &Hints);
}

} // namespace

// Everything tied to one connection. It is built up step by step in Open(), and the destructor
// copes with each half-built state, so Open() can simply return on failure.
struct TX11Window::TImpl {
    Display* Dpy = nullptr;
    Window Win = 0;
    bool OwnWindow = false;
    Visual* Vis = nullptr;
    int Depth = 0;
    // The size last reported by the server. The image may still have the old size until
    // PrepareImage() is called.
    int32_t Width = 0, Height = 0;
    int32_t ScreenWidth = 0, ScreenHeight = 0;
    TX11PixelLayout Layout;
    int32_t Rate = 60;
    // Kept apart from Covered because they change through different events; Seen() combines the
    // two.
    bool Mapped = true;
    bool Covered = false;
    Atom DeleteWindow = 0;
    GC Gc = nullptr;
    std::unique_ptr<TConnectionWatch> Watch;

    // While Image is set, this also tells which kind it is, and FreeImage() relies on that: it may
    // change only when Image is null.
    bool UseShm = false;
    // Known only at run time, as the extension's event base plus an offset; -1 matches no event.
    int CompletionType = -1;
    XShmSegmentInfo Shm{};
    XImage* Image = nullptr;
    // Backs Image->data when shared memory is not used, so it must not be resized while the image
    // lives.
    std::vector<uint8_t> PlainPixels;
    // True from a shared memory put until its completion event is read; plain puts never set it.
    bool Busy = false;

    ~TImpl() {
        // Before the connection closes, which would look like a lost one.
        Watch.reset();
        FreeImage();
        if (Gc != nullptr)
            XFreeGC(Dpy, Gc);
        if (OwnWindow && Win != 0)
            XDestroyWindow(Dpy, Win);
        if (Dpy != nullptr)
            XCloseDisplay(Dpy);
    }

    void FreeImage() {
        if (Image == nullptr)
            return;
        if (UseShm) {
            // The server lets go first, then our mapping goes.
            XShmDetach(Dpy, &Shm);
            XSync(Dpy, False);
            shmdt(Shm.shmaddr);
            Shm = XShmSegmentInfo{};
        }
        // XDestroyImage must not free the pixels: they belong to the shared segment or to
        // PlainPixels.
        Image->data = nullptr;
        XDestroyImage(Image);
        Image = nullptr;
        PlainPixels.clear();
        Busy = false;
    }

    // Leaves Image null on every failure, so PrepareImage() can go on to the plain image.
    bool MakeShmImage() {
        Image = XShmCreateImage(Dpy, Vis, static_cast<unsigned>(Depth), ZPixmap, nullptr, &Shm,
                                static_cast<unsigned>(Width), static_cast<unsigned>(Height));
        if (Image == nullptr)
            return false;
        // bytes_per_line includes the padding at the end of each row, so the size is not worked
        // out from Width.
        const std::size_t Bytes =
            static_cast<std::size_t>(Image->bytes_per_line) * static_cast<std::size_t>(Height);
        Shm.shmid = shmget(IPC_PRIVATE, Bytes, IPC_CREAT | 0600);
        if (Shm.shmid >= 0) {
            Shm.shmaddr = static_cast<char*>(shmat(Shm.shmid, nullptr, 0));
            Shm.readOnly = False;
            LastXError = 0;
            const bool Attached =
                Shm.shmaddr != reinterpret_cast<char*>(-1) && XShmAttach(Dpy, &Shm) != 0;
            // The attach is only a request, and a server on another machine refuses it later, as
            // an error. The round trip brings that error in, and also makes sure the server has
            // attached before the segment is marked for removal.
            XSync(Dpy, False);
            // Marked for removal at once: it goes with the last detach, even after a crash.
            shmctl(Shm.shmid, IPC_RMID, nullptr);
            if (Attached && LastXError == 0) {
                Image->data = Shm.shmaddr;
                return true;
            }
            if (Shm.shmaddr != reinterpret_cast<char*>(-1))
                shmdt(Shm.shmaddr);
        }
        Image->data = nullptr;
        XDestroyImage(Image);
        Image = nullptr;
        Shm = XShmSegmentInfo{};
        return false;
    }

    // Rows are padded to 32 bits and Xlib works out their length: 5 pixels of 16 bits are 80 bits,
    // padded to 96, so 12 bytes. The buffer can therefore be sized only after the image exists.
    bool MakePlainImage() {
        Image = XCreateImage(Dpy, Vis, static_cast<unsigned>(Depth), ZPixmap, 0, nullptr,
                             static_cast<unsigned>(Width), static_cast<unsigned>(Height), 32, 0);
        if (Image == nullptr)
            return false;
        PlainPixels.assign(
            static_cast<std::size_t>(Image->bytes_per_line) * static_cast<std::size_t>(Height), 0);
        Image->data = reinterpret_cast<char*>(PlainPixels.data());
        return true;
    }
};

TX11Window::TX11Window(std::unique_ptr<TImpl> Impl) : FImpl(std::move(Impl)) {}

// Defined here because TImpl is complete only in this file.
TX11Window::~TX11Window() = default;

std::unique_ptr<TX11Window> TX11Window::Open(const TX11Place& Place, std::string& Error) {
    auto I = std::make_unique<TImpl>();
    // A null name makes Xlib use $DISPLAY; XDisplayName(nullptr) below gives that same name for
    // the message.
    I->Dpy = XOpenDisplay(Place.Display.empty() ? nullptr : Place.Display.c_str());
    if (I->Dpy == nullptr) {
        Error = "cannot open the display " +
                (Place.Display.empty() ? std::string(XDisplayName(nullptr)) : Place.Display);
        return nullptr;
    }
    XSetErrorHandler(RecordXError);
    XSetIOErrorHandler(ConnectionLost);
    // A write to a server that just went away must fail and reach ConnectionLost, not end the
    // program by SIGPIPE: the daemon would read that as a crash.
    std::signal(SIGPIPE, SIG_IGN);
    const int Screen = DefaultScreen(I->Dpy);
    I->ScreenWidth = DisplayWidth(I->Dpy, Screen);
    I->ScreenHeight = DisplayHeight(I->Dpy, Screen);

    if (Place.Kind == TX11Place::Own) {
        I->Vis = DefaultVisual(I->Dpy, Screen);
        I->Depth = DefaultDepth(I->Dpy, Screen);
        XSetWindowAttributes Attributes{};
        Attributes.background_pixel = BlackPixel(I->Dpy, Screen);
        Attributes.event_mask = StructureNotifyMask | ExposureMask | KeyPressMask |
                                ButtonPressMask | VisibilityChangeMask;
        // Measured from the far edge, the window's own size counts too: on a 1920 wide screen, a
        // width of 400 with Left 20 from the right gives X = 1920 - 400 - 20 = 1500.
        const int X = Place.FromRight ? I->ScreenWidth - Place.Width - Place.Left : Place.Left;
        const int Y = Place.FromBottom ? I->ScreenHeight - Place.Height - Place.Top : Place.Top;
        I->Win =
            XCreateWindow(I->Dpy, RootWindow(I->Dpy, Screen), X, Y,
                          static_cast<unsigned>(Place.Width), static_cast<unsigned>(Place.Height),
                          0, I->Depth, InputOutput, I->Vis, CWBackPixel | CWEventMask, &Attributes);
        I->OwnWindow = true;
        XStoreName(I->Dpy, I->Win, Place.Title.c_str());
        DescribeOwnWindow(I->Dpy, I->Win, Place, X, Y);
        // With this protocol registered, the window manager sends a message on close, which
        // NextEvent() reports as xeClose, instead of cutting the connection.
        I->DeleteWindow = XInternAtom(I->Dpy, "WM_DELETE_WINDOW", False);
        XSetWMProtocols(I->Dpy, I->Win, &I->DeleteWindow, 1);
        XMapWindow(I->Dpy, I->Win);
        // Not seen until MapNotify arrives: a window manager may delay the mapping.
        I->Mapped = false;
    } else {
        // An id of 0 from either source falls back to the root window.
        uint64_t Id = Place.Kind == TX11Place::Given ? Place.WindowId : WindowFromEnvironment();
        if (Id == 0)
            Id = RootWindow(I->Dpy, Screen);
        I->Win = static_cast<Window>(Id);
    }

    LastXError = 0;
    XWindowAttributes Attributes{};
    // This is a round trip, so an error from creating the window just before shows up here as
    // well.
    if (XGetWindowAttributes(I->Dpy, I->Win, &Attributes) == 0 || LastXError != 0) {
        Error = "no such window";
        return nullptr;
    }
    // The window's own visual and depth, since a given window need not use the screen's defaults.
    // Images must match them or the server rejects the puts.
    I->Vis = Attributes.visual;
    I->Depth = Attributes.depth;
    I->Width = Attributes.width;
    I->Height = Attributes.height;
    if (!I->OwnWindow) {
        I->Mapped = Attributes.map_state == IsViewable;
        // Someone else's window: only what it does, never its input, which is the daemon's.
        XSelectInput(I->Dpy, I->Win,
                     Attributes.your_event_mask | StructureNotifyMask | ExposureMask |
                         VisibilityChangeMask);
        // The root window is always viewable; its visibility is never reported.
        if (I->Win == RootWindow(I->Dpy, Screen))
            I->Mapped = true;
    }
    // Only TrueColor has fixed channel masks from which a pixel value can be built without a
    // colormap.
    if (I->Vis->c_class != TrueColor) {
        Error = "the window's visual is not TrueColor";
        return nullptr;
    }

    // Depth is not storage size: depth 24 is commonly kept in 32 bits per pixel. If no format
    // matches, the layout's default of 32 stays.
    int FormatCount = 0;
    XPixmapFormatValues* Formats = XListPixmapFormats(I->Dpy, &FormatCount);
    for (int F = 0; F < FormatCount; ++F)
        if (Formats[F].depth == I->Depth)
            I->Layout.BitsPerPixel = Formats[F].bits_per_pixel;
    if (Formats != nullptr)
        XFree(Formats);
    I->Layout.RedMask = static_cast<uint32_t>(I->Vis->red_mask);
    I->Layout.GreenMask = static_cast<uint32_t>(I->Vis->green_mask);
    I->Layout.BlueMask = static_cast<uint32_t>(I->Vis->blue_mask);
    I->Layout.MsbFirst = ImageByteOrder(I->Dpy) == MSBFirst;

    int Major = 0, Minor = 0;
    Bool Pixmaps = False;
    // The extension being present does not mean the server can attach our memory; that is found
    // out at the first MakeShmImage().
    I->UseShm = XShmQueryVersion(I->Dpy, &Major, &Minor, &Pixmaps) != 0;
    if (I->UseShm)
        I->CompletionType = XShmGetEventBase(I->Dpy) + ShmCompletion;

    int RandrEvent = 0, RandrError = 0;
    if (XRRQueryExtension(I->Dpy, &RandrEvent, &RandrError)) {
        if (XRRScreenConfiguration* Config = XRRGetScreenInfo(I->Dpy, I->Win)) {
            // A rate of 0 or less means unknown and leaves the default of 60.
            const short Rate = XRRConfigCurrentRate(Config);
            if (Rate > 0)
                I->Rate = Rate;
            XRRFreeScreenConfigInfo(Config);
        }
    }

    // Puts cut to parts of the image copy from it: no event for each one.
    XGCValues Values{};
    Values.graphics_exposures = False;
    I->Gc = XCreateGC(I->Dpy, I->Win, GCGraphicsExposures, &Values);
    // Collects errors from every request since the attributes were read, the graphics context
    // among them.
    XSync(I->Dpy, False);
    if (LastXError != 0) {
        Error = "the window cannot be drawn on";
        return nullptr;
    }
    // Started last, so that no failed Open() has a thread to stop.
    I->Watch = std::make_unique<TConnectionWatch>(ConnectionNumber(I->Dpy));
    return std::unique_ptr<TX11Window>(new TX11Window(std::move(I)));
}

int32_t TX11Window::Width() const {
    return FImpl->Width;
}

int32_t TX11Window::Height() const {
    return FImpl->Height;
}

int32_t TX11Window::ScreenWidth() const {
    return FImpl->ScreenWidth;
}

int32_t TX11Window::ScreenHeight() const {
    return FImpl->ScreenHeight;
}

const TX11PixelLayout& TX11Window::Layout() const {
    return FImpl->Layout;
}

bool TX11Window::SharedMemory() const {
    return FImpl->UseShm;
}

int32_t TX11Window::RefreshRate() const {
    return FImpl->Rate;
}

// Only a name at the very start of a line counts, and the first such line decides: "Xft.dpi:
// 144.5" gives 144, "Xft.dpi: 96dpi" gives nothing.
std::optional<int32_t> TX11Window::XftDpi(const std::string& Resources) {
    constexpr char Name[] = "Xft.dpi:";
    for (std::size_t Line = 0; Line < Resources.size();) {
        // Without a final newline, find returns npos and min makes the end of the text the end of
        // the line.
        const std::size_t End = std::min(Resources.find('\n', Line), Resources.size());
        if (Resources.compare(Line, sizeof Name - 1, Name) == 0) {
            std::size_t I = Line + sizeof Name - 1;
            while (I < End && (Resources[I] == ' ' || Resources[I] == '\t'))
                ++I;
            int32_t Dpi = 0;
            std::size_t Digits = 0;
            // Six digits at most keep Dpi far from overflow. A seventh is left unread and then
            // fails the check below, so the whole value is refused rather than cut.
            for (; I < End && Resources[I] >= '0' && Resources[I] <= '9' && Digits < 6;
                 ++I, ++Digits)
                Dpi = Dpi * 10 + (Resources[I] - '0');
            // A fraction ("144.5") is allowed; anything else after the number is not.
            if (Digits > 0 &&
                (I == End || Resources[I] == '.' || Resources[I] == ' ' || Resources[I] == '\t') &&
                Dpi > 0)
                return Dpi;
            return std::nullopt;
        }
        Line = End + 1;
    }
    return std::nullopt;
}

std::optional<int32_t> TX11Window::Dpi() const {
    if (const char* Resources = XResourceManagerString(FImpl->Dpy))
        if (const auto Dpi = XftDpi(Resources))
            return Dpi;
    // The screen's size in millimetres, as the server (and RandR, as outputs change) keeps it.
    const int Screen = DefaultScreen(FImpl->Dpy);
    const int Millimetres = DisplayWidthMM(FImpl->Dpy, Screen);
    if (Millimetres <= 0)
        return std::nullopt;
    const int64_t Pixels = DisplayWidth(FImpl->Dpy, Screen);
    // Pixels * 25.4 / millimetres in whole numbers, rounded to nearest: 1920 pixels on 510 mm give
    // (487680 + 2550) / 5100 = 96, where the exact value is about 95.6.
    return static_cast<int32_t>((Pixels * 254 + Millimetres * 5) / (Millimetres * 10));
}

bool TX11Window::Seen() const {
    return FImpl->Mapped && !FImpl->Covered;
}

int TX11Window::ConnectionFd() const {
    return ConnectionNumber(FImpl->Dpy);
}

void TX11Window::Flush() {
    XFlush(FImpl->Dpy);
}

// Events of no interest are swallowed and the loop goes on, so xeNone means that nothing is left
// to read. Call it until then.
TX11EventKind TX11Window::NextEvent() {
    TImpl& I = *FImpl;
    while (XPending(I.Dpy) > 0) {
        XEvent E;
        XNextEvent(I.Dpy, &E);
        // Tested before the switch because its number is not a constant. It is bookkeeping for the
        // puts, so the caller is not told.
        if (E.type == I.CompletionType) {
            I.Busy = false;
            continue;
        }
        switch (E.type) {
        case KeyPress:
        case ButtonPress:
            return xeInput;
        case ClientMessage:
            if (static_cast<Atom>(E.xclient.data.l[0]) == I.DeleteWindow)
                return xeClose;
            break;
        case DestroyNotify:
            if (E.xdestroywindow.window == I.Win)
                return xeClose;
            break;
        case ConfigureNotify:
            // Moves and restacking arrive as ConfigureNotify too; only a changed size is reported.
            if (E.xconfigure.window == I.Win &&
                (E.xconfigure.width != I.Width || E.xconfigure.height != I.Height)) {
                I.Width = E.xconfigure.width;
                I.Height = E.xconfigure.height;
                // The root window is the screen: grown or shrunk by RandR.
                if (I.Win == DefaultRootWindow(I.Dpy)) {
                    I.ScreenWidth = I.Width;
                    I.ScreenHeight = I.Height;
                }
                return xeResize;
            }
            break;
        case Expose:
            // Expose events come in runs whose count falls to 0. Reporting only the last one gives
            // one redraw for the whole run.
            if (E.xexpose.count == 0)
                return xeExpose;
            break;
        case MapNotify:
            I.Mapped = true;
            return xeVisibility;
        case UnmapNotify:
            I.Mapped = false;
            return xeVisibility;
        case VisibilityNotify:
            // A partly covered window still counts as seen.
            I.Covered = E.xvisibility.state == VisibilityFullyObscured;
            return xeVisibility;
        default:
            break;
        }
    }
    return xeNone;
}

// Call it after each resize and before drawing. A rebuilt image has new memory, so pointers from
// ImageData() and the stride must be fetched again.
bool TX11Window::PrepareImage() {
    TImpl& I = *FImpl;
    if (I.Image != nullptr && I.Image->width == I.Width && I.Image->height == I.Height)
        return true;
    // The server may still read the old one.
    if (I.Busy)
        XSync(I.Dpy, False);
    I.FreeImage();
    if (I.Width <= 0 || I.Height <= 0)
        return false;
    // One failure turns shared memory off for good: later calls go straight to the plain image,
    // and SharedMemory() says so.
    if (I.UseShm && !I.MakeShmImage())
        I.UseShm = false;
    return I.Image != nullptr || I.MakePlainImage();
}

uint8_t* TX11Window::ImageData() {
    return FImpl->Image != nullptr ? reinterpret_cast<uint8_t*>(FImpl->Image->data) : nullptr;
}

// Bytes from one row to the next, padding included; 0 without an image.
std::ptrdiff_t TX11Window::ImageStride() const {
    return FImpl->Image != nullptr ? FImpl->Image->bytes_per_line : 0;
}

bool TX11Window::ImageBusy() const {
    return FImpl->Busy;
}

bool TX11Window::PutImage(int32_t X, int32_t Y, int32_t Width, int32_t Height) {
    TImpl& I = *FImpl;
    if (I.Image == nullptr || I.Busy)
        return false;
    if (I.UseShm) {
        // The final True asks the server for the completion event that clears Busy. Without it, no
        // later put would get through.
        XShmPutImage(I.Dpy, I.Win, I.Gc, I.Image, X, Y, X, Y, static_cast<unsigned>(Width),
                     static_cast<unsigned>(Height), True);
        I.Busy = true;
    } else {
        // Xlib copies the pixels into its request, so the image may be changed as soon as this
        // returns, and Busy stays false.
        XPutImage(I.Dpy, I.Win, I.Gc, I.Image, X, Y, X, Y, static_cast<unsigned>(Width),
                  static_cast<unsigned>(Height));
    }
    XFlush(I.Dpy);
    return true;
}

bool TX11Window::PutImageParts(const std::vector<TRect>& Parts) {
    TImpl& I = *FImpl;
    if (I.Image == nullptr || I.Busy)
        return false;
    // Nothing is sent, so Busy must stay clear: no completion would come.
    if (Parts.empty())
        return true;
    if (!I.UseShm) {
        // Every byte of a plain put goes through the connection: only the parts.
        for (const TRect& R : Parts)
            XPutImage(I.Dpy, I.Win, I.Gc, I.Image, R.Left, R.Top, R.Left, R.Top,
                      static_cast<unsigned>(R.Right - R.Left),
                      static_cast<unsigned>(R.Bottom - R.Top));
        XFlush(I.Dpy);
        return true;
    }
    // Grows to enclose all parts: {0, 0, 10, 10} and {50, 20, 60, 40} give {0, 0, 60, 40}. The one
    // put covers that area, and the clip keeps the pixels between the parts from being drawn.
    TRect Bounds = Parts.front();
    std::vector<XRectangle> Clip;
    Clip.reserve(Parts.size());
    for (const TRect& R : Parts) {
        Bounds = TRect{std::min(Bounds.Left, R.Left), std::min(Bounds.Top, R.Top),
                       std::max(Bounds.Right, R.Right), std::max(Bounds.Bottom, R.Bottom)};
        Clip.push_back(XRectangle{static_cast<short>(R.Left), static_cast<short>(R.Top),
                                  static_cast<unsigned short>(R.Right - R.Left),
                                  static_cast<unsigned short>(R.Bottom - R.Top)});
    }
    XSetClipRectangles(I.Dpy, I.Gc, 0, 0, Clip.data(), static_cast<int>(Clip.size()), Unsorted);
    XShmPutImage(I.Dpy, I.Win, I.Gc, I.Image, Bounds.Left, Bounds.Top, Bounds.Left, Bounds.Top,
                 static_cast<unsigned>(Bounds.Right - Bounds.Left),
                 static_cast<unsigned>(Bounds.Bottom - Bounds.Top), True);
    // The graphics context is shared with PutImage(), which would otherwise stay cut to these
    // parts.
    XSetClipMask(I.Dpy, I.Gc, None);
    I.Busy = true;
    XFlush(I.Dpy);
    return true;
}

} // namespace nivora
