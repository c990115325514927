// What a row of the list window shows and where it stands: its words, its
// tone, its name in the state log, and the order of the rows. A row is its
// file's stage in the run and, once ended, the kit's FileState.
#ifndef ZELKO_VERIFY_LIST_ROWS_H
#define ZELKO_VERIFY_LIST_ROWS_H

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "file_check.h"
#include "result_look.h"

enum class RowStage { Waiting, Verifying, Ended };

struct RowState {
    RowStage stage = RowStage::Waiting;
    FileState state = FileState::Unreadable; // once Ended
};

bool IsEnded(RowState row);
bool IsEndedAs(RowState row, FileState state);

// perMille: the file's latest progress, -1 before the first; reason: why
// it could not be read.
std::wstring RowWords(RowState row, int32_t perMille, const std::wstring &reason);
Tone RowTone(RowState row);
const char *RowLogName(RowState row);

// The files in the order their rows show them: those that need a look
// first (do not match, could not be read, cancelled), then those on the
// way, then the OK ones, and last those not in the list's folder; in list
// order within each.
std::vector<size_t> RowOrder(const std::vector<RowState> &rows);

#endif
