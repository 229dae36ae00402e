#include <gtest/gtest.h>

#include "platform/platform.h"

TEST(Platform, PathSeparatorMatchesHost) {
#ifdef _WIN32
    EXPECT_EQ(platform::path_separator(), '\\');
#else
    EXPECT_EQ(platform::path_separator(), '/');
#endif
}
