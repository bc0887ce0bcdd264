/*
 * Turns SIGTERM, SIGHUP and SIGINT into a Qt signal through a socket pair: the handler writes the
 * signal's number to one end, a notifier in the event loop wakes on the other, and receive() emits
 * it. Handler and object share the descriptors and saved actions at file level, so the constructor
 * creates the sockets before installing a handler, and the destructor restores the old actions
 * before closing them.
 */
#include "stop_requests.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <iterator>

namespace vl {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
// The handler may do next to nothing: it writes the signal's number where the event loop reads.
int pipeEnds[2] = {-1, -1};
struct sigaction previous[std::size(kSignals)];
bool installed[std::size(kSignals)] = {};

void OnStopSignal(int signal) {
    // The handler may interrupt code that is about to read errno, and write() can change it.
    const int saved = errno;
    const char number = char(signal);
    [[maybe_unused]] const ssize_t n = ::write(pipeEnds[1], &number, 1);
    // The next one takes the default course.
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    ::sigaction(signal, &plain, nullptr);
    errno = saved;
}

}  // namespace

StopRequests::StopRequests(QObject* parent) : QObject(parent) {
    // Without the pair no handler is installed: the signals keep their actions, and notifier_
    // stays null, which the destructor checks.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipeEnds) != 0) return;
    ::fcntl(pipeEnds[1], F_SETFL, O_NONBLOCK);
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &StopRequests::receive);
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        // A signal the program was started to ignore (nohup) stays ignored.
        if (::sigaction(kSignals[i], nullptr, &previous[i]) != 0 || previous[i].sa_handler == SIG_IGN)
            continue;
        installed[i] = ::sigaction(kSignals[i], &action, nullptr) == 0;
    }
}

StopRequests::~StopRequests() {
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        if (installed[i]) ::sigaction(kSignals[i], &previous[i], nullptr);
        installed[i] = false;
    }
    if (notifier_) {
        delete notifier_;
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        pipeEnds[0] = pipeEnds[1] = -1;
    }
}

void StopRequests::receive() {
    char number = 0;
    if (::read(pipeEnds[0], &number, 1) == 1) emit requested(int(number));
}

}  // namespace vl
