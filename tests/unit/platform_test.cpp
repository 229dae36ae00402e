#include <gtest/gtest.h>

#include "platform/platform.h"

TEST(Platform, PathSeparatorMatchesHost) {
#ifdef _WIN32
    EXPECT_EQ(platform::path_separator(), '\\');
#else
    EXPECT_EQ(platform::path_separator(), '/');
#endif
}

namespace {
void count_run(void* runs) { ++*static_cast<int*>(runs); }
}  // namespace

// The run gets the stack it asks for or does not run: on a smaller stack the
// nesting the engine allows would overflow it.
TEST(Platform, RunWithStackRunsOnlyWithTheStackAskedFor) {
    int runs = 0;
    EXPECT_TRUE(platform::run_with_stack(1u << 20, count_run, &runs));
    EXPECT_EQ(runs, 1);
#ifndef _WIN32
    // More than a 32-bit process can map.
    EXPECT_FALSE(platform::run_with_stack(0xFFFFF000u, count_run, &runs));
    EXPECT_EQ(runs, 1);
#endif
}
