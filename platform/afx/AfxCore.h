// The framework's object model: run-time class information with the kind-of test, command
// targets with message maps, and CCmdUI for the update handlers.
//
// A message map is a table of entries per class, chained to the base class's table. Each entry
// holds a small dispatcher made by the ON_xxx macro, which unpacks the message's arguments and
// calls the handler with its proper types, so a handler of the wrong form does not compile.
#pragma once

#include "../core/User.h"

// ---------------------------------------------------------------------------------------------
// Run-time class information

class CObject;

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    const CRuntimeClass* m_pBaseClass;
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                                          \
public:                                                                      \
    static const CRuntimeClass class##class_name;                            \
    static const CRuntimeClass& StaticRuntimeClass() { return class##class_name; } \
    const CRuntimeClass* GetRuntimeClass() const override;

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                       \
    const CRuntimeClass class_name::class##class_name = {#class_name, (int)sizeof(class_name), \
                                                         RUNTIME_CLASS(base_class_name)};    \
    const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

class CObject {
public:
    static const CRuntimeClass classCObject;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;
    BOOL IsKindOf(const CRuntimeClass* cls) const;

protected:
    CObject() = default;

private:
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

// ---------------------------------------------------------------------------------------------
// Command codes and the message map

// nCode of OnCmdMsg: a command, or the question of its update handler. Control notifications
// pass their notification code; WM_NOTIFY notifications MAKELONG(code, WM_NOTIFY).
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))

// Reflected messages reach the control's own map as WM_REFLECT_BASE + the message.
#define WM_REFLECT_BASE 0xBC00
// Stands for every WM_CTLCOLORxxx message in the ON_WM_CTLCOLOR entries.
#define WM_CTLCOLOR 0x0019
// The kind of control a WM_CTLCOLORxxx message is about (the nCtlColor argument).
#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6

class CCmdTarget;
class CCmdUI;

// A WM_NOTIFY notification on its way through OnCmdMsg (its pExtra).
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// What a dispatcher gets: the message, its arguments, and the routing extras.
struct AFX_MSGCALL {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    UINT nID;         // commands and notifications
    void* pExtra;     // CCmdUI* for update handlers, AFX_NOTIFY* for notifications
    LRESULT lResult;  // the message's result
};

// Calls the handler; returns TRUE when the message counts as handled (an _EX handler decides).
typedef BOOL (*AFX_DISPATCH)(CCmdTarget* target, AFX_MSGCALL& call);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;  // window message, WM_COMMAND, WM_NOTIFY or WM_REFLECT_BASE + one of them
    UINT nCode;     // command or notification code; 0 for window messages
    UINT nID;       // first control or command id
    UINT nLastID;   // last id of a range
    AFX_DISPATCH pfnDispatch;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Filled by OnCmdMsg when asked only whether a handler exists.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    const AFX_MSGMAP_ENTRY* pEntry;
};

#define DECLARE_MESSAGE_MAP()                        \
protected:                                           \
    static const AFX_MSGMAP* GetThisMessageMap();    \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                               \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }        \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                         \
        using ThisClass [[maybe_unused]] = theClass;                                         \
        typedef baseClass TheBaseClass;                                                      \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {
#define END_MESSAGE_MAP()                                                                    \
    {0, 0, 0, 0, nullptr}                                                                    \
    }                                                                                        \
    ;                                                                                        \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
    return &messageMap;                                                                      \
    }

// The handler's object inside a dispatcher.
#define AFX_THIS (static_cast<ThisClass*>(t_))
#define AFX_ENTRY(msg, code, id, last, ...)                                   \
    {(UINT)(msg), (UINT)(code), (UINT)(id), (UINT)(last),                      \
     [](CCmdTarget* t_, AFX_MSGCALL& c_) -> BOOL { (void)t_; (void)c_; __VA_ARGS__ }},

// Raw message: LRESULT fn(WPARAM, LPARAM)
#define ON_MESSAGE(message, memberFxn) \
    AFX_ENTRY(message, 0, 0, 0, c_.lResult = AFX_THIS->memberFxn(c_.wParam, c_.lParam); return TRUE;)

// Commands: void fn(); _EX: BOOL fn(UINT id), FALSE lets the routing go on
#define ON_COMMAND(id, memberFxn) \
    AFX_ENTRY(WM_COMMAND, CN_COMMAND, id, id, AFX_THIS->memberFxn(); return TRUE;)
