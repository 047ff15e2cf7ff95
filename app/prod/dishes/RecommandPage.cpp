#include "RecommandPage.h"

#include "PageSupport.h"
#include "ShellHelpers.h"
#include "resource.h"

RecommandPage_C::RecommandPage_C(DataAccess_C* dataAccess) : m_dataRef(dataAccess) {}

RecommandPage_C::~RecommandPage_C() = default;

BOOL RecommandPage_C::PreCreateWindow(CREATESTRUCT& cs) { return PreparePageWindow(this, cs); }

BOOL RecommandPage_C::OnBackKey(MSG*) {
    ShellNavigateBack();
    return TRUE;
}

void RecommandPage_C::OnSoftKey1() {
    // Opens the selected page of the tree; the page has no tree yet.
}

void RecommandPage_C::UpdateSoftKey1(CCommandBar* bar) { SetSoftKeyLabel(bar, ID_SOFTKEY1, IDS_GO); }
