// The static control: a line or block of text on a background that its parent chooses through
// WM_CTLCOLORSTATIC (the parent returns the brush and sets the DC's colours and background mode).
#pragma once

#include "../core/User.h"

#define WC_STATIC u"Static"

// Alignment of the text; the text wraps at spaces within the control (SS_LEFTNOWORDWRAP: one
// line, clipped).
#define SS_LEFT 0x00000000L
#define SS_CENTER 0x00000001L
#define SS_RIGHT 0x00000002L
#define SS_LEFTNOWORDWRAP 0x0000000CL
#define SS_TYPEMASK 0x0000001FL
#define SS_NOPREFIX 0x00000080L

// Registers the class (done by InitControlClasses). FALSE when the window system is not running.
BOOL RegisterStaticClass();
