// The terminal way of running: one hand of bots, printed with every seat's hole cards.
#include "app/TerminalHand.h"

#include <gtest/gtest.h>

#include <string>

using namespace marrowby;

TEST(TerminalHand, PrintsOneHandWithEveryHoleCard) {
    std::string out, err;
    CliIo io{[&](std::string_view t) { out += t; }, [&](std::string_view t) { err += t; }};
    EXPECT_EQ(playTerminalHand(4, io), 0);
    EXPECT_TRUE(out.starts_with("Marrowby Hold'em, seed 4\n=== Hand 1 "));
    EXPECT_EQ(out.find("=== Hand 2"), std::string::npos);
    for (const char* seat : {"You are dealt ", "Seat 1 is dealt ", "Seat 5 is dealt "})
        EXPECT_NE(out.find(seat), std::string::npos) << seat;
    EXPECT_EQ(err, "");
}
