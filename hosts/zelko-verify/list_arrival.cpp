/*
 * Decides, one look at a time, when a file that turned up late is ready to be verified. The caller
 * keeps the Arrival and passes each sighting with its tick; a change of size or write time starts
 * the wait again, and a file that is gone resets the record.
 */
#include "list_arrival.h"

#include "list_rows.h"

namespace {

bool Same(const Sighting &a, const Sighting &b)
{
    return a.present == b.present && a.size == b.size && a.writeTime == b.writeTime;
}

} // namespace

ArrivalStep NextArrivalStep(Arrival *arrival, const Sighting &now, uint64_t tick)
{
    if (!now.present) {
        const bool wasThere = arrival->stage != ArrivalStage::Absent;
        *arrival = Arrival();
        return wasThere ? ArrivalStep::Vanished : ArrivalStep::None;
    }
    if (arrival->stage == ArrivalStage::Absent || !Same(arrival->seen, now)) {
        // Turned up, still being written, or replaced after its verdict.
        const bool wasSettling = arrival->stage == ArrivalStage::Settling;
        arrival->stage = ArrivalStage::Settling;
        arrival->seen = now;
        arrival->steadySince = tick;
        // Arriving is given on entering Settling; further changes while it settles only restart
        // the wait.
        return wasSettling ? ArrivalStep::None : ArrivalStep::Arriving;
    }
    // A verdict stands until the file changes or goes. Before that, a file last seen changed at
    // tick 5000 gives Verify from tick 6000 on.
    if (arrival->stage == ArrivalStage::Ended)
        return ArrivalStep::None;
    // Settling or Held: a file held for writing is asked again at each look.
    return tick - arrival->steadySince >= SettleTime ? ArrivalStep::Verify : ArrivalStep::None;
}

bool IsArriving(ArrivalStage stage)
{
    return stage == ArrivalStage::Settling || stage == ArrivalStage::Held || stage == ArrivalStage::Verifying;
}

std::wstring ArrivingWords(ArrivalStage stage, int32_t perMille)
{
    switch (stage) {
    case ArrivalStage::Settling: return L"Arriving: verified once it stops changing";
    case ArrivalStage::Held: return L"Arriving: another program is still writing it";
    case ArrivalStage::Verifying: return RowWords({RowStage::Verifying, FileState::Unreadable}, perMille, L"");
    case ArrivalStage::Absent:
    case ArrivalStage::Ended: break;
    }
    return std::wstring();
}
