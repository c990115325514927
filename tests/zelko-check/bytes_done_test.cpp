// The bytes a progress line shows for a file's progress in thousandths,
// exact up to the largest file size (values worked out with exact integer
// arithmetic).
#include <gtest/gtest.h>

#include "progress_bar.h"

namespace {

struct BytesDoneCase {
    const char *name;
    int64_t size;
    int32_t perMille;
    int64_t expected;
};

const BytesDoneCase Cases[] = {
    {"Half", 1000, 500, 500},
    {"RoundedDown", 999, 1, 0},
    {"RemainderCarried", 1999, 999, 1997},
    {"Empty", 0, 1000, 0},
    {"AllOfTheLargest", INT64_MAX, 1000, INT64_MAX},
    {"MostOfTheLargest", INT64_MAX, 999, 9214148664817921031},
    {"ATenthPercentOfTheLargest", INT64_MAX, 1, 9223372036854775},
    {"NinePebibytesDone", 10133099161583616, 1000, 10133099161583616},
};

class BytesDoneTable : public testing::TestWithParam<BytesDoneCase> {};

TEST_P(BytesDoneTable, IsTheExactFloor)
{
    EXPECT_EQ(BytesDone(GetParam().size, GetParam().perMille), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Progress, BytesDoneTable, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<BytesDoneCase> &info) { return info.param.name; });

} // namespace
