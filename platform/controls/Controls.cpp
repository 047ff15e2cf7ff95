/*
 * Registers the static, button, edit, list box, dialog and message box classes, trying each even
 * after another fails; any failure gives FALSE.
 */
#include "Controls.h"

#include "../core/CoreHost.h"
#include "DialogInternal.h"

BOOL InitControlClasses() {
    if (!CoreGetScreen()) return FALSE;
    BOOL ok = RegisterStaticClass();
    ok = RegisterButtonClass() && ok;
    ok = RegisterEditClass() && ok;
    ok = RegisterListBoxClass() && ok;
    ok = RegisterDialogClass() && ok;
    ok = RegisterMessageBoxClass() && ok;
    return ok;
}