#define ON_COMMAND_EX(id, memberFxn) \
    AFX_ENTRY(WM_COMMAND, CN_COMMAND, id, id, return AFX_THIS->memberFxn(c_.nID);)
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
    AFX_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, AFX_THIS->memberFxn(c_.nID); return TRUE;)
// Update handlers: void fn(CCmdUI*)
#define ON_UPDATE_COMMAND_UI(id, memberFxn) \
    AFX_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id, AFX_THIS->memberFxn((CCmdUI*)c_.pExtra); return TRUE;)

// Control notifications to the parent (WM_COMMAND): void fn()
#define ON_CONTROL(code, id, memberFxn) \
    AFX_ENTRY(WM_COMMAND, (WORD)(code), id, id, AFX_THIS->memberFxn(); return TRUE;)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)

// WM_NOTIFY to the parent: void fn(NMHDR*, LRESULT*); _EX: BOOL fn(UINT id, NMHDR*, LRESULT*)
#define ON_NOTIFY(code, id, memberFxn)                                                    \
    AFX_ENTRY(WM_NOTIFY, (WORD)(code), id, id,                                            \
              AFX_THIS->memberFxn(((AFX_NOTIFY*)c_.pExtra)->pNMHDR, ((AFX_NOTIFY*)c_.pExtra)->pResult); \
              return TRUE;)
#define ON_NOTIFY_EX(code, id, memberFxn)                                                  \
    AFX_ENTRY(WM_NOTIFY, (WORD)(code), id, id,                                             \
              return AFX_THIS->memberFxn(c_.nID, ((AFX_NOTIFY*)c_.pExtra)->pNMHDR,         \
                                         ((AFX_NOTIFY*)c_.pExtra)->pResult);)

// Reflected to the control itself. Plain forms consume the notification; _EX forms return
// TRUE to keep it from the parent, FALSE to let the parent have it too.
#define ON_CONTROL_REFLECT(code, memberFxn) \
    AFX_ENTRY(WM_REFLECT_BASE + WM_COMMAND, (WORD)(code), 0, 0, AFX_THIS->memberFxn(); return TRUE;)
#define ON_CONTROL_REFLECT_EX(code, memberFxn) \
    AFX_ENTRY(WM_REFLECT_BASE + WM_COMMAND, (WORD)(code), 0, 0, return AFX_THIS->memberFxn();)
#define ON_NOTIFY_REFLECT(code, memberFxn)                                                \
    AFX_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, (WORD)(code), 0, 0,                            \
              AFX_THIS->memberFxn(((AFX_NOTIFY*)c_.pExtra)->pNMHDR, ((AFX_NOTIFY*)c_.pExtra)->pResult); \
              return TRUE;)
#define ON_NOTIFY_REFLECT_EX(code, memberFxn)                                              \
    AFX_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, (WORD)(code), 0, 0,                             \
              return AFX_THIS->memberFxn(((AFX_NOTIFY*)c_.pExtra)->pNMHDR,                 \
                                         ((AFX_NOTIFY*)c_.pExtra)->pResult);)
#define ON_BN_CLICKED_REFLECT_EX(memberFxn) ON_CONTROL_REFLECT_EX(BN_CLICKED, memberFxn)

// ---------------------------------------------------------------------------------------------
// Command targets

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    // Offers a command, an update question or a notification to this object's map (and, in
    // derived classes, along their routing). TRUE when a handler took it; with `handlerInfo`,
    // only reports whether one would.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* handlerInfo);

    // The wait indicator for the program (see CWaitCursor).
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

    // The map entry for a message, searched from this class's map up to CCmdTarget's.
    // For WM_COMMAND and WM_NOTIFY (also reflected) the code and id must match too.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message, UINT code, UINT id) const;

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
    // Runs an entry's dispatcher for this object.
    BOOL DispatchEntry(const AFX_MSGMAP_ENTRY* entry, AFX_MSGCALL& call);
};

// ---------------------------------------------------------------------------------------------
// Update handlers

// Handed to an update handler, which sets the state of one item (a menu item, a soft key).
// The base records what was asked; the menu bar's version applies it to the menu.
class CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL on = TRUE);
    virtual void SetCheck(int check = 1);

    // Asks `target` (and its routing) for the state of m_nID. With `disableIfNoHandler` an item
    // nobody handles is greyed. TRUE when an update handler ran.
    BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    UINT m_nIndexMax = 0;
    HMENU m_hMenu = nullptr;
    BOOL m_bEnableChanged = FALSE;
    // What the handler asked, kept for those who read it back.
    BOOL m_bEnabled = TRUE;
    int m_nCheck = 0;
    BOOL m_bCheckChanged = FALSE;
};
