// The locale a POSIX host takes when a text first needs it: the
// environment's, once, from whichever thread asks first, leaving errno as
// it was for the caller that is about to report it. A process of its own,
// so that nothing has taken the locale before.
#include <errno.h>
#include <stdlib.h>

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "system_locale.h"

TEST(SystemLocale, TakenAtTheFirstReasonFromAnyThread)
{
    ASSERT_EQ(setenv("LC_ALL", "C.UTF-8", 1), 0);
    ASSERT_EQ(MB_CUR_MAX, 1u) << "the locale was taken before anything asked for it";

    constexpr int Threads = 8;
    std::vector<std::string> reasons(Threads);
    std::vector<int> errorsAfter(Threads);
    std::vector<std::thread> threads;
    for (int i = 0; i < Threads; i++)
        threads.emplace_back([&, i] {
            errno = EDOM;
            reasons[i] = SystemReason(ENOENT);
            errorsAfter[i] = errno;
        });
    for (std::thread &thread : threads)
        thread.join();

    for (int i = 0; i < Threads; i++) {
        EXPECT_EQ(reasons[i], "No such file or directory") << "thread " << i;
        EXPECT_EQ(errorsAfter[i], EDOM) << "thread " << i;
    }
    EXPECT_GT(MB_CUR_MAX, 1u) << "the environment's UTF-8 locale was not taken";
}
