// The two lookup pages of the main frame: Varlan to English (page 0) and English to Varlan
// (page 1). They differ only in the table of LookupPageTraits; one implementation serves both.
#pragma once

#include "Afx.h"
#include "CommandBar.h"
#include "DataAccess.h"

// What tells the two lookup pages apart.
struct LookupPageTraits {
    UINT softKey1Label;  // string of the left soft key
};

class LookupPage_C : public CWnd {
public:
    LookupPage_C(DataAccess_C* dataAccess, const LookupPageTraits& traits);
    ~LookupPage_C() override;

    // The page protocol of the main frame.
    BOOL OnBackKey(MSG* msg);
    void OnSoftKey1();
    void UpdateSoftKey1(CCommandBar* bar);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

protected:
    DataAccessRef_C m_dataRef;
    const LookupPageTraits& m_traits;
};

class VarloPage_C : public LookupPage_C {
public:
    explicit VarloPage_C(DataAccess_C* dataAccess);
};

class EnglishPage_C : public LookupPage_C {
public:
    explicit EnglishPage_C(DataAccess_C* dataAccess);
};
