// The window host: the screen in an SDL window, scaled up; keyboard, mouse and text input
// become device input. The clock follows real time here. The window is made when the program
// first has something to show, so a start that ends before that (a second start handing over to
// the running instance) shows none.
#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Gdi.h"
#include "Host.h"
#include "HostInternal.h"
#include "PlatformText.h"
#include "Trace.h"
#include "User.h"

#if defined(__SANITIZE_ADDRESS__)
// SDL opens a D-Bus connection and never shuts D-Bus down, so libdbus still holds its buffers at
// exit. Not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

namespace {
struct WindowHost {
    int width = 0;  // the screen, in device pixels
    int height = 0;
    int scale = 1;  // window pixels per device pixel when the window is made
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0;
    int textureHeight = 0;
    Uint32 lastTicks = 0;
    ScriptRunner* runner = nullptr;
    HostCloser closer;
    bool closing = false;
    bool windowFailed = false;  // the window could not be made: the run ends
    bool inputQueued = false;
    std::u16string title;  // shown in the window's title bar
    int displayFd = -1;    // the X display connection, which the host waits on itself
};
}  // namespace

// Moves the clock on by the real time passed since the last call; returns that time.
static DWORD SyncClock(WindowHost* h) {
    Uint32 now = SDL_GetTicks();
    DWORD passed = now - h->lastTicks;
    h->lastTicks = now;
    if (passed) ClockAdvance(passed);
    return passed;
}

static void NoDisplay(const char* why) {
    fprintf(stderr,
            "cannot open the window: %s. DEVICE_HEADLESS=1 runs the program without one; "
            "xvfb-run gives it a virtual display\n",
            why);
}

// Makes the window and its renderer at the screen's present size, once.
static bool OpenWindow(WindowHost* h) {
    if (h->window) return true;
    GdiSurface* screen = CoreGetScreen();
    if (h->windowFailed || !screen) return false;
    h->window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 screen->width * h->scale, screen->height * h->scale, 0);
    if (h->window) h->renderer = SDL_CreateRenderer(h->window, -1, SDL_RENDERER_SOFTWARE);
    if (!h->renderer) {
        NoDisplay(SDL_GetError());
        if (h->window) SDL_DestroyWindow(h->window);
        h->window = nullptr;
        h->windowFailed = true;
        h->closing = true;
        return false;
    }
    SDL_StartTextInput();
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(h->window, &info) && info.subsystem == SDL_SYSWM_X11)
        h->displayFd = ConnectionNumber(info.info.x11.display);
#endif
    PlatformTrace("window host: window opened %dx%d", screen->width * h->scale,
                  screen->height * h->scale);
    return true;
}

