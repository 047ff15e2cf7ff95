// Page 2 of the main frame: the recommended dish pages.
#pragma once

#include "Afx.h"
#include "CommandBar.h"
#include "DataAccess.h"

class RecommandPage_C : public CWnd {
public:
    explicit RecommandPage_C(DataAccess_C* dataAccess);
    ~RecommandPage_C() override;

    // The page protocol of the main frame.
    BOOL OnBackKey(MSG* msg);
    void OnSoftKey1();
    void UpdateSoftKey1(CCommandBar* bar);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

protected:
    DataAccessRef_C m_dataRef;
};
