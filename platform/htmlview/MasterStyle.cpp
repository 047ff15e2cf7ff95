#include "MasterStyle.h"

// Sized for a 240-pixel-wide screen: small margins, a small indent per list level (contents
// lists nest one level deeper per chapter), headings a step larger than the text. Elements the
// guide's pages do not write still get a sensible form, since the page text may carry any markup.
const char kHtmlViewMasterStyle[] = R"CSS(
html { display: block; }
head, title, style, script, link, meta, base, noscript, template { display: none; }
body { display: block; margin: 3px; color: #000000; font-family: Tahoma; }

p, div, center, address, form, fieldset, section, article, header, footer, nav, aside, main,
figure, figcaption { display: block; }
p { margin-top: 0.4em; margin-bottom: 0.4em; }
center { text-align: center; }
blockquote { display: block; margin: 0.4em 8px; }
pre, xmp, listing, plaintext { display: block; white-space: pre; margin: 0.4em 0; }

h1, h2, h3, h4, h5, h6 { display: block; font-weight: bold; margin-top: 0.4em; margin-bottom: 0.3em; }
h1 { font-size: 1.5em; }
h2 { font-size: 1.34em; }
h3 { font-size: 1.17em; }
h4 { font-size: 1.09em; }
h5 { font-size: 1em; }
h6 { font-size: 0.9em; }

ul, ol, menu, dir { display: block; margin-top: 0.2em; margin-bottom: 0.2em; padding-left: 12px; }
ul ul, ul ol, ol ul, ol ol { margin-top: 0; margin-bottom: 0; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
ul ul { list-style-type: circle; }
ul ul ul { list-style-type: square; }
li { display: list-item; }
dl { display: block; margin: 0.3em 0; }
dt { display: block; font-weight: bold; }
dd { display: block; margin-left: 12px; }

hr { display: block; margin-top: 0.4em; margin-bottom: 0.4em; border-style: solid; border-width: 1px;
     border-color: #808080; }

a[href] { color: #0000ff; text-decoration: underline; }
b, strong { font-weight: bold; }
i, em, cite, var, dfn { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
tt, code, kbd, samp { font-family: "Courier New"; }
big { font-size: 1.17em; }
small, sub, sup { font-size: 0.83em; }

table { display: table; border-collapse: separate; border-spacing: 2px; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
tr { display: table-row; }
td, th { display: table-cell; padding: 1px; }
th { font-weight: bold; }
caption { display: table-caption; }
img { display: inline-block; }
/* The engine ends the line at a break that is laid out as a block of its own. */
br { display: block; }
)CSS";
