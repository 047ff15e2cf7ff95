// The HTML view's own master style sheet: the look of every element before a page's own styles.
#pragma once

extern const char kHtmlViewMasterStyle[];
