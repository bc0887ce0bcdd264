#include "progress_bar.h"

#include <QAccessible>
#include <cmath>
#include <cstdint>
#include <limits>

#include "accessible.h"
#include "controls/progressbar/bar_primitives.h"
#include "syscolors.h"

namespace vl {
namespace {

constexpr vl::Color kDefaultColor = SysColorRef(COLOR_HIGHLIGHT);
constexpr int kDefaultMax = 100;

bool FitsInt(double v) {
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

}  // namespace

// Every saved control has a font; one without gets a new default font. The stored colour is
// explicit and so never equals its default, a reference: it is always written.
// clang-format off
constexpr std::array<ProgressBar::Property, 10> ProgressBar::kProperties = {{
    //  name        bag key        field                       read default     write default    what a change brings
    {"Font",        "Font",        &ProgressBar::font_,        {},              kNoDefault,      0},
    {"BrushStyle",  "BrushStyle",  &ProgressBar::brushStyle_,  {4},             {4},             kNotify | kReadQuietly},
    {"Color",       "Color",       &ProgressBar::color_,       {kDefaultColor}, {kDefaultColor}, kTranslated | kRepaint},
    {"Image",       "Image",       &ProgressBar::image_,       kNoDefault,      kNoDefault,      kNotify | kRepaint | kReadQuietly | kPictureOnly},
    {"Max",         "Max",         &ProgressBar::max_,         {kDefaultMax},   {kDefaultMax},   kNotify},
    {"Min",         "Min",         &ProgressBar::min_,         {0},             {0},             kNotify},
    {"Orientation", "Orientation", &ProgressBar::orientation_, {0},             {0},             kNotify | kRepaint},
    {"Scrolling",   "Scrolling",   &ProgressBar::scrolling_,   {0},             {0},             kNotify | kRepaint},
    {"ShowText",    "ShowText",    &ProgressBar::showText_,    {false},         {false},         kNotify | kRepaint},
    {"Value",       "Value",       &ProgressBar::percent_,     {0},             {0},             kAsPercent | kRepaint | kAnnouncesValue},
}};
// clang-format on

namespace {

// A row of the table by its name, for the setters.
consteval std::size_t Row(std::string_view name) {
    return RowNamed(ProgressBar::kProperties, name);
}

}  // namespace

ProgressBar::ProgressBar(QWidget* parent) : UserControl(parent) {
    RegisterProgressBarAccessibility();
    font_ = QFont();
    setBackColor(kWhite);
    SetHdc(&surface());
    hwnd_ = this;
    max_ = kDefaultMax;
    min_ = 0;
    percent_ = 0;
    orientation_ = 0;
    scrolling_ = 0;
    color_ = progress::TranslateSysColor(kDefaultColor);
    DrawProgressBar();
}

ProgressBar::~ProgressBar() = default;

// ---------------------------------------------------------------------------------------------
// Properties

void ProgressBar::SetBrushStyle(int Style) {
    setProperty<Row("BrushStyle")>(Style);
}

void ProgressBar::SetColor(vl::Color lColor) {
    setProperty<Row("Color")>(lColor);
}

void ProgressBar::SetFont(const QFont& fnt) {
    setProperty<Row("Font")>(fnt);
}

void ProgressBar::SetHwnd(QWidget* chWnd) {
    hwnd_ = chWnd;
}

Surface& ProgressBar::hdc() {
    return backBuffer_ ? *backBuffer_ : surface();
}

void ProgressBar::SetHdc(Surface* /*cHdc*/) {
    if (EnsureBackBuffer(width(), height())) buffered_ = true;
}

void ProgressBar::SetImage(PicturePtr handle) {
    setProperty<Row("Image")>(std::move(handle));
}

void ProgressBar::SetMax(int cMax) {
    setProperty<Row("Max")>(cMax);
}

void ProgressBar::SetMin(int cMin) {
    setProperty<Row("Min")>(cMin);
}

void ProgressBar::SetOrientation(int cOrientation) {
    setProperty<Row("Orientation")>(cOrientation);
}

void ProgressBar::SetScrolling(int lScrolling) {
    setProperty<Row("Scrolling")>(lScrolling);
}

void ProgressBar::SetShowText(bool bShowText) {
    setProperty<Row("ShowText")>(bShowText);
}

int ProgressBar::Value() const {
    // The getter is no inverse of the setter once Min is not 0; with Min 0 both are exact.
    // A result beyond the int range (a huge percent times a huge Max) saturates.
    const double divisor = min_ > 0 ? min_ : 1;
    return RoundHalfEven(percent_ / 100.0 * max_ / divisor);
}

void ProgressBar::SetValue(int cValue) {
    setProperty<Row("Value")>(cValue);
}

template <std::size_t I, typename V>
void ProgressBar::setProperty(V value) {
    change(kProperties[I], std::get<kProperties[I].field.index()>(kProperties[I].field), std::move(value));
}

template <typename Field>
void ProgressBar::change(const Property& row, Field field, StoredType<Field> value) {
    const std::optional<StoredType<Field>> stored = converted(row, field, std::move(value));
    if (!stored) return;
    Store(*this, field, *stored);
    if (row.has(kNotify)) notifyChanged(QString::fromLatin1(row.name));
    if (row.has(kRepaint)) DrawProgressBar();
    if (row.has(kAnnouncesValue) && QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, Value());
        QAccessible::updateAccessibility(&event);
    }
}

template <typename Field>
std::optional<StoredType<Field>> ProgressBar::converted(const Property& row, Field field,
                                                        StoredType<Field> value) const {
    using T = StoredType<Field>;
    if constexpr (std::is_same_v<T, vl::Color>) {
        if (!row.has(kTranslated)) return value;
        // A reference to no system colour translates to -1, which would paint the fill
        // invisibly; the bar keeps the colour it had instead.
        const vl::Color translated = progress::TranslateSysColor(value);
        return translated != kInvalidColor ? translated : StoredValue(*this, field);
    } else if constexpr (std::is_same_v<T, int>) {
        if (!row.has(kAsPercent)) return value;
        // The product is a 32-bit one. Where it, or the rounded percent, leaves the 32-bit
        // range, or where Max is 0, the value cannot be mapped.
        const std::int64_t product = std::int64_t{value} * 100;
        if (!FitsInt(static_cast<double>(product)) || max_ == 0) return std::nullopt;
        const double percent = std::nearbyint(static_cast<double>(product) / max_ + min_);
        if (!FitsInt(percent)) return std::nullopt;
        return static_cast<int>(percent);
    } else {
        return value;
    }
}

// ---------------------------------------------------------------------------------------------
// Persistence

void ProgressBar::ReadProperties(const PropertyBag& bag) {
    for (const Property& row : kProperties) {
        std::visit(
            [&](auto field) {
                using T = StoredType<decltype(field)>;
                T value = ReadStored(bag, row.bagKey(), DefaultAs<T>(row.read));
                if (row.has(kReadQuietly)) {
                    Store(*this, field, std::move(value));
                } else {
                    change(row, field, std::move(value));
                }
            },
            row.field);
    }
}

void ProgressBar::WriteProperties(PropertyBag& bag) const {
    for (const Property& row : kProperties) {
        std::visit(
            [&](auto field) {
                using T = StoredType<decltype(field)>;
                const T& value = StoredValue(*this, field);
                if constexpr (std::is_same_v<T, PicturePtr>) {
                    if (row.has(kPictureOnly) && !(value && value->handle() != 0)) return;
                }
                std::optional<T> def;
                if (row.write.kind != StoredDefault::Kind::None) def = DefaultAs<T>(row.write);
                WriteStored(bag, row.bagKey(), value, def);
            },
            row.field);
    }
}

// ---------------------------------------------------------------------------------------------
// Lifecycle and back buffer

void ProgressBar::OnResize() {
    SetHdc(&surface());
    // The host has just cleared the persistent image to the new size and sends no paint request
    // of its own, so the control repaints here what that request would have.
    DrawProgressBar();
}

void ProgressBar::OnScaleChange() {
    // The buffer is copied to the control block for block, so it must have its resolution.
    if (backBuffer_) CreateBackBuffer(bufferWidth_, bufferHeight_);
    DrawProgressBar();
}

void ProgressBar::OnTerminate() {
    ReleaseBackBuffer();
}

Surface* ProgressBar::EnsureBackBuffer(int w, int h) {
    if (backBuffer_) {
        if (bufferHeight_ < h || bufferWidth_ < w) CreateBackBuffer(w, h);
    } else if (w > 0 && h > 0) {
        CreateBackBuffer(w, h);
    }
    return backBuffer_.get();
}

void ProgressBar::CreateBackBuffer(int w, int h) {
    ReleaseBackBuffer();
    // A fresh buffer is black, like a new display-compatible bitmap. A size the machine cannot
    // hold gives a null image: then there is no buffer and drawing goes to the control itself.
    auto buffer = std::make_unique<Surface>(w, h, kBlack, surface().scale());
    if (buffer->image().isNull()) return;
    backBuffer_ = std::move(buffer);
    bufferWidth_ = w;
    bufferHeight_ = h;
}

void ProgressBar::ReleaseBackBuffer() {
    backBuffer_.reset();
    bufferWidth_ = 0;
    bufferHeight_ = 0;
}

}  // namespace vl
