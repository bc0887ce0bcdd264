#pragma once

#include <QFont>
#include <QPointer>
#include <QString>
#include <array>

#include "color.h"
#include "controls/stored_property.h"
#include "message_hook.h"
#include "picture.h"
#include "property_bag.h"
#include "region.h"
#include "styles/face.h"
#include "surface.h"
#include "tip_window.h"
#include "user_control.h"

namespace vl {

class AboutWindow;

// The program's own push button. It draws itself completely from its fields on every change
// (Refresh), in one of eleven styles, and keeps its design-time settings in a property bag.
//
// Button states: 1 normal, 2 hot, 3 pressed, 4 disabled; 0 only in a new instance before any
// event. The numbers are the theme's push-button states and are handed to it as they are.
class Button : public UserControl, public MessageHookClient {
    Q_OBJECT

public:
    static constexpr int kStateNone = button_state::kNone;
    static constexpr int kStateNormal = button_state::kNormal;
    static constexpr int kStateHot = button_state::kHot;
    static constexpr int kStatePressed = button_state::kPressed;
    static constexpr int kStateDisabled = button_state::kDisabled;

    // ButtonType 1 is a toggle button; any other value a push button.
    static constexpr int kToggleButton = 1;

    // The stored properties, one row each in the order they are written (button.cpp). Every
    // change of one is announced to the host and repainted; the flags say what else goes with it.
    using Property = StoredProperty<Button>;
    enum PropertyFlag : unsigned {
        // The layout depends on it: the resize step runs before the repaint.
        kResizeStep = 1u << 0,
        // Repainted before the host hears of the change.
        kRepaintFirst = 1u << 1,
        // The button goes back to its normal state before the change.
        kRestsNormal = 1u << 2,
        // The host's enabled flag follows the value, last of all.
        kHostEnabled = 1u << 3,
        // The caption's mnemonic is taken again.
        kMnemonic = 1u << 4,
        // Assistive technology hears of the new name.
        kAnnouncesName = 1u << 5,
        // Read ahead of the row above it.
        kReadFirst = 1u << 6,
        // A 16-bit property kept in a 32-bit field: a larger stored value reads back truncated.
        kSixteenBits = 1u << 7,
        // Made a push button, a pressed look that nothing holds down any more ends.
        kReleasesAsPush = 1u << 8,
        // A toggle button switched off no longer looks pressed, unless something holds it down.
        kReleasesWhenOff = 1u << 9,
    };
    static const std::array<Property, 23> kProperties;

    explicit Button(QWidget* parent = nullptr);
    ~Button() override;

    int Style() const { return style_; }
    void SetStyle(int NewStyle);
    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& NewCaption);
    const PicturePtr& Icon() const { return icon_; }
    void SetIcon(PicturePtr NewIcon);
    int IconAlign() const { return iconAlign_; }
    void SetIconAlign(int NewIconAlign);
    // A 16-bit property kept in a 32-bit field: a larger stored value reads back truncated.
    qint16 IconSize() const { return static_cast<qint16>(iconSize_); }
    void SetIconSize(qint16 NewIconSize);
    int CaptionAlign() const { return captionAlign_; }
    void SetCaptionAlign(int NewCaptionAlign);
    int NonThemeStyle() const { return nonThemeStyle_; }
    void SetNonThemeStyle(int NewNonThemeStyle);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool bEnabled);
    bool ShowFocus() const { return showFocus_; }
    void SetShowFocus(bool bShowFocus);
    bool UseCustomColors() const { return useCustomColors_; }
    void SetUseCustomColors(bool bUseCustomColors);
    Color BackColor() const { return backColorProp_; }
    void SetBackColor(Color lBackColor);
    Color HighlightColor() const { return highlightColor_; }
    void SetHighlightColor(Color lHighlightColor);
    Color FontColor() const { return fontColor_; }
    void SetFontColor(Color lFontColor);
    Color FontHighlightColor() const { return fontHighlightColor_; }
    void SetFontHighlightColor(Color lFontHighlightColor);
    const QString& ToolTip() const { return toolTip_; }
    void SetToolTip(const QString& sToolTipText);
    const QString& ToolTipTitle() const { return toolTipTitle_; }
    void SetToolTipTitle(const QString& sTooltipTitle);
    int ToolTipIcon() const { return toolTipIcon_; }
    void SetToolTipIcon(int lTooltipIcon);
    int ToolTipType() const { return toolTipType_; }
    void SetToolTipType(int lToolTipType);
    Color ToolTipBackColor() const { return toolTipBackColor_; }
    void SetToolTipBackColor(Color lToolTipBackColor);
    Color ToolTipForeColor() const { return toolTipForeColor_; }
    void SetToolTipForeColor(Color lToolTipForeColor);
    // The font lives on the host; the button keeps no copy of its own.
    QFont Font() const { return controlFont(); }
    void SetFont(const QFont& newFont);
    int ButtonType() const { return buttonType_; }
    void SetButtonType(int newType);
    bool Value() const { return value_; }
    void SetValue(bool newValue);

    // Redraws the whole control from its fields.
    void Refresh();
    // Activates the button as a stroke of the space bar does, for callers that press it on the
    // user's behalf (assistive technology): pressed for the moment, then Click.
    void Press();
    // Shows the control's about window (about.cpp).
    void About();
    QString Version() const { return QStringLiteral("3.0"); }
    // Opens a link with the desktop shell and returns the shell's result (above 32: success).
    int OpenLink(const QString& sLink);

    // The message hook's callback: the control follows the pointer in and out, and repaints on
    // a theme or colour change, after its window has handled those messages.
    void zSubclass_Proc(bool bBefore, bool& bHandled, qint32& lReturn, qint32& lng_hWnd, qint32& uMsg,
                        qint32& wParam, qint32& lParam) override;

    int ButtonState() const { return buttonState_; }
    bool CanTrackLeave() const { return canTrackLeave_; }
    bool MouseInside() const { return mouseInside_; }
    const MessageHookTable& MessageHooks() const { return hooks_; }
    bool HasFocus() const { return hasFocus_; }
    const Rect& ClientRect() const { return clientRect_; }
    const Rect& TextRect() const { return textRect_; }
    unsigned TextFormat() const { return textFormat_; }
    int LastMouseButton() const { return lastMouseButton_; }
    const Region& WindowRegion() const { return windowRegion_; }

