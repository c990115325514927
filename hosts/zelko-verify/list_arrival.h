// A listed file that was not in the folder when the list was read, while
// the list window stays open: when it turns up (created, or renamed into
// place as a browser finishes a download) it is verified once it has
// stopped changing, and a file that goes again is "Not in this folder"
// again. What the window does with each look at the file, and with its row
// and counts once the file is judged.
#ifndef ZELKO_HOSTS_ZELKO_VERIFY_LIST_ARRIVAL_H
#define ZELKO_HOSTS_ZELKO_VERIFY_LIST_ARRIVAL_H

#include <stdint.h>

#include <string>

#include "file_check.h"

// A file is judged only once its size and write time have stayed the same
// for SettleTime; while it settles it is looked at every SettleInterval.
constexpr uint64_t SettleTime = 1000;    // milliseconds
constexpr uint64_t SettleInterval = 250; // milliseconds

// Absent: not in the folder. Settling: there, and changing or not yet
// looked at long enough. Held: steady, but another program holds it open
// for writing. Verifying, then Ended with a verdict.
enum class ArrivalStage { Absent, Settling, Held, Verifying, Ended };

// What the system says of the file's name at one look.
struct Sighting {
    bool present = false;
    int64_t size = -1;
    uint64_t writeTime = 0;
};

struct Arrival {
    ArrivalStage stage = ArrivalStage::Absent;
    Sighting seen;            // at the look that last found it changed
    uint64_t steadySince = 0; // when that look was
};

// What a look calls for: nothing; the file has turned up or changed and
// settles; it is steady and is to be verified, when no other program holds
// it open for writing; it has gone.
enum class ArrivalStep { None, Arriving, Verify, Vanished };

// The step that a look at `now`, at tick `tick` (milliseconds), calls for;
// the arrival moves on to the stage the step leads to. After Verify the
// caller sets the stage to Held, or to Verifying and then Ended.
ArrivalStep NextArrivalStep(Arrival *arrival, const Sighting &now, uint64_t tick);

// Settling, Held or Verifying: the row's file is on its way, and its row
// sorts among the files being verified, shown where the absent are hidden.
bool IsArriving(ArrivalStage stage);

// The words of a row whose file is arriving; empty for the stages whose
// row shows its ended state (Absent, Ended).
std::wstring ArrivingWords(ArrivalStage stage, int32_t perMille);

#endif
