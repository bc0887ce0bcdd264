#include "button.h"

#include <QAccessible>
#include <QJsonValue>
#include <QKeySequence>
#include <QShortcutEvent>
#include <algorithm>
#include <array>
#include <utility>

#include "about_window.h"
#include "accessible.h"
#include "platform/api_registry.h"
#include "platform/syscolors.h"
#include "styles/label.h"
#include "styles/style_table.h"

namespace vl {
namespace {

// The control's own surface as designed: blue, Verdana 8.25 pt, 3300 x 1470 twips.
constexpr Color kDesignBackColor = Rgb(0, 0, 255);
constexpr double kDesignFontPoints = 8.25;
constexpr int kDesignWidthPx = 220;
constexpr int kDesignHeightPx = 98;

// A button is never smaller than this, in twips, either way.
constexpr int kMinExtentTwips = 300;

constexpr int kSpaceKey = 32;
constexpr int kTextInset = 4;

// Colours are unsigned 32-bit values in the bag, so that a system-colour reference survives as
// the number it is.
QJsonValue ColorValue(Color c) {
    return QJsonValue(static_cast<qint64>(c));
}

Color ReadColor(const PropertyBag& bag, const QString& key, Color def) {
    return static_cast<Color>(bag.readInt(key, static_cast<int>(def)));
}

void WriteColor(PropertyBag& bag, const QString& key, Color c, Color def) {
    bag.write(key, ColorValue(c), ColorValue(def));
}

}  // namespace

const std::array<Button::SystemColour, 6> Button::kSystemColours = {{
    {&Button::backColorProp_, COLOR_BTNFACE, "BackColor"},
    {&Button::highlightColor_, COLOR_HIGHLIGHT, "HighlightColor"},
    {&Button::fontColor_, COLOR_BTNTEXT, "FontColor"},
    {&Button::fontHighlightColor_, COLOR_BTNTEXT, "FontHighlightColor"},
    {&Button::toolTipBackColor_, COLOR_INFOBK, "ttBackColor"},
    {&Button::toolTipForeColor_, COLOR_INFOTEXT, "ttForeColor"},
}};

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
    style_ = NewStyle;
    notifyChanged(QStringLiteral("Style"));
    ResizeStep();
    Refresh();
}

