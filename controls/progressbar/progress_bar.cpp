#include "progress_bar.h"

#include <QAccessible>
#include <QJsonValue>
#include <cmath>
#include <cstdint>
#include <limits>

#include "accessible.h"
#include "controls/progressbar/bar_primitives.h"
#include "syscolors.h"

namespace vl {
namespace {

constexpr vl::Color kDefaultColor = SysColorRef(COLOR_HIGHLIGHT);
constexpr int kDefaultBrushStyle = 4;
constexpr int kDefaultMax = 100;

// Colours are unsigned 32-bit values in the bag, so that a system-colour reference survives as
// the number it is.
QJsonValue ColorValue(vl::Color c) {
    return QJsonValue(static_cast<qint64>(c));
}

vl::Color ReadColor(const PropertyBag& bag, const QString& key, vl::Color def) {
    return static_cast<vl::Color>(bag.readInt(key, static_cast<int>(def)));
}

bool FitsInt(double v) {
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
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
    brushStyle_ = Style;
    notifyChanged(QStringLiteral("BrushStyle"));
}

void ProgressBar::SetColor(vl::Color lColor) {
    // A reference to no system colour translates to -1, which would paint the fill invisibly;
    // the bar keeps the colour it had instead.
    const vl::Color translated = progress::TranslateSysColor(lColor);
    if (translated != kInvalidColor) color_ = translated;
    DrawProgressBar();
}

void ProgressBar::SetFont(const QFont& fnt) {
    font_ = fnt;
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
    image_ = std::move(handle);
    notifyChanged(QStringLiteral("Image"));
    DrawProgressBar();
}

void ProgressBar::SetMax(int cMax) {
    max_ = cMax;
    notifyChanged(QStringLiteral("Max"));
}

void ProgressBar::SetMin(int cMin) {
    min_ = cMin;
    notifyChanged(QStringLiteral("Min"));
}

void ProgressBar::SetOrientation(int cOrientation) {
    orientation_ = cOrientation;
    notifyChanged(QStringLiteral("Orientation"));
    DrawProgressBar();
}

void ProgressBar::SetScrolling(int lScrolling) {
    scrolling_ = lScrolling;
    notifyChanged(QStringLiteral("Scrolling"));
    DrawProgressBar();
}

void ProgressBar::SetShowText(bool bShowText) {
    showText_ = bShowText;
    notifyChanged(QStringLiteral("ShowText"));
    DrawProgressBar();
}

int ProgressBar::Value() const {
    // The getter is no inverse of the setter once Min is not 0; with Min 0 both are exact.
    // A result beyond the int range (a huge percent times a huge Max) saturates.
    const double divisor = min_ > 0 ? min_ : 1;
    return RoundHalfEven(percent_ / 100.0 * max_ / divisor);
}

void ProgressBar::SetValue(int cValue) {
    // The product is a 32-bit one. Where it, or the rounded percent, leaves the 32-bit range,
    // or where Max is 0, the value cannot be mapped and the setter leaves everything as it was.
    const std::int64_t product = std::int64_t{cValue} * 100;
    if (!FitsInt(static_cast<double>(product)) || max_ == 0) return;
    const double percent = std::nearbyint(static_cast<double>(product) / max_ + min_);
    if (!FitsInt(percent)) return;
    percent_ = static_cast<int>(percent);
    DrawProgressBar();
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, Value());
        QAccessible::updateAccessibility(&event);
    }
}

// ---------------------------------------------------------------------------------------------
// Persistence

void ProgressBar::ReadProperties(const PropertyBag& bag) {
    // Every saved control has a font; one without gets a new default font.
    font_ = bag.readFont(QStringLiteral("Font"), QFont());
    brushStyle_ = bag.readInt(QStringLiteral("BrushStyle"), kDefaultBrushStyle);
    SetColor(ReadColor(bag, QStringLiteral("Color"), kDefaultColor));
    image_ = bag.readPicture(QStringLiteral("Image"));
    SetMax(bag.readInt(QStringLiteral("Max"), kDefaultMax));
    SetMin(bag.readInt(QStringLiteral("Min"), 0));
    SetOrientation(bag.readInt(QStringLiteral("Orientation"), 0));
    SetScrolling(bag.readInt(QStringLiteral("Scrolling"), 0));
    SetShowText(bag.readBool(QStringLiteral("ShowText"), false));
    SetValue(bag.readInt(QStringLiteral("Value"), 0));
}

void ProgressBar::WriteProperties(PropertyBag& bag) const {
    bag.writeFont(QStringLiteral("Font"), font_);
    bag.writeInt(QStringLiteral("BrushStyle"), brushStyle_, kDefaultBrushStyle);
    // The stored colour is explicit and so never equals the default reference: always written.
    bag.write(QStringLiteral("Color"), ColorValue(color_), ColorValue(kDefaultColor));
    if (image_ && image_->handle() != 0) bag.writePicture(QStringLiteral("Image"), image_);
    bag.writeInt(QStringLiteral("Max"), max_, kDefaultMax);
    bag.writeInt(QStringLiteral("Min"), min_, 0);
    bag.writeInt(QStringLiteral("Orientation"), orientation_, 0);
    bag.writeInt(QStringLiteral("Scrolling"), scrolling_, 0);
    bag.writeBool(QStringLiteral("ShowText"), showText_, false);
    bag.writeInt(QStringLiteral("Value"), percent_, 0);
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