// Waits up to `ms` (INFINITE_WAIT: for as long as it takes) for an event; 1 with the event, 0 when
// the time is up.
//
// SDL's own wait has SDL wake itself for every event that arrives while it waits: under X it
// sends a message to the window on a second connection to the server. The server keeps no order
// between two connections, so when the event was a close the message can reach it after the
// window is gone: the server refuses it (BadWindow) and Xlib ends the program with status 1.
// Under X the host therefore waits on the display connection itself and only polls SDL, which
// then sends nothing of the kind.
static int WaitForEvent(WindowHost* h, SDL_Event* e, DWORD ms) {
    if (h->displayFd < 0)
        return ms == INFINITE_WAIT ? SDL_WaitEvent(e) : SDL_WaitEventTimeout(e, (int)std::min<DWORD>(ms, INT_MAX));
    Uint32 start = SDL_GetTicks();
    for (;;) {
        // Pumping reads what the connection holds; events that Xlib read earlier (while drawing)
        // wait in its queue, where polling the connection would not see them.
        SDL_PumpEvents();
        if (SDL_PeepEvents(e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return 1;
        int timeout = -1;
        if (ms != INFINITE_WAIT) {
            Uint32 passed = SDL_GetTicks() - start;
            if (passed >= ms) return 0;
            timeout = (int)std::min<DWORD>(ms - passed, INT_MAX);
        }
        pollfd connection{h->displayFd, POLLIN, 0};
        // A signal ends the wait too: SDL turns SIGINT and SIGTERM into SDL_QUIT on the next pump.
        int ready = poll(&connection, 1, timeout);
        if (ready == 0) return 0;
        if (ready < 0 && errno != EINTR) SDL_Delay(10);
    }
}

// Draws the screen into the window's back buffer.
static bool Render(WindowHost* h) {
    GdiSurface* screen = CoreGetScreen();
    if (!screen || !OpenWindow(h)) return false;
    if (!h->texture || h->textureWidth != screen->width || h->textureHeight != screen->height) {
        // A new screen size (a rotation): a new texture, and the window follows.
        if (h->texture) SDL_DestroyTexture(h->texture);
        h->texture = SDL_CreateTexture(h->renderer, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STREAMING, screen->width, screen->height);
        if (!h->texture) return false;
        SDL_SetTextureBlendMode(h->texture, SDL_BLENDMODE_NONE);
        if (h->textureWidth && h->textureHeight) {
            int ww, wh;
            SDL_GetWindowSize(h->window, &ww, &wh);
            int scale = std::max(1, ww / h->textureWidth);
            SDL_SetWindowSize(h->window, screen->width * scale, screen->height * scale);
        }
        h->textureWidth = screen->width;
        h->textureHeight = screen->height;
    }
    h->width = screen->width;
    h->height = screen->height;
    SDL_UpdateTexture(h->texture, nullptr, screen->pixels, screen->width * 4);
    SDL_SetRenderDrawColor(h->renderer, 0, 0, 0, 255);
    SDL_RenderClear(h->renderer);
    SDL_RenderCopy(h->renderer, h->texture, nullptr, nullptr);
    return true;
}

// The window's title is the program's main window's: the owner at the root of the active window.
static void FollowTitle(WindowHost* h) {
    HWND main = GetActiveWindow();
    for (HWND owner = main; owner; owner = GetWindow(owner, GW_OWNER)) main = owner;
    if (!main) return;
    char16_t text[256];
    int n = GetWindowText(main, text, 256);
    if (n <= 0 || h->title == std::u16string(text, (size_t)n)) return;
    h->title.assign(text, (size_t)n);
    SDL_SetWindowTitle(h->window, PlatformUtf16ToUtf8(h->title.c_str()).c_str());
}

static void Present(void* context) {
    WindowHost* h = static_cast<WindowHost*>(context);
    if (!OpenWindow(h)) return;
    FollowTitle(h);
    if (Render(h)) SDL_RenderPresent(h->renderer);
}

static void Raise(void* context) {
    WindowHost* h = static_cast<WindowHost*>(context);
    // A window not made yet comes up in front when it is.
    if (!h->window) return;
    SDL_RestoreWindow(h->window);
    SDL_RaiseWindow(h->window);
}

// The screenshot is what the window shows, read back and taken down to device pixels.
static BOOL WindowShot(void* context, const char* path) {
    WindowHost* h = static_cast<WindowHost*>(context);
    CorePaintAll();
    if (!Render(h)) return FALSE;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(h->renderer, &ow, &oh);
    std::vector<uint32_t> shown((size_t)ow * oh);
    bool read = ow > 0 && oh > 0 &&
                SDL_RenderReadPixels(h->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                     shown.data(), ow * 4) == 0;
    SDL_RenderPresent(h->renderer);
    if (!read) {
        fprintf(stderr, "cannot read the window back: %s\n", SDL_GetError());
        return FALSE;
    }
    std::vector<uint32_t> pixels((size_t)h->width * h->height);
    for (int y = 0; y < h->height; ++y) {
        int sy = (int)(((int64_t)y * 2 + 1) * oh / (2 * h->height));
        for (int x = 0; x < h->width; ++x) {
            int sx = (int)(((int64_t)x * 2 + 1) * ow / (2 * h->width));
            pixels[(size_t)y * h->width + x] = shown[(size_t)sy * ow + sx] | 0xFF000000u;
        }
    }
    HBITMAP bitmap = GdiCreateBitmapFromPixels(h->width, h->height, pixels.data());
    if (!bitmap) return FALSE;
    BOOL ok = GdiSaveBitmapPng(bitmap, path);
    DeleteObject(bitmap);
    return ok;
}

static UINT DeviceKeyOf(SDL_Keycode key) {
    switch (key) {
    case SDLK_F1: return VK_TSOFT1;
    case SDLK_F2: return VK_TSOFT2;
    case SDLK_BACKSPACE:
    case SDLK_ESCAPE: return VK_TBACK;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    default: return 0;
    }
}

// Window pixels to device pixels, kept on the screen.
static POINT DevicePoint(WindowHost* h, int x, int y) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(h->window, &ww, &wh);
    int dx = (int)((int64_t)x * h->width / std::max(1, ww));
    int dy = (int)((int64_t)y * h->height / std::max(1, wh));
    return POINT{std::clamp(dx, 0, h->width - 1), std::clamp(dy, 0, h->height - 1)};
}

static void HandleEvent(WindowHost* h, const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT: h->closing = true; break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE)
            h->closing = true;
        else if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            Present(h);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (e.key.keysym.sym == SDLK_F3) {
            // Turns the device: portrait to landscape and back.
            if (e.type == SDL_KEYDOWN && !e.key.repeat && CoreRotateScreen()) h->inputQueued = true;
        } else if (UINT vk = DeviceKeyOf(e.key.keysym.sym)) {
            if (e.type == SDL_KEYDOWN)
                DeviceKeyDown(vk, 0);
            else
                DeviceKeyUp(vk);
            h->inputQueued = true;
        }
        break;
    case SDL_TEXTINPUT:
        for (char16_t u : PlatformUtf8ToUtf16(e.text.text)) {
            DeviceChar(u);
            h->inputQueued = true;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) {
            POINT p = DevicePoint(h, e.button.x, e.button.y);
            DevicePointer(e.type == SDL_MOUSEBUTTONDOWN ? WM_LBUTTONDOWN : WM_LBUTTONUP, p.x, p.y);
            h->inputQueued = true;
        }
        break;
    case SDL_MOUSEMOTION:
        // A stylus moves only while it touches the screen.
        if (e.motion.state & SDL_BUTTON_LMASK) {
            POINT p = DevicePoint(h, e.motion.x, e.motion.y);
            DevicePointer(WM_MOUSEMOVE, p.x, p.y);
            h->inputQueued = true;
        }
        break;
    default: break;
    }
}