signals:
    void Click();
    void MouseEnter();
    void MouseLeave();

protected:
    void InitProperties() override;
    void ReadProperties(const PropertyBag& bag) override;
    void WriteProperties(PropertyBag& bag) const override;
    void OnMouseDown(int button, int x, int y) override;
    void OnMouseUp(int button, int x, int y) override;
    void OnClick() override;
    void OnDblClick() override;
    void OnKeyDown(int keyCode) override;
    void OnKeyPress(int charCode) override;
    void OnKeyUp(int keyCode) override;
    void OnGotFocus() override;
    void OnLostFocus() override;
    void OnExitFocus() override;
    void OnResize() override;
    void OnShow() override;
    void OnHide() override;
    void OnTerminate() override;
    void OnWindowDeactivate() override;
    void OnScaleChange() override { Refresh(); }
    bool event(QEvent* e) override;

private:
    // The tooltip window (tooltip.cpp) and the about window (about.cpp).
    // Rebuilds the tooltip window from the tooltip properties of this moment.
    void CreateTipWindow();
    // Null until the pointer first comes in; the tip window belongs to this control's window.
    QPointer<TipWindow> tipWindow_;
    ToolInfo tipInfo_;
    // A window of its own from the start, hidden until About; it belongs to this control.
    AboutWindow* m_About = nullptr;
    // The about window's style as InitProperties found it; 0 in a restored control.
    quint32 aboutBaseStyle_ = 0;

    int InstallMessageHook(QWidget* window) { return hooks_.InstallMessageHook(window); }
    void WatchMessage(QWidget* window, qint32 uMsg, int when) { hooks_.WatchMessage(window, uMsg, when); }
    void RemoveMessageHooks() { hooks_.RemoveMessageHooks(); }
    void RequestMouseLeave(qint32 lng_hWnd);
    // The look a button settles into when nothing holds it down.
    int restingState() const { return mouseInside_ ? kStateHot : kStateNormal; }
    // A press of the space bar that no key release has ended yet.
    void dropKeyboardPress();

    // Takes the shortcut of the caption's mnemonic, giving up the one of an earlier caption.
    void grabMnemonic();
    // The colours a stored design left to the system take its present values.
    void followSystemColours();

    // The one setter behind every property setter: stores the value in row I and does what
    // follows a change of it.
    template <std::size_t I, typename V>
    void setProperty(V value);
    void readProperty(const PropertyBag& bag, std::size_t i);
    template <typename Field>
    StoredType<Field> defaultOf(const StoredDefault& d) const;
    // The host's flags that follow a property: its enabled flag follows Enabled.
    void passToHost(const Property& row);
    // Makes a pressed look that nothing holds down any more rest.
    void releaseUnheldPress();
    void ResizeStep();
    void BuildWindowRegion();
    // Everything the next paint shows, as the fields hold it now.
    ButtonLook currentLook() const;
    void Activate();

    // Fields in the order the control declares them; zero until InitProperties or
    // ReadProperties gives them their values.
    bool hasFocus_ = false;
    int buttonState_ = kStateNone;
    int style_ = 0;
    int nonThemeStyle_ = 0;
    Rect clientRect_;
    Rect textRect_;
    Region windowRegion_;
    QString caption_;
    int captionAlign_ = 0;
    int iconAlign_ = 0;
    PicturePtr icon_;
    int iconSize_ = 0;
    bool enabled_ = false;
    bool showFocus_ = false;
    bool useCustomColors_ = false;
    Color backColorProp_ = 0;
    Color highlightColor_ = 0;
    Color fontColor_ = 0;
    Color fontHighlightColor_ = 0;
    QString toolTip_;
    QString toolTipTitle_;
    int toolTipIcon_ = 0;
    int toolTipType_ = 0;
    Color toolTipBackColor_ = 0;
    Color toolTipForeColor_ = 0;
    int buttonType_ = 0;
    bool value_ = false;
    // Stays false until the control can hook its window and learn when the pointer leaves;
    // without that it never goes hot on its own.
    bool canTrackLeave_ = false;
    bool useUser32Tracking_ = false;
    bool mouseInside_ = false;
    // Between a press and its release, by the primary button or by the space bar.
    bool mouseHeld_ = false;
    bool keyHeld_ = false;
    // The press held now is the second of a double click, which no Click follows.
    bool secondPress_ = false;
    MessageHookTable hooks_{*this};
    unsigned textFormat_ = 0;
    int lastMouseButton_ = 0;
    // Which colour properties follow the system colours at run time, a bit per row of
    // kProperties: those a stored design left to the system, until a setter gives one its own.
    unsigned systemColours_ = 0;
    // The state assistive technology last heard of.
    int announcedState_ = kStateNone;
    // The window-wide shortcut of the caption's mnemonic (Alt and the letter after the
    // ampersand); 0 for none.
    int mnemonicId_ = 0;
};

}  // namespace vl
