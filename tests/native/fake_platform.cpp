#include "fake_platform.h"

#include <algorithm>
#include <cstring>

#include "verify/platform.h"

namespace {

FakeFile scene;
std::vector<std::string> operations;
std::vector<uint32_t> requests;
uint64_t position = 0;
int reads = 0;
uint32_t allocatedSize = 0; // what the last AllocatePages gave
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
    path->text = new char[1];
    path->converted = nullptr;
    return true;
}

void ReleaseSystemPath(SystemPath *path)
{
    operations.push_back("release path");
    delete[] static_cast<char *>(path->text);
}

PlatformFile OpenForReading(const SystemPath *)
{
    operations.push_back("open");
    return scene.opens ? TheFile : InvalidFile;
}

void CloseFile(PlatformFile file)
{
    operations.push_back(file == TheFile ? "close" : "close of a wrong handle");
}

int64_t FileSeek64(PlatformFile, int64_t offset, SeekOrigin origin)
{
    if (origin == SeekFromEnd && offset == 0) {
        operations.push_back("seek end");
        position = scene.content.size();
        return scene.measuredSize;
    }
    if (origin == SeekFromStart && offset == 0) {
        operations.push_back("seek start");
        position = 0;
        return 0;
    }
    operations.push_back("unexpected seek");
    return -1;
}

uint32_t ReadFromFile(PlatformFile, void *buffer, uint32_t requested)
{
    operations.push_back("read " + std::to_string(requested));
    requests.push_back(requested);
    const uint64_t available = scene.content.size() > position ? scene.content.size() - position : 0;
    uint32_t delivered = static_cast<uint32_t>(std::min<uint64_t>(requested, available));
    if (scene.deliveryLimit)
        delivered = std::min(delivered, scene.deliveryLimit(reads, requested));
    reads++;
    std::memcpy(buffer, scene.content.data() + position, delivered);
    position += delivered;
    return delivered;
}

uint32_t ReadPieceSize()
{
    return scene.pieceSize;
}

void *AllocatePages(uint32_t size)
{
    operations.push_back("pages " + std::to_string(size));
    allocatedSize = size;
    return scene.pagesAvailable ? new unsigned char[size] : nullptr;
}

// The system's page release takes the size as well, and a wrong one would
// leave pages behind or take others with them.
void ReleasePages(void *pages, uint32_t size)
{
    operations.push_back(size == allocatedSize ? "release pages" : "release pages of a wrong size");
    delete[] static_cast<unsigned char *>(pages);
}
