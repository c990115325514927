// The progress trampoline as the host's method meets it: registers and stack
// at entry, the region it runs from, the answer in AL, the registers it
// restores, the region's release, and the direct call when no region is had.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "process_memory.h"
#include "register_probes_x86.h"
#include "zelko_dll.h"

namespace {

const unsigned char TemplateBytes[24] = {0x55, 0x8B, 0xEC, 0x53, 0xB8, 0x00, 0x00, 0x00, 0x00, 0xBB, 0x00, 0x00,
                                         0x00, 0x00, 0x8B, 0x55, 0x08, 0xFF, 0xD3, 0x5B, 0x5D, 0xC2, 0x04, 0x00};
constexpr uint32_t ReturnOffset = 19; // the call ebx ends 19 bytes into the template

// What ProbeMethod saw at each call, and what it is to answer.
struct Sighting {
    ProbeEntry entry;
    // Region and code are copied while the method runs, because the memory they describe is
    // released before CheckMD5 returns.
    MEMORY_BASIC_INFORMATION region;
    std::array<unsigned char, 24> code;
};
// Kept at file scope because ProbeRecordEntry takes no arguments and can reach its record and its
// answers in no other way.
std::vector<Sighting> sightings;
std::vector<uint32_t> answers; // EAX for call i; 1 beyond the list

// Must come before each observed run. Otherwise the sightings of the last run would stay in the
// list, and the answers, which are picked by its length, would be out of step.
void StartScene(std::vector<uint32_t> eaxAnswers = {}, bool clobber = false)
{
    sightings.clear();
    answers = std::move(eaxAnswers);
    probeClobber = clobber ? 1 : 0;
}

ZelkoProgressMethod Probe()
{
    return reinterpret_cast<ZelkoProgressMethod>(reinterpret_cast<void *>(ProbeMethod));
}

// Builds the code a run should execute: the template with two addresses written low byte first,
// the object at offsets 5 to 8 and ProbeMethod at 10 to 13. An object of 0x12345678 gives the
// bytes 78 56 34 12.
std::array<unsigned char, 24> ExpectedCode(const void *object)
{
    std::array<unsigned char, 24> code;
    std::memcpy(code.data(), TemplateBytes, 24);
    const uint32_t words[2] = {reinterpret_cast<uint32_t>(object), reinterpret_cast<uint32_t>(ProbeMethod)};
    for (int i = 0; i < 4; i++) {
        code[5 + i] = static_cast<unsigned char>(words[0] >> (8 * i));
        code[10 + i] = static_cast<unsigned char>(words[1] >> (8 * i));
    }
    return code;
}

// A failed query counts as not gone. The address can be given out again by a later allocation, so
// the question is only meaningful soon after the run.
bool RegionIsGone(const Sighting &sighting)
{
    MEMORY_BASIC_INFORMATION info;
    return VirtualQuery(sighting.region.BaseAddress, &info, sizeof info) == sizeof info && info.State == MEM_FREE;
}

} // namespace

// Stands outside the unnamed namespace and has C linkage, so that code in another file can link to
// it. It copies probeEntry, stores what the return address leads to, and hands back the EAX that
// the method is to answer with.
extern "C" uint32_t ProbeRecordEntry()
{
    Sighting sighting{probeEntry, {}, {}};
    const void *returnAddress = reinterpret_cast<const void *>(probeEntry.stack[0]);
    VirtualQuery(returnAddress, &sighting.region, sizeof sighting.region);
    // Steps back from the return address to the first byte of the trampoline. When the library
    // calls the method directly these are bytes of its own code, and the tests of that case do not
    // compare them.
    std::memcpy(sighting.code.data(), static_cast<const unsigned char *>(returnAddress) - ReturnOffset, 24);
    sightings.push_back(sighting);
    // The sighting is already stored, so its index is the size less one. With answers {0} the
    // first call gets 0 and the second, beyond the list, gets 1.
    return sightings.size() <= answers.size() ? answers[sightings.size() - 1] : 1;
}

