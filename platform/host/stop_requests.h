#pragma once

#include <QObject>

class QSocketNotifier;

namespace vl {

// The signals that ask a program to stop (SIGTERM from the desktop or a shell's kill, SIGHUP
// when its terminal goes, SIGINT from Ctrl+C) delivered through the event loop instead, where
// the program may still keep what it must before it ends. A second such signal ends the
// program at once, as it would have without this, in case the event loop is stuck.
class StopRequests : public QObject {
    Q_OBJECT

public:
    // One at a time: the signals have one handler each.
    explicit StopRequests(QObject* parent = nullptr);
    ~StopRequests() override;

signals:
    void requested(int signal);

private:
    void receive();

    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace vl
