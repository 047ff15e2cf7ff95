// The two lookup pages of the main frame: Varlan to English (page 0) and English to Varlan
// (page 1). A coloured band with a label and an input box, a candidate list and an inline
// explanation view; every change of the text searches again. The pages differ only in their
// LookupPageTraits and in the classes of their controls; one implementation serves both.
#pragma once

#include "Afx.h"
#include "CandidateList.h"
#include "CommandBar.h"
#include "DataAccess.h"
#include "ExplainListWnd.h"
#include "LookupInput.h"

// What tells the two lookup pages apart.
struct LookupPageTraits {
    COLORREF back;       // the band's colour
    UINT labelText;      // string of the label
    UINT labelId;
    UINT inputId;
    UINT listId;
    bwPtrList* (DataAccessRef_C::*search)(const char16_t* text);
    BOOL capped;         // at most kCappedCount records, then the more line, until asked for all
    int previewGap;      // pixels between the list and the preview
};

class LookupPage_C : public CWnd {
public:
    // The records a capped list shows before its more line.
    static constexpr int kCappedCount = 50;

    ~LookupPage_C() override;

    // The page protocol of the main frame.
    BOOL OnBackKey(MSG* msg);
    void OnSoftKey1();
    void UpdateSoftKey1(CCommandBar* bar);

    // Called by the input box and the list.
    void OnEnter();
    void ToggleFocus();
    void FocusInput();
    void SetFocusState(int state);

    void CreateControls();
    void ClearInput();
    // Shows the record in the view from its top; the record shown already keeps its scroll.
    void ShowRecord(DbRecord* record);
    // Searches the input box's text and fills the list; a capped page lists every record only
    // with bShowAll.
    void FillCandidates(BOOL bShowAll);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    int m_nAveCharWidth = 0;
    int m_nCtrlHeight = 0;
    CRect m_rcHeader{0, 0, 0, 0};
    CBrush m_brBack;
    COLORREF m_crBack;
    int m_nFocus = 0;
    CStatic m_label;
    CString m_strText;
    BYTE m_bMore = 1;
    DataAccessRef_C m_dataRef;

protected:
    LookupPage_C(DataAccess_C* dataAccess, const LookupPageTraits& traits, LookupInput_C& input,
                 CandidateList_C& list, ExplainListWnd_C& view);

    int OnCreate(LPCREATESTRUCT cs);
    void OnSetFocus(CWnd* oldWnd);
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    void OnTextChange();
    void OnSelChange();
    LRESULT OnCtlColor(WPARAM wParam, LPARAM lParam);
    // The entry's record; null for the more line or a bad index.
    DbRecord* EntryRecord(int index) const;

    const LookupPageTraits& m_traits;
    LookupInput_C& m_input;
    CandidateList_C& m_list;
    ExplainListWnd_C& m_view;
    DECLARE_MESSAGE_MAP()
};

class VarloPage_C : public LookupPage_C {
public:
    explicit VarloPage_C(DataAccess_C* dataAccess);
    ~VarloPage_C() override;

    VarloishInput_C m_input;
    VarloCandidateList_C m_list;
    EngExplainListWnd_C m_view;
};

class EnglishPage_C : public LookupPage_C {
public:
    explicit EnglishPage_C(DataAccess_C* dataAccess);
    ~EnglishPage_C() override;

    EnglishInput_C m_input;
    EnglishCandidateList_C m_list;
    VarloExplainListWnd_C m_view;
};
