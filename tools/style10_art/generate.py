#!/usr/bin/env python3
"""Writes controls/button/styles/style10_art.h, the pixel art of button style 10.

The edge colours and the few corner rows that are fixed are written out below as they must be.
Every other corner pixel is made here: the colour of its column at row 10 (the vertical edge),
shaded by how its row differs from row 10 (the horizontal edge), so that the corners join the
edges along row 10 and column 17 without a seam; the outermost ring of each corner is blended
toward white, which anti-aliases the rounded outline.

Run it from anywhere: python3 tools/style10_art/generate.py
"""
import os

NORMAL, HOT, PRESSED = 0, 1, 2
VARIANTS = ("Normal", "Hot", "Pressed")

# Vertical edges, one colour per column: columns 0 to 17, then W-17 to W-1.
VERTICAL = [
    ('0'    , 0xF7F7F7, 0xF7F7F7, 0xF7F7F7),
    ('1'    , 0xA0A0A0, 0xB0A09E, 0xA99D9B),
    ('2'    , 0x999999, 0x712E13, 0x632D17),
    ('3'    , 0xC3C3C3, 0xBD5F14, 0xA65A1D),
    ('4'    , 0xC9C9C9, 0xD17327, 0xB96C2E),
    ('5'    , 0xD5D5D5, 0xD47F31, 0xBC7738),
    ('6'    , 0xD7D7D7, 0xD98C3D, 0xC18242),
    ('7'    , 0xDFDFDF, 0xD9944B, 0xC2894E),
    ('8'    , 0xE0E0E0, 0xD7944F, 0xC18A52),
    ('9'    , 0xE0E0E0, 0xDC9C55, 0xC59157),
    ('10'   , 0xE4E4E4, 0xDC9B57, 0xC59159),
    ('11'   , 0xE6E8E6, 0xE3A362, 0xCC9863),
    ('12'   , 0xE8E7E7, 0xE3A265, 0xCC9665),
    ('13'   , 0xEAE7E8, 0xE2A367, 0xCB9767),
    ('14'   , 0xEAE7E8, 0xE0A165, 0xC99565),
    ('15'   , 0xEAE7E8, 0xE3A66A, 0xCC9A6A),
    ('16'   , 0xEAE7E8, 0xE3A66A, 0xCC9A6A),
    ('17'   , 0xEAE7E8, 0xE2A66A, 0xCC9B6A),
    ('W-17' , 0xEAE7E8, 0xE2A66A, 0xCC9B6A),
    ('W-16' , 0xEAE7E8, 0xE2A66A, 0xCC9B6A),
    ('W-15' , 0xEAE7E8, 0xE1A464, 0xCA9864),
    ('W-14' , 0xEAE7E8, 0xE0A363, 0xC99763),
    ('W-13' , 0xE7E7E7, 0xE0A363, 0xC99763),
    ('W-12' , 0xE6E6E6, 0xE1A161, 0xCA9562),
    ('W-11' , 0xE4E4E4, 0xE09F5B, 0xC9945D),
    ('W-10' , 0xE0E0E0, 0xDE9855, 0xC68E57),
    ('W-9'  , 0xE0E0E0, 0xDC9752, 0xC48C55),
    ('W-8'  , 0xDEDEDE, 0xDB934B, 0xC3884E),
    ('W-7'  , 0xD9D9D9, 0xD68D39, 0xBE823E),
    ('W-6'  , 0xD3D3D3, 0xD17F2D, 0xB97634),
    ('W-5'  , 0xCCCCCC, 0xD67426, 0xBD6D2D),
    ('W-4'  , 0xC3C3C3, 0xC05D13, 0xA8581C),
    ('W-3'  , 0xA3A3A3, 0x7C3514, 0x6D3319),
    ('W-2'  , 0x9C9C9C, 0xAB9B98, 0xA49794),
    ('W-1'  , 0xF6F6F6, 0xF6F6F6, 0xF6F6F6),
]

