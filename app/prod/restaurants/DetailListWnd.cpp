/*
 * Gives the scrolling content window the scroll-and-close key set and an empty DrawContent for
 * subclasses to replace.
 */
#include "DetailListWnd.h"

IMPLEMENT_DYNAMIC(DetailListWnd_C, ScrollingContentWnd_C)

DetailListWnd_C::DetailListWnd_C() : ScrollingContentWnd_C(Behaviour{FALSE, kScrollAndCloseKeys}) {}

DetailListWnd_C::~DetailListWnd_C() = default;

void DetailListWnd_C::DrawContent(CDC*, const TEXTMETRIC&, BOOL) {}
