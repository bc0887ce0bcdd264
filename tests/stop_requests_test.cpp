// The signals that ask the program to stop arrive through the event loop, once; a second one,
// or one after the program stopped listening, takes its usual course.
#include "stop_requests.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QSignalSpy>
#include <QTest>

namespace vl {
namespace {

void (*HandlerOf(int signal))(int) {
    struct sigaction now {};
    ::sigaction(signal, nullptr, &now);
    return now.sa_handler;
}

TEST(StopRequests, ArriveThroughTheEventLoopAndLeaveWhatWasIgnoredAlone) {
    ::signal(SIGHUP, SIG_IGN);  // as nohup starts a program
    {
        StopRequests stops;
        QSignalSpy requested(&stops, &StopRequests::requested);
        ASSERT_EQ(::raise(SIGTERM), 0);
        QTRY_COMPARE(requested.size(), 1);
        EXPECT_EQ(requested[0][0].toInt(), SIGTERM);
        EXPECT_EQ(HandlerOf(SIGTERM), SIG_DFL);  // a second one would end the program
        EXPECT_NE(HandlerOf(SIGINT), SIG_DFL);
        EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
    }
    EXPECT_EQ(HandlerOf(SIGINT), SIG_DFL);
    EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
    ::signal(SIGHUP, SIG_DFL);
}

}  // namespace
}  // namespace vl
