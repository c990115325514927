// A platform for the run that tests script: a file of a chosen measured size
// and content, reads that deliver what the test says, and a log of every
// platform operation in the order the run made it.
#ifndef ZELKO_TESTS_FAKE_PLATFORM_H
#define ZELKO_TESTS_FAKE_PLATFORM_H

#include <functional>
#include <string>
#include <vector>

#include <stdint.h>

struct FakeFile {
    bool pathForms = true;       // PrepareSystemPath succeeds
    bool opens = true;           // OpenForReading succeeds
    int64_t measuredSize = 0;    // the size that the open measures
    std::string content;         // bytes that reads can deliver, from the start
    bool bufferAvailable = true; // AllocateReadBuffer succeeds
    // What FileHasEnded answers: false for a file that goes on past the
    // measured size. Set by the scene rather than by the content, so that a
    // short read can still show which bytes were hashed.
    bool ended = true;
    // What ReadPieceSize answers; by default a chunk is one read.
    uint32_t pieceSize = 0xffffffff;
    // Limits what read number i (from 0) delivers; by default all it can.
    std::function<uint32_t(int read, uint32_t requested)> deliveryLimit;
};

// Starts a new scene: the next run sees this file, and the log is empty.
void UseFakeFile(FakeFile file);

// The operations so far, as "open", "buffer 524288", "rewind", "read 3",
// "end?", "release buffer", "close", "release path" and so on; tests add
// their own.
std::vector<std::string> &FakeLog();

// The sizes that the reads requested, in order.
std::vector<uint32_t> FakeReadRequests();

#endif
