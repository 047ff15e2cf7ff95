// The window system's controls and dialogs: the static, the button, the edit box, the list box,
// the dialog manager and the message box.
#pragma once

#include "Button.h"
#include "Dialog.h"
#include "Edit.h"
#include "ListBox.h"
#include "MessageBox.h"
#include "Static.h"

// Registers the control classes (static, button, edit, list box, dialog, message box) once per
// run of the window system; repeated calls do nothing. Dialog creation and MessageBox call it themselves; a
// framework calls it before creating controls by class name. FALSE when the window system is not
// running.
BOOL InitControlClasses();
