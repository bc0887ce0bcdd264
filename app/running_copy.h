#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace vl {

// The copy of the program that holds a records folder answers the ones started after it on the
// same folder: they ask it to bring its window forward and end, instead of opening a second
// window on the same records. The socket is the user's own (mode 0600, in the user's runtime
// folder where there is one), so no other user can reach it.
class RunningCopy : public QObject {
    Q_OBJECT

public:
    // Listens for later copies on `folder`'s records; call only while holding its lock.
    RunningCopy(const QString& folder, QObject* parent = nullptr);
    bool listening() const;

    // Asks the copy holding `folder` to come forward; true once it said it did.
    static bool AskToComeForward(const QString& folder);

signals:
    void comeForward();

private:
    QLocalServer* server_ = nullptr;
};

}  // namespace vl
