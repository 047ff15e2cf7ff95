// The dialog manager: dialogs made from templates (the resource registry's, or any template
// structure), their default window procedure, modal loops that disable the owner and nest, the
// dialog keys (Enter, Escape, Tab, arrows) with WM_GETDLGCODE, and dialog units.
//
// A dialog's window procedure is DefDlgProc (the class WC_DIALOG). It hands each message to the
// dialog procedure first; a non-zero result means handled, and the message's result is then
// DWLP_MSGRESULT (or the procedure's own result for WM_INITDIALOG and WM_CTLCOLOR*).
#pragma once

#include "../res/Resources.h"
#include "../core/User.h"

typedef intptr_t INT_PTR;
typedef INT_PTR (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);

#define WC_DIALOG u"#32770"

// Command ids of the standard answers.
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

// Dialog styles (template style bits)
#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_FIXEDSYS 0x0008L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L

// WM_GETDLGCODE results: what a control wants to see of the dialog keys.
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// The default push button's id.
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DC_HASDEFID 0x534B

// The dialog's window extra bytes: the message result, the dialog procedure, one value for the
// program.
#define DWLP_MSGRESULT 0
#define DWLP_DLGPROC ((int)sizeof(LRESULT))
#define DWLP_USER (DWLP_DLGPROC + (int)sizeof(DLGPROC))
#define DWL_MSGRESULT DWLP_MSGRESULT
#define DWL_DLGPROC DWLP_DLGPROC
#define DWL_USER DWLP_USER
#define DLGWINDOWEXTRA (DWLP_USER + (int)sizeof(LONG_PTR))

// ---------------------------------------------------------------------------------------------
// Templates

// Where dialog templates are looked up by id: the framework sets it to the resource registry's
// FindDialogTemplate at start. Without a source no template is found. Returns the previous one.
typedef const ResourceDialogTemplate* (*DIALOGTEMPLATESOURCE)(UINT id);
DIALOGTEMPLATESOURCE SetDialogTemplateSource(DIALOGTEMPLATESOURCE source);
// The template with this id from the source; null when there is none.
const ResourceDialogTemplate* LookupDialogTemplate(UINT id);

// ---------------------------------------------------------------------------------------------
// Creation

// Makes the dialog window (class WC_DIALOG, hidden), sizes it from the template's dialog units
// in the template's font (DS_SETFONT; otherwise the system font), places it relative to the
// owner's client area, creates the controls in template order with the font, then sends
// WM_INITDIALOG (wParam the first WS_TABSTOP control, lParam `initParam`): a non-zero result
// gives that control the focus. Shows the dialog when its style has WS_VISIBLE. Null when the
// template, the owner or a control cannot be made. `owner` is taken to its top-level window.
HWND CreateDialogIndirectParam(HINSTANCE instance, const ResourceDialogTemplate* tmpl, HWND owner,
                               DLGPROC proc, LPARAM initParam);
// The template by id (MAKEINTRESOURCE) through the template source.
HWND CreateDialogParam(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC proc,
                       LPARAM initParam);

// Runs a modal dialog: creates it, then RunModalDialog(dialog, TRUE). Returns the EndDialog
// result, -1 when the dialog cannot be made or its loop ends without EndDialog (WM_QUIT, or no
// input can arrive again).
INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const ResourceDialogTemplate* tmpl, HWND owner,
                               DLGPROC proc, LPARAM initParam);
INT_PTR DialogBoxParam(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC proc,
                       LPARAM initParam);

// The modal loop for an existing dialog (from CreateDialogIndirectParam, or any top-level window
// that the dialog manager made): disables the dialog's owner (when it was enabled), and runs the
// loop (RunMessageLoop, so the message filter of CoreHost.h
// sees every message first) until EndDialog is called for it or it is destroyed. With
// `dialogKeys`, a message that the filter leaves goes through IsDialogMessage(dialog); a
// framework whose filter already calls IsDialogMessage passes FALSE. The first time the loop
// finds the queue empty it shows the dialog (which activates it) if it is still hidden, so what
// WM_INITDIALOG posted runs before. Afterwards: re-enables the
// owner, activates it, hides and destroys the dialog. Returns as DialogBoxIndirectParam.
// Loops nest: a dialog may run another modal dialog or message box from any handler.
// `disabledOwner` is the window that DisableModalOwner disabled before the dialog was made (null:
// the loop disables the owner itself); the loop enables it again at its end.
INT_PTR RunModalDialog(HWND dialog, BOOL dialogKeys, HWND disabledOwner = nullptr);
// For a modal dialog about to be made: disables the top-level window of `owner` when it is
// enabled, so that the owner is disabled before the dialog exists. Returns the window it
// disabled, null when none, for RunModalDialog (or, when the dialog cannot be made, for the
// caller to enable again).
HWND DisableModalOwner(HWND owner);

// Ends the dialog with `result`: a modal loop stops before its next message (also when called
// from the message filter); a modeless dialog enables its owner, gives it the activation when it
// had it, and is hidden. FALSE when hwnd is no dialog.
BOOL EndDialog(HWND hwnd, INT_PTR result);
// Whether EndDialog was called for the dialog, and its result.
BOOL IsDialogEnded(HWND hwnd, INT_PTR* result);

// ---------------------------------------------------------------------------------------------
// Default processing and keys

LRESULT DefDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Handles a message meant for the dialog or one of its controls and returns TRUE; FALSE for any
// other window's message. Keys, unless the focused control claims them by WM_GETDLGCODE:
// Enter clicks the focused push button, else the default button (DM_GETDEFID, IDOK when none)
// with WM_COMMAND(id, BN_CLICKED); Escape sends WM_COMMAND(IDCANCEL); Tab and Shift+Tab move the
// focus between WS_TABSTOP controls; arrows move it within the group. Every other message is
// translated and dispatched here.
BOOL IsDialogMessage(HWND dialog, MSG* msg);

// The next (or previous) enabled, visible WS_TABSTOP control after `control` (null: from the
// start), wrapping around; null when there is none.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The next (or previous) enabled, visible control of the control's group (WS_GROUP starts a
// group), wrapping around; null when there is none.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

// ---------------------------------------------------------------------------------------------
// Dialog units

// Dialog units into pixels in the dialog's font: x * average width / 4, y * height / 8.
BOOL MapDialogRect(HWND dialog, RECT* rect);
// The system font's base units: average character width (low word) and height (high word).
LONG GetDialogBaseUnits();

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
