// The candidate lists of the two lookup pages: list boxes that hand Enter, Left, Right and the
// arrows that leave their ends to their page, tell it when they get the focus, and name in the
// window dump the record behind each entry ("food 12"; "more" for the line without one).
#pragma once

#include "Afx.h"

class LookupPage_C;

// What both lists do; each twin serves its own page.
class CandidateList_C : public CListBox {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
    using CListBox::Create;

    LookupPage_C* m_pPage = nullptr;

protected:
    void OnSetFocus(CWnd* oldWnd);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    DECLARE_MESSAGE_MAP()
};

class VarloCandidateList_C : public CandidateList_C {
    DECLARE_DYNAMIC(VarloCandidateList_C)
};

class EnglishCandidateList_C : public CandidateList_C {
    DECLARE_DYNAMIC(EnglishCandidateList_C)
};
