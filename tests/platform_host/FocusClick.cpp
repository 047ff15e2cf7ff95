// A helper for the host tests under xvfb-run: a window of its own takes the focus, then the
// window whose title begins with TITLE gets it back with a click at X Y (window pixels), the way
// a window manager brings a window to the front on a click: the focus moves and the click
// follows at once. Then it presses F2 there (the demo's right soft key, which ends it).
//   host_focus_click TITLE X Y
// Exit code 0 when all was sent, 1 when the window did not show within a minute or the server
// refused a request, 2 without a display or with bad arguments.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// Whether a window may go while it is read or sent to: while the windows are searched, any may
// close between the listing and the reading; once the soft key is pressed, the demo may end on
// that press and take its window with it before the key's release reaches the server.
bool g_windowsMayGo = true;
int g_errors = 0;

int OnError(Display* display, XErrorEvent* error) {
    if (g_windowsMayGo && error->error_code == BadWindow) return 0;
    char text[256];
    XGetErrorText(display, error->error_code, text, sizeof text);
    fprintf(stderr, "X error: %s (request %d)\n", text, (int)error->request_code);
    ++g_errors;
    return 0;
}

// A shown top-level window whose title begins with `prefix`.
Window FindShown(Display* display, const char* prefix) {
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        XWindowAttributes attributes;
        if (XFetchName(display, children[i], &name) && name &&
            strncmp(name, prefix, strlen(prefix)) == 0 &&
            XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable)
            found = children[i];
        if (name) XFree(name);
    }
    if (children) XFree(children);
    return found;
}

// A button or key event at x, y of the target, as the server would send it.
void Send(Display* display, Window target, int type, unsigned detail, unsigned state, int x, int y) {
    Window root = DefaultRootWindow(display), child = 0;
    int rootX = 0, rootY = 0;
    XTranslateCoordinates(display, target, root, x, y, &rootX, &rootY, &child);
    XEvent e{};
    long mask;
    if (type == KeyPress || type == KeyRelease) {
        e.xkey = XKeyEvent{type, 0, True, display, target, root, None, CurrentTime,
                           x, y, rootX, rootY, state, detail, True};
        mask = type == KeyPress ? KeyPressMask : KeyReleaseMask;
    } else {
        e.xbutton = XButtonEvent{type, 0, True, display, target, root, None, CurrentTime,
                                 x, y, rootX, rootY, state, detail, True};
        mask = type == ButtonPress ? ButtonPressMask : ButtonReleaseMask;
    }
    XSendEvent(display, target, True, mask, &e);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: %s TITLE X Y\n", argv[0]);
        return 2;
    }
    const int x = atoi(argv[2]), y = atoi(argv[3]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        fprintf(stderr, "no display\n");
        return 2;
    }
    XSetErrorHandler(OnError);
    Window root = DefaultRootWindow(display);
    Window target = 0;
    for (int tries = 0; tries < 1200 && !(target = FindShown(display, argv[1])); ++tries) usleep(50000);
    if (!target) {
        fprintf(stderr, "no window titled \"%s...\" showed\n", argv[1]);
        XCloseDisplay(display);
        return 1;
    }

    XSync(display, False);
    g_windowsMayGo = false;

    // Another window has the focus.
    Window other = XCreateSimpleWindow(display, root, 0, 0, 50, 50, 0, 0, 0);
    XSelectInput(display, other, StructureNotifyMask);
    XMapWindow(display, other);
    for (XEvent e;;) {
        XNextEvent(display, &e);
        if (e.type == MapNotify && e.xmap.window == other) break;
    }
    XSetInputFocus(display, other, RevertToParent, CurrentTime);
    // The pointer moves over the target without giving it the focus.
    XWarpPointer(display, None, target, 0, 0, 0, 0, x, y);
    XSync(display, False);

    // The click that brings the target to the front, then the right soft key.
    XSetInputFocus(display, target, RevertToParent, CurrentTime);
    Send(display, target, ButtonPress, Button1, 0, x, y);
    Send(display, target, ButtonRelease, Button1, Button1Mask, x, y);
    XSync(display, False);
    unsigned f2 = XKeysymToKeycode(display, XK_F2);
    Send(display, target, KeyPress, f2, 0, x, y);
    XSync(display, False);
    g_windowsMayGo = true;
    Send(display, target, KeyRelease, f2, 0, x, y);
    XSync(display, False);
    XCloseDisplay(display);
    return g_errors ? 1 : 0;
}
