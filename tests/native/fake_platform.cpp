/*
 * Implements the platform functions on one in-memory file, so that a run can be scripted and its
 * calls compared as text. UseFakeFile installs the scene and clears the state that the functions
 * share; each operation then logs itself before it acts, so failed attempts appear too. The state
 * is global, so one run must finish before the next scene is set.
 */
#include "fake_platform.h"

#include <algorithm>
#include <cstring>

#include "verify/platform.h"

namespace {

FakeFile scene;
std::vector<std::string> operations;
std::vector<uint32_t> requests;
uint64_t position = 0;
// Number of the next read, from 0, as deliveryLimit receives it.
int reads = 0;
uint32_t allocatedSize = 0; // what the last AllocateReadBuffer gave
constexpr PlatformFile TheFile = 42;

} // namespace

void UseFakeFile(FakeFile file)
{
    scene = std::move(file);
    operations.clear();
    requests.clear();
    position = 0;
    reads = 0;
    allocatedSize = 0;
}

std::vector<std::string> &FakeLog()
{
    // Returned by reference so that tests can add entries between the platform's own; the next
    // UseFakeFile empties it.
    return operations;
}

std::vector<uint32_t> FakeReadRequests()
{
    return requests;
}

bool PrepareSystemPath(const char *, SystemPath *path)
{
    operations.push_back("path");
    if (!scene.pathForms)
        return false;
    // A real allocation, which ReleaseSystemPath must free exactly once. When the path cannot be
    // formed nothing is allocated, so nothing may be released.
    path->text = new char[1];
    path->converted = nullptr;
    return true;
}

void ReleaseSystemPath(SystemPath *path)
{
    operations.push_back("release path");
    delete[] static_cast<char *>(path->text);
}

// Measures as Windows does, by a seek to the end, which leaves the position
// there until the rewind.
PlatformFile OpenForReading(const SystemPath *, int64_t *size)
{
    operations.push_back("open");
    if (!scene.opens)
        return InvalidFile;
    *size = scene.measuredSize;
    // With "abc" the position is now 3, so a read without a rewind would deliver 0 bytes.
    position = scene.content.size();
    return TheFile;
}

void CloseFile(PlatformFile file)
{
    operations.push_back(file == TheFile ? "close" : "close of a wrong handle");
}

void RewindFile(PlatformFile)
{
    operations.push_back("rewind");
    position = 0;
}

uint32_t ReadFromFile(PlatformFile, void *buffer, uint32_t requested)
{
    operations.push_back("read " + std::to_string(requested));
    requests.push_back(requested);
    // The comparison comes first because the unsigned subtraction would wrap if the position lay
    // past the content.
    const uint64_t available = scene.content.size() > position ? scene.content.size() - position : 0;
    uint32_t delivered = static_cast<uint32_t>(std::min<uint64_t>(requested, available));
    // The limit can only lower the delivery: with 65536 bytes available and a limit of 1000, 1000
    // are delivered and the next read continues right after them.
    if (scene.deliveryLimit)
        delivered = std::min(delivered, scene.deliveryLimit(reads, requested));
    reads++;
    std::memcpy(buffer, scene.content.data() + position, delivered);
    position += delivered;
    return delivered;
}

bool FileHasEnded(PlatformFile)
{
    operations.push_back("end?");
    return scene.ended;
}

uint32_t ReadPieceSize()
{
    return scene.pieceSize;
}

void *AllocateReadBuffer(uint32_t size)
{
    operations.push_back("buffer " + std::to_string(size));
    // Kept even when the allocation is refused; ReleaseReadBuffer compares its size with this one.
    allocatedSize = size;
    return scene.bufferAvailable ? new unsigned char[size] : nullptr;
}

// A system's release may take the size as well, and a wrong one would leave
// pages behind or take others with them.
void ReleaseReadBuffer(void *buffer, uint32_t size)
{
    // A wrong size changes the log entry, so a test that compares the log fails.
    operations.push_back(size == allocatedSize ? "release buffer" : "release buffer of a wrong size");
    delete[] static_cast<unsigned char *>(buffer);
}
