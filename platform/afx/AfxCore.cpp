/*
 * Implements the run-time class chain, lookup in the message maps, and command routing. OnCmdMsg
 * splits nCode into a message and a code, FindMessageEntry searches the maps from the most derived
 * class up through pfnGetBaseMap, and DispatchEntry runs the entry's dispatcher. CCmdUI::DoUpdate
 * uses the same path twice: first to run an update handler, then, if none ran, to ask only whether
 * a command handler exists.
 */
#include "AfxCore.h"

// ---------------------------------------------------------------------------------------------
// Run-time class information

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    // The walk starts at this class itself and stops at the null base of CObject.
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base) return TRUE;
    return FALSE;
}

const CRuntimeClass CObject::classCObject = {"CObject", (int)sizeof(CObject), nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

BOOL CObject::IsKindOf(const CRuntimeClass* cls) const {
    // A null class is never matched.
    return cls && GetRuntimeClass()->IsDerivedFrom(cls);
}

// ---------------------------------------------------------------------------------------------
// Command targets

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    // Only the terminator and no base map: the chain in FindMessageEntry ends here.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

static bool IsNotifyMessage(UINT message) {
    return message == WM_NOTIFY || message == WM_REFLECT_BASE + WM_NOTIFY;
}

static bool IsCodedMessage(UINT message) {
    return message == WM_COMMAND || message == WM_REFLECT_BASE + WM_COMMAND || IsNotifyMessage(message);
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message, UINT code, UINT id) const {
    bool coded = IsCodedMessage(message);
    // Reflected entries carry id 0, so for them only the message and code are compared.
    bool reflected = message >= WM_REFLECT_BASE;
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e && e->pfnDispatch; ++e) {
            if (e->nMessage != message) continue;
            if (coded) {
                // Notification codes are compared as the 16-bit values that the entries keep.
                bool codeMatches = IsNotifyMessage(message) ? (WORD)e->nCode == (WORD)code : e->nCode == code;
                if (!codeMatches) continue;
                // The id range is inclusive: ON_COMMAND_RANGE(100, 105) matches ids 100 through
                // 105.
                if (!reflected && (id < e->nID || id > e->nLastID)) continue;
            }
            return e;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::DispatchEntry(const AFX_MSGMAP_ENTRY* entry, AFX_MSGCALL& call) {
    return entry->pfnDispatch(this, call);
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* handlerInfo) {
    UINT message = WM_COMMAND;
    UINT code = (UINT)nCode;
    // CN_UPDATE_COMMAND_UI is 0xFFFFFFFF; splitting it would yield message 0xFFFF, so it is passed
    // whole under WM_COMMAND. MAKELONG(code, WM_NOTIFY) yields message WM_NOTIFY with the low word
    // as code.
    if (code != CN_UPDATE_COMMAND_UI) {
        // MAKELONG(code, WM_NOTIFY) for notifications; plain codes for commands and controls.
        UINT high = HIWORD((DWORD)code);
        if (high != 0) message = high;
        code = LOWORD((DWORD)code);
    }
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message, code, nID);
    if (!entry) return FALSE;
    // With handlerInfo the entry is only reported, never run.
    if (handlerInfo) {
        handlerInfo->pTarget = this;
        handlerInfo->pEntry = entry;
        return TRUE;
    }
    // wParam and lParam stay 0; these dispatchers read only nID and pExtra.
    AFX_MSGCALL call{message, 0, 0, nID, pExtra, 0};
    return DispatchEntry(entry, call);
}

// ---------------------------------------------------------------------------------------------
// Update handlers

void CCmdUI::Enable(BOOL on) {
    m_bEnabled = on ? TRUE : FALSE;
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int check) {
    m_nCheck = check;
    m_bCheckChanged = TRUE;
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler) {
    if (!target || m_nID == 0) return FALSE;
    // Cleared so that a call to Enable by the handler can be seen afterwards.
    m_bEnableChanged = FALSE;
    BOOL handled = target->OnCmdMsg(m_nID, (int)CN_UPDATE_COMMAND_UI, this, nullptr);
    if (!handled && disableIfNoHandler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info{};
        // An item with a command handler stays enabled; with none it is disabled.
        if (!target->OnCmdMsg(m_nID, CN_COMMAND, this, &info)) Enable(FALSE);
    }
    return handled;
}
