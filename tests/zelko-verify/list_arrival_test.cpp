// What the list window does at each look at a listed file that was not in
// the folder when the list was read: when it is judged, and what its row
// says meanwhile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "list_arrival.h"

namespace {

// Plays scripted looks at a file against the arrival code, with ticks given as plain numbers, so
// no clock, window or real file takes part. Each case starts from a fresh Arrival and passes it to
// NextArrivalStep look after look; that object carries what was seen from one look to the next.
// The test stands in for the caller: after a Verify step it stores the outcome in the stage
// itself, and the looks that follow build on it. A second table ties stages to the words and the
// arriving flag of a row.
constexpr Sighting Absent = {false, -1, 0};
// Size and write time are given apart because a change in either one alone must restart the
// settling.
constexpr Sighting There(int64_t size, uint64_t writeTime)
{
    return {true, size, writeTime};
}

struct Look {
    uint64_t tick;
    Sighting sighting;
    ArrivalStep step;
    // After a Verify, the caller's outcome: Held (another program still
    // writes it) or Ended (judged); otherwise unchanged.
    ArrivalStage after;
};

// A filler for looks that do not end in Verify. The test reads the outcome only after a Verify, so
// the value Absent here never reaches the arrival.
constexpr ArrivalStage Unchanged = ArrivalStage::Absent;

struct ArrivalCase {
    const char *name;
    std::vector<Look> looks;
    ArrivalStage last;
};

// The settle time is 1000 ticks and counts from the last change, not from the first sighting. In
// the case written in pieces the last change is seen at 500, so 1250 is only 750 later and gives
// None, while 1500 is 1000 later and gives Verify. A Held file that has not changed is asked again
// at the next look without settling anew (1000, 1250, 1500); one that has changed goes back to
// Arriving and needs the full time again (1250 to 2250).
const ArrivalCase ArrivalCases[] = {
    {"NotThereStaysQuiet", {{0, Absent, ArrivalStep::None, Unchanged}, {250, Absent, ArrivalStep::None, Unchanged}},
     ArrivalStage::Absent},
    {"RenamedIntoPlaceIsVerifiedOnceSteadyForTheSettleTime",
     {{0, There(300, 7), ArrivalStep::Arriving, Unchanged},
      {250, There(300, 7), ArrivalStep::None, Unchanged},
      {999, There(300, 7), ArrivalStep::None, Unchanged},
      {1000, There(300, 7), ArrivalStep::Verify, ArrivalStage::Ended},
      {1250, There(300, 7), ArrivalStep::None, Unchanged}},
     ArrivalStage::Ended},
    {"WrittenInPiecesWaitsForTheLastPiece",
     {{0, There(100, 1), ArrivalStep::Arriving, Unchanged},
      {250, There(200, 2), ArrivalStep::None, Unchanged},
      {500, There(300, 3), ArrivalStep::None, Unchanged},
      {1250, There(300, 3), ArrivalStep::None, Unchanged},
      {1500, There(300, 3), ArrivalStep::Verify, ArrivalStage::Ended}},
     ArrivalStage::Ended},
    {"AWriteTimeAloneChangingIsStillBeingWritten",
     {{0, There(300, 1), ArrivalStep::Arriving, Unchanged},
      {900, There(300, 2), ArrivalStep::None, Unchanged},
      {1000, There(300, 2), ArrivalStep::None, Unchanged},
      {1900, There(300, 2), ArrivalStep::Verify, ArrivalStage::Ended}},
     ArrivalStage::Ended},
    {"HeldForWritingIsAskedAgainAtEachLook",
     {{0, There(300, 1), ArrivalStep::Arriving, Unchanged},
      {1000, There(300, 1), ArrivalStep::Verify, ArrivalStage::Held},
      {1250, There(300, 1), ArrivalStep::Verify, ArrivalStage::Held},
      {1500, There(300, 1), ArrivalStep::Verify, ArrivalStage::Ended}},
     ArrivalStage::Ended},
    {"HeldAndWrittenAgainSettlesAgain",
     {{0, There(300, 1), ArrivalStep::Arriving, Unchanged},
      {1000, There(300, 1), ArrivalStep::Verify, ArrivalStage::Held},
      {1250, There(400, 2), ArrivalStep::Arriving, Unchanged},
      {2000, There(400, 2), ArrivalStep::None, Unchanged},
      {2250, There(400, 2), ArrivalStep::Verify, ArrivalStage::Ended}},
     ArrivalStage::Ended},
    {"GoneWhileSettling",
     {{0, There(300, 1), ArrivalStep::Arriving, Unchanged}, {250, Absent, ArrivalStep::Vanished, Unchanged},
      {500, Absent, ArrivalStep::None, Unchanged}},
     ArrivalStage::Absent},
    {"GoneAfterItsVerdictAndBackAgain",
     {{0, There(300, 1), ArrivalStep::Arriving, Unchanged},
      {1000, There(300, 1), ArrivalStep::Verify, ArrivalStage::Ended},
      {5000, Absent, ArrivalStep::Vanished, Unchanged},
      {6000, There(300, 1), ArrivalStep::Arriving, Unchanged},
      {7000, There(300, 1), ArrivalStep::Verify, ArrivalStage::Ended}},
     ArrivalStage::Ended},
    {"ReplacedAfterItsVerdictIsVerifiedAgain",
     {{0, There(300, 1), ArrivalStep::Arriving, Unchanged},
      {1000, There(300, 1), ArrivalStep::Verify, ArrivalStage::Ended},
      {5000, There(300, 9), ArrivalStep::Arriving, Unchanged},
      {6000, There(300, 9), ArrivalStep::Verify, ArrivalStage::Ended}},
     ArrivalStage::Ended},
};

class Arriving : public testing::TestWithParam<ArrivalCase> {};

TEST_P(Arriving, IsJudgedOnlyOnceItHasStoppedChanging)
{
    // One Arrival serves the whole case; a new one for each look would forget the sighting that
    // the next look is compared with.
    Arrival arrival;
    for (size_t i = 0; i < GetParam().looks.size(); i++) {
        const Look &look = GetParam().looks[i];
        EXPECT_EQ(NextArrivalStep(&arrival, look.sighting, look.tick), look.step) << "look " << i;
        // The verdict is the caller's work, so the outcome is stored here before the next look.
        // Held makes the next unchanged look ask for Verify again, while Ended keeps it quiet
        // until the file changes or goes.
        if (look.step == ArrivalStep::Verify)
            arrival.stage = look.after;
    }
    EXPECT_EQ(arrival.stage, GetParam().last);
}

INSTANTIATE_TEST_SUITE_P(Looks, Arriving, testing::ValuesIn(ArrivalCases),
                         [](const testing::TestParamInfo<ArrivalCase> &info) { return std::string(info.param.name); });

struct WordsCase {
    const char *name;
    ArrivalStage stage;
    // Thousandths of the file, so 427 reads as 42.7 %; -1 means no progress is known yet and the
    // words carry no figure.
    int32_t perMille;
    const wchar_t *words;
    bool arriving;
};

const WordsCase WordsCases[] = {
    {"Settling", ArrivalStage::Settling, -1, L"Arriving: verified once it stops changing", true},
    {"Held", ArrivalStage::Held, -1, L"Arriving: another program is still writing it", true},
    {"VerifyingBeforeItsFirstProgress", ArrivalStage::Verifying, -1, L"Verifying", true},
    {"VerifyingPartWay", ArrivalStage::Verifying, 427, L"Verifying  42.7 %", true},
    {"AbsentShowsItsRow", ArrivalStage::Absent, -1, L"", false},
    {"EndedShowsItsRow", ArrivalStage::Ended, 1000, L"", false},
};

class ArrivingRow : public testing::TestWithParam<WordsCase> {};

TEST_P(ArrivingRow, SaysWhereTheFileIs)
{
    EXPECT_EQ(ArrivingWords(GetParam().stage, GetParam().perMille), GetParam().words);
    EXPECT_EQ(IsArriving(GetParam().stage), GetParam().arriving);
}

INSTANTIATE_TEST_SUITE_P(Stages, ArrivingRow, testing::ValuesIn(WordsCases),
                         [](const testing::TestParamInfo<WordsCase> &info) { return std::string(info.param.name); });

} // namespace
