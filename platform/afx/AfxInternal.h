// Shared state of the framework's own sources.
#pragma once

#include "AfxWin.h"

// Deletes the temporary wrappers of drawing objects and device contexts.
void AfxDeleteTempGdiObjects();
// The message filter of the framework's loops (the PreTranslateMessage walk); installs it when
// it is not the current filter, and returns the one it replaced (or itself).
MSGFILTERPROC AfxInstallMessageFilter();
// Number of framework modal loops running now.
int& AfxModalDepth();
// The shell hooks, or null.
const AfxShellHooks* AfxGetShellHooks();
// Points the dialog manager at the resource registry's templates.
void AfxUseRegistryTemplates();
// The next window made is joined to `wnd` and subclassed before its first message (null: none).
void AfxHookWindowCreate(CWnd* wnd);