# Horizontal edges, one colour per row: rows 0 to 11, then H-11 to H-1.
HORIZONTAL = [
    ('0'    , 0x67696A, 0x450608, 0x3C090A),
    ('1'    , 0xF5F4F6, 0xF1D4C9, 0xDEC7BE),
    ('2'    , 0xF3F2F4, 0xE5C8BD, 0xD3BCB2),
    ('3'    , 0xEEEEEE, 0xE8C0A1, 0xD4B39A),
    ('4'    , 0xEBEBEB, 0xE0B898, 0xCCAC92),
    ('5'    , 0xEBE8EA, 0xE3B48E, 0xCFA88A),
    ('6'    , 0xEBE8EA, 0xE0B18B, 0xCCA587),
    ('7'    , 0xEAEAEA, 0xE9B47F, 0xD2A77D),
    ('8'    , 0xE1E1E1, 0xCE9963, 0xB98E62),
    ('9'    , 0xE5E2E3, 0xDDA064, 0xC69464),
    ('10'   , 0xEAE7E8, 0xE2A66A, 0xCC9B6A),
    ('11'   , 0xE8EBE9, 0xE6AC76, 0xD0A175),
    ('H-11' , 0xE8EBE9, 0xE6AC76, 0xD0A175),
    ('H-10' , 0xEEF1EF, 0xF1B681, 0xDAAA7F),
    ('H-9'  , 0xF2F2F2, 0xF3BD8A, 0xDCB087),
    ('H-8'  , 0xF5F5F5, 0xFCC592, 0xE4B88E),
    ('H-7'  , 0xFFFEFE, 0xF8CE97, 0xE1BF93),
    ('H-6'  , 0xFFFFFF, 0xFED59E, 0xE7C699),
    ('H-5'  , 0xFDFDFD, 0xF7DDA3, 0xE2CC9D),
    ('H-4'  , 0xFEFEFE, 0xFFE6AD, 0xE9D5A6),
    ('H-3'  , 0xFBFBFB, 0xE9E2C5, 0xD7D2BA),
    ('H-2'  , 0x545454, 0x635D40, 0x5A563E),
    ('H-1'  , 0xC5C5C5, 0xC5C5C5, 0xC5C5C5),
]

FILL = (0xEAE7E8, 0xE2A66A, 0xCC9B6A)

# Rows whose colours are fixed, from their lowest column upward.
TOP_LEFT_ROW_0 = (  # columns 6 to 17
    [0xFEFEFE, 0xE6E6E6, 0xACACAC, 0x7A7A7A, 0x6C6C6C, 0x6B6B6B, 0x6F6F6F, 0x716F6F, 0x727070, 0x676866, 0x6C6D6B, 0x67696A],
    [0xFEFEFE, 0xE6E5E5, 0xA9A5A5, 0x6C5E5E, 0x482729, 0x370D0C, 0x370706, 0x360605, 0x3A0606, 0x410807, 0x450707, 0x450608],
    [0xFEFEFE, 0xE5E4E4, 0xA5A2A2, 0x675C5C, 0x422729, 0x300E0D, 0x300A09, 0x2F0908, 0x330909, 0x390A0A, 0x3C0A0A, 0x3C090A],
)
TOP_LEFT_COLUMN_0 = [0xFDFDFD, 0xFAFAFA, 0xF7F7F7]  # rows 8 to 10, every variant
BOTTOM_LEFT_ROW_H2 = (  # columns 3 to 17
    [0xFEFEFE, 0xF9F9F9, 0xECECEC, 0xDADADA, 0xC1C1C1, 0x9D9D9D, 0x7B7B7B, 0x5E5E5E, 0x535353, 0x4D4D4D, 0x4B4B4B, 0x505050, 0x525252, 0x555555, 0x545454],
    [0xFEFEFE, 0xF9F9F9, 0xECECEC, 0xDADADA, 0xC2C2C1, 0x9F9D9B, 0x827D75, 0x6A6353, 0x5F5941, 0x5D553B, 0x595338, 0x5E5739, 0x5F5A3C, 0x635E3F, 0x635D40],
    [0xFEFEFE, 0xF9F9F9, 0xECECEC, 0xDADADA, 0xC1C1C1, 0x9C9B99, 0x7D7A73, 0x635E50, 0x58533F, 0x554F39, 0x514D36, 0x554F37, 0x57523A, 0x5A563D, 0x5A563E],
)
BOTTOM_LEFT_ROW_H1 = [0xFCFCFC, 0xF5F5F5, 0xEBEBEB, 0xE1E1E1, 0xD6D6D6, 0xCECECE, 0xC9C9C9, 0xC7C7C7, 0xC7C7C7, 0xC6C6C6, 0xC6C6C6, 0xC5C5C5, 0xC5C5C5]  # columns 5 to 17

