/*
 * Checks where log lines go: to stderr while no sink is set, otherwise to the sink alone. The sink
 * is shared by the whole process and here captures a test's local vector by reference, so each
 * test resets it before that vector goes away.
 */
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace marrowby;

TEST(Log, LinesGoToStderrUntilASinkIsSetAndAfterItIsReset) {
    std::vector<std::string> seen;
    testing::internal::CaptureStderr();
    Log::line("BEFORE");
    Log::setSink([&](std::string_view l) { seen.emplace_back(l); });
    Log::line("NEW CALL LEVEL: 40");
    Log::resetSink();
    Log::line("AFTER");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "BEFORE\nAFTER\n");
    EXPECT_EQ(seen, std::vector<std::string>{"NEW CALL LEVEL: 40"});
}

TEST(Log, SinkMayLogAndReplaceItselfWithoutDeadlock) {
    std::vector<std::string> seen;
    Log::setSink([&](std::string_view l) {
        seen.emplace_back(l);
        if (l == "SWAP") {
            Log::setSink(
                [&](std::string_view inner) { seen.push_back("new:" + std::string(inner)); });
            // Logged while the outer sink is still running: a plain mutex held across the sink
            // call would hang here. The replacement already receives this line, hence "new:FROM
            // INSIDE".
            Log::line("FROM INSIDE");
        }
    });
    Log::line("SWAP");
    Log::line("LATER");
    Log::resetSink();
    EXPECT_EQ(seen, (std::vector<std::string>{"SWAP", "new:FROM INSIDE", "new:LATER"}));
}

TEST(Log, LinesFromManyThreadsArriveWholeAndOneAtATime) {
    std::vector<std::string> seen;
    // The vector has no lock of its own, so this relies on Log running the sink for one thread at
    // a time.
    Log::setSink([&](std::string_view l) { seen.emplace_back(l); });
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([t] {
            for (int i = 0; i < 500; ++i) Log::line("WORKER " + std::to_string(t));
        });
    for (auto& w : workers) w.join();
    Log::resetSink();
    // 4 threads x 500 lines; a lost line would lower the count.
    ASSERT_EQ(seen.size(), 2000u);
    for (const auto& l : seen) EXPECT_EQ(l.rfind("WORKER ", 0), 0u) << l;
}
