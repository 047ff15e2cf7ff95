// The single-instance rule: between two processes (the probe program started twice), and the
// running instance's answers to requests on its socket.
#include "AfxTestSupport.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A fresh private runtime folder for the test's instances.
class RuntimeFolder {
public:
    // mkdtemp creates a fresh directory from the template. Pointing XDG_RUNTIME_DIR at it makes
    // both in-process instances and forked probes, which inherit the environment, put their lock
    // and socket there. The destructor restores the previous value, or removes the variable if
    // there was none.
    RuntimeFolder() {
        char templ[] = "/tmp/afx-single-XXXXXX";
        path = mkdtemp(templ);
        const char* old = getenv("XDG_RUNTIME_DIR");
        if (old) saved = old, hadOld = true;
        setenv("XDG_RUNTIME_DIR", path.c_str(), 1);
    }
    ~RuntimeFolder() {
        if (hadOld) setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
        else unsetenv("XDG_RUNTIME_DIR");
        // Removes the lock and socket files that either test may leave: the probe's "Probe App"
        // instance and the in-process "Local Test" one. rmdir succeeds only once the directory is
        // empty.
        for (const char* name : {"/Probe-App.lock", "/Probe-App.sock", "/Local-Test.lock", "/Local-Test.sock"})
            unlink((path + name).c_str());
        rmdir(path.c_str());
    }
    std::string path;
    std::string saved;
    bool hadOld = false;
};

struct Child {
    pid_t pid = -1;
    int out = -1;
    std::string text;
};

// The child's standard output becomes the pipe's write end. When arg is null it also ends execl's
// argument list, so the probe starts with no argument. If exec fails, _exit(127) avoids running
// the test's own exit handling in the child. If the pipe cannot be made, pid stays -1.
Child Start(const char* arg = nullptr) {
    int fds[2];
    Child c;
    if (pipe(fds) != 0) return c;
    c.pid = fork();
    if (c.pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        execl(NOMVA_PROBE_PATH, NOMVA_PROBE_PATH, arg, (char*)nullptr);
        _exit(127);
    }
    // The parent must close its write end. Otherwise read never sees end of output after the child
    // exits.
    close(fds[1]);
    c.out = fds[0];
    return c;
}

// Reads until `what` appears or the output ends.
bool ReadUntil(Child& c, const char* what) {
    char buffer[256];
    while (c.text.find(what) == std::string::npos) {
        ssize_t n = read(c.out, buffer, sizeof buffer);
        if (n <= 0) return false;
        c.text.append(buffer, (size_t)n);
    }
    return true;
}

int Finish(Child& c) {
    // The probe never prints this string, so the call drains all output until end of file. That
    // keeps the child from blocking on a full pipe before waitpid.
    ReadUntil(c, "\x01never");
    close(c.out);
    int status = 0;
    waitpid(c.pid, &status, 0);
    // A child ended by a signal, such as the probe's own alarm, reports -1 instead of an exit
    // code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SingleInstance, SecondStartBringsTheFirstToTheFrontAndEnds) {
    RuntimeFolder folder;
    Child first = Start();
    ASSERT_TRUE(ReadUntil(first, "ready\n")) << first.text;

    Child second = Start();
    // The second start exits with 0 without ever printing "init", so it ended before its
    // InitInstance ran.
    EXPECT_EQ(0, Finish(second));
    EXPECT_EQ(std::string::npos, second.text.find("init")) << second.text;
    EXPECT_NE(std::string::npos, second.text.find("the running instance was brought to the front")) << second.text;

    // The first was brought to the front; the probe then closes itself.
    EXPECT_EQ(0, Finish(first));
    EXPECT_NE(std::string::npos, first.text.find("brought to the front by a second start")) << first.text;
    // Counts occurrences of "init" in the first probe's output. There must be exactly one, so
    // activation did not start the program again.
    EXPECT_EQ(1u, [&] {
        size_t n = 0;
        for (size_t p = first.text.find("init"); p != std::string::npos; p = first.text.find("init", p + 1)) ++n;
        return n;
    }());

    // Once the first has ended, a new start runs normally (the old socket is not in its way).
    Child third = Start("--quit-when-ready");
    EXPECT_EQ(0, Finish(third));
    EXPECT_NE(std::string::npos, third.text.find("ready")) << third.text;
}

// ---------------------------------------------------------------------------------------------
// The running instance's side, in process

class SingleInstanceServer : public AfxTest {
protected:
    // Ends the instance even when a test fails early, so the socket is not left behind for the
    // next test.
    void TearDown() override {
        AfxSingleInstanceEnd();
        AfxTest::TearDown();
    }
    std::string Ask(const std::string& socketPath, const char* request) {
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        strncpy(addr.sun_path, socketPath.c_str(), sizeof addr.sun_path - 1);
        if (connect(fd, (sockaddr*)&addr, sizeof addr) != 0) {
            close(fd);
            return "no connection";
        }
        if (write(fd, request, strlen(request)) < 0) {
            close(fd);
            return "no write";
        }
        // The server runs in this process, so the request is only answered by polling here before
        // the blocking read. At most 15 bytes of reply are read, and no reply or a closed
        // connection gives an empty string.
        AfxSingleInstancePoll();
        char reply[16] = {};
        ssize_t n = read(fd, reply, sizeof reply - 1);
        close(fd);
        return n > 0 ? std::string(reply, (size_t)n) : std::string();
    }
};

TEST_F(SingleInstanceServer, AnswersOnlyTheFixedRequestAndOnlyOnceAWindowIsKnown) {
    RuntimeFolder folder;
    // 1 is the result expected when no other instance holds the name.
    ASSERT_EQ(1, AfxSingleInstanceBegin(u"Local Test"));
    std::string sock = folder.path + "/Local-Test.sock";
    struct stat st;
    ASSERT_EQ(0, stat(sock.c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777);

    EXPECT_EQ("no\n", Ask(sock, "activate\n"));  // no frame yet: the second start keeps trying

    CWnd other, frame;
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), u"other", WS_POPUP | WS_VISIBLE, RECT{0, 0, 50, 50}, nullptr, 0));
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), u"frame", WS_POPUP | WS_VISIBLE, RECT{0, 0, 50, 50}, nullptr, 0));
    // Another window takes the foreground, so activating the registered frame is something the
    // test can observe.
    other.SetForegroundWindow();
    AfxSingleInstanceSetWindow(frame.m_hWnd);

    struct Case {
        const char* request;
        const char* reply;
        bool activates;
    };
    // Only the exact line "activate\n" gets "ok\n" and activates the frame. Other text and an
    // empty request get no reply.
    const Case cases[] = {
        {"hello\n", "", false},
        {"activate now\n", "", false},
        {"", "", false},
        {"activate\n", "ok\n", true},
    };
    for (const Case& c : cases) {
        // The foreground is reset before each case, so each activation check reflects that case's
        // request alone.
        other.SetForegroundWindow();
        EXPECT_EQ(c.reply, Ask(sock, c.request)) << c.request;
        EXPECT_EQ(c.activates, GetActiveWindow() == frame.m_hWnd) << c.request;
    }

    AfxSingleInstanceEnd();
    EXPECT_NE(0, stat(sock.c_str(), &st));  // the socket goes with the instance
}

}  // namespace
