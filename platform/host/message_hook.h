#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace vl {

// The numbers under which a hook sees Qt's events. Every event without a number of its own is
// kQtEventMessage plus its QEvent type, so that a hook on every message still tells them apart.
inline constexpr qint32 WM_SYSCOLORCHANGE = 21;
inline constexpr qint32 WM_MOUSEMOVE = 512;
inline constexpr qint32 WM_MOUSELEAVE = 675;
inline constexpr qint32 WM_THEMECHANGED = 794;
inline constexpr qint32 kQtEventMessage = 0x8000;

// A small number naming a window while it lives, for code that passes windows around as
// numbers; 0 names none.
qint32 WindowHandle(QWidget* window);
QWidget* WindowFromHandle(qint32 handle);

// The one-shot pointer-leave request.
inline constexpr quint32 TME_LEAVE = 2;
struct TrackMouseEventRecord {
    quint32 cbSize = 0;
    quint32 dwFlags = 0;
    qint32 hwndTrack = 0;
    quint32 dwHoverTime = 0;
};
inline constexpr quint32 kTrackMouseEventRecordSize = 16;

// Asks for exactly one WM_MOUSELEAVE the next time the pointer leaves the window; a hook on the
// window sees it. Returns false, asking nothing, for a record it cannot read.
bool TrackMouseEvent(const TrackMouseEventRecord& request);

// What a hooked window calls back, before or after its own handling of a watched message.
// Setting bHandled in a call before skips the window's own handling and the call after;
// lReturn is what the window returns for the message.
class MessageHookClient {
public:
    virtual void zSubclass_Proc(bool bBefore, bool& bHandled, qint32& lReturn, qint32& lng_hWnd, qint32& uMsg,
                                qint32& wParam, qint32& lParam) = 0;

protected:
    ~MessageHookClient() = default;
};

// When WatchMessage hands a message to the client.
inline constexpr int kWatchAfter = 1;
inline constexpr int kWatchBefore = 2;
inline constexpr int kWatchBoth = 3;
// As a message number: every message.
inline constexpr qint32 kAllMessages = -1;

class MessageForwarder;

// The hooks one client has put in front of windows, one record per window. A hook is an event
// filter standing in front of the window: it hands the window's events to the window itself
// and calls the client around that for the messages it watches, passing the window's own
// result through.
class MessageHookTable {
public:
    struct Record {
        QPointer<QWidget> window;  // null marks a free record
        // Owned by the window, so it goes with it.
        QPointer<QObject> forwarder;
        // What stands in for the window's previous handling: the hook turns on mouse tracking
        // to see every movement, and gives the window back its own setting when it comes off.
        bool hadMouseTracking = false;
        // -1 stands for every message.
        int beforeCount = 0;
        int afterCount = 0;
        std::vector<qint32> beforeList;
        std::vector<qint32> afterList;
    };

    explicit MessageHookTable(MessageHookClient& client) : client_(client) {}
    ~MessageHookTable();
    MessageHookTable(const MessageHookTable&) = delete;
    MessageHookTable& operator=(const MessageHookTable&) = delete;

    // Hooks the window (again, if it was) and returns the index of its record.
    int InstallMessageHook(QWidget* window);
    void WatchMessage(QWidget* window, qint32 uMsg, int when);
    // Takes the hook off every window, last record first.
    void RemoveMessageHooks();

    const std::vector<Record>& records() const { return records_; }

private:
    friend class MessageForwarder;
    Record* recordOf(const QObject* window);

    MessageHookClient& client_;
    std::vector<Record> records_;
};

}  // namespace vl