void Button::SetCaption(const QString& NewCaption) {
    caption_ = NewCaption;
    grabMnemonic();
    notifyChanged(QStringLiteral("Caption"));
    ResizeStep();
    Refresh();
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void Button::SetIcon(PicturePtr NewIcon) {
    icon_ = std::move(NewIcon);
    notifyChanged(QStringLiteral("Icon"));
    ResizeStep();
    Refresh();
}

void Button::SetIconAlign(int NewIconAlign) {
    iconAlign_ = NewIconAlign;
    notifyChanged(QStringLiteral("IconAlign"));
    ResizeStep();
    Refresh();
}

void Button::SetIconSize(qint16 NewIconSize) {
    iconSize_ = NewIconSize;
    notifyChanged(QStringLiteral("IconSize"));
    ResizeStep();
    Refresh();
}

void Button::SetCaptionAlign(int NewCaptionAlign) {
    captionAlign_ = NewCaptionAlign;
    notifyChanged(QStringLiteral("CaptionAlign"));
    ResizeStep();
    Refresh();
}

void Button::SetNonThemeStyle(int NewNonThemeStyle) {
    nonThemeStyle_ = NewNonThemeStyle;
    notifyChanged(QStringLiteral("NonThemeStyle"));
    ResizeStep();
    Refresh();
}

void Button::SetEnabled(bool bEnabled) {
    buttonState_ = kStateNormal;
    enabled_ = bEnabled;
    Refresh();
    notifyChanged(QStringLiteral("Enabled"));
    // The host's flag follows last; while it is off the host delivers no input at all.
    setHostEnabled(bEnabled);
}

void Button::SetShowFocus(bool bShowFocus) {
    showFocus_ = bShowFocus;
    notifyChanged(QStringLiteral("ShowFocus"));
    Refresh();
}

void Button::SetUseCustomColors(bool bUseCustomColors) {
    useCustomColors_ = bUseCustomColors;
    notifyChanged(QStringLiteral("UseCustomColors"));
    Refresh();
}

void Button::SetBackColor(Color lBackColor) {
    backColorProp_ = lBackColor;
    keepOwnColour(&Button::backColorProp_);
    notifyChanged(QStringLiteral("BackColor"));
    Refresh();
}

void Button::SetHighlightColor(Color lHighlightColor) {
    highlightColor_ = lHighlightColor;
    keepOwnColour(&Button::highlightColor_);
    notifyChanged(QStringLiteral("HighlightColor"));
    Refresh();
}

void Button::SetFontColor(Color lFontColor) {
    fontColor_ = lFontColor;
    keepOwnColour(&Button::fontColor_);
    notifyChanged(QStringLiteral("FontColor"));
    Refresh();
}

void Button::SetFontHighlightColor(Color lFontHighlightColor) {
    fontHighlightColor_ = lFontHighlightColor;
    keepOwnColour(&Button::fontHighlightColor_);
    notifyChanged(QStringLiteral("FontHighlightColor"));
    Refresh();
}

void Button::SetToolTip(const QString& sToolTipText) {
    toolTip_ = sToolTipText;
    notifyChanged(QStringLiteral("ToolTipText"));
    Refresh();
}

void Button::SetToolTipTitle(const QString& sTooltipTitle) {
    toolTipTitle_ = sTooltipTitle;
    notifyChanged(QStringLiteral("TooltipTitle"));
    Refresh();
}

void Button::SetToolTipIcon(int lTooltipIcon) {
    toolTipIcon_ = lTooltipIcon;
    notifyChanged(QStringLiteral("TooltipIcon"));
    Refresh();
}

void Button::SetToolTipType(int lToolTipType) {
    toolTipType_ = lToolTipType;
    notifyChanged(QStringLiteral("ToolTipType"));
    Refresh();
}

void Button::SetToolTipBackColor(Color lToolTipBackColor) {
    toolTipBackColor_ = lToolTipBackColor;
    keepOwnColour(&Button::toolTipBackColor_);
    notifyChanged(QStringLiteral("ToolTipBackColor"));
    Refresh();
}

void Button::SetToolTipForeColor(Color lToolTipForeColor) {
    toolTipForeColor_ = lToolTipForeColor;
    keepOwnColour(&Button::toolTipForeColor_);
    notifyChanged(QStringLiteral("ToolTipForeColor"));
    Refresh();
}

void Button::SetFont(const QFont& newFont) {
    setControlFont(newFont);
    Refresh();
    notifyChanged(QStringLiteral("Font"));
}

void Button::SetButtonType(int newType) {
    buttonType_ = newType;
    notifyChanged(QStringLiteral("ButtonType"));
    // A toggle button that was switched on rests pressed; as a push button it has nothing
    // holding it down any more.
    if (buttonType_ != kToggleButton && buttonState_ == kStatePressed && !mouseHeld_ && !keyHeld_) {
        buttonState_ = restingState();
    }
    Refresh();
}

void Button::SetValue(bool newValue) {
    value_ = newValue;
    notifyChanged(QStringLiteral("Value"));
    // The paint puts a switched-on toggle button into the pressed look but never takes it out;
    // switched off from code, it would go on looking pressed.
    if (buttonType_ == kToggleButton && !value_ && buttonState_ == kStatePressed && !mouseHeld_ &&
        !keyHeld_) {
        buttonState_ = restingState();
    }
    Refresh();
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

    // "CaptionAlign" is read ahead of "IconAlign"; otherwise this is the order they are written.
    icon_ = bag.readPicture(QStringLiteral("Icon"));
    style_ = bag.readInt(QStringLiteral("Style"), 3);
    caption_ = bag.readString(QStringLiteral("Caption"), QStringLiteral("Kestrune"));
    grabMnemonic();
    iconSize_ = bag.readInt(QStringLiteral("IconSize"), 16);
    captionAlign_ = bag.readInt(QStringLiteral("CaptionAlign"), 0);
    iconAlign_ = bag.readInt(QStringLiteral("IconAlign"), 1);
    nonThemeStyle_ = bag.readInt(QStringLiteral("iNonThemeStyle"), 5);
    enabled_ = bag.readBool(QStringLiteral("Enabled"), true);
    showFocus_ = bag.readBool(QStringLiteral("ShowFocus"), false);
    useCustomColors_ = bag.readBool(QStringLiteral("USeCustomColors"), false);
    backColorProp_ = ReadColor(bag, QStringLiteral("BackColor"), SysColor(COLOR_BTNFACE));
    highlightColor_ = ReadColor(bag, QStringLiteral("HighlightColor"), SysColor(COLOR_HIGHLIGHT));
    fontColor_ = ReadColor(bag, QStringLiteral("FontColor"), SysColor(COLOR_BTNTEXT));
    fontHighlightColor_ = ReadColor(bag, QStringLiteral("FontHighlightColor"), SysColor(COLOR_BTNTEXT));
    toolTip_ = bag.readString(QStringLiteral("ToolTipText"), ToolTipText());
    toolTipTitle_ = bag.readString(QStringLiteral("Tooltiptitle"), QString());
    toolTipIcon_ = bag.readInt(QStringLiteral("ToolTipIcon"), 0);
    toolTipType_ = bag.readInt(QStringLiteral("ToolTipType"), 1);
    toolTipBackColor_ = ReadColor(bag, QStringLiteral("ttBackColor"), SysColor(COLOR_INFOBK));
    toolTipForeColor_ = ReadColor(bag, QStringLiteral("ttForeColor"), SysColor(COLOR_INFOTEXT));
    systemColours_ = 0;
    for (std::size_t i = 0; i < kSystemColours.size(); ++i) {
        if (!bag.contains(QString::fromLatin1(kSystemColours[i].key))) systemColours_ |= 1u << i;
    }
    setControlFont(bag.readFont(QStringLiteral("Font"), controlFont()));
    buttonType_ = bag.readInt(QStringLiteral("ButtonType"), 0);
    value_ = bag.readBool(QStringLiteral("Value"), false);
    // Drawn disabled is not enough: a stored disabled button must not take clicks either.
    setHostEnabled(enabled_);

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

void Button::WriteProperties(PropertyBag& bag) const {
    bag.writePicture(QStringLiteral("Icon"), icon_);
    bag.writeInt(QStringLiteral("Style"), style_, 3);
    bag.writeString(QStringLiteral("Caption"), caption_, QString());
    bag.writeInt(QStringLiteral("IconSize"), iconSize_, 16);
    bag.writeInt(QStringLiteral("IconAlign"), iconAlign_, 0);
    bag.writeInt(QStringLiteral("CaptionAlign"), captionAlign_, 0);
    bag.writeInt(QStringLiteral("iNonThemeStyle"), nonThemeStyle_, 5);
    bag.writeBool(QStringLiteral("Enabled"), enabled_, true);
    bag.writeBool(QStringLiteral("ShowFocus"), showFocus_, false);
    bag.writeBool(QStringLiteral("USeCustomColors"), useCustomColors_, false);
    WriteColor(bag, QStringLiteral("BackColor"), backColorProp_, SysColor(COLOR_BTNFACE));
    WriteColor(bag, QStringLiteral("HighlightColor"), highlightColor_, SysColor(COLOR_HIGHLIGHT));
    WriteColor(bag, QStringLiteral("FontColor"), fontColor_, SysColor(COLOR_BTNTEXT));
    WriteColor(bag, QStringLiteral("FontHighlightColor"), fontHighlightColor_, SysColor(COLOR_BTNTEXT));
    bag.writeString(QStringLiteral("ToolTipText"), toolTip_, ToolTipText());
    bag.writeString(QStringLiteral("Tooltiptitle"), toolTipTitle_);
    bag.writeInt(QStringLiteral("ToolTipIcon"), toolTipIcon_);
    bag.writeInt(QStringLiteral("ToolTipType"), toolTipType_);
    WriteColor(bag, QStringLiteral("ttBackColor"), toolTipBackColor_, SysColor(COLOR_INFOBK));
    WriteColor(bag, QStringLiteral("ttForeColor"), toolTipForeColor_, SysColor(COLOR_INFOTEXT));
    bag.writeFont(QStringLiteral("Font"), controlFont());
    bag.writeInt(QStringLiteral("ButtonType"), buttonType_, 0);
    bag.writeBool(QStringLiteral("Value"), value_, false);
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
        // A toggle button that is still off keeps looking pressed until the click switches it on.
        buttonState_ = (buttonType_ == kToggleButton && !value_) ? kStatePressed : kStateHot;
        Refresh();
    }
    lastMouseButton_ = button;
}

void Button::OnClick() {
    if (lastMouseButton_ == kLeftButton) Activate();
}

void Button::OnDblClick() {
    if (lastMouseButton_ == kLeftButton) OnMouseDown(kLeftButton, 0, 0);
}

void Button::OnKeyDown(int keyCode) {
    if (keyCode != kSpaceKey) return;
    OnMouseDown(kLeftButton, 0, 0);
    mouseHeld_ = false;
    keyHeld_ = true;
}

void Button::OnKeyPress(int charCode) {
    // The stroke activates here, whichever mouse button was released last.
    if (charCode == kSpaceKey) Activate();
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
    for (std::size_t i = 0; i < kSystemColours.size(); ++i) {
        if (systemColours_ & (1u << i)) this->*kSystemColours[i].field = SysColor(kSystemColours[i].index);
    }
}

void Button::keepOwnColour(Color Button::*field) {
    for (std::size_t i = 0; i < kSystemColours.size(); ++i) {
        if (kSystemColours[i].field == field) systemColours_ &= ~(1u << i);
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
