#include "button.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QShortcutEvent>
#include <algorithm>
#include <array>
#include <utility>

#include "about_window.h"
#include "accessible.h"
#include "api_registry.h"
#include "styles/label.h"
#include "styles/style_table.h"
#include "syscolors.h"

namespace vl {
namespace {

// Sees, while it lives, whether a release of the space bar reaches anything but `button`.
class SpaceReleaseWatch : public QObject {
public:
    explicit SpaceReleaseWatch(QObject* button) : button_(button) { qApp->installEventFilter(this); }
    ~SpaceReleaseWatch() override { qApp->removeEventFilter(this); }
    bool releasedElsewhere() const { return elsewhere_; }

protected:
    bool eventFilter(QObject* target, QEvent* e) override {
        if (e->type() == QEvent::KeyRelease && target != button_) {
            const auto* key = static_cast<QKeyEvent*>(e);
            if (key->key() == Qt::Key_Space && !key->isAutoRepeat()) elsewhere_ = true;
        }
        return false;
    }

private:
    QObject* button_;
    bool elsewhere_ = false;
};

// The control's own surface as designed: blue, Verdana 8.25 pt, 3300 x 1470 twips.
constexpr Color kDesignBackColor = Rgb(0, 0, 255);
constexpr double kDesignFontPoints = 8.25;
constexpr int kDesignWidthPx = 220;
constexpr int kDesignHeightPx = 98;

// A button is never smaller than this, in twips, either way.
constexpr int kMinExtentTwips = 300;

constexpr int kSpaceKey = 32;
constexpr int kTextInset = 4;

}  // namespace

// The spelling of each bag key is the one saved designs carry; the bag matches keys without
// regard to case. The name is the one PropertyChanged announces.
// clang-format off
constexpr std::array<Button::Property, 23> Button::kProperties = {{
    //  name               bag key               field                         read default                 write default                what else a change brings
    {"Icon",               "Icon",               &Button::icon_,               kNoDefault,                  kNoDefault,                  kResizeStep},
    {"Style",              "Style",              &Button::style_,              {3},                         {3},                         kResizeStep},
    {"Caption",            "Caption",            &Button::caption_,            {.text = "Kestrune"},        {},                          kMnemonic | kResizeStep | kAnnouncesName},
    {"IconSize",           "IconSize",           &Button::iconSize_,           {16},                        {16},                        kResizeStep | kSixteenBits},
    {"IconAlign",          "IconAlign",          &Button::iconAlign_,          {1},                         {0},                         kResizeStep},
    {"CaptionAlign",       "CaptionAlign",       &Button::captionAlign_,       {0},                         {0},                         kResizeStep | kReadFirst},
    {"NonThemeStyle",      "iNonThemeStyle",     &Button::nonThemeStyle_,      {5},                         {5},                         kResizeStep},
    {"Enabled",            "Enabled",            &Button::enabled_,            {true},                      {true},                      kRestsNormal | kRepaintFirst | kHostEnabled},
    {"ShowFocus",          "ShowFocus",          &Button::showFocus_,          {false},                     {false},                     0},
    {"UseCustomColors",    "USeCustomColors",    &Button::useCustomColors_,    {false},                     {false},                     0},
    {"BackColor",          "BackColor",          &Button::backColorProp_,      FromSystem(COLOR_BTNFACE),   FromSystem(COLOR_BTNFACE),   0},
    {"HighlightColor",     "HighlightColor",     &Button::highlightColor_,     FromSystem(COLOR_HIGHLIGHT), FromSystem(COLOR_HIGHLIGHT), 0},
    {"FontColor",          "FontColor",          &Button::fontColor_,          FromSystem(COLOR_BTNTEXT),   FromSystem(COLOR_BTNTEXT),   0},
    {"FontHighlightColor", "FontHighlightColor", &Button::fontHighlightColor_, FromSystem(COLOR_BTNTEXT),   FromSystem(COLOR_BTNTEXT),   0},
    {"ToolTipText",        "ToolTipText",        &Button::toolTip_,            kFromHost,                   kFromHost,                   0},
    {"TooltipTitle",       "Tooltiptitle",       &Button::toolTipTitle_,       {},                          kNoDefault,                  0},
    {"TooltipIcon",        "ToolTipIcon",        &Button::toolTipIcon_,        {0},                         kNoDefault,                  0},
    {"ToolTipType",        "ToolTipType",        &Button::toolTipType_,        {1},                         kNoDefault,                  0},
    {"ToolTipBackColor",   "ttBackColor",        &Button::toolTipBackColor_,   FromSystem(COLOR_INFOBK),    FromSystem(COLOR_INFOBK),    0},
    {"ToolTipForeColor",   "ttForeColor",        &Button::toolTipForeColor_,   FromSystem(COLOR_INFOTEXT),  FromSystem(COLOR_INFOTEXT),  0},
    {"Font",               "Font",               HostFont{},                   kFromHost,                   kNoDefault,                  kRepaintFirst},
    {"ButtonType",         "ButtonType",         &Button::buttonType_,         {0},                         {0},                         kReleasesAsPush},
    {"Value",              "Value",              &Button::value_,              {false},                     {false},                     kReleasesWhenOff},
}};
// clang-format on

namespace {

// A row of the table by its name, for the setters.
consteval std::size_t Row(std::string_view name) {
    return RowNamed(Button::kProperties, name);
}

// The rows in the order ReadProperties reads them: as they are written, but with a row marked
// kReadFirst ahead of the one above it.
constexpr auto kReadOrder = [] {
    std::array<std::size_t, Button::kProperties.size()> order{};
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    for (std::size_t i = 1; i < order.size(); ++i) {
        if (Button::kProperties[i].has(Button::kReadFirst)) std::swap(order[i - 1], order[i]);
    }
    return order;
}();

bool FollowsSystem(const Button::Property& row) {
    return row.read.kind == StoredDefault::Kind::SystemColour;
}

}  // namespace

Button::Button(QWidget* parent) : UserControl(parent) {
    RegisterButtonAccessibility();
    setBackColor(kDesignBackColor);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(kDesignFontPoints);
    setControlFont(font);
    surface().setBkMode(bk_mode::kTransparent);
    resize(kDesignWidthPx, kDesignHeightPx);
    m_About = new AboutWindow(this, Version());
}

Button::~Button() = default;

// ---------------------------------------------------------------------------------------------
// Properties

void Button::SetStyle(int NewStyle) {
    setProperty<Row("Style")>(NewStyle);
}

void Button::SetCaption(const QString& NewCaption) {
    setProperty<Row("Caption")>(NewCaption);
}

void Button::SetIcon(PicturePtr NewIcon) {
    setProperty<Row("Icon")>(std::move(NewIcon));
}

void Button::SetIconAlign(int NewIconAlign) {
    setProperty<Row("IconAlign")>(NewIconAlign);
}

void Button::SetIconSize(qint16 NewIconSize) {
    setProperty<Row("IconSize")>(NewIconSize);
}

void Button::SetCaptionAlign(int NewCaptionAlign) {
    setProperty<Row("CaptionAlign")>(NewCaptionAlign);
}

void Button::SetNonThemeStyle(int NewNonThemeStyle) {
    setProperty<Row("NonThemeStyle")>(NewNonThemeStyle);
}

void Button::SetEnabled(bool bEnabled) {
    setProperty<Row("Enabled")>(bEnabled);
}

void Button::SetShowFocus(bool bShowFocus) {
    setProperty<Row("ShowFocus")>(bShowFocus);
}

void Button::SetUseCustomColors(bool bUseCustomColors) {
    setProperty<Row("UseCustomColors")>(bUseCustomColors);
}

void Button::SetBackColor(Color lBackColor) {
    setProperty<Row("BackColor")>(lBackColor);
}

void Button::SetHighlightColor(Color lHighlightColor) {
    setProperty<Row("HighlightColor")>(lHighlightColor);
}

void Button::SetFontColor(Color lFontColor) {
    setProperty<Row("FontColor")>(lFontColor);
}

void Button::SetFontHighlightColor(Color lFontHighlightColor) {
    setProperty<Row("FontHighlightColor")>(lFontHighlightColor);
}

void Button::SetToolTip(const QString& sToolTipText) {
    setProperty<Row("ToolTipText")>(sToolTipText);
}

void Button::SetToolTipTitle(const QString& sTooltipTitle) {
    setProperty<Row("TooltipTitle")>(sTooltipTitle);
}

void Button::SetToolTipIcon(int lTooltipIcon) {
    setProperty<Row("TooltipIcon")>(lTooltipIcon);
}

void Button::SetToolTipType(int lToolTipType) {
    setProperty<Row("ToolTipType")>(lToolTipType);
}

void Button::SetToolTipBackColor(Color lToolTipBackColor) {
    setProperty<Row("ToolTipBackColor")>(lToolTipBackColor);
}

void Button::SetToolTipForeColor(Color lToolTipForeColor) {
    setProperty<Row("ToolTipForeColor")>(lToolTipForeColor);
}

void Button::SetFont(const QFont& newFont) {
    setProperty<Row("Font")>(newFont);
}

void Button::SetButtonType(int newType) {
    setProperty<Row("ButtonType")>(newType);
}

void Button::SetValue(bool newValue) {
    setProperty<Row("Value")>(newValue);
}

template <std::size_t I, typename V>
void Button::setProperty(V value) {
    const Property& row = kProperties[I];
    static_assert(!kProperties[I].has(kSixteenBits) || std::is_same_v<V, qint16>,
                  "a 16-bit property takes 16-bit values");
    if (row.has(kRestsNormal)) buttonState_ = kStateNormal;
    Store(*this, std::get<kProperties[I].field.index()>(kProperties[I].field), std::move(value));
    if (row.has(kMnemonic)) grabMnemonic();
    // A colour given a value of its own no longer follows the system.
    if (FollowsSystem(row)) systemColours_ &= ~(1u << I);
    if (row.has(kRepaintFirst)) Refresh();
    notifyChanged(QString::fromLatin1(row.name));
    passToHost(row);
    if (row.has(kResizeStep)) ResizeStep();
    // A toggle button that was switched on rests pressed; as a push button it has nothing
    // holding it down any more.
    if (row.has(kReleasesAsPush) && buttonType_ != kToggleButton) releaseUnheldPress();
    // The paint puts a switched-on toggle button into the pressed look but never takes it out;
    // switched off from code, it would go on looking pressed.
    if (row.has(kReleasesWhenOff) && buttonType_ == kToggleButton && !value_) releaseUnheldPress();
    if (!row.has(kRepaintFirst)) Refresh();
    if (row.has(kAnnouncesName) && QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void Button::passToHost(const Property& row) {
    // While the host's flag is off it delivers no input at all.
    if (row.has(kHostEnabled)) setHostEnabled(enabled_);
}

void Button::releaseUnheldPress() {
    if (buttonState_ == kStatePressed && !mouseHeld_ && !keyHeld_) buttonState_ = restingState();
}

template <typename Field>
StoredType<Field> Button::defaultOf(const StoredDefault& d) const {
    using T = StoredType<Field>;
    if constexpr (std::is_same_v<T, QString>) {
        if (d.kind == StoredDefault::Kind::Host) return ToolTipText();
    } else if constexpr (std::is_same_v<T, QFont>) {
        if (d.kind == StoredDefault::Kind::Host) return controlFont();
    } else if constexpr (std::is_same_v<T, Color>) {
        if (d.kind == StoredDefault::Kind::SystemColour) return SysColor(static_cast<int>(d.number));
    }
    return DefaultAs<T>(d);
}

// ---------------------------------------------------------------------------------------------
// Persistence

void Button::InitProperties() {
    style_ = 0;
    caption_ = Name();
    grabMnemonic();
    iconSize_ = 16;
    icon_ = std::make_shared<Picture>();
    showFocus_ = false;
    useCustomColors_ = false;
    textFormat_ = text_format::kWordBreak | text_format::kCenter;
    enabled_ = true;
    backColorProp_ = TranslateColorOrInvalid(SysColorRef(COLOR_BTNFACE));
    highlightColor_ = TranslateColorOrInvalid(SysColorRef(COLOR_HIGHLIGHT));
    fontColor_ = TranslateColorOrInvalid(SysColorRef(COLOR_BTNTEXT));
    fontHighlightColor_ = TranslateColorOrInvalid(SysColorRef(COLOR_BTNTEXT));
    aboutBaseStyle_ = m_About->WindowStyle();
}

void Button::ReadProperties(const PropertyBag& bag) {
    buttonState_ = kStateNormal;
    systemColours_ = 0;
    for (const std::size_t i : kReadOrder) readProperty(bag, i);
    // Drawn disabled is not enough: a stored disabled button must not take clicks either. The
    // host follows once everything is read.
    for (const Property& row : kProperties) passToHost(row);

    if (!UserMode()) return;
    canTrackLeave_ = true;
    useUser32Tracking_ = ApiFunctionExists(QStringLiteral("TrackMouseEvent"), QStringLiteral("User32"));
    if (!useUser32Tracking_ &&
        !ApiFunctionExists(QStringLiteral("_TrackMouseEvent"), QStringLiteral("Comctl32"))) {
        canTrackLeave_ = false;
        return;
    }
    InstallMessageHook(this);
    for (const qint32 uMsg : {WM_MOUSEMOVE, WM_MOUSELEAVE, WM_THEMECHANGED, WM_SYSCOLORCHANGE}) {
        WatchMessage(this, uMsg, kWatchAfter);
    }
}

void Button::readProperty(const PropertyBag& bag, std::size_t i) {
    const Property& row = kProperties[i];
    const QString key = row.bagKey();
    std::visit(
        [&](auto field) { Store(*this, field, ReadStored(bag, key, defaultOf<decltype(field)>(row.read))); },
        row.field);
    if (row.has(kMnemonic)) grabMnemonic();
    // A colour the design left to the system follows the system from now on.
    if (FollowsSystem(row) && !bag.contains(key)) systemColours_ |= 1u << i;
}

void Button::WriteProperties(PropertyBag& bag) const {
    for (const Property& row : kProperties) {
        std::visit(
            [&](auto field) {
                std::optional<StoredType<decltype(field)>> def;
                if (row.write.kind != StoredDefault::Kind::None) def = defaultOf<decltype(field)>(row.write);
                WriteStored(bag, row.bagKey(), StoredValue(*this, field), def);
            },
            row.field);
    }
}

// ---------------------------------------------------------------------------------------------
// Interaction

void Button::OnMouseDown(int button, int, int) {
    if (button != kLeftButton) return;
    mouseHeld_ = true;
    buttonState_ = kStatePressed;
    Refresh();
}

void Button::OnMouseUp(int button, int, int) {
    if (button == kLeftButton) {
        mouseHeld_ = false;
        // A toggle button that is still off keeps looking pressed until the click switches it on;
        // the second press of a double click raises no click, so its release shows the value.
        const bool clickFollows = !std::exchange(secondPress_, false);
        buttonState_ = (buttonType_ == kToggleButton && !value_ && clickFollows) ? kStatePressed : kStateHot;
        Refresh();
    }
    lastMouseButton_ = button;
}

void Button::OnClick() {
    if (lastMouseButton_ == kLeftButton) Activate();
}

void Button::OnDblClick() {
    if (lastMouseButton_ != kLeftButton) return;
    OnMouseDown(kLeftButton, 0, 0);
    secondPress_ = true;
}

void Button::OnKeyDown(int keyCode) {
    if (keyCode != kSpaceKey) return;
    OnMouseDown(kLeftButton, 0, 0);
    mouseHeld_ = false;
    keyHeld_ = true;
}

void Button::OnKeyPress(int charCode) {
    // The stroke activates here, whichever mouse button was released last.
    if (charCode != kSpaceKey) return;
    // What the click opens (a message box, as every Save does) may take the key's release while
    // this button keeps the focus, as where no window manager activates the box: the press
    // then ends with the click, or the button would rest pressed.
    SpaceReleaseWatch watch(this);
    QPointer<Button> self(this);
    Activate();
    if (self && watch.releasedElsewhere() && keyHeld_) {
        dropKeyboardPress();
        Refresh();
    }
}

void Button::OnKeyUp(int keyCode) {
    if (keyCode != kSpaceKey) return;
    keyHeld_ = false;
    OnMouseUp(kLeftButton, 0, 0);
    // The stroke switched a toggle button already at the key press, so the release shows what
    // came of it: switched off, it rests hot as it does after a click, not pressed.
    if (buttonType_ == kToggleButton && !value_ && buttonState_ == kStatePressed) {
        buttonState_ = kStateHot;
        Refresh();
    }
}

void Button::dropKeyboardPress() {
    if (!keyHeld_) return;
    keyHeld_ = false;
    buttonState_ = restingState();
}

void Button::OnGotFocus() {
    hasFocus_ = true;
    Refresh();
}

void Button::OnLostFocus() {
    // The release of a space bar pressed here goes wherever the focus went (a message box that
    // the click opened, as every Save does), so the press ends now.
    dropKeyboardPress();
    hasFocus_ = false;
    Refresh();
}

void Button::OnWindowDeactivate() {
    if (!keyHeld_) return;
    dropKeyboardPress();
    Refresh();
}

void Button::OnExitFocus() {
    hasFocus_ = false;
    Refresh();
}

void Button::Activate() {
    if (buttonType_ == kToggleButton) {
        value_ = !value_;
        buttonState_ = kStateHot;
        Refresh();
    }
    emit Click();
}

void Button::OnShow() {
    // The control shows the container's tooltip text itself, so the container must not show
    // its own as well.
    toolTip_ = ToolTipText();
    setToolTipText(QString());
    Refresh();
}

void Button::OnHide() {
    setToolTipText(toolTip_);
}

void Button::OnTerminate() {
    RemoveMessageHooks();
}

// ---------------------------------------------------------------------------------------------
// Hover

void Button::zSubclass_Proc(bool, bool&, qint32&, qint32& lng_hWnd, qint32& uMsg, qint32&, qint32&) {
    switch (uMsg) {
        case WM_SYSCOLORCHANGE:
        case WM_THEMECHANGED:
            followSystemColours();
            Refresh();
            break;
        case WM_MOUSEMOVE:
            // The first movement after the pointer came in is the entry; the rest wait for the
            // leave.
            if (mouseInside_) break;
            mouseInside_ = true;
            RequestMouseLeave(lng_hWnd);
            buttonState_ = kStateHot;
            Refresh();
            emit MouseEnter();
            CreateTipWindow();
            break;
        case WM_MOUSELEAVE:
            mouseInside_ = false;
            buttonState_ = kStateNormal;
            Refresh();
            emit MouseLeave();
            break;
        default:
            break;
    }
}

void Button::followSystemColours() {
    // A design that left a colour to the system means the system's colour as it is now: drawn
    // with its own colours, a button whose caption was read as black at start must not keep it
    // black on a dark palette switched to since.
    for (std::size_t i = 0; i < kProperties.size(); ++i) {
        if (!(systemColours_ & (1u << i))) continue;
        this->*std::get<Color Button::*>(kProperties[i].field) =
            SysColor(static_cast<int>(kProperties[i].read.number));
    }
}

void Button::RequestMouseLeave(qint32 lng_hWnd) {
    if (!canTrackLeave_) return;
    // Both services take the same request; the user32 one is preferred where it exists.
    const TrackMouseEventRecord request{
        .cbSize = kTrackMouseEventRecordSize, .dwFlags = TME_LEAVE, .hwndTrack = lng_hWnd, .dwHoverTime = 0};
    TrackMouseEvent(request);
}

// ---------------------------------------------------------------------------------------------
// Geometry

void Button::OnResize() {
    ResizeStep();
}

void Button::ResizeStep() {
    // Each enlargement raises Resize again, which runs a whole nested step at the new size
    // before this one goes on.
    const int minPx = TwipsToPixels(kMinExtentTwips);
    if (PixelsToTwips(width()) < kMinExtentTwips) resize(minPx, height());
    if (PixelsToTwips(height()) < kMinExtentTwips) resize(width(), minPx);

    const int w = RoundHalfEven(ScaleWidth());
    const int h = RoundHalfEven(ScaleHeight());
    // While Qt is still showing the control it delivers no nested Resize for the enlargement
    // above, so the surface would keep the old, too small size.
    if (surface().width() != w || surface().height() != h) surface().resize(w, h, backColor());
    clientRect_ = {0, 0, w, h};
    textRect_ = {kTextInset, kTextInset, w - kTextInset, h - kTextInset};

    switch (captionAlign_) {
        case 0:
            textFormat_ = text_format::kSingleLine | text_format::kVCenter | text_format::kCenter;
            break;
        case 1:
            textFormat_ = text_format::kSingleLine | text_format::kVCenter;
            break;
        case 2:
            textFormat_ = text_format::kSingleLine | text_format::kVCenter | text_format::kRight;
            break;
        case 3:
            textFormat_ = text_format::kSingleLine | text_format::kCenter;
            break;
        case 4:
            textFormat_ = text_format::kSingleLine | text_format::kBottom | text_format::kCenter;
            break;
        default:
            // An unknown placement keeps whatever format the caption had.
            break;
    }

    BuildWindowRegion();
    Refresh();
}

void Button::BuildWindowRegion() {
    windowRegion_ =
        WindowShapeOf(ButtonStyleOf(style_), RoundHalfEven(ScaleWidth()), RoundHalfEven(ScaleHeight()));
    setShape(windowRegion_);
}

// ---------------------------------------------------------------------------------------------
// Painting

void Button::Refresh() {
    Cls();
    if (!UserMode() && ButtonStyleOf(style_).designerShowsHot) buttonState_ = kStateHot;
    if (buttonType_ == kToggleButton && value_) buttonState_ = kStatePressed;
    if (!enabled_) {
        buttonState_ = kStateDisabled;
        setBackColor(SysColor(COLOR_BTNFACE));
    }

    ButtonLook look = currentLook();
    const FaceResult face = DrawFace(look, surface());
    if (face.backColor) keepBackColor(*face.backColor);
    // The icon keeps the margin of the style the face was drawn in, but a face that handed the
    // control over to another style has that style's icon look from this paint on.
    const int iconMargin = ButtonStyleOf(look.style).iconMargin;
    if (face.style) style_ = look.style = *face.style;

    DrawCaption(look, surface());
    DrawIcon(look, surface(), iconMargin);
    present();

    if (buttonState_ != announcedState_ && QAccessible::isActive()) {
        QAccessible::State changed;
        changed.pressed = changed.hotTracked = changed.disabled = changed.checked = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
    announcedState_ = buttonState_;
}

void Button::grabMnemonic() {
    if (mnemonicId_) releaseShortcut(std::exchange(mnemonicId_, 0));
    const QKeySequence key = QKeySequence::mnemonic(caption_);
    if (!key.isEmpty()) mnemonicId_ = grabShortcut(key);
}

bool Button::event(QEvent* e) {
    if (e->type() == QEvent::Shortcut && static_cast<QShortcutEvent*>(e)->shortcutId() == mnemonicId_) {
        // The mnemonic works like a click from the keyboard: the button takes the focus and is
        // pressed once. Two buttons sharing a letter take turns at the focus instead.
        if (!isEnabled()) return true;
        setFocus(Qt::ShortcutFocusReason);
        if (!static_cast<QShortcutEvent*>(e)->isAmbiguous()) Press();
        return true;
    }
    return UserControl::event(e);
}

void Button::Press() {
    // As the input paths: a disabled button takes no press.
    if (!enabled_) return;
    OnKeyDown(kSpaceKey);
    OnKeyPress(kSpaceKey);
    OnKeyUp(kSpaceKey);
}

ButtonLook Button::currentLook() const {
    return ButtonLook{
        .style = style_,
        .nonThemeStyle = nonThemeStyle_,
        .state = buttonState_,
        .hasFocus = hasFocus_,
        .showFocus = showFocus_,
        .useCustomColors = useCustomColors_,
        .clientRect = clientRect_,
        .textRect = textRect_,
        .width = RoundHalfEven(ScaleWidth()),
        .height = RoundHalfEven(ScaleHeight()),
        .scaleWidth = ScaleWidth(),
        .scaleHeight = ScaleHeight(),
        .backColor = backColorProp_,
        .highlightColor = highlightColor_,
        .fontColor = fontColor_,
        .fontHighlightColor = fontHighlightColor_,
        .caption = caption_,
        .textFormat = textFormat_,
        .icon = icon_,
        .iconSize = iconSize_,
        .iconAlign = iconAlign_,
        .theme = ThemeTargetOf(*this),
    };
}

}  // namespace vl
