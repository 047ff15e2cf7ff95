#include "LookupPages.h"

#include "PageSupport.h"
#include "ShellHelpers.h"
#include "resource.h"

static const LookupPageTraits kVarloTraits = {IDS_CLEAR};
static const LookupPageTraits kEnglishTraits = {IDS_CLEAR};

LookupPage_C::LookupPage_C(DataAccess_C* dataAccess, const LookupPageTraits& traits)
    : m_dataRef(dataAccess), m_traits(traits) {}

LookupPage_C::~LookupPage_C() = default;

BOOL LookupPage_C::PreCreateWindow(CREATESTRUCT& cs) { return PreparePageWindow(this, cs); }

BOOL LookupPage_C::OnBackKey(MSG*) {
    // No input box holds the focus on this page yet, so the key is the shell's Back action.
    ShellNavigateBack();
    return TRUE;
}

void LookupPage_C::OnSoftKey1() {
    // Clears the input box; the page has none yet, so there is nothing to clear.
}

void LookupPage_C::UpdateSoftKey1(CCommandBar* bar) { SetSoftKeyLabel(bar, ID_SOFTKEY1, m_traits.softKey1Label); }

VarloPage_C::VarloPage_C(DataAccess_C* dataAccess) : LookupPage_C(dataAccess, kVarloTraits) {}

EnglishPage_C::EnglishPage_C(DataAccess_C* dataAccess) : LookupPage_C(dataAccess, kEnglishTraits) {}
