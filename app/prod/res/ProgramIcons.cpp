// The program's icons, drawn as text: one character per pixel, a palette of characters to
// colours, and '.' where the icon is transparent.
#include "ProgramIcons.h"

#include "resource.h"

namespace {

// Counts the elements of an array at compile time and casts the count to int, the type of the
// count fields filled below. It works only on a real array: given a pointer, it would divide the
// pointer's size by an element's size and yield a wrong count with no error.
#define NOMVA_COUNT(table) ((int)(sizeof table / sizeof table[0]))

// Rating (IDI_RATING): a thumb up, 16 x 16.
const ResourcePaletteEntry kRatingPalette[] = {
    {'k', 0xFF5C3B16},  // outline
    {'y', 0xFFF7C948},  // hand
    {'o', 0xFFDFA02F},  // hand, shaded
    {'w', 0xFFFFE9A8},  // hand, lit
    {'b', 0xFF3D6DB5},  // cuff
    {'n', 0xFF27497F},  // cuff, shaded
};

// Sixteen strings of sixteen characters, matching the 16, 16 that kRatingArt gives with them.
// Every letter used here (k, w, y, o, b and n) has an entry in kRatingPalette. A letter added to a
// row should come with its own palette entry, while '.' needs none because it marks transparency.
const char* const kRatingRows[] = {
    ".......kk.......",
    "......kwyk......",
    "......kwyk......",
    ".....kwyyk......",
    ".....kwyk.......",
    "....kwyyk.......",
    "kkkkwyyyykkkkk..",
    "knbkwyyyyyyyyyk.",
    "knbkyyyyyykkkkk.",
    "knbkyyyyyyyyyok.",
    "knbkyyyyyykkkk..",
    "knbkyyyyyyyyyok.",
    "knbkoyyyyykkkk..",
    "knbkooyyyyyyok..",
    "kkkkkkkkkkkkk...",
    "................",
};

// Price (IDI_PRICE): a gold coin, 16 x 16; drawn in rows that overlap by 4 pixels.
const ResourcePaletteEntry kPricePalette[] = {
    {'k', 0xFF8C5A0A},  // rim
    {'y', 0xFFF5C533},  // gold
    {'o', 0xFFD89A1C},  // gold, shaded
    {'w', 0xFFFFF1A6},  // gold, lit
    {'s', 0xFFA86F08},  // stamped sign
};

// Sixteen strings of sixteen characters for kPriceArt. The letter s, the stamped sign, appears
// only in the middle rows and columns. The other letters (k, y, o and w) complete the five entries
// of kPricePalette.
const char* const kPriceRows[] = {
    "......kkkk......",
    "....kkyyyykk....",
    "..kkwwwyyyyykk..",
    "..kwwyyyyyyyyk..",
    ".kwyyyyysyyyyok.",
    ".kwyyyyssssyyok.",
    "kwyyyysysyyyyyok",
    "kwyyyyysssyyyyok",
    "kyyyyyyysysyyyok",
    "kyyyyyssssyyyyok",
    ".kyyyyyysyyyyok.",
    ".kyyyyyyyyyyyok.",
    "..kyyyyyyyyyok..",
    "..kkoyyyyyyokk..",
    "....kkooookk....",
    "......kkkk......",
};

// Restaurant marker (IDI_POI), 12 x 12, centred on the restaurant: fork and knife on red.
const ResourcePaletteEntry kPoiPalette[] = {
    {'k', 0xFF6E0D0D},  // outline
    {'r', 0xFFE0382C},  // disc
    {'w', 0xFFFFFFFF},  // fork and knife
};

// Twelve strings of twelve characters, shared by kPoiArt and kPoiSelectedArt, so an edit here
// changes both markers at once. For that reason both palettes define the same three letters, k, r
// and w, each giving them its own colours.
const char* const kPoiRows[] = {
    "....kkkk....",
    "..kkrrrrkk..",
    ".krrrrrrrrk.",
    ".krwrwrrwrk.",
    "krrwrwrrwwrk",
    "krrwwwrrwwrk",
    "krrrwrrrwwrk",
    "krrrwrrrwrrk",
    ".krrwrrrwrk.",
    ".krrrrrrrrk.",
    "..kkrrrrkk..",
    "....kkkk....",
};

// The selected restaurant's marker (IDI_POI_SELECTED), 12 x 12: the same in dark on a yellow disc
// with a black rim, the yellow of its label and of the strip. It stands out among the red markers
// and from what the maps draw themselves (blue metro and green tram stops, water, parks, streets).
// It shares the marker's rows.
const ResourcePaletteEntry kPoiSelectedPalette[] = {
    {'k', 0xFF000000},  // rim
    {'r', 0xFFFFCC00},  // disc
    {'w', 0xFF3C2800},  // fork and knife
};

// Tree images, 16 x 16. Root (IDI_TREE_ROOT): a star for the recommended lists.
const ResourcePaletteEntry kTreeRootPalette[] = {
    {'k', 0xFFA0620A},  // outline
    {'y', 0xFFFFC928},  // star
    {'w', 0xFFFFF0A0},  // star, lit
    {'o', 0xFFE89B10},  // star, shaded
};

// Sixteen strings of sixteen characters for kTreeRootArt, drawn only with the four letters of
// kTreeRootPalette: k, w, y and o.
const char* const kTreeRootRows[] = {
    ".......kk.......",
    "......kwyk......",
    "......kwyk......",
    ".....kwyyyk.....",
    ".....kwyyyk.....",
    "kkkkkkwyyykkkkkk",
    "kwwwwwwyyyyyyyok",
    ".kwyyyyyyyyyyok.",
    "..kyyyyyyyyyok..",
    "...kyyyyyyyok...",
    "...kyyyyyyyok...",
    "..kyyyyyyyyyok..",
    "..kyyyykkyyyok..",
    ".kyyykk..kkyyok.",
    ".kyykk....kkyok.",
    ".kkk........kkk.",
};

// Closed group (IDI_TREE_CLOSED): a closed folder.
const ResourcePaletteEntry kTreeClosedPalette[] = {
    {'k', 0xFF8A6210},  // outline
    {'y', 0xFFF6CF57},  // folder
    {'w', 0xFFFFEBA6},  // folder, lit
    {'o', 0xFFD9A531},  // folder, shaded
};

// Sixteen rows for kTreeClosedArt. The first two rows and the last are all '.', so the folder
// fills only the thirteen rows between them.
const char* const kTreeClosedRows[] = {
    "................",
    "................",
    ".kkkkkk.........",
    "kwwwwwwk........",
    "kwyyyyyykkkkkkk.",
    "kwwwwwwwwwwwwwwk",
    "kwyyyyyyyyyyyyok",
    "kwyyyyyyyyyyyyok",
    "kwyyyyyyyyyyyyok",
    "kwyyyyyyyyyyyyok",
    "kwyyyyyyyyyyyyok",
    "kwyyyyyyyyyyyyok",
    "kwyyyyyyyyyyyyok",
    "koooooooooooooo.",
    ".kkkkkkkkkkkkkk.",
    "................",
};

// Open group (IDI_TREE_OPEN): an open folder.
const ResourcePaletteEntry kTreeOpenPalette[] = {
    {'k', 0xFF8A6210},  // outline
    {'y', 0xFFF6CF57},  // front flap
    {'w', 0xFFFFEBA6},  // front flap, lit
    {'d', 0xFFD9A531},  // back
};

// These rows leave the same blank first two rows and last row as the closed folder, so both
// folders occupy the same rows. kTreeOpenPalette gives k, y and w the same values as
// kTreeClosedPalette, and its d holds the value the closed palette gives o.
const char* const kTreeOpenRows[] = {
    "................",
    "................",
    ".kkkkk..........",
    "kdddddk.........",
    "kddddddkkkkkkk..",
    "kdddddddddddddk.",
    "kdddkkkkkkkkkkkk",
    "kddkwwwwwwwwwwwk",
    "kddkyyyyyyyyyyk.",
    "kdkyyyyyyyyyyyk.",
    "kdkyyyyyyyyyyk..",
    "kkyyyyyyyyyyyk..",
    "kkyyyyyyyyyyk...",
    "kyyyyyyyyyyyk...",
    "kkkkkkkkkkkk....",
    "................",
};

// Leaf (IDI_TREE_LEAF): a page.
const ResourcePaletteEntry kTreeLeafPalette[] = {
    {'k', 0xFF5A6B7B},  // outline
    {'w', 0xFFFFFFFF},  // paper
    {'g', 0xFFC9D6E3},  // folded corner
    {'b', 0xFF7C97B8},  // lines of text
};

// Sixteen rows for kTreeLeafArt. The first two and last two columns are '.' in every row, so the
// page spans twelve pixels of the 16-pixel width, and the last row is blank.
const char* const kTreeLeafRows[] = {
    "..kkkkkkkk......",
    "..kwwwwwwkk.....",
    "..kwwwwwwkgk....",
    "..kwwwwwwkggk...",
    "..kwwwwwwkkkkk..",
    "..kwwwwwwwwwwk..",
    "..kwbbbbbbbbwk..",
    "..kwwwwwwwwwwk..",
    "..kwbbbbbbbbwk..",
    "..kwwwwwwwwwwk..",
    "..kwbbbbbbbwwk..",
    "..kwwwwwwwwwwk..",
    "..kwbbbbbwwwwk..",
    "..kwwwwwwwwwwk..",
    "..kkkkkkkkkkkk..",
    "................",
};

// The program's icon (IDR_MAINFRAME) at 48, 32 and 16 pixels: a steaming bowl of soup with a
// spoon on a teal disc.
const ResourcePaletteEntry kProgramPalette[] = {
    {'t', 0xFF1E8C7C},  // disc
    {'d', 0xFF12685C},  // disc rim
    {'v', 0xFF88C8BE},  // steam
    {'w', 0xFFFFFFFF},  // bowl
    {'g', 0xFFD6E2E0},  // bowl, shaded
    {'h', 0xFFAABEBC},  // bowl foot
    {'o', 0xFFF59628},  // soup
    {'r', 0xFFD66816},  // soup, shaded
    {'s', 0xFFECF0F2},  // spoon
    {'m', 0xFFA0B0B4},  // spoon, edge
};

// Forty-eight strings of forty-eight characters for the first kProgramArt entry. All its letters
// come from kProgramPalette, which the three sizes share, so a colour changed there changes every
// size of the program's icon together.
const char* const kProgram48Rows[] = {
    "...................dddddddddd...................",
    "................dddddddddddddddd................",
    ".............ddddddttttttttttdddddd.............",
    "............ddddttttttttttttttttdddd............",
    "..........ddddttttttttttttttttttttdddd..........",
    ".........dddttttttttttttttttttttttttddd.........",
    "........dddttttttttttttttttttttttttttddd........",
    ".......ddttttttttvvttttvvvttttvvtttttttdd.......",
    "......ddtttttttttvvvttttvvtttttvvtttttttdd......",
    ".....ddtttttttttttvvttttvvvttttvvttttmmmddd.....",
    "....dddtttttttttttvvtttttvvttttvvvttmsssmddd....",
    "....ddttttttttttttvvttttvvvttttvvtttmsssmtdd....",
    "...ddttttttttttttvvtttttvvtttttvvtttmmsmtttdd...",
    "..dddtttttttttttvvvttttvvtttttvvtttmssmttttddd..",
    "..ddttttttttttttvvttttvvvttttvvtttmssmttttttdd..",
    "..ddtttttttttttvvtttttvvttttvvvtttssmtttttttdd..",
    ".ddttttttttttttvvttttvvvttttvvtttmssmttttttttdd.",
    ".ddtttttttttttvvvttttvvtttttvvttmssmtttttttttdd.",
    ".ddttttttttttttvvttttvvvttttvvttssmttttttttttdd.",
    "ddtttttttttttttvvtttttvvttttvvvmssmtttttttttttdd",
    "ddttttttttttttttvvttttvvvttttvmssmttttttttttttdd",
    "ddttttttttttttttttttttttttttttssmtttttttttttttdd",
    "ddtttttttttttttttttttttttttttmssmtttttttttttttdd",
    "ddtttttttttttttwwwwwwwwwwwwwwwwwwtttttttttttttdd",
    "ddttttttttwwwwoooooooooooooosssooowwwwttttttttdd",
    "ddttttttwwooooooooooooooooooosoooooooowwttttttdd",
    "ddttttttwwrrrrrrrrrrrrrrrrrrrrrrrrrrrrwwttttttdd",
    "ddttttttwwwwwwwwrrrrrrrrrrrrrrrrwwwwwwggttttttdd",
    "ddttttttwwwwwwwwwwwwwwwwwwwwwwwwwgggggggttttttdd",
    ".ddtttttwwwwwwwwwwwwwwwwwwwwwwwwggggggggtttttdd.",
    ".ddttttttwwwwwwwwwwwwwwwwwwwwwwwgggggggttttttdd.",
    ".ddttttttwwwwwwwwwwwwwwwwwwwwwwwgggggggttttttdd.",
    "..ddttttttwwwwwwwwwwwwwwwwwwwwwwggggggttttttdd..",
    "..ddtttttttggwwwwwwwwwwwwwwwwwwggggggtttttttdd..",
    "..dddttttttgggwwwwwwwwwwwwwwwwwggggggttttttddd..",
    "...ddttttttttggwwwwwwwwwwwwwwwwggggttttttttdd...",
    "....ddttttttttgggwwwwwwwwwwwwwwgggttttttttdd....",
    "....dddtttttttttggggwwwwwwwwggggtttttttttddd....",
    ".....ddtttttttttttggggggggggggtttttttttttdd.....",
    "......ddtttttttttthhhhhhhhhhhhttttttttttdd......",
    ".......ddttttttttthhhhhhhhhhhhtttttttttdd.......",
    "........dddttttttthhhhhhhhhhhhtttttttddd........",
    ".........dddttttttttttttttttttttttttddd.........",
    "..........ddddttttttttttttttttttttdddd..........",
    "............ddddttttttttttttttttdddd............",
    ".............ddddddttttttttttdddddd.............",
    "................dddddddddddddddd................",
    "...................dddddddddd...................",
};

// The 32-pixel size, with the same palette and letters. It has its own rows and is not derived
// from the 48-pixel ones, so an edit to the picture has to be repeated in each size.
const char* const kProgram32Rows[] = {
    "............dddddddd............",
    ".........ddddttttttdddd.........",
    ".......dddttttttttttttddd.......",
    "......ddttttttttttttttttdd......",
    ".....ddttttvttttvtttvttttdd.....",
    "....ddtttttvvtttvtttvvttttdd....",
    "...ddtttttttvtttvvtttvttmsmdd...",
    "..ddttttttttvtttvvtttvttmsstdd..",
    "..dttttttttvvtttvtttvvttmmmttd..",
    ".ddttttttttvtttvvtttvttssttttdd.",
    ".dttttttttvvttvvtttvttmsmtttttd.",
    ".dttttttttvtttvvtttvttssttttttd.",
    "ddttttttttvtttvvtttvtsstttttttdd",
    "dtttttttttvvtttvtttvmsmttttttttd",
    "dtttttttttttttttttttsstttttttttd",
    "dtttttttttttwwwwwwwwswtttttttttd",
    "dtttttwwooooooooooossooowwtttttd",
    "dttttwwrrrrrrrrrrrrrrrrrrwwttttd",
    "dttttwwwwwwwwwwwwwwwwwwwgggttttd",
    "ddtttwwwwwwwwwwwwwwwwwgggggtttdd",
    ".dttttwwwwwwwwwwwwwwwgggggttttd.",
    ".dttttwwwwwwwwwwwwwwwgggggttttd.",
    ".ddttttggwwwwwwwwwwwwggggttttdd.",
    "..dtttttggwwwwwwwwwwwgggtttttd..",
    "..ddttttttggwwwwwwwwggttttttdd..",
    "...ddtttttttggggggggtttttttdd...",
    "....ddtttttthhhhhhhhttttttdd....",
    ".....ddttttthhhhhhhhtttttdd.....",
    "......ddttttttttttttttttdd......",
    ".......dddttttttttttttddd.......",
    ".........ddddttttttdddd.........",
    "............dddddddd............",
};

// The 16-pixel size uses only d, t, v, w, o, g and h. The spoon's s and m and the soup's shade r
// do not appear at this size, though the shared palette still lists them.
const char* const kProgram16Rows[] = {
    ".....dddddd.....",
    "...ddttttttdd...",
    "..dttttttttttd..",
    ".dttttvttvttttd.",
    ".dtttvttvtttttd.",
    "dttttvttvttttttd",
    "dtttttvttvtttttd",
    "dtwoooooooooowtd",
    "dtwwwwwwwwwwggtd",
    "dttwwwwwwwwggttd",
    "dtttwwwwwwggtttd",
    ".dtttgwwwggtttd.",
    ".dtttthhhhttttd.",
    "..dttttttttttd..",
    "...ddttttttdd...",
    ".....dddddd.....",
};

// The About box's link button (IDI_ABOUT_LINK): the same logo, 50 x 50 without a mask, on the
// white of the About box, with the disc's edge blended into it.
const ResourcePaletteEntry kAboutLinkPalette[] = {
    {'W', 0xFFFFFFFF},  // paper around the disc
    {'e', 0xFF96CCC4},  // disc edge on the paper
    {'t', 0xFF1E8C7C},  // disc
    {'d', 0xFF12685C},  // disc rim
    {'v', 0xFF88C8BE},  // steam
    {'w', 0xFFFFFFFF},  // bowl
    {'g', 0xFFD6E2E0},  // bowl, shaded
    {'h', 0xFFAABEBC},  // bowl foot
    {'o', 0xFFF59628},  // soup
    {'r', 0xFFD66816},  // soup, shaded
    {'s', 0xFFECF0F2},  // spoon
    {'m', 0xFFA0B0B4},  // spoon, edge
};

// Fifty strings of fifty characters. Unlike every other rows table here, it contains no '.': the
// corners use W and the blended edge uses e, so every pixel gets a colour. W and the bowl's w are
// separate keys in kAboutLinkPalette even though they hold the same value.
const char* const kAboutLinkRows[] = {
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
    "WWWWWWWWWWWWWWWWWWWeeeddddddeeeWWWWWWWWWWWWWWWWWWW",
    "WWWWWWWWWWWWWWWWeddddddddddddddddeWWWWWWWWWWWWWWWW",
    "WWWWWWWWWWWWWWedddddttttttttttdddddeWWWWWWWWWWWWWW",
    "WWWWWWWWWWWWeddddttttttttttttttttddddeWWWWWWWWWWWW",
    "WWWWWWWWWWWddddttttttttttttttttttttddddWWWWWWWWWWW",
    "WWWWWWWWWedddttttttttttttttttttttttttdddeWWWWWWWWW",
    "WWWWWWWWedddtttttvvvttttvvvttttvvvttttdddeWWWWWWWW",
    "WWWWWWWeddttttttttvvtttttvvtttttvvttttttddeWWWWWWW",
    "WWWWWWeddtttttttttvvvttttvvvttttvvvtttmmmddeWWWWWW",
    "WWWWWWddtttttttttttvvtttttvvtttttvvtttmssmddWWWWWW",
    "WWWWWdddttttttttttvvvttttvvvttttvvvtttssssdddWWWWW",
    "WWWWeddtttttttttttvvtttttvvtttttvvtttmmssmtddeWWWW",
    "WWWWddttttttttttttvvtttttvvtttttvvtttmmmmtttddWWWW",
    "WWWeddtttttttttttvvtttttvvtttttvvtttmssmttttddeWWW",
    "WWWddtttttttttttvvtttttvvtttttvvtttmssmttttttddWWW",
    "WWeddtttttttttttvvtttttvvtttttvvtttmssmttttttddeWW",
    "WWddtttttttttttvvvttttvvvttttvvvttmssmttttttttddWW",
    "WWddtttttttttttvvtttttvvtttttvvttmssmtttttttttddWW",
    "WeddtttttttttttvvvttttvvvttttvvvtmssmtttttttttddeW",
    "WedtttttttttttttvvtttttvvtttttvvmssmtttttttttttdeW",
    "WedtttttttttttttvvvttttvvvttttvmssmttttttttttttdeW",
    "WddttttttttttttttttttttttttttttmssmttttttttttttddW",
    "WddtttttttttttttttttttttttttttmssmtttttttttttttddW",
    "WddtttttttttttttwwwwwwwwwwwwwwwwwwtttttttttttttddW",
    "WddtttttttwwwwwoooooooooooooossssoowwwwwtttttttddW",
    "WddtttttwwoooooooooooooooooooossoooooooowwtttttddW",
    "WddtttttwwwrrrrrrrrrrrrrrrrrrrrrrrrrrrrwwwtttttddW",
    "WedtttttwwwwwwwrrrrrrrrrrrrrrrrrrrrwwwwwggtttttdeW",
    "WedtttttwwwwwwwwwwwwwwwwwwwwwwwwwwggggggggtttttdeW",
    "WeddtttttwwwwwwwwwwwwwwwwwwwwwwwwwgggggggtttttddeW",
    "WWddtttttwwwwwwwwwwwwwwwwwwwwwwwwggggggggtttttddWW",
    "WWddtttttwwwwwwwwwwwwwwwwwwwwwwwwggggggggtttttddWW",
    "WWeddtttttwwwwwwwwwwwwwwwwwwwwwwwgggggggtttttddeWW",
    "WWWddttttttggwwwwwwwwwwwwwwwwwwwwggggggttttttddWWW",
    "WWWeddtttttgggwwwwwwwwwwwwwwwwwwwggggggtttttddeWWW",
    "WWWWddtttttttggwwwwwwwwwwwwwwwwwgggggtttttttddWWWW",
    "WWWWeddtttttttgggwwwwwwwwwwwwwwwggggtttttttddeWWWW",
    "WWWWWdddtttttttggggwwwwwwwwwwwwggggtttttttdddWWWWW",
    "WWWWWWddtttttttttgggggggwwgggggggtttttttttddWWWWWW",
    "WWWWWWeddtttttttttthgggggggggghttttttttttddeWWWWWW",
    "WWWWWWWeddttttttttthhhhhhhhhhhhtttttttttddeWWWWWWW",
    "WWWWWWWWedddttttttthhhhhhhhhhhhtttttttdddeWWWWWWWW",
    "WWWWWWWWWedddtttttthhhhhhhhhhhhttttttdddeWWWWWWWWW",
    "WWWWWWWWWWWddddttttttttttttttttttttddddWWWWWWWWWWW",
    "WWWWWWWWWWWWeddddttttttttttttttttddddeWWWWWWWWWWWW",
    "WWWWWWWWWWWWWWedddddttttttttttdddddeWWWWWWWWWWWWWW",
    "WWWWWWWWWWWWWWWWeddddddddddddddddeWWWWWWWWWWWWWWWW",
    "WWWWWWWWWWWWWWWWWWWeeeddddddeeeWWWWWWWWWWWWWWWWWWW",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
};

// Each art table lists the sizes an icon comes in; here there is one. The fields are the two sizes
// the rows must match, a flag that is TRUE for every art whose rows contain '.', the palette, its
// length from NOMVA_COUNT, and the rows. Adding a palette entry needs no count edited by hand.
const ResourceIconArt kRatingArt[] = {
    {16, 16, TRUE, kRatingPalette, NOMVA_COUNT(kRatingPalette), kRatingRows},
};
// One 16 by 16 entry for the coin.
const ResourceIconArt kPriceArt[] = {
    {16, 16, TRUE, kPricePalette, NOMVA_COUNT(kPricePalette), kPriceRows},
};
// One 12 by 12 entry, smaller than the 16-pixel icons around it.
const ResourceIconArt kPoiArt[] = {
    {12, 12, TRUE, kPoiPalette, NOMVA_COUNT(kPoiPalette), kPoiRows},
};
// The same rows and size as kPoiArt. Only the palette differs, and that is all that tells the
// selected marker from the others.
const ResourceIconArt kPoiSelectedArt[] = {
    {12, 12, TRUE, kPoiSelectedPalette, NOMVA_COUNT(kPoiSelectedPalette), kPoiRows},
};
// One 16 by 16 entry for the tree's root.
const ResourceIconArt kTreeRootArt[] = {
    {16, 16, TRUE, kTreeRootPalette, NOMVA_COUNT(kTreeRootPalette), kTreeRootRows},
};
// The closed and open folders share the same size, so switching between them keeps the tree's
// image width.
const ResourceIconArt kTreeClosedArt[] = {
    {16, 16, TRUE, kTreeClosedPalette, NOMVA_COUNT(kTreeClosedPalette), kTreeClosedRows},
};
// One 16 by 16 entry for the open folder, paired with its own palette.
const ResourceIconArt kTreeOpenArt[] = {
    {16, 16, TRUE, kTreeOpenPalette, NOMVA_COUNT(kTreeOpenPalette), kTreeOpenRows},
};
// One 16 by 16 entry for the page.
const ResourceIconArt kTreeLeafArt[] = {
    {16, 16, TRUE, kTreeLeafPalette, NOMVA_COUNT(kTreeLeafPalette), kTreeLeafRows},
};
// The largest first: it is the icon's own size.
const ResourceIconArt kProgramArt[] = {
    {48, 48, TRUE, kProgramPalette, NOMVA_COUNT(kProgramPalette), kProgram48Rows},
    {32, 32, TRUE, kProgramPalette, NOMVA_COUNT(kProgramPalette), kProgram32Rows},
    {16, 16, TRUE, kProgramPalette, NOMVA_COUNT(kProgramPalette), kProgram16Rows},
};
// The only entry whose third field is FALSE, matching rows that contain no '.'. No other icon uses
// the size 50 by 50.
const ResourceIconArt kAboutLinkArt[] = {
    {50, 50, FALSE, kAboutLinkPalette, NOMVA_COUNT(kAboutLinkPalette), kAboutLinkRows},
};

// Maps each resource id to its art table and that table's length; ProgramIcons hands out this
// array. Each of the ten ids appears once. IDR_MAINFRAME, which also keys a string, a menu and a
// menu bar in ProgramResources.cpp, names the three-size program icon here.
const ResourceIcon kIcons[] = {
    {IDR_MAINFRAME, kProgramArt, NOMVA_COUNT(kProgramArt)},
    {IDI_POI, kPoiArt, NOMVA_COUNT(kPoiArt)},
    {IDI_RATING, kRatingArt, NOMVA_COUNT(kRatingArt)},
    {IDI_PRICE, kPriceArt, NOMVA_COUNT(kPriceArt)},
    {IDI_POI_SELECTED, kPoiSelectedArt, NOMVA_COUNT(kPoiSelectedArt)},
    {IDI_ABOUT_LINK, kAboutLinkArt, NOMVA_COUNT(kAboutLinkArt)},
    {IDI_TREE_LEAF, kTreeLeafArt, NOMVA_COUNT(kTreeLeafArt)},
    {IDI_TREE_ROOT, kTreeRootArt, NOMVA_COUNT(kTreeRootArt)},
    {IDI_TREE_CLOSED, kTreeClosedArt, NOMVA_COUNT(kTreeClosedArt)},
    {IDI_TREE_OPEN, kTreeOpenArt, NOMVA_COUNT(kTreeOpenArt)},
};

}  // namespace

// Hands out the icon table itself, not a copy. The arrays have static storage, so the pointer
// stays valid for the whole run, and callers only read through it.
const ResourceIcon* ProgramIcons(int* count) {
    // A null count is allowed; the caller then gets only the pointer. ProgramResources.cpp passes
    // the iconCount field of its tables here, so both the pointer and the count land in the same
    // struct.
    if (count)
        *count = NOMVA_COUNT(kIcons);
    return kIcons;
}
