// On x64 the method is the plain C function bool (void *, int32_t): its
// answer is AL alone, whatever the rest of RAX holds.
#include <gtest/gtest.h>

#include <ios>

#include "zelko_dll.h"

namespace {

// What AnswerWithRax returns in RAX, and how often it was called.
struct RaxAnswer {
    uint64_t rax;
    uint32_t calls;
};

} // namespace

extern "C" bool AnswerWithRax(void *object, int32_t perMille);
__asm__(".text\n"
        ".globl AnswerWithRax\n"
        ".def AnswerWithRax; .scl 2; .type 32; .endef\n"
        "AnswerWithRax:\n"      // a leaf: no frame, no unwind entry needed
        "    incl  8(%rcx)\n"   // RaxAnswer::calls
        "    movq  (%rcx), %rax\n"
        "    ret\n");

namespace {

TEST(ProgressMethod, OnlyAlOfTheAnswerCounts)
{
    const struct {
        uint64_t rax;
        bool goesOn;
    } cases[] = {
        {0x0000000000000000, false}, {0xFFFFFFFFFFFFFF00, false}, {0x0000000100000000, false},
        {0x0000000000000100, false}, {0x0000000000000001, true},  {0x0000000000000080, true},
        {0x00000000000000FF, true},  {0xFFFFFFFFFFFFFF01, true},
    };
    for (const auto &c : cases) {
        RaxAnswer answer{c.rax, 0};
        const CallOutcome outcome =
            CallCheckMD5(Fixture("a_million").c_str(), FixtureDigest("a_million").c_str(), AnswerWithRax, &answer);
        EXPECT_EQ(outcome.answer, c.goesOn) << std::hex << c.rax;
        EXPECT_EQ(answer.calls, c.goesOn ? 2u : 1u) << std::hex << c.rax;
        EXPECT_TRUE(outcome.keptCallerRegisters) << std::hex << c.rax;
    }
}

} // namespace
