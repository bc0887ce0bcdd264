/*
 * Carries one short exchange over a local socket whose name both sides derive from the records
 * folder and the user. The holder of the folder listens, and for a whole ask line emits
 * comeForward, answers and closes the connection. A later copy connects, asks and waits for the
 * answer, and any failed wait gives false.
 */
#include "running_copy.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace vl {
namespace {

// Both messages end in a newline because each side waits for canReadLine() before it reads and
// compares the whole line.
constexpr QByteArrayView kAsk = "come forward\n";
constexpr QByteArrayView kDone = "done\n";
constexpr int kWaitMs = 2000;

// One name per records folder and user.
QString ServerName(const QString& folder) {
    // The canonical path makes a symbolic link and its target give the same name. It is empty for
    // a folder that does not exist, and then the path as given is hashed.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    const QByteArray hash = QCryptographicHash::hash((canonical.isEmpty() ? folder : canonical).toUtf8(),
                                                     QCryptographicHash::Sha1)
                                .toHex()
                                .left(16);
    const QString name = QStringLiteral("vorlund-%1-%2").arg(::getuid()).arg(QString::fromLatin1(hash));
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? name : QDir(runtime).filePath(name);
}

}  // namespace

RunningCopy::RunningCopy(const QString& folder, QObject* parent) : QObject(parent) {
    const QString name = ServerName(folder);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // The folder's lock is ours, so a socket standing there is left by a copy that ended.
    QLocalServer::removeServer(name);
    if (!server_->listen(name)) return;
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = server_->nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                // A line may arrive in pieces; until its newline is there, wait for the next
                // readyRead.
                if (!peer->canReadLine()) return;
                if (peer->readLine() == kAsk.toByteArray()) {
                    emit comeForward();
                    peer->write(kDone.data(), kDone.size());
                    peer->flush();
                }
                peer->disconnectFromServer();
            });
        }
    });
}

bool RunningCopy::listening() const {
    return server_ && server_->isListening();
}

bool RunningCopy::AskToComeForward(const QString& folder) {
    QLocalSocket socket;
    socket.connectToServer(ServerName(folder));
    if (!socket.waitForConnected(kWaitMs)) return false;
    socket.write(kAsk.data(), kAsk.size());
    if (!socket.waitForBytesWritten(kWaitMs)) return false;
    while (!socket.canReadLine()) {
        // The limit starts again with each piece of the answer.
        if (!socket.waitForReadyRead(kWaitMs)) return false;
    }
    return socket.readLine() == kDone.toByteArray();
}

}  // namespace vl
