#pragma once

#include <QFont>
#include <QWidget>
#include <memory>

#include "color.h"
#include "controls/progressbar/fill_modes.h"
#include "controls/stored_property.h"
#include "picture.h"
#include "property_bag.h"
#include "surface.h"
#include "user_control.h"

namespace vl {

// The program's own progress bar. It keeps a fill percentage and a few appearance settings,
// keeps its design-time settings in a property bag, and paints itself completely on every
// change (DrawProgressBar) into an off-screen back buffer, which one block copy then puts on
// the control's own surface. It raises no events and takes no input.
class ProgressBar : public UserControl {
    Q_OBJECT

public:
    // The stored properties, one row each in the order they are read and written
    // (progress_bar.cpp), and what a change of each brings.
    using Property = StoredProperty<ProgressBar>;
    enum PropertyFlag : unsigned {
        // The host hears of the change.
        kNotify = 1u << 0,
        // The whole control is painted again.
        kRepaint = 1u << 1,
        // Read straight into the field, without anything else that a change brings.
        kReadQuietly = 1u << 2,
        // A system-colour reference is translated when it is set, so the stored colour is always
        // explicit; one that names no system colour leaves the colour as it was.
        kTranslated = 1u << 3,
        // Not written at all while it holds no picture.
        kPictureOnly = 1u << 4,
        // The value is mapped through Max and Min to the fill percentage, which is what is kept
        // and written; a value that cannot be mapped changes nothing at all.
        kAsPercent = 1u << 5,
        // Assistive technology hears of the new value, after the repaint.
        kAnnouncesValue = 1u << 6,
    };
    static const std::array<Property, 10> kProperties;

    explicit ProgressBar(QWidget* parent = nullptr);
    ~ProgressBar() override;

    // Hatch style of fill mode 7. There is no getter; a new style shows with the next paint.
    void SetBrushStyle(int Style);
    // Returns/sets the color of the ProgressBar. A system-colour reference is translated when
    // it is set, so the stored colour is always explicit; one that names no system colour
    // leaves the colour as it was.
    vl::Color Color() const { return color_; }
    void SetColor(vl::Color lColor);
    const QFont& Font() const { return font_; }
    void SetFont(const QFont& fnt);
    QWidget* hwnd() const { return hwnd_; }
    void SetHwnd(QWidget* chWnd);
    // Where every drawing routine draws: the back buffer when there is one, else the control's
    // own surface.
    Surface& hdc();
    // The surface given is ignored: this makes sure a back buffer of at least the control's
    // size exists and draws on it from now on.
    void SetHdc(Surface* cHdc);
    // The tile of fill mode 8; null for none.
    const PicturePtr& Image() const { return image_; }
    void SetImage(PicturePtr handle);
    int Max() const { return max_; }
    void SetMax(int cMax);
    int Min() const { return min_; }
    void SetMin(int cMin);
    // 0 horizontal, anything else vertical; only fill modes 0, 1 and 2 look at it.
    int Orientation() const { return orientation_; }
    void SetOrientation(int cOrientation);
    // The fill mode, 0 to 9; any other value paints as mode 1.
    int Scrolling() const { return scrolling_; }
    void SetScrolling(int lScrolling);
    bool ShowText() const { return showText_; }
    void SetShowText(bool bShowText);
    int Value() const;
    void SetValue(int cValue);

    // Paints the whole control.
    void DrawProgressBar();
    // A 1-pixel line from (X, Y) to the end point (Width, Height), which is not drawn.
    void DrawLine(int X, int Y, int Width, int Height, Surface& cHdc, vl::Color lColor);
    // Lines shading from lEndColor (left or top) to lStartcolor: columns X .. X + X2 when bH,
    // else rows Y .. Y + Y2. Both colour variables come back translated.
    void DrawGradient(vl::Color& lEndColor, vl::Color& lStartcolor, int X, int Y, int X2, int Y2,
                      Surface& hdc, bool bH);
    // Copies the back buffer to hdc; a size of 0 or less means the buffer's own.
    void pDraw(Surface& hdc, int xSrc, int ySrc, int WidthSrc, int HeightSrc, int xDst, int yDst);

    // The fill percentage every mode draws; at most 100 after any paint.
    int Percent() const { return percent_; }
    bool Buffered() const { return buffered_; }
    int BackBufferWidth() const { return bufferWidth_; }
    int BackBufferHeight() const { return bufferHeight_; }
    // The rectangles and layout values of the last paint.
    const progress::BarLayout& Layout() const { return layout_; }

protected:
    void ReadProperties(const PropertyBag& bag) override;
    void WriteProperties(PropertyBag& bag) const override;
    void OnResize() override;
    void OnTerminate() override;
    void OnScaleChange() override;

private:
    Surface* EnsureBackBuffer(int w, int h);
    void CreateBackBuffer(int w, int h);
    void ReleaseBackBuffer();

    // The one setter behind every property setter: does what a change of row I brings.
    template <std::size_t I, typename V>
    void setProperty(V value);
    template <typename Field>
    void change(const Property& row, Field field, StoredType<Field> value);
    // The value a change stores, where the row's flags convert it; none where the change is
    // refused as a whole.
    template <typename Field>
    std::optional<StoredType<Field>> converted(const Property& row, Field field,
                                               StoredType<Field> value) const;

    int percent_ = 0;
    int max_ = 0;
    int min_ = 0;
    vl::Color color_ = 0;
    int scrolling_ = 0;
    int orientation_ = 0;
    int brushStyle_ = 0;
    bool showText_ = false;
    PicturePtr image_;
    QFont font_;
    QWidget* hwnd_ = nullptr;
    std::unique_ptr<Surface> backBuffer_;
    int bufferWidth_ = 0;
    int bufferHeight_ = 0;
    bool buffered_ = false;
    progress::BarLayout layout_;
};

}  // namespace vl
