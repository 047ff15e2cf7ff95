// The full-screen dialog in which the recommendation tree shows one page: "Top" jumps to the
// page's title, "Tree" and the Back key's release close it, a food link opens the food's
// explanation and a "#" link jumps to its chapter.
#pragma once

#include <cstdint>

#include "CommandBar.h"
#include "HtmlHostDlg.h"

class DataAccess_C;
struct FoodRecord;

// Built on the stack of the operation that opens the dialog; lives for its modal run.
struct HtmlViewDlgParam {
    CString html;               // empty when the page could not be converted
    DataAccess_C* data = nullptr;
};

class HtmlViewDlg_C : public HtmlHostDlg_C {
    DECLARE_DYNAMIC(HtmlViewDlg_C)
public:
    HtmlViewDlg_C(CWnd* parent, HtmlViewDlgParam* param);
    ~HtmlViewDlg_C() override;

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;
    BOOL OnHotSpot(const CString& target) override;

    HtmlViewDlgParam* m_pParam;
    CCommandBar m_menuBar;

protected:
    void OnTop();
    void OnTree();
    DECLARE_MESSAGE_MAP()
};

// What a link's target asks for.
struct HtmlLinkTarget {
    enum Kind { NONE, FOOD, ANCHOR };
    Kind kind = NONE;
    uint32_t foodId = 0;  // FOOD: the number after "foodid://"; 0 when missing or out of range
    CString anchor;       // ANCHOR: the name after the '#'
};
// A target holding "foodid://" anywhere is a food link; one whose only text before a '#' is
// empty is a jump within the page; anything else is neither.
HtmlLinkTarget ParseHtmlLinkTarget(const CString& target);

// Shows the food's explanation (the same dialog as from the lookup page) modally over `parent`;
// returns when it has closed.
void OpenFoodExplanation(CWnd* parent, DataAccess_C* data, FoodRecord* food);
