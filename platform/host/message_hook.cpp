#include "message_hook.h"

#include <QEvent>
#include <QHash>
#include <QMouseEvent>
#include <algorithm>

namespace vl {
namespace {

constexpr const char* kHandleProperty = "vl_window_handle";
constexpr const char* kLeaveRequestedProperty = "vl_leave_requested";

QHash<qint32, QPointer<QWidget>>& Handles() {
    static QHash<qint32, QPointer<QWidget>> handles;
    return handles;
}

// The key state a pointer message carries, in the platform's bits.
qint32 KeyStateOf(const QMouseEvent& e) {
    qint32 state = 0;
    if (e.buttons() & Qt::LeftButton) state |= 0x1;
    if (e.buttons() & Qt::RightButton) state |= 0x2;
    if (e.modifiers() & Qt::ShiftModifier) state |= 0x4;
    if (e.modifiers() & Qt::ControlModifier) state |= 0x8;
    if (e.buttons() & Qt::MiddleButton) state |= 0x10;
    return state;
}

// Client coordinates packed as the platform packs them: x in the low word, y in the high one.
qint32 PointOf(const QMouseEvent& e) {
    const QPoint p = e.position().toPoint();
    return static_cast<qint32>((static_cast<quint32>(p.y() & 0xFFFF) << 16) |
                               static_cast<quint32>(p.x() & 0xFFFF));
}

bool IsInputEvent(const QEvent& e) {
    switch (e.type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return true;
        default:
            return false;
    }
}

bool InList(const std::vector<qint32>& list, qint32 uMsg) {
    return std::find(list.begin(), list.end(), uMsg) != list.end();
}

// Adds a message to one of a record's lists: the whole list for -1, nothing for a message
// already there, and a slot holding 0 before the list grows.
void AddToList(int& count, std::vector<qint32>& list, qint32 uMsg) {
    if (uMsg == kAllMessages) {
        count = -1;
        return;
    }
    if (count == -1 || InList(list, uMsg)) return;
    const auto freeSlot = std::find(list.begin(), list.end(), 0);
    if (freeSlot != list.end()) {
        *freeSlot = uMsg;
    } else {
        list.push_back(uMsg);
        count = static_cast<int>(list.size());
    }
}

}  // namespace

qint32 WindowHandle(QWidget* window) {
    if (!window) return 0;
    const QVariant known = window->property(kHandleProperty);
    if (known.isValid()) return known.toInt();
    static qint32 next = 0x10;
    const qint32 handle = next++;
    window->setProperty(kHandleProperty, handle);
    Handles().insert(handle, window);
    QObject::connect(window, &QObject::destroyed, [handle] { Handles().remove(handle); });
    return handle;
}

QWidget* WindowFromHandle(qint32 handle) {
    return Handles().value(handle);
}

bool TrackMouseEvent(const TrackMouseEventRecord& request) {
    QWidget* window = WindowFromHandle(request.hwndTrack);
    if (request.cbSize != kTrackMouseEventRecordSize || !window) return false;
    if (request.dwFlags & TME_LEAVE) window->setProperty(kLeaveRequestedProperty, true);
    return true;
}

// The per-window message procedure of a hook.
class MessageForwarder : public QObject {
public:
    MessageForwarder(MessageHookTable& table, QWidget* window)
        : QObject(window), table_(&table), window_(window) {}

