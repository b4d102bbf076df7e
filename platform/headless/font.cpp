/*
 * Turns text in single-byte characters into pixels, using glyphs drawn as strings of "#" and "."
 * in the source. The first glyph lookup builds a table of 256 glyphs: the plain drawings are
 * parsed into row bit masks, then accented letters are put together from a finished base glyph and
 * a mark. Measuring and drawing both read that table, add up advances in unscaled cell units and
 * turn them into pixels through the same scaling function, so a measured width agrees with where
 * the glyphs land. Bold and italic are worked out while drawing and are not stored in the table.
 */
#include "platform/headless/font.h"

#include <algorithm>
#include <cstdlib>

namespace orvex {

namespace {

// A glyph drawn in the source: `top` is the cell row of its first row; the rows follow,
// separated by spaces, "#" for ink and "." for none, all of one width.
struct GlyphDrawing {
    // The index this drawing fills in the glyph table; a byte listed twice would have both
    // drawings inked over each other, because Stamp only adds ink.
    uint8_t byte;
    int32_t top;
    // Exactly one space between rows and none at the end: a second space would close an empty row,
    // whose width of 0 does not match the first row, and Parse would abort.
    const char *rows;
};

// Cell rows: 3 is the top of capitals and ascenders, 5 the top of lower-case letters, 9 the
// baseline row, 10 ... 12 descenders.
constexpr GlyphDrawing kDrawings[] = {
    // ---- ASCII ------------------------------------------------------------------------------
    {' ', 3, ".."},
    {'!', 3, "# # # # # . #"},
    {'"', 3, "#.# #.#"},
    {'#', 3, ".#.#. .#.#. ##### .#.#. ##### .#.#. .#.#."},
    {'$', 3, "..#.. .#### #.#.. .###. ..#.# ####. ..#.."},
    {'%', 3, "##... ##..# ...#. ..#.. .#... #..## ...##"},
    {'&', 3, ".#... #.#.. #.#.. .#... #.#.# #..#. .##.#"},
    {'\'', 3, "# #"},
    {'(', 3, ".# #. #. #. #. #. #. .#"},
    {')', 3, "#. .# .# .# .# .# .# #."},
    {'*', 3, "..#.. #.#.# .###. #.#.# ..#.."},
    {'+', 5, "..#.. ..#.. ##### ..#.. ..#.."},
    {',', 8, ".# .# #."},
    {'-', 7, "###"},
    {'.', 9, "#"},
    {'/', 3, "...# ...# ..#. ..#. .#.. .#.. #... #..."},
    {'0', 3, ".##. #..# #..# #..# #..# #..# .##."},
    {'1', 3, "..#. .##. ..#. ..#. ..#. ..#. .###"},
    {'2', 3, ".##. #..# ...# ..#. .#.. #... ####"},
    {'3', 3, "###. ...# ...# .##. ...# ...# ###."},
    {'4', 3, "..#. .##. #.#. #.#. #### ..#. ..#."},
    {'5', 3, "#### #... ###. ...# ...# #..# .##."},
    {'6', 3, ".##. #... #... ###. #..# #..# .##."},
    {'7', 3, "#### ...# ..#. ..#. .#.. .#.. .#.."},
    {'8', 3, ".##. #..# #..# .##. #..# #..# .##."},
    {'9', 3, ".##. #..# #..# .### ...# ...# .##."},
    {':', 6, "# . . #"},
    {';', 6, ".# .. .. .# #."},
    {'<', 3, "...# ..#. .#.. #... .#.. ..#. ...#"},
    {'=', 6, "#### .... ####"},
    {'>', 3, "#... .#.. ..#. ...# ..#. .#.. #..."},
    {'?', 3, ".##. #..# ...# ..#. .#.. .... .#.."},
    {'@', 3, ".###. #...# #.### #.#.# #.### #.... .####"},
    {'A', 3, ".###. #...# #...# ##### #...# #...# #...#"},
    {'B', 3, "####. #...# #...# ####. #...# #...# ####."},
    {'C', 3, ".###. #...# #.... #.... #.... #...# .###."},
    {'D', 3, "####. #...# #...# #...# #...# #...# ####."},
    {'E', 3, "##### #.... #.... ####. #.... #.... #####"},
    {'F', 3, "##### #.... #.... ####. #.... #.... #...."},
    {'G', 3, ".###. #...# #.... #.### #...# #...# .####"},
    {'H', 3, "#...# #...# #...# ##### #...# #...# #...#"},
    {'I', 3, "### .#. .#. .#. .#. .#. ###"},
    {'J', 3, "..## ...# ...# ...# ...# #..# .##."},
    {'K', 3, "#...# #..#. #.#.. ##... #.#.. #..#. #...#"},
    {'L', 3, "#.... #.... #.... #.... #.... #.... #####"},
    {'M', 3, "#...# ##.## #.#.# #.#.# #...# #...# #...#"},
    {'N', 3, "#...# #...# ##..# #.#.# #..## #...# #...#"},
    {'O', 3, ".###. #...# #...# #...# #...# #...# .###."},
    {'P', 3, "####. #...# #...# ####. #.... #.... #...."},
    {'Q', 3, ".###. #...# #...# #...# #.#.# #..#. .##.#"},
    {'R', 3, "####. #...# #...# ####. #.#.. #..#. #...#"},
    {'S', 3, ".###. #...# #.... .###. ....# #...# .###."},
    {'T', 3, "##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#.."},
    {'U', 3, "#...# #...# #...# #...# #...# #...# .###."},
    {'V', 3, "#...# #...# #...# #...# #...# .#.#. ..#.."},
    {'W', 3, "#...# #...# #...# #.#.# #.#.# ##.## #...#"},
    {'X', 3, "#...# #...# .#.#. ..#.. .#.#. #...# #...#"},
    {'Y', 3, "#...# #...# .#.#. ..#.. ..#.. ..#.. ..#.."},
    {'Z', 3, "##### ....# ...#. ..#.. .#... #.... #####"},
    {'[', 3, "## #. #. #. #. #. #. ##"},
    {'\\', 3, "#... #... .#.. .#.. ..#. ..#. ...# ...#"},
    {']', 3, "## .# .# .# .# .# .# ##"},
    {'^', 3, "..#.. .#.#. #...#"},
    {'_', 11, "#####"},
    {'`', 3, "#. .#"},
    {'a', 5, ".##. ...# .### #..# .###"},
    {'b', 3, "#... #... ###. #..# #..# #..# ###."},
    {'c', 5, ".### #... #... #... .###"},
    {'d', 3, "...# ...# .### #..# #..# #..# .###"},
    {'e', 5, ".##. #..# #### #... .###"},
    {'f', 3, ".## .#. ### .#. .#. .#. .#."},
    {'g', 5, ".### #..# #..# #..# .### ...# .##."},
    {'h', 3, "#... #... ###. #..# #..# #..# #..#"},
    {'i', 3, "# . # # # # #"},
    {'j', 3, ".# .. .# .# .# .# .# .# #."},
    {'k', 3, "#... #... #..# #.#. ##.. #.#. #..#"},
    {'l', 3, "# # # # # # #"},
    {'m', 5, "####. #.#.# #.#.# #.#.# #.#.#"},
    {'n', 5, "###. #..# #..# #..# #..#"},
    {'o', 5, ".##. #..# #..# #..# .##."},
    {'p', 5, "###. #..# #..# #..# ###. #... #..."},
    {'q', 5, ".### #..# #..# #..# .### ...# ...#"},
    {'r', 5, "#.# ##. #.. #.. #.."},
    {'s', 5, ".### #... .##. ...# ###."},
    {'t', 3, ".#. .#. ### .#. .#. .#. ..#"},
    {'u', 5, "#..# #..# #..# #..# .###"},
    {'v', 5, "#...# #...# .#.#. .#.#. ..#.."},
    {'w', 5, "#...# #.#.# #.#.# #.#.# .#.#."},
    {'x', 5, "#..# #..# .##. #..# #..#"},
    {'y', 5, "#..# #..# #..# #..# .### ...# .##."},
    {'z', 5, "#### ...# .##. #... ####"},
    {'{', 3, "..# .#. .#. #.. .#. .#. .#. ..#"},
    {'|', 3, "# # # # # # # # # #"},
    {'}', 3, "#.. .#. .#. ..# .#. .#. .#. #.."},
    {'~', 6, ".##.# #..#."},
    // ---- Windows symbols 0x80 ... 0x9F -------------------------------------------------------
    {0x80, 3, "..### .#... ####. .#... ####. .#... ..###"},    // euro
    {0x82, 8, ".# .# #."},                                     // low single quote
    {0x83, 3, "..## .#.. .#.. ###. .#.. .#.. .#.. .#.. #..."}, // florin
    {0x84, 8, ".#.# .#.# #.#."},                               // low double quote
    {0x85, 9, "#..#..#"},                                      // ellipsis
    {0x86, 3, ".#. ### .#. .#. .#. .#. .#."},                  // dagger
    {0x87, 3, ".#. ### .#. .#. .#. ### .#."},                  // double dagger
    {0x88, 3, ".#. #.#"},                                      // modifier circumflex
    {0x89, 3, "##...#.. ##..#... ...#.... ..#..... .#...... #..##.## ...##.##"}, // per mille
    {0x8B, 6, ".# #. .#"},                                                // single left guillemet
    {0x8C, 3, ".###### #..#... #..#... #..#### #..#... #..#... .######"}, // OE
    {0x91, 3, ".# #. #."},                                                // left single quote
    {0x92, 3, ".# .# #."},                                                // right single quote
    {0x93, 3, ".#.# #.#. #.#."},                                          // left double quote
    {0x94, 3, ".#.# .#.# #.#."},                                          // right double quote
    {0x95, 5, ".##. #### #### .##."},                                     // bullet
    {0x96, 7, "#####"},                                                   // en dash
    {0x97, 7, "#########"},                                               // em dash
    {0x98, 3, ".##.# #..#."},                                             // small tilde
    {0x99, 3, "###.#...# .#..##.## .#..#.#.# .#..#...#"},                 // trade mark
    {0x9B, 6, "#. .# #."},                                                // single right guillemet
    {0x9C, 5, ".##.##. #..#..# #..#### #..#... .##.###"},                 // oe
    // ---- Latin-1 symbols 0xA0 ... 0xBF -------------------------------------------------------
    {0xA0, 3, ".."},                                                      // no-break space
    {0xA1, 5, "# . # # # # #"},                                           // inverted exclamation
    {0xA2, 4, "..#. .### #.#. #.#. #.#. .### ..#."},                      // cent
    {0xA3, 3, ".##. #..# #... ###. #... #... ####"},                      // pound
    {0xA4, 4, "#...# .###. .#.#. .###. #...#"},                           // currency
    {0xA5, 3, "#...# .#.#. ..#.. ##### ..#.. ##### ..#.."},               // yen
    {0xA6, 3, "# # # . # # # #"},                                         // broken bar
    {0xA7, 3, ".### #... .##. #..# .##. ...# ###."},                      // section
    {0xA8, 3, "#.#"},                                                     // diaeresis
    {0xA9, 3, ".#####. #.....# #.###.# #.#...# #.###.# #.....# .#####."}, // copyright
    {0xAA, 3, ".## #.# .## ... ###"},                                     // feminine ordinal
    {0xAB, 6, ".#.# #.#. .#.#"},                                          // left guillemet
    {0xAC, 6, "#### ...#"},                                               // not
    {0xAD, 7, "###"},                                                     // soft hyphen
    {0xAE, 3, ".#####. #.....# #.##..# #.#.#.# #.##..# #.#.#.# .#####."}, // registered
    {0xAF, 3, "####"},                                                    // macron
    {0xB0, 3, ".#. #.# .#."},                                             // degree
    {0xB1, 3, "..#.. ..#.. ##### ..#.. ..#.. ..... #####"},               // plus-minus
    {0xB2, 3, ".#. #.# ..# .#. ###"},                                     // superscript two
    {0xB3, 3, "##. ..# .#. ..# ##."},                                     // superscript three
    {0xB4, 3, ".# #."},                                                   // acute
    {0xB5, 5, "#..# #..# #..# #..# ###. #... #..."},                      // micro
    {0xB6, 3, ".#### ###.# ###.# .##.# ..#.# ..#.# ..#.#"},               // pilcrow
    {0xB7, 7, "#"},                                                       // middle dot
    {0xB8, 10, ".# ##"},                                                  // cedilla
    {0xB9, 3, ".#. ##. .#. .#. ###"},                                     // superscript one
    {0xBA, 3, ".#. #.# .#. ... ###"},                                     // masculine ordinal
    {0xBB, 6, "#.#. .#.# #.#."},                                          // right guillemet
    {0xBC, 3, "##...#. .#..#.. .#.#... ..#.... .#..#.# #...### #.....#"}, // one quarter
    {0xBD, 3, "##...#. .#..#.. .#.#... ..#.... .#..##. #....#. #....##"}, // one half
    {0xBE, 3, "##...#. .#..#.. ##.#... ..#.... .#..#.# #...### #.....#"}, // three quarters
    {0xBF, 5, "..#. .... ..#. .#.. #... #..# .##."},                      // inverted question
    // ---- letters and signs of their own 0xC0 ... 0xFF ----------------------------------------
    {0xC6, 3, ".###### #..#... #..#... ####### #..#... #..#... #..####"}, // AE
    {0xD7, 5, "#...# .#.#. ..#.. .#.#. #...#"},                           // multiplication
    {0xD8, 3, ".#### #..## #.#.# #.#.# #.#.# ##..# ####."},               // O with stroke
    {0xDF, 3, ".##. #..# #.#. #.#. #..# #..# #.#."},                      // sharp s
    {0xE6, 5, ".##.##. ...#..# .###### #..#... .##.###"},                 // ae
    {0xF7, 5, "..#.. ..... ##### ..... ..#.."},                           // division
    {0xF8, 4, "....# .###. #..## #.#.# ##..# .###. #...."},               // o with stroke
    {0xFD, 5, "# # # # #"},                                               // dotless i
};

// A diacritic mark, drawn once for bases of odd width and once for even width so that it
// stands centred over (or under) any base.
struct MarkDrawing {
    // Used when the base glyph's width is odd. The mark's own width must be odd too, so that the
    // columns left over split evenly on both sides.
    const char *odd;
    // Used when the base glyph's width is even, and of even width itself for the same reason.
    const char *even;
    // The ring is three rows high, so over a capital its top would come out at 1 - 3 + 1 = -1,
    // which Stamp refuses; a drop of 1 brings it to row 0.
    int32_t drop; // rows below the usual place (the ring sits on the letter)
    bool below;   // under the baseline (cedilla)
};

// The values are indexes into kMarks, so both lists must keep the same order and be extended
// together.
enum Mark : uint8_t {
    Acute,
    Grave,
    Circumflex,
    Tilde,
    Diaeresis,
    Ring,
    Breve,
    Caron,
    Dot,
    Cedilla
};

// One entry for each value of Mark, in the order of the enum. Each pair gives the odd drawing
// first, then the even one.
constexpr MarkDrawing kMarks[] = {
    {"..# .#.", ".# #.", 0, false},              // acute
    {"#.. .#.", "#. .#", 0, false},              // grave
    {".#. #.#", ".##. #..#", 0, false},          // circumflex
    {".##.# #..#.", ".#.# #.#.", 0, false},      // tilde
    {"#.#", "#..#", 0, false},                   // diaeresis
    {".#. #.# .#.", ".##. #..# .##.", 1, false}, // ring
    {"#...# .###.", "#..# .##.", 0, false},      // breve
    {"#.# .#.", "#..# .##.", 0, false},          // caron
    {"#", "##", 0, false},                       // dot above
    {".#. ##.", ".# ##", 0, true},               // cedilla
};

// The bottom row of a mark over a capital and over a small letter; the top row of a mark
// under the baseline.
constexpr int32_t kCapitalMarkRow = 1;
// Small letters start at row 5, so a mark ending at row 3 leaves row 4 blank between the two.
constexpr int32_t kSmallMarkRow = 3;
// Directly below the baseline row 9, so that the cedilla touches the letter. Three rows, 10 to 12,
// are left for such a mark.
constexpr int32_t kUnderMarkRow = 10;

// A glyph made from the glyph of `base` with `mark` added, and stored under `byte`.
struct Composition {
    uint8_t byte;
    uint8_t base;
    Mark mark;
};

// Each base must come from kDrawings, not from this table, so that the order of the entries does
// not matter. The small accented i uses 0xFD, the dotless i, as its base, because the dot of 'i'
// at row 3 would run into the mark.
constexpr Composition kCompositions[] = {
    {0x8A, 'S', Caron},      {0x9A, 's', Caron},      {0x9F, 'Y', Diaeresis},
    {0xC0, 'A', Grave},      {0xC1, 'A', Acute},      {0xC2, 'A', Circumflex},
    {0xC3, 'A', Tilde},      {0xC4, 'A', Diaeresis},  {0xC5, 'A', Ring},
    {0xC7, 'C', Cedilla},    {0xC8, 'E', Grave},      {0xC9, 'E', Acute},
    {0xCA, 'E', Circumflex}, {0xCB, 'E', Diaeresis},  {0xCC, 'I', Grave},
    {0xCD, 'I', Acute},      {0xCE, 'I', Circumflex}, {0xCF, 'I', Diaeresis},
    {0xD0, 'G', Breve},      {0xD1, 'N', Tilde},      {0xD2, 'O', Grave},
    {0xD3, 'O', Acute},      {0xD4, 'O', Circumflex}, {0xD5, 'O', Tilde},
    {0xD6, 'O', Diaeresis},  {0xD9, 'U', Grave},      {0xDA, 'U', Acute},
    {0xDB, 'U', Circumflex}, {0xDC, 'U', Diaeresis},  {0xDD, 'I', Dot},
    {0xDE, 'S', Cedilla},    {0xE0, 'a', Grave},      {0xE1, 'a', Acute},
    {0xE2, 'a', Circumflex}, {0xE3, 'a', Tilde},      {0xE4, 'a', Diaeresis},
    {0xE5, 'a', Ring},       {0xE7, 'c', Cedilla},    {0xE8, 'e', Grave},
    {0xE9, 'e', Acute},      {0xEA, 'e', Circumflex}, {0xEB, 'e', Diaeresis},
    {0xEC, 0xFD, Grave},     {0xED, 0xFD, Acute},     {0xEE, 0xFD, Circumflex},
    {0xEF, 0xFD, Diaeresis}, {0xF0, 'g', Breve},      {0xF1, 'n', Tilde},
    {0xF2, 'o', Grave},      {0xF3, 'o', Acute},      {0xF4, 'o', Circumflex},
    {0xF5, 'o', Tilde},      {0xF6, 'o', Diaeresis},  {0xF9, 'u', Grave},
    {0xFA, 'u', Acute},      {0xFB, 'u', Circumflex}, {0xFC, 'u', Diaeresis},
    {0xFE, 's', Cedilla},    {0xFF, 'y', Diaeresis},
};

// A small picture parsed from its rows: width, height and the rows as bit masks.
struct Pattern {
    // Taken from the first row; the other rows must match it.
    int32_t width = 0;
    // Grows by one as each row is closed, and is also the index of the row being read.
    int32_t height = 0;
    // Bit c stands for column c, so the leftmost column is the lowest bit, as in Glyph.
    std::array<uint16_t, kGlyphCellHeight> rows{};
};

// Reads the text once, character by character, setting one bit for each "#". For example "#.# .#."
// gives width 3, height 2 and the row masks 5 and 2. A drawing that breaks the format stops the
// program instead of giving a damaged glyph.
Pattern Parse(const char *text) {
    Pattern p;
    int32_t column = 0;
    for (const char *c = text;; ++c) {
        // A space and the end of the text both close a row, so the last row needs no separator
        // after it.
        if (*c == ' ' || *c == '\0') {
            // A drawing whose rows differ in width is a mistake in this file.
            if (p.height == 0)
                p.width = column;
            else if (column != p.width)
                std::abort();
            ++p.height;
            column = 0;
            if (*c == '\0')
                break;
            continue;
        }
        // Checked before the bit is set: a 14th row would fall outside the array, and a 17th
        // column would not fit in the 16-bit mask.
        if (p.height >= kGlyphCellHeight || column >= 16)
            std::abort();
        if (*c == '#')
            p.rows[static_cast<size_t>(p.height)] |= static_cast<uint16_t>(1u << column);
        // Blank columns count as well, so they add to the width although they set no bit.
        ++column;
    }
    return p;
}

// Adds a pattern's ink to a glyph, with the pattern's upper left corner at column `left` and row
// `top`. Ink already there stays, which lets a mark join its base. Width and advance are not
// touched, so the caller sets them, and `left` must not be negative because it is a shift count.
void Stamp(Glyph &g, const Pattern &p, int32_t left, int32_t top) {
    for (int32_t r = 0; r < p.height; ++r) {
        const int32_t row = top + r;
        // A misplaced drawing stops the program here, before the row index is used. A three-row
        // mark at row 10 still fits, since it ends at row 12.
        if (row < 0 || row >= kGlyphCellHeight)
            std::abort();
        // The shift is done in int and then cut to 16 bits, so ink moved beyond column 15 would be
        // lost without notice.
        g.rows[static_cast<size_t>(row)] |=
            static_cast<uint16_t>(p.rows[static_cast<size_t>(r)] << left);
    }
}

// All glyphs, indexed by byte and filled completely by the constructor; later code only reads
// them.
struct GlyphTable {
    // Bytes that neither table names keep width 0 and advance 0, which is how controls come to
    // draw nothing and take no room.
    std::array<Glyph, 256> glyphs{};

