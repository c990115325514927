// Checking one check list: its lines read and parsed, its entries handed to
// the pipeline in list order, standard input as an entry in its place,
// and md5sum's warnings and verdict for the list.
#ifndef ZELKO_HOSTS_ZELKO_CHECK_LIST_CHECK_H
#define ZELKO_HOSTS_ZELKO_CHECK_LIST_CHECK_H

#include <stdint.h>

#include <string>

#include "check_list.h"
#include "check_pipeline.h"
#include "judged_file.h"
#include "list_progress.h"
#include "options.h"

struct EntryCounts {
    uintmax_t improper = 0, unreadable = 0, mismatched = 0;
    bool properLines = false, matched = false;
};

// What the entries of one list came to, counted in list order.
struct ListDelivery {
    const Verifier *verifier;
    ListProgress *progress;
    EntryCounts counts;
};

// The pipeline's hand-back: each entry's lines, printed in list order and
// counted; then the output flushed once a batch is out.
void DeliverEntry(void *context, const PipelineEntry &entry);
void EntriesDelivered(void *context);

// The parts of a run that every list shares.
struct CheckRun {
    const Options &options;
    CheckPipeline *pipeline;
    ListDelivery *delivery;
    CheckListParser parser;
    bool readStandardInput = false;
};

// Checks one list ("-" for standard input); true only when every entry
// was verified OK.
bool CheckList(CheckRun *run, const std::string &listName);

#endif
