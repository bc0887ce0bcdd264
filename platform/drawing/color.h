#pragma once

#include <cmath>
#include <cstdint>

namespace vl {

// The platform's colour: 0x00BBGGRR, red in the low byte. A value with the top bit set is a
// reference to a system colour (0x80000000 + index) and must be translated before drawing.
using Color = std::uint32_t;

inline constexpr Color kSysColorFlag = 0x80000000u;
// What a failed translation or an out-of-surface pixel read gives.
inline constexpr Color kInvalidColor = 0xFFFFFFFFu;

constexpr Color Rgb(int r, int g, int b) {
    return static_cast<Color>(r & 0xFF) | (static_cast<Color>(g & 0xFF) << 8) |
           (static_cast<Color>(b & 0xFF) << 16);
}
constexpr int RedOf(Color c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int GreenOf(Color c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int BlueOf(Color c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

// The colours the drawing rules call by name rather than by value.
inline constexpr Color kBlack = Rgb(0, 0, 0);
inline constexpr Color kWhite = Rgb(255, 255, 255);
inline constexpr Color kSilver = Rgb(192, 192, 192);

constexpr bool IsSysColorRef(Color c) {
    return (c & kSysColorFlag) != 0;
}
constexpr Color SysColorRef(int index) {
    return kSysColorFlag | static_cast<Color>(index);
}

// Qt's 0xAARRGGBB, opaque, for the few places that hand a colour to Qt.
constexpr std::uint32_t ToQRgb(Color c) {
    return 0xFF000000u | (static_cast<std::uint32_t>(RedOf(c)) << 16) |
           (static_cast<std::uint32_t>(GreenOf(c)) << 8) | static_cast<std::uint32_t>(BlueOf(c));
}
constexpr Color FromQRgb(std::uint32_t argb) {
    return Rgb(static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
               static_cast<int>(argb & 0xFF));
}

// Every real-to-integer conversion of a drawing rule rounds half to even (2.5 -> 2, 3.5 -> 4).
// Values beyond the int range saturate (and NaN gives 0): converting them would be undefined,
// and a position that far off the surface draws the same either way.
// The rounding is the machine's own to nearest, which is to even unless someone changed the
// rounding mode (nothing in this program does): adding 1.5 * 2^52 leaves no bits below the
// units, and taking it away again gives the rounded value. Every channel of every shade comes
// through here, and nearbyint is a library call on the plain x86-64 instruction set.
inline int RoundHalfEven(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    constexpr double kUnits = 6755399441055744.0;
    return static_cast<int>((v + kUnits) - kUnits);
}

inline constexpr int kTwipsPerPixel = 15;
inline int TwipsToPixels(double twips) {
    return RoundHalfEven(twips / kTwipsPerPixel);
}
constexpr int PixelsToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}

}  // namespace vl