static BOOL WindowWait(void* context, DWORD msToTimer) {
    WindowHost* h = static_cast<WindowHost*>(context);
    DWORD start = ClockNow();
    h->inputQueued = false;
    for (;;) {
        DWORD passed = SyncClock(h);
        if (h->runner) h->runner->Waited(passed);
        if (!h->closing && h->runner && h->runner->WaitLeft() == 0) {
            ScriptRunner::Result r = h->runner->Step();
            if (r == ScriptRunner::Queued) return TRUE;
            if (r == ScriptRunner::Ended) {
                h->runner = nullptr;
                h->closing = true;
            }
        }
        if (h->closing) return h->closer.Next();
        if (h->inputQueued) return TRUE;

        DWORD elapsed = ClockNow() - start;
        DWORD left = INFINITE_WAIT;
        if (msToTimer != INFINITE_WAIT) {
            if (elapsed >= msToTimer) return TRUE;  // a timer is due
            left = msToTimer - elapsed;
        }
        if (h->runner && h->runner->WaitLeft()) left = std::min(left, h->runner->WaitLeft());
        SDL_Event e;
        if (WaitForEvent(h, &e, left)) {
            HandleEvent(h, e);
            while (SDL_PollEvent(&e)) HandleEvent(h, e);
        }
    }
}

static void WindowSleep(void* context, DWORD ms) {
    WindowHost* h = static_cast<WindowHost*>(context);
    SDL_Delay(ms);
    SyncClock(h);
}

// Drivers that make no window anyone sees: used only when asked for by name.
static bool IsInvisibleDriver(const char* driver) {
    return driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
}

int RunWindowHost(const HostSettings& settings, std::vector<ScriptCommand> commands) {
    const char* chosen = getenv("SDL_VIDEODRIVER");
    bool driverChosen = chosen && *chosen;
    const char* display = getenv("DISPLAY");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    if (!driverChosen && !(display && *display) && !(wayland && *wayland)) {
        NoDisplay("no display is available (DISPLAY is not set)");
        return HostExitBadSetup;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        NoDisplay(SDL_GetError());
        return HostExitBadSetup;
    }
    if (!driverChosen && IsInvisibleDriver(SDL_GetCurrentVideoDriver())) {
        SDL_Quit();
        NoDisplay("no display is available");
        return HostExitBadSetup;
    }
    // Nearest-neighbour scaling: every device pixel is a sharp square. The screen is small, so
    // SDL's own software renderer draws it, on the window system's plain framebuffer: no graphics
    // driver is loaded.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A click is a tap whether or not the window had the focus: SDL drops the click that brings
    // its window to the front unless told otherwise.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    WindowHost h;
    h.width = settings.width;
    h.height = settings.height;
    h.scale = settings.scale;

    ScriptRunner runner(settings.script, std::move(commands), WindowShot, &h);
    if (!settings.script.empty()) h.runner = &runner;
    h.lastTicks = SDL_GetTicks();
    CoreHostHooks hooks{};
    hooks.wait = WindowWait;
    hooks.present = Present;
    hooks.sleep = WindowSleep;
    hooks.context = &h;
    CoreSetHostHooks(&hooks);
    CoreSetRaiseHook(Raise, &h);
    int code = AfxProgramMain();
    CoreSetRaiseHook(nullptr, nullptr);
    CoreSetHostHooks(nullptr);
    code = h.windowFailed ? HostExitBadSetup
                          : HostExitCode(code, settings.script,
                                         settings.script.empty() ? nullptr : &runner, h.closer);

    if (h.window) {
        SDL_StopTextInput();
        if (h.texture) SDL_DestroyTexture(h.texture);
        SDL_DestroyRenderer(h.renderer);
        SDL_DestroyWindow(h.window);
    }
    SDL_Quit();
    return code;
}