# The rounded outline: for each row of a box, the first and last column with an entry, as
# offsets within the box. Left boxes span columns 0 to 17, right boxes W-17 to W-1 (0 to 16).
TOP_LEFT = [(6, 17), (5, 17), (3, 17), (3, 17), (2, 17), (1, 17), (1, 17), (1, 17), (0, 17), (0, 17), (0, 17)]
BOTTOM_LEFT = [(0, 17)] * 4 + [(1, 17), (1, 17), (2, 17), (2, 17), (3, 17), (5, 17)]  # rows H-10 to H-1
TOP_RIGHT = [(0, 9), (0, 11), (0, 12), (0, 13), (0, 14), (0, 15), (0, 15), (0, 15), (0, 16), (0, 16), (0, 16)]
BOTTOM_RIGHT = [(0, 16)] * 3 + [(0, 15)] * 3 + [(0, 14), (0, 13), (0, 12), (0, 11)]  # rows H-10 to H-1

# Places inside the outline that the normal variant leaves undrawn, as (column offset, row
# counted back from H): white in its art, never set.
NORMAL_HOLES_LEFT = [(11, 6), (13, 6), (15, 6), (17, 6), (9, 5)]
NORMAL_HOLES_RIGHT = [(0, 6), (2, 6), (3, 6), (4, 6), (7, 6), (5, 5), (7, 5), (4, 4)]

NONE = -1


def channels(c):
    return (c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF)


def colour(r, g, b):
    clamp = lambda v: max(0, min(255, int(round(v))))
    return clamp(r) | clamp(g) << 8 | clamp(b) << 16


def shade(column_colour, row_colour, row_10):
    """The column's colour moved by as much as the row's colour differs from row 10's."""
    return colour(*(c + r - t for c, r, t in zip(channels(column_colour), channels(row_colour), channels(row_10))))


def toward_white(c, amount):
    return colour(*(v + (255 - v) * amount for v in channels(c)))


def edge(table, name, variant):
    for entry in table:
        if entry[0] == name:
            return entry[1 + variant]
    raise KeyError(name)


def vertical(column, right, variant):
    """Columns are offsets within the box: 0 to 17 on the left, 0 (W-17) to 16 (W-1) on the right."""
    return edge(VERTICAL, f"W-{17 - column}" if right else str(column), variant)


def horizontal(row, back_from_h, variant):
    """Rows 0 to 11 at the top; at the bottom, counted back from H (11 to 1)."""
    return edge(HORIZONTAL, f"H-{row}" if back_from_h else str(row), variant)