    // The hook is off: whatever is still on its way through calls nothing back.
    void detach() { table_ = nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    qint32 messageOf(QEvent& event, qint32& wParam, qint32& lParam) const;

    MessageHookTable* table_;
    QWidget* window_;
};

qint32 MessageForwarder::messageOf(QEvent& event, qint32& wParam, qint32& lParam) const {
    switch (event.type()) {
        case QEvent::MouseMove: {
            const auto& mouse = static_cast<QMouseEvent&>(event);
            wParam = KeyStateOf(mouse);
            lParam = PointOf(mouse);
            return WM_MOUSEMOVE;
        }
        case QEvent::Leave:
            // Only a requested leave is the leave message, and only once per request.
            if (window_->property(kLeaveRequestedProperty).toBool()) {
                window_->setProperty(kLeaveRequestedProperty, false);
                return WM_MOUSELEAVE;
            }
            break;
        case QEvent::StyleChange:
        case QEvent::ThemeChange:
            return WM_THEMECHANGED;
        case QEvent::PaletteChange:
        case QEvent::ApplicationPaletteChange:
            return WM_SYSCOLORCHANGE;
        default:
            break;
    }
    return kQtEventMessage + static_cast<qint32>(event.type());
}

bool MessageForwarder::eventFilter(QObject* watched, QEvent* event) {
    if (!table_ || watched != window_) return false;
    // A disabled window is sent no pointer or key messages at all; Qt hands it the events and
    // lets the widget drop them.
    if (!window_->isEnabled() && IsInputEvent(*event)) return false;
    qint32 wParam = 0;
    qint32 lParam = 0;
    qint32 uMsg = messageOf(*event, wParam, lParam);

    // Looked up afresh at each step: a callback may take the hook off on the way.
    auto watches = [&](bool before) {
        const MessageHookTable::Record* r = table_ ? table_->recordOf(window_) : nullptr;
        if (!r) return false;
        return before ? (r->beforeCount == -1 || InList(r->beforeList, uMsg))
                      : (r->afterCount == -1 || InList(r->afterList, uMsg));
    };
    const bool before = watches(true);
    if (!before && !watches(false)) return false;  // the window handles it alone

    MessageHookClient& client = table_->client_;
    qint32 hWnd = WindowHandle(window_);
    const QPointer<QWidget> alive(window_);
    qint32 lReturn = 0;
    bool bHandled = false;
    if (before) {
        client.zSubclass_Proc(true, bHandled, lReturn, hWnd, uMsg, wParam, lParam);
        if (bHandled || !alive) return true;
    }
    // The window's own handling. Whether it took the event stays on the event, where Qt reads
    // it to decide whether a parent sees the event too.
    lReturn = static_cast<QObject*>(window_)->event(event) ? 1 : 0;
    // A movement that reaches the window only because the hook asked for all of them would have
    // ended there, unseen; left unaccepted, Qt would hand it on to the parent.
    if (event->type() == QEvent::MouseMove && static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) {
        if (const MessageHookTable::Record* r = table_ ? table_->recordOf(window_) : nullptr;
            r && !r->hadMouseTracking) {
            event->setAccepted(true);
        }
    }
    if (alive && watches(false)) client.zSubclass_Proc(false, bHandled, lReturn, hWnd, uMsg, wParam, lParam);
    return true;
}

MessageHookTable::~MessageHookTable() {
    RemoveMessageHooks();
}

MessageHookTable::Record* MessageHookTable::recordOf(const QObject* window) {
    for (Record& r : records_) {
        if (r.window && r.window == window) return &r;
    }
    return nullptr;
}

int MessageHookTable::InstallMessageHook(QWidget* window) {
    if (Record* hooked = recordOf(window)) return static_cast<int>(hooked - records_.data());
    auto slot = std::find_if(records_.begin(), records_.end(), [](const Record& r) { return !r.window; });
    if (slot == records_.end()) slot = records_.insert(records_.end(), Record{});
    slot->window = window;
    slot->forwarder = new MessageForwarder(*this, window);
    window->installEventFilter(slot->forwarder);
    // Pointer movement reaches a window only while a button is held, unless it asks for more.
    slot->hadMouseTracking = window->hasMouseTracking();
    window->setMouseTracking(true);
    return static_cast<int>(slot - records_.begin());
}

void MessageHookTable::WatchMessage(QWidget* window, qint32 uMsg, int when) {
    Record* r = recordOf(window);
    if (!r) return;
    if (when == kWatchAfter || when == kWatchBoth) AddToList(r->afterCount, r->afterList, uMsg);
    if (when == kWatchBefore || when == kWatchBoth) AddToList(r->beforeCount, r->beforeList, uMsg);
}

void MessageHookTable::RemoveMessageHooks() {
    for (auto r = records_.rbegin(); r != records_.rend(); ++r) {
        if (r->window) {
            r->window->removeEventFilter(r->forwarder);
            r->window->setMouseTracking(r->hadMouseTracking);
        }
        if (r->forwarder) {
            static_cast<MessageForwarder*>(r->forwarder.data())->detach();
            // A message may still be on its way through it; it goes once the loop is free.
            r->forwarder->deleteLater();
        }
        *r = Record{};
    }
}

}  // namespace vl
