#include "held_file.h"

#include <windows.h>

#include <vector>

#include "text_windows.h"

namespace {

constexpr DWORD ReadBlockSize = 1 << 16;

HANDLE Handle(const HeldFile &file)
{
    return reinterpret_cast<HANDLE>(file.handle);
}

// The name as the library hands it to the system: behind \\?\, converted
// from the active code page.
std::wstring LiteralName(const std::string &libraryName)
{
    const std::string prefixed = "\\\\?\\" + libraryName;
    // The length -1 makes both calls count the terminator, which the resize drops again; a failed
    // conversion gives 0 and ends as an empty name.
    const int length = MultiByteToWideChar(CP_ACP, 0, prefixed.c_str(), -1, nullptr, 0);
    std::wstring literal(static_cast<size_t>(length > 0 ? length : 1), L'\0');
    MultiByteToWideChar(CP_ACP, 0, prefixed.c_str(), -1, &literal[0], length);
    literal.resize(literal.size() - 1);
    return literal;
}

} // namespace

HeldOpen OpenHeldFile(const std::string &libraryName, HeldFile *file, std::string *reason)
{
    const std::wstring literal = LiteralName(libraryName);
    const HANDLE handle = CreateFileW(literal.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        *reason = SystemReason(error, literal);
        return NamesNoFile(error) ? HeldOpen::Missing : HeldOpen::Refused;
    }
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        *reason = "not a regular file";
        return HeldOpen::Refused;
    }
    file->handle = reinterpret_cast<intptr_t>(handle);
    file->opened = StampHeldFile(*file);
    return HeldOpen::Opened;
}

int64_t HeldFileSize(const HeldFile &file)
{
    LARGE_INTEGER size;
    return GetFileSizeEx(Handle(file), &size) ? size.QuadPart : -1;
}

HeldStamp StampHeldFile(const HeldFile &file)
{
    HeldStamp stamp;
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(Handle(file), &information))
        return stamp;
    stamp.volume = information.dwVolumeSerialNumber;
    stamp.index = (static_cast<uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
    stamp.size = (static_cast<int64_t>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
    const FILETIME written = information.ftLastWriteTime;
    stamp.changeTime = (static_cast<int64_t>(written.dwHighDateTime) << 32) | written.dwLowDateTime;
    stamp.known = true;
    return stamp;
}

bool HeldFileUnchangedSince(const HeldFile &file, const std::string &, const HeldStamp &before)
{
    // Held without sharing write or delete access, the file can be neither
    // written nor renamed nor removed: its name designates it throughout.
    return SameHeldStamp(StampHeldFile(file), before);
}

bool BytesDeliveredSoFar(uint64_t *bytes)
{
    // Counted for the whole process: reads by other threads meanwhile only
    // make the count larger than one call's.
    IO_COUNTERS counters;
    if (!GetProcessIoCounters(GetCurrentProcess(), &counters))
        return false;
    *bytes = counters.ReadTransferCount;
    return true;
}

HeldRead ReadHeldFile(const HeldFile &file, MD5_CTX *context, bool (*stopRequested)(const void *, int64_t),
                      const void *stopObject, std::string *reason)
{
    std::vector<unsigned char> block(ReadBlockSize);
    int64_t done = 0;
    for (;;) {
        DWORD got = 0;
        const BOOL read = ReadFile(Handle(file), block.data(), ReadBlockSize, &got, nullptr);
        done += read ? got : 0;
        // Asked before the result is looked at, so a stop outranks a failed read and the end of
        // the file.
        if (stopRequested(stopObject, done))
            return HeldRead::Stopped;
        if (!read) {
            *reason = SystemReason(GetLastError(), std::wstring());
            return HeldRead::Failed;
        }
        if (got == 0)
            return HeldRead::Complete;
        MD5Update(context, block.data(), got);
    }
}

bool HeldFileTookTheLastDescriptor(const HeldFile &)
{
    return false; // handles are limited only by memory
}

bool DescriptorsNearTheirLimit()
{
    return false;
}

void CloseHeldFile(const HeldFile &file)
{
    CloseHandle(Handle(file));
}