def corner(variant, right, bottom):
    """The rows of one box, top to bottom, each a list of colours or NONE."""
    width = 17 if right else 18
    spans = (BOTTOM_RIGHT if right else BOTTOM_LEFT) if bottom else (TOP_RIGHT if right else TOP_LEFT)
    row_10 = horizontal(10, False, variant)

    def row_colour(i):
        return horizontal(len(spans) - i, True, variant) if bottom else horizontal(i, False, variant)

    def inside(i, x):
        return 0 <= i < len(spans) and spans[i][0] <= x <= spans[i][1]

    body = []
    for i, (first, last) in enumerate(spans):
        cells = []
        for x in range(width):
            if not inside(i, x):
                cells.append(NONE)
                continue
            c = shade(vertical(x, right, variant), row_colour(i), row_10)
            # The outermost ring: the next pixel outward, sideways or up (down for a bottom box),
            # lies outside the outline.
            sideways_out = not inside(i, x + 1 if right else x - 1) and (x == last if right else x == first)
            upward_out = not inside(i + 1 if bottom else i - 1, x)
            if sideways_out or upward_out:
                c = toward_white(c, 0.55)
            cells.append(c)
        body.append(cells)

    # the rows that are fixed
    if not right and not bottom:
        body[0][6:18] = TOP_LEFT_ROW_0[variant]
        for k, c in enumerate(TOP_LEFT_COLUMN_0):
            body[8 + k][0] = c
    if not right and bottom:
        body[-2][3:18] = BOTTOM_LEFT_ROW_H2[variant]
        body[-1][5:18] = BOTTOM_LEFT_ROW_H1
    # the seams: row 10 of a top box is the vertical edge, column 17 of a left box the horizontal
    if not bottom:
        body[10] = [vertical(x, right, variant) for x in range(width)]
    if not right:
        for i in range(len(body)):
            body[i][17] = row_colour(i)
    if variant == NORMAL and bottom:
        for column, back in NORMAL_HOLES_RIGHT if right else NORMAL_HOLES_LEFT:
            body[len(body) - back][column] = NONE

    # The taller boxes' two extra rows are full rows in the colours of the vertical edges, so the
    # extra rows of a bottom box repeat row 10 of the top box above it.
    tall = (variant == NORMAL) != bottom
    extra = [[vertical(x, right, variant) for x in range(width)] for _ in range(2)] if tall else []
    return extra + body if bottom else body + extra


def cpp_colour(c):
    return "______" if c == NONE else f"0x{c:06X}"


def cpp_edges(values):
    return ", ".join(f"0x{c:06X}" for c in values)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_path = os.path.join(here, "..", "..", "controls", "button", "styles", "style10_art.h")
    parts = [HEADER]
    for variant, vname in enumerate(VARIANTS):
        for right in (False, True):
            for bottom in (False, True):
                rows = corner(variant, right, bottom)
                name = f"k{vname}{'Bottom' if bottom else 'Top'}{'Right' if right else 'Left'}"
                lines = [f"inline constexpr std::array<std::array<Color, {len(rows[0])}>, {len(rows)}> {name} = {{{{"]
                lines += ["    {" + ", ".join(cpp_colour(c) for c in r) + "}," for r in rows]
                lines.append("}};")
                parts.append("\n".join(lines))
        left = [edge(VERTICAL, str(x), variant) for x in range(18)]
        right_cols = [edge(VERTICAL, f"W-{17 - x}", variant) for x in range(17)]
        top = [edge(HORIZONTAL, str(y), variant) for y in range(12)]
        bottom_rows = [edge(HORIZONTAL, f"H-{11 - y}", variant) for y in range(11)]
        parts.append(
            f"// The {vname.lower()} variant's edges: columns 0 to 17 and W-17 to W-1, rows 0 to 11 and H-11 to H-1.\n"
            f"inline constexpr Color k{vname}Fill = 0x{FILL[variant]:06X};\n"
            f"inline constexpr std::array<Color, 18> k{vname}LeftColumns = {{{cpp_edges(left)}}};\n"
            f"inline constexpr std::array<Color, 17> k{vname}RightColumns = {{{cpp_edges(right_cols)}}};\n"
            f"inline constexpr std::array<Color, 12> k{vname}TopRows = {{{cpp_edges(top)}}};\n"
            f"inline constexpr std::array<Color, 11> k{vname}BottomRows = {{{cpp_edges(bottom_rows)}}};"
        )
    parts.append(FOOTER)
    with open(out_path, "w") as f:
        f.write("\n\n".join(parts) + "\n")


HEADER = """// Generated by tools/style10_art/generate.py: edit the generator, not this file.
//
// The pixel art of button style 10. One picture per corner box and variant, each row of a box as
// it stands on the button, left to right; ______ marks a place the box has no entry for, which is
// never drawn. Top boxes start at row 0, bottom boxes end at row H-1; left boxes start at column
// 0, right boxes at column W-17.
#pragma once

#include <array>

#include "color.h"

// clang-format off
namespace vl::style10 {

inline constexpr Color kNoEntry = 0xFF000000;
inline constexpr Color ______ = kNoEntry;"""

FOOTER = """}  // namespace vl::style10
// clang-format on"""

if __name__ == "__main__":
    main()
