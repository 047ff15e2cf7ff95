// The pop-up strip's base: a self-drawn content window with a vertical scroll bar, which takes no
// keys. The subclass lays out what the strip shows; whenever the bar is set, on a new size or a
// new content, the content goes back to its top.
#pragma once

#include <string>

#include "Afx.h"
#include "ScrollingContentWnd.h"

class AreaMapWnd_V;

class POIPopupListWnd_V : public ScrollingContentWnd_C {
    DECLARE_DYNAMIC(POIPopupListWnd_V)
public:
    POIPopupListWnd_V();
    ~POIPopupListWnd_V() override;

    // Opens the full-screen page of what the strip shows.
    virtual void OpenDetail() = 0;
    // What the last paint showed, for the map's dump: " restaurant=3".
    virtual void DescribeShown(std::string& out) = 0;

    // The strip's part of the map's dump: what it shows and its bar, " restaurant=3 bar=none"
    // or " restaurant=3 bar=0..MAX".
    void Describe(std::string& out);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    AreaMapWnd_V* m_pOwnerMap = nullptr;
};
