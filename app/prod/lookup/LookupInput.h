// The input boxes of the two lookup pages: edit boxes that hand Enter, Up and Down to their page
// and tell it when they get the focus.
#pragma once

#include "Afx.h"

class LookupPage_C;

// What both input boxes do; each twin serves its own page.
class LookupInput_C : public CEdit {
public:
    LookupPage_C* m_pPage = nullptr;

protected:
    void OnSetFocus(CWnd* oldWnd);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    DECLARE_MESSAGE_MAP()
};

class VarloishInput_C : public LookupInput_C {
    DECLARE_DYNAMIC(VarloishInput_C)
};

class EnglishInput_C : public LookupInput_C {
    DECLARE_DYNAMIC(EnglishInput_C)
};
