#include "HtmlViewDlg.h"

// The food's explanation dialog comes with the lookup pages; until it is there a food link
// finds its food and opens nothing.
void OpenFoodExplanation(CWnd*, DataAccess_C*, FoodRecord*) {}
