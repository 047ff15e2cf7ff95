// The start-up when the main frame cannot be allocated: a program of its own, because it replaces
// the no-throw allocation to refuse exactly the frame's size.
#include <gtest/gtest.h>

#include <new>

#include "AfxInternal.h"
#include "CoreHost.h"
#include "MainFrm.h"
#include "NomvaraApp.h"
#include "ProgramResources.h"

namespace {
bool g_refuseFrame = false;
int g_refused = 0;
}  // namespace

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (g_refuseFrame && size == sizeof(CMainFrame)) {
        ++g_refused;
        return nullptr;
    }
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

namespace {

TEST(AppStartupMemoryTest, FrameThatCannotBeAllocatedEndsTheStartUpWithFailure) {
    ASSERT_TRUE(CoreInit(240, 320));
    ASSERT_TRUE(RegisterProgramResources());
    AfxInstallMessageFilter();
    g_refuseFrame = true;
    BOOL started = theApp.InitInstance();
    g_refuseFrame = false;
    EXPECT_FALSE(started);
    EXPECT_EQ(g_refused, 1);
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
    EXPECT_NE(theApp.ExitInstance(), 0);
    AfxDeleteTempObjects();
    CoreShutdown();
}

}  // namespace
