// The two explanation views: a food explained in English (EngExplainListWnd_C) and a phrase
// with its Varlan expression (VarloExplainListWnd_C). Each shows one record, drawn by itself top
// to bottom and scrolled vertically; inline as a lookup page's preview, or as the whole content
// of an explanation dialog, where Up and Down scroll and Enter, Left and Right close it.
#pragma once

#include "Afx.h"
#include "DataAccess.h"
#include "GuidePicture.h"
#include "GuideRecords.h"
#include "ScrollingContentWnd.h"

// What both views share: the record and the keys of dialog mode; the base scrolls.
class ExplainListWnd_C : public ScrollingContentWnd_C {
public:
    ExplainListWnd_C(DataAccess_C* data, BOOL inDialog);
    ~ExplainListWnd_C() override;

    // Opens the full-screen explanation of m_pRecord over the view's parent; nothing without one.
    virtual void OpenExplainDlg() = 0;

    DataAccess_C* m_pData;
    // The record shown, set by the owner before ShowFromTop.
    DbRecord* m_pRecord = nullptr;
    BYTE m_bInDialog;

protected:
    void DrawContent(CDC* dc, const TEXTMETRIC& tm, BOOL draw) override;
    void DescribeContent(std::string& out) override;
    // Lays out (and draws) the parts of m_pRecord, which is set.
    virtual void RenderParts(CDC& dc, const TEXTMETRIC& tm, BOOL draw) = 0;
    // "food" or "phrase", for the window dump.
    virtual const char* RecordKind() const = 0;
};

class EngExplainListWnd_C : public ExplainListWnd_C {
public:
    EngExplainListWnd_C(DataAccess_C* data, BOOL inDialog);
    ~EngExplainListWnd_C() override;

    void OpenExplainDlg() override;
    // Draws the rate's thumbs (none, one, two or three) from (x, y); returns the room they take.
    int DrawRateIcons(CDC* dc, int rate, int x, int y);

    FoodRecord* Food() const { return static_cast<FoodRecord*>(m_pRecord); }

    int m_nIconSize = 16;
    HICON m_hRateIcon = nullptr;

protected:
    void RenderParts(CDC& dc, const TEXTMETRIC& tm, BOOL draw) override;
    const char* RecordKind() const override { return "food"; }

private:
    // The picture of the record shown, decoded once per record.
    KeptGuidePicture_C m_picture;
};

class VarloExplainListWnd_C : public ExplainListWnd_C {
    DECLARE_DYNAMIC(VarloExplainListWnd_C)
public:
    VarloExplainListWnd_C(DataAccess_C* data, BOOL inDialog);
    ~VarloExplainListWnd_C() override;

    void OpenExplainDlg() override;

    PhraseRecord* Phrase() const { return static_cast<PhraseRecord*>(m_pRecord); }

protected:
    int LineStepFor(const TEXTMETRIC& tm) const override {
        return tm.tmHeight + tm.tmInternalLeading + tm.tmExternalLeading;
    }
    void RenderParts(CDC& dc, const TEXTMETRIC& tm, BOOL draw) override;
    const char* RecordKind() const override { return "phrase"; }
};
