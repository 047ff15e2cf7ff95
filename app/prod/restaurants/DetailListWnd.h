// The content window of a full-screen detail page: self-drawn by a subclass, scrolled vertically
// by its scroll bar and by Up and Down; Enter, Left and Right close the dialog around it.
#pragma once

#include "Afx.h"
#include "ScrollingContentWnd.h"

class DetailListWnd_C : public ScrollingContentWnd_C {
    DECLARE_DYNAMIC(DetailListWnd_C)
public:
    DetailListWnd_C();
    ~DetailListWnd_C() override;

protected:
    // Nothing to show in the base.
    void DrawContent(CDC* dc, const TEXTMETRIC& tm, BOOL draw) override;
};
