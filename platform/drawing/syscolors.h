#pragma once

#include <array>

#include "color.h"

namespace vl {

// The system colour indices the controls use.
enum SysColorIndex : int {
    COLOR_WINDOW = 5,
    COLOR_HIGHLIGHT = 13,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_3DSHADOW = 16,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_3DHILIGHT = 20,
    COLOR_3DDKSHADOW = 21,
    COLOR_3DLIGHT = 22,
    COLOR_INFOTEXT = 23,
    COLOR_INFOBK = 24,
};

inline constexpr int kSysColorCount = 31;
using SysColorTable = std::array<Color, kSysColorCount>;

// The fixed table that tests and the render tool pin, so that every expected pixel is known.
SysColorTable ReferenceSysColors();

// The current value of system colour `index`; kInvalidColor for an index outside the table.
// Unless a table has been pinned, the values come from the application palette and are read
// again whenever the palette changes.
Color SysColor(int index);

// Pins the table (tests, the render tool). Pinned values never follow the palette.
void PinSysColors(const SysColorTable& table);
// Overrides one entry of the pinned table (pins the reference table first if nothing is pinned).
void PinSysColor(int index, Color value);
// Goes back to following the application palette.
void UnpinSysColors();

// Forgets the palette-derived table so the next read takes the palette afresh.
void InvalidateSysColors();

// A colour reference made explicit: an explicit colour comes back unchanged, 0x80000000 + index
// gives the current system colour, anything else fails. Returns false on failure.
bool TranslateColor(Color ref, Color* out);
// As above, with kInvalidColor (-1) for a failure.
Color TranslateColorOrInvalid(Color ref);
// The progress bar's kinder translation: only a value with the reference flag is translated (as
// above, failing for one that names no system colour); any other value, whatever its high byte,
// is taken as the colour it already is.
Color TranslateIfSysColorRef(Color c);

}  // namespace vl