    // The plain drawings must be entered before the compositions, which read their bases back from
    // the same array. In the other order the bases would still be empty.
    GlyphTable() {
        for (const GlyphDrawing &d : kDrawings) {
            const Pattern p = Parse(d.rows);
            Glyph &g = glyphs[d.byte];
            g.width = p.width;
            g.advance = p.width + kGlyphSpacing;
            Stamp(g, p, 0, d.top);
        }
        for (const Composition &c : kCompositions) {
            const Glyph &base = glyphs[c.base];
            const MarkDrawing &m = kMarks[c.mark];
            // The parity of the base picks the drawing: 'A' is 5 wide and takes the 3-wide acute,
            // 'a' is 4 wide and takes the 2-wide one.
            const Pattern mark = Parse(base.width % 2 == 1 ? m.odd : m.even);
            // The mark may be wider than the letter. The dotless i is 1 wide and its circumflex 3,
            // so the result is 3 wide and the stem moves right by (3 - 1) / 2 = 1 column.
            const int32_t width = std::max(base.width, mark.width);
            Glyph g;
            g.width = width;
            g.advance = width + kGlyphSpacing;
            // Copies the base into a new glyph, moved to the middle of the final width; the base's
            // own entry stays as it was, since other compositions use it too.
            for (size_t r = 0; r < g.rows.size(); ++r)
                g.rows[r] = static_cast<uint16_t>(base.rows[r] << ((width - base.width) / 2));
            // 0xFD lies outside 'A' to 'Z', so the dotless i gets its mark at the height for small
            // letters.
            const bool capital = c.base >= 'A' && c.base <= 'Z';
            // Marks over a letter are placed by their bottom row, so marks of different heights
            // end at the same distance from it. A two-row acute gets top 1 - 2 + 1 = 0 over a
            // capital and 3 - 2 + 1 = 2 over a small letter. A mark below is placed by its top row
            // instead.
            int32_t top = 0;
            if (m.below)
                top = kUnderMarkRow;
            else
                top = (capital ? kCapitalMarkRow : kSmallMarkRow) - mark.height + 1 + m.drop;
            Stamp(g, mark, (width - mark.width) / 2, top);
            glyphs[c.byte] = g;
        }
    }
};

// The table is built on the first call, once even if several threads call together, and lives
// until the program ends. A faulty drawing therefore shows itself at the first glyph lookup.
const GlyphTable &Table() {
    static const GlyphTable table;
    return table;
}

// Division rounded down, where C++ rounds toward zero: -3 / 2 gives -1, but this gives -2. Callers
// need it for lines wider than their rectangle and for the italic slant below the baseline. `b`
// must not be 0.
int32_t FloorDiv(int32_t a, int32_t b) {
    const int32_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Cell units to pixels of a font of the given height.
int32_t Scale(int32_t units, int32_t height) {
    // The product is taken in 64 bits because the units of a very long line times a height of up
    // to 260 can exceed 32 bits.
    const int64_t n = static_cast<int64_t>(units) * height;
    int64_t q = n / kGlyphCellHeight;
    // Rounds down for negative units too, which italic descenders can produce. At height 20, unit
    // -1 gives -20 / 13, which becomes -2, so the steps follow the same rule on both sides of 0.
    if (n % kGlyphCellHeight != 0 && n < 0)
        --q;
    return static_cast<int32_t>(q);
}

// The step to the next glyph in cell units. A missing glyph stays at 0 in bold as well; otherwise
// every control byte would widen a bold line by one column.
int32_t Advance(const FontStyle &style, const Glyph &g) {
    return g.advance == 0 ? 0 : g.advance + (style.bold ? 1 : 0);
}

// Width of a line in cell units. The spacing is taken off once, at the end: "xx" is 5 + 5 - 1 = 9
// units, and in bold 6 + 6 - 1 = 11. An empty line, or one of bytes without glyphs, gives 0 and
// not -1.
int32_t LineUnits(const FontStyle &style, std::string_view line) {
    int32_t units = 0;
    for (char ch : line)
        units += Advance(style, GlyphOf(static_cast<uint8_t>(ch)));
    return units > 0 ? units - kGlyphSpacing : 0;
}

// Bold ink is the glyph plus a copy one column to the right. Asking for column -1 or for the
// column just past the width is fine, as Inked answers false outside the glyph.
bool InkedStyled(const FontStyle &style, const Glyph &g, int32_t column, int32_t row) {
    return g.Inked(column, row) || (style.bold && g.Inked(column - 1, row));
}

} // namespace

// The reference points into the shared table, so it stays valid for the rest of the program.
const Glyph &GlyphOf(uint8_t byte) { return Table().glyphs[byte]; }

// The sign of the height is dropped, so -16 and 16 give the same style. Zero is replaced by 13
// before the clamp, which would otherwise turn it into 6; a height of 3 does become 6.
FontStyle StyleOf(const FontSpec &font) {
    FontStyle style;
    int32_t h = font.height < 0 ? -font.height : font.height;
    if (h == 0)
        h = kGlyphCellHeight;
    style.height = std::clamp(h, kMinFontHeight, kMaxFontHeight);
    style.bold = font.weight >= 600;
    style.italic = font.italic;
    return style;
}

// Gives the line height, then the steps of an average and of a widest character, spacing included.
// At height 13 these are 13, 5 and 10; bold at height 26 gives 26, 12 and 22.
TextMetrics MetricsOf(const FontStyle &style) {
    const int32_t extra = style.bold ? 1 : 0;
    return {style.height, Scale(kGlyphXWidth + kGlyphSpacing + extra, style.height),
            Scale(kGlyphMaxWidth + kGlyphSpacing + extra, style.height)};
}

// The whole sum is scaled once, so rounding does not add up from glyph to glyph. "xxx" at height
// 20 is 14 units, and 280 / 13 gives 21 pixels. The lean of italic is not counted.
int32_t LineWidth(const FontStyle &style, std::string_view line) {
    return Scale(LineUnits(style, line), style.height);
}

// Goes through the text line by line, finds each line's left edge from the alignment, and plots
// every inked cell as a block of pixels. Only ink is written, so the background shows through.
void DrawGlyphText(Bitmap &target, const FontStyle &style, const TextRequest &request,
                   std::string_view text) {
    const int32_t h = style.height;
    // The clip is narrowed to the bitmap here, and plot keeps to these four limits, so no pixel
    // outside the bitmap is ever set.
    const int32_t clipLeft = std::max(request.clip.left, 0);
    const int32_t clipTop = std::max(request.clip.top, 0);
    const int32_t clipRight = std::min(request.clip.right, target.Width());
    const int32_t clipBottom = std::min(request.clip.bottom, target.Height());
    if (clipLeft >= clipRight || clipTop >= clipBottom)
        return;
    // Only the low 24 bits of the colour reach the bitmap; the top byte is cleared.
    const uint32_t colour = request.colour & 0x00FFFFFFu;

    // One ink pixel of the cell grid, at unit column `u` and row `r` of the line, becomes a
    // block of at least one pixel.
    auto plot = [&](int32_t lineLeft, int32_t lineTop, int32_t u, int32_t r) {
        // The block runs up to where the next cell starts, so neighbouring cells leave no gaps. At
        // height 26, unit 3 covers pixels 6 and 7. Below height 13 several cells can share a
        // pixel: at height 6, units 0 to 2 all start at 0, and the minimum of one pixel keeps each
        // of them visible.
        const int32_t x0 = lineLeft + Scale(u, h);
        const int32_t x1 = lineLeft + std::max(Scale(u + 1, h), Scale(u, h) + 1);
        const int32_t y0 = lineTop + Scale(r, h);
        const int32_t y1 = lineTop + std::max(Scale(r + 1, h), Scale(r, h) + 1);
        for (int32_t y = std::max(y0, clipTop); y < std::min(y1, clipBottom); ++y)
            for (int32_t x = std::max(x0, clipLeft); x < std::min(x1, clipRight); ++x)
                target.SetPixel(x, y, colour);
    };

    size_t start = 0;
    int32_t lineTop = request.origin.y;
    // `<=` lets an empty text, or the empty line after a final break, pass through once; such a
    // line draws nothing, and the loop leaves at the break below.
    while (start <= text.size()) {
        size_t end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        const std::string_view line = text.substr(start, end - start);
        // Only left-aligned text uses the origin's x. The other alignments measure against the
        // request's own clip, not the narrowed one, so text does not shift when part of the
        // rectangle lies off the bitmap. A 13-pixel line centred in 10 pixels starts at -2 from
        // the clip's left edge.
        int32_t lineLeft = request.origin.x;
        if (request.align == TextAlign::Centre)
            lineLeft = request.clip.left +
                       FloorDiv(request.clip.right - request.clip.left - LineWidth(style, line), 2);
        if (request.align == TextAlign::Right)
            lineLeft = request.clip.right - LineWidth(style, line);
        // Lines fully above or below the clip are skipped, but lineTop still moves on for them.
        if (lineTop < clipBottom && lineTop + h > clipTop) {
            int32_t units = 0;
            for (char ch : line) {
                const Glyph &g = GlyphOf(static_cast<uint8_t>(ch));
                const int32_t advance = Advance(style, g);
                // With the ascent of 10, an italic row 0 moves right by 3 columns, row 3 by 2, row
                // 9 by 0, and rows 10 to 12 move left by 1.
                for (int32_t r = 0; r < kGlyphCellHeight; ++r) {
                    // Italic rows lean right above the baseline, one column per three rows.
                    const int32_t slant = style.italic ? FloorDiv(kGlyphAscent - 1 - r, 3) : 0;
                    // Runs over the advance and not the width, so that the extra column of bold is
                    // reached.
                    for (int32_t c = 0; c < advance; ++c)
                        if (InkedStyled(style, g, c, r))
                            plot(lineLeft, lineTop, units + c + slant, r);
                }
                // Kept in cell units and scaled only in plot, which matches how LineWidth rounds.
                units += advance;
            }
        }
        // Must come before text[end] is read below, since `end` may be one past the last
        // character.
        if (end >= text.size())
            break;
        // A line feed right after a carriage return belongs to it.
        start = end + 1;
        // Only this order is one break: a line feed followed by a carriage return counts as two
        // and leaves an empty line between.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
        lineTop += h;
    }
}

} // namespace orvex