namespace {

TEST(Trampoline, MethodGetsObjectAndValueInRegistersFromThePatchedCopy)
{
    int local = 0;
    // The object is handed on as a plain value and not read, so null and an address that points
    // nowhere must arrive just as a real one does.
    for (void *object : {static_cast<void *>(nullptr), reinterpret_cast<void *>(0x12345678),
                         static_cast<void *>(&local)}) {
        StartScene();
        const CallOutcome outcome = CallCheckMD5(Fixture("small_chunk_plus_one").c_str(),
                                                 FixtureDigest("small_chunk_plus_one").c_str(), Probe(), object);
        EXPECT_TRUE(outcome.answer);
        EXPECT_EQ(outcome.stackChange, 0);
        EXPECT_TRUE(outcome.keptCallerRegisters);
        // Asserted before the loop, which indexes both sightings.
        ASSERT_EQ(sightings.size(), 2u);
        const uint32_t values[2] = {999, 1000};
        for (size_t i = 0; i < 2; i++) {
            const Sighting &s = sightings[i];
            EXPECT_EQ(s.entry.eax, reinterpret_cast<uint32_t>(object));
            EXPECT_EQ(s.entry.edx, values[i]);
            // Above the return address: the saved EBX and EBP, the return into
            // the export and the value that the export pushed; nothing else.
            EXPECT_TRUE(InsideModule(ZelkoModule(), s.entry.stack[3]));
            // Slot 0 is the return into the trampoline, 1 and 2 the saved registers, 3 the return
            // into the export and 4 the value. An extra push anywhere between would shift these
            // slots.
            EXPECT_EQ(s.entry.stack[4], values[i]);
            EXPECT_EQ(s.region.Type, static_cast<DWORD>(MEM_PRIVATE));
            EXPECT_EQ(s.region.State, static_cast<DWORD>(MEM_COMMIT));
            EXPECT_EQ(s.region.Protect, static_cast<DWORD>(PAGE_EXECUTE_READWRITE));
            EXPECT_EQ(s.entry.stack[0] - reinterpret_cast<uint32_t>(s.region.BaseAddress), ReturnOffset)
                << "the trampoline starts the region";
            EXPECT_EQ(s.code, ExpectedCode(object));
        }
        // The region was committed while the method ran, as checked above, so finding it free now
        // shows that the call released it.
        EXPECT_TRUE(RegionIsGone(sightings[0]));
    }
}

TEST(Trampoline, OnlyAlOfTheAnswerCounts)
{
    // 0x00000100 is nonzero as a whole but has a zero low byte, so it stops the run. 0x00000080
    // has its lowest bit clear and still goes on, so the whole byte is tested and not one bit.
    const struct {
        uint32_t eax;
        bool goesOn;
    } cases[] = {
        {0x00000000, false}, {0xFFFFFF00, false}, {0x00000100, false},
        {0x00000001, true},  {0x00000080, true},  {0x000000FF, true}, {0xFFFFFF01, true},
    };
    for (const auto &c : cases) {
        // Only the first call gets the listed value and a second gets 1. The fixture has two
        // progress calls, so the number of sightings tells whether the first answer stopped the
        // run.
        StartScene({c.eax});
        const bool answer =
            CallCheckMD5(Fixture("a_million").c_str(), FixtureDigest("a_million").c_str(), Probe(), nullptr).answer;
        EXPECT_EQ(answer, c.goesOn) << std::hex << c.eax;
        EXPECT_EQ(sightings.size(), c.goesOn ? 2u : 1u) << std::hex << c.eax;
    }
}

TEST(Trampoline, RestoresEbxAndEbpThatTheMethodChanged)
{
    // Makes the probe change the registers at each of the nine calls, so a single one without a
    // restore could upset the rest of the run or the caller.
    StartScene({}, true);
    const CallOutcome outcome = CallCheckMD5(Fixture("threshold_plus_one").c_str(),
                                             FixtureDigest("threshold_plus_one").c_str(), Probe(), nullptr);
    EXPECT_TRUE(outcome.answer);
    EXPECT_EQ(outcome.stackChange, 0);
    EXPECT_TRUE(outcome.keptCallerRegisters);
    EXPECT_EQ(sightings.size(), 9u);
}

TEST(Trampoline, EveryCallHasARegionOfItsOwnThatIsGoneAfterwards)
{
    // Two objects at different addresses, so that the code of each run shows whose object was
    // written into it.
    int first = 1, second = 2;
    const std::string file = Fixture("one_byte");
    const std::string digest = FixtureDigest("one_byte");

    StartScene({0}); // stopped at its first call
    EXPECT_FALSE(CallCheckMD5(file.c_str(), digest.c_str(), Probe(), &first).answer);
    ASSERT_EQ(sightings.size(), 1u);
    // Taken as a copy, because the next StartScene clears the list.
    const Sighting stopped = sightings[0];

    StartScene();
    EXPECT_TRUE(CallCheckMD5(file.c_str(), digest.c_str(), Probe(), &second).answer);
    ASSERT_EQ(sightings.size(), 1u);
    const Sighting completed = sightings[0];

    EXPECT_EQ(stopped.code, ExpectedCode(&first));
    EXPECT_EQ(completed.code, ExpectedCode(&second));
    // Asked only after both runs. Even if the second region took the address of the first, it too
    // must be free by now.
    EXPECT_TRUE(RegionIsGone(stopped));
    EXPECT_TRUE(RegionIsGone(completed));
}

TEST(Trampoline, CallsLeaveNoExecutableRegionBehind)
{
    const int before = CountPrivateExecutableRegions();
    StartScene();
    EXPECT_FALSE(CallCheckMD5(Fixture("no such file").c_str(), "", Probe(), nullptr).answer);
    // A file that cannot be opened leads to no progress call, so the method is not reached.
    EXPECT_TRUE(sightings.empty());
    EXPECT_EQ(CountPrivateExecutableRegions(), before) << "after a failed open";
    EXPECT_TRUE(CallCheckMD5(Fixture("one_byte").c_str(), FixtureDigest("one_byte").c_str(), Probe(), nullptr).answer);
    EXPECT_EQ(CountPrivateExecutableRegions(), before) << "after a completed run";
}

// A process that forbids dynamic code: VirtualAlloc grants no executable pages.
int refusedExecutableAllocations = 0;

// Refuses only executable pages and passes other requests on, so the rest of the run works as
// usual. The test program's own import is not patched, so the VirtualAlloc called here is the real
// one.
LPVOID WINAPI AllocateWithoutExecutablePages(LPVOID address, SIZE_T size, DWORD type, DWORD protection)
{
    if (protection == PAGE_EXECUTE_READWRITE) {
        refusedExecutableAllocations++;
        // Set before the null is returned, since a caller of VirtualAlloc finds the reason for a
        // failure in the last error.
        SetLastError(1655); // ERROR_DYNAMIC_CODE_BLOCKED
        return nullptr;
    }
    return VirtualAlloc(address, size, type, protection);
}

TEST(Trampoline, WithoutARegionTheMethodIsCalledFromTheLibraryInTheSameForm)
{
    ImportPatch patch(ZelkoModule(), "KERNEL32.dll", "VirtualAlloc",
                      reinterpret_cast<void *>(AllocateWithoutExecutablePages));
    ASSERT_TRUE(patch.applied());
    refusedExecutableAllocations = 0;
    int object = 0;
    const int executableBefore = CountPrivateExecutableRegions();

    StartScene();
    const CallOutcome outcome = CallCheckMD5(Fixture("small_chunk_plus_one").c_str(),
                                             FixtureDigest("small_chunk_plus_one").c_str(), Probe(), &object);
    EXPECT_TRUE(outcome.answer);
    EXPECT_EQ(outcome.stackChange, 0);
    EXPECT_TRUE(outcome.keptCallerRegisters);
    // One attempt for a run that makes two progress calls: the refusal is remembered and not tried
    // again at the next call.
    EXPECT_EQ(refusedExecutableAllocations, 1);
    ASSERT_EQ(sightings.size(), 2u);
    EXPECT_EQ(sightings[0].entry.eax, reinterpret_cast<uint32_t>(&object));
    EXPECT_EQ(sightings[0].entry.edx, 999u);
    EXPECT_EQ(sightings[1].entry.edx, 1000u);
    EXPECT_TRUE(InsideModule(ZelkoModule(), sightings[0].entry.stack[0])) << "called from the library's own code";
    // Above the return address, as through the trampoline: the saved EBX and
    // EBP, then the return into the run.
    EXPECT_TRUE(InsideModule(ZelkoModule(), sightings[0].entry.stack[3]));
    EXPECT_EQ(CountPrivateExecutableRegions(), executableBefore);

    // The direct call must also judge AL alone: the low byte of this answer is zero, so the run
    // stops after one sighting.
    StartScene({0xFFFFFF00});
    EXPECT_FALSE(CallCheckMD5(Fixture("small_chunk_plus_one").c_str(),
                              FixtureDigest("small_chunk_plus_one").c_str(), Probe(), &object)
                     .answer);
    EXPECT_EQ(sightings.size(), 1u);
}

// Without a region the method may still change EBX and EBP: the library's
// fixed thunk restores them as the trampoline does, at every call of a run.
TEST(Trampoline, WithoutARegionEbxAndEbpThatTheMethodChangedAreRestored)
{
    ImportPatch patch(ZelkoModule(), "KERNEL32.dll", "VirtualAlloc",
                      reinterpret_cast<void *>(AllocateWithoutExecutablePages));
    ASSERT_TRUE(patch.applied());
    refusedExecutableAllocations = 0;
    for (const char *fixture : {"threshold_plus_one", "threshold"}) {
        StartScene({}, true);
        const CallOutcome outcome =
            CallCheckMD5(Fixture(fixture).c_str(), FixtureDigest(fixture).c_str(), Probe(), nullptr);
        EXPECT_TRUE(outcome.answer) << fixture;
        EXPECT_EQ(outcome.stackChange, 0) << fixture;
        EXPECT_TRUE(outcome.keptCallerRegisters) << fixture;
        EXPECT_EQ(sightings.size(), std::string(fixture) == "threshold" ? 64u : 9u) << fixture;
    }
    // One attempt for each of the two runs, although together they make 73 progress calls.
    EXPECT_EQ(refusedExecutableAllocations, 2);
}

} // namespace
