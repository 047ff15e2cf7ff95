// The single-instance rule on a desktop: a per-user lock file, and a local socket beside it on
// which the running instance answers "come to the front" requests. It holds for the window host
// only; headless runs are independent of it.
#include "AfxInternal.h"

#include "../core/Trace.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int kTries = 40;
constexpr int kTryIntervalMs = 250;
constexpr UINT kPollIntervalMs = 250;
constexpr int kReplyWaitMs = 1000;
constexpr int kRequestWaitMs = 200;
const char kRequest[] = "activate\n";
const char kYes[] = "ok\n";
const char kNotYet[] = "no\n";

struct State {
    int lockFd = -1;
    int listenFd = -1;
    std::string socketPath;
    HWND window = nullptr;
    UINT_PTR timer = 0;
} g;

// The application's name as a file name: letters, digits and '_' stay, every other run of
// characters becomes one '-' ("Nomva - Varlo" is "Nomva-Varlo").
std::string FileName(LPCWSTR appName) {
    std::string out;
    for (const char16_t* p = appName; p && *p && out.size() < 48; ++p) {
        char16_t c = *p;
        bool keep = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
        if (keep) out += (char)c;
        else if (!out.empty() && out.back() != '-') out += '-';
    }
    while (!out.empty() && out.back() == '-') out.pop_back();
    return out.empty() ? std::string("program") : out;
}

bool OwnPrivateFolder(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
           (st.st_mode & 077) == 0;
}

// The user's runtime folder; a folder of the user's own in /tmp when there is none.
bool RuntimeFolder(std::string& folder) {
    const char* xdg = getenv("XDG_RUNTIME_DIR");
    if (xdg && xdg[0] == '/') {
        struct stat st;
        if (stat(xdg, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid()) {
            folder = xdg;
            return true;
        }
    }
    std::string tmp = "/tmp/nomva-" + std::to_string((unsigned long)getuid());
    if (mkdir(tmp.c_str(), 0700) != 0 && errno != EEXIST) return false;
    // Someone else's folder, a link or an open one is not used.
    if (!OwnPrivateFolder(tmp)) return false;
    folder = tmp;
    return true;
}

bool PeerIsSameUser(int fd) {
    struct ucred cred;
    socklen_t len = sizeof cred;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred) return false;
    return cred.uid == getuid();
}

bool FillAddress(const std::string& path, sockaddr_un& addr) {
    memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) return false;
    memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Reads at most size - 1 bytes, waiting up to `ms` for them to arrive.
int ReadWithin(int fd, char* buffer, int size, int ms) {
    int got = 0;
    while (got < size - 1) {
        pollfd p{fd, POLLIN, 0};
        int r = poll(&p, 1, ms);
        if (r <= 0) break;
        ssize_t n = read(fd, buffer + got, (size_t)(size - 1 - got));
        if (n <= 0) break;
        got += (int)n;
        if (buffer[got - 1] == '\n') break;
    }
    buffer[got] = 0;
    return got;
}

bool WriteAll(int fd, const char* text) {
    size_t n = strlen(text);
    while (n > 0) {
        ssize_t w = send(fd, text, n, MSG_NOSIGNAL);
        if (w <= 0) return false;
        text += w;
        n -= (size_t)w;
    }
    return true;
}

// One request to the running instance: TRUE when it came to the front.
bool AskRunningInstance(const std::string& path) {
    sockaddr_un addr;
    if (!FillAddress(path, addr)) return false;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool done = false;
    if (connect(fd, (const sockaddr*)&addr, sizeof addr) == 0 && PeerIsSameUser(fd) && WriteAll(fd, kRequest)) {
        char reply[8];
        ReadWithin(fd, reply, (int)sizeof reply, kReplyWaitMs);
        done = strcmp(reply, kYes) == 0;
    }
    close(fd);
    return done;
}

void SleepMs(int ms) {
    timespec ts{ms / 1000, (long)(ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

void PollTimerProc(HWND, UINT, UINT_PTR, DWORD) { AfxSingleInstancePoll(); }

void BringToFront() {
    HWND target = g.window;
    // While a modal window is up, the window the user works in is that one.
    if (!::IsWindowEnabled(target)) {
        HWND active = ::GetActiveWindow();
        if (active && active != target && ::GetWindow(active, GW_OWNER)) target = active;
    }
    ::SetForegroundWindow(target);
    PlatformTrace("single instance: brought to the front by a second start");
}

void Answer(int fd) {
    if (!PeerIsSameUser(fd)) return;
    char request[16];
    ReadWithin(fd, request, (int)sizeof request, kRequestWaitMs);
    if (strcmp(request, kRequest) != 0) return;
    if (g.window && ::IsWindow(g.window)) {
        BringToFront();
        WriteAll(fd, kYes);
    } else {
        WriteAll(fd, kNotYet);
    }
}

// The host's own setting, read as the host reads it.
bool RunsHeadless() {
    const char* v = getenv("DEVICE_HEADLESS");
    return v && strcmp(v, "1") == 0;
}

}  // namespace

int AfxSingleInstanceBegin(LPCWSTR appName) {
    AfxSingleInstanceEnd();
    // The rule is the window host's: a headless run (a script, a test) has no window for anyone
    // to bring to the front, and it must not give way to a program someone has open on screen.
    if (RunsHeadless()) return 1;
    std::string folder;
    if (!RuntimeFolder(folder)) return -1;
    std::string base = folder + "/" + FileName(appName);
    std::string lockPath = base + ".lock";
    std::string socketPath = base + ".sock";
    sockaddr_un addr;
    if (!FillAddress(socketPath, addr)) return -1;
    int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return -1;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        g.lockFd = fd;
        g.socketPath = socketPath;
        // The lock says no instance runs: a socket left behind is stale.
        unlink(socketPath.c_str());
        int s = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (s >= 0 && bind(s, (const sockaddr*)&addr, sizeof addr) == 0 && listen(s, 4) == 0) {
            chmod(socketPath.c_str(), 0600);
            g.listenFd = s;
            g.timer = ::SetTimer(nullptr, 0, kPollIntervalMs, &PollTimerProc);
        } else if (s >= 0) {
            close(s);
        }
        return 1;
    }
    close(fd);
    for (int i = 0; i < kTries; ++i) {
        if (i > 0) SleepMs(kTryIntervalMs);
        if (AskRunningInstance(socketPath)) {
            PlatformTrace("single instance: the running instance was brought to the front");
            return 0;
        }
    }
    PlatformTrace("single instance: the running instance did not answer; starting anyway");
    return -1;
}

void AfxSingleInstanceSetWindow(HWND hwnd) { g.window = hwnd; }

void AfxSingleInstancePoll() {
    if (g.listenFd < 0) return;
    for (;;) {
        int fd = accept4(g.listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) break;
        Answer(fd);
        close(fd);
    }
}

void AfxSingleInstanceEnd() {
    if (g.timer) ::KillTimer(nullptr, g.timer);
    g.timer = 0;
    if (g.listenFd >= 0) {
        close(g.listenFd);
        unlink(g.socketPath.c_str());
    }
    g.listenFd = -1;
    if (g.lockFd >= 0) {
        flock(g.lockFd, LOCK_UN);
        close(g.lockFd);
    }
    g.lockFd = -1;
    g.socketPath.clear();
    g.window = nullptr;
}
