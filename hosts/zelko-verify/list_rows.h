// What a row of the list window shows and where it stands: its words, its
// tone, its name in the state log, and the order of the rows. A row is its
// file's stage in the run and, once ended, the kit's FileState.
#ifndef ZELKO_HOSTS_ZELKO_VERIFY_LIST_ROWS_H
#define ZELKO_HOSTS_ZELKO_VERIFY_LIST_ROWS_H

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <string_view>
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

// What the rows are sorted by: a column, and its direction. By status,
// ascending, the files that need a look come first (do not match, could
// not be read, cancelled), then those on the way, then the OK ones, and
// last those not in the list's folder. Names sort without regard to the
// case of ASCII letters; sizes with the absent (-1) as the smallest.
enum class RowKey { Status, Name, Size };

struct RowSort {
    RowKey key = RowKey::Status;
    bool descending = false;
    bool hideAbsent = false; // the files not in the list's folder have no row
};

// What each file's row is sorted on.
struct RowFacts {
    RowState row;
    std::wstring_view name; // the caller's, alive while the order is made
    int64_t size;
};

// The files in the order their rows show them, those with a row; in list
// order where the key is the same.
std::vector<size_t> RowOrder(const std::vector<RowFacts> &files, RowSort sort);

#endif
