// The platform operations on Windows, 32- and 64-bit, through kernel32 alone.
#include "platform.h"

#include <windows.h>

namespace {

// With this prefix the system takes the rest of the path literally, with no
// length limit of its own beyond what the conversion below allows.
const char PathPrefix[] = "\\\\?\\";
constexpr uint32_t PathPrefixLength = sizeof PathPrefix - 1;
constexpr uint32_t WidePathBufferSize = 0x10000;  // bytes
constexpr int ConversionCapacity = 0x7fff;        // UTF-16 units, terminator included

void *HeapAllocate(SIZE_T size)
{
    return HeapAlloc(GetProcessHeap(), 0, size);
}

void HeapRelease(void *block)
{
    if (block != nullptr)
        HeapFree(GetProcessHeap(), 0, block);
}

SIZE_T TextLength(const char *text)
{
    SIZE_T length = 0;
    while (text[length] != '\0')
        length++;
    return length;
}

// Moves the file position to offset from origin (FILE_BEGIN or FILE_END)
// and answers the new one; -1 when the move fails.
int64_t FileSeek64(HANDLE file, int64_t offset, DWORD origin)
{
    LONG high = static_cast<LONG>(static_cast<uint64_t>(offset) >> 32);
    // A new position whose low word is all ones looks like the failure value;
    // only the last error tells the two apart.
    SetLastError(NO_ERROR);
    const DWORD low = SetFilePointer(file, static_cast<LONG>(offset), &high, origin);
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
        return -1;
    return static_cast<int64_t>(static_cast<uint64_t>(static_cast<DWORD>(high)) << 32 | low);
}

} // namespace

bool PrepareSystemPath(const char *fileName, SystemPath *path)
{
    const char *name = fileName != nullptr ? fileName : "";
    const SIZE_T nameLength = TextLength(name);

    char *prefixed = static_cast<char *>(HeapAllocate(PathPrefixLength + nameLength + 1));
    if (prefixed == nullptr)
        return false;
    __builtin_memcpy(prefixed, PathPrefix, PathPrefixLength);
    __builtin_memcpy(prefixed + PathPrefixLength, name, nameLength + 1);

    WCHAR *wide = static_cast<WCHAR *>(HeapAllocate(WidePathBufferSize));
    // A conversion that does not fit leaves no terminated text in the buffer.
    if (wide == nullptr || MultiByteToWideChar(CP_ACP, 0, prefixed, -1, wide, ConversionCapacity) == 0) {
        HeapRelease(wide);
        HeapRelease(prefixed);
        return false;
    }
    path->text = prefixed;
    path->converted = wide;
    return true;
}

void ReleaseSystemPath(SystemPath *path)
{
    HeapRelease(path->converted);
    HeapRelease(path->text);
}

PlatformFile OpenForReading(const SystemPath *path, int64_t *size)
{
    const HANDLE file = CreateFileW(static_cast<const WCHAR *>(path->converted), GENERIC_READ, FILE_SHARE_READ,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return InvalidFile;
    // Only a file on disk has a size and an end: a console (\\?\CON) would
    // wait for keyboard input, a pipe for its writer.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return InvalidFile;
    }
    *size = FileSeek64(file, 0, FILE_END);
    return reinterpret_cast<PlatformFile>(file);
}

void CloseFile(PlatformFile file)
{
    CloseHandle(reinterpret_cast<HANDLE>(file));
}

void RewindFile(PlatformFile file)
{
    FileSeek64(reinterpret_cast<HANDLE>(file), 0, FILE_BEGIN);
}

uint32_t ReadFromFile(PlatformFile file, void *buffer, uint32_t requested)
{
    DWORD delivered = 0;
    ReadFile(reinterpret_cast<HANDLE>(file), buffer, requested, &delivered, nullptr);
    return delivered;
}

bool FileHasEnded(PlatformFile)
{
    // The file is open shared for reading only: no one can have written to it
    // since it was measured, so it ends where it was measured to end.
    return true;
}

uint32_t ReadPieceSize()
{
    // One ReadFile per chunk, into a buffer of one chunk.
    return 0xffffffff;
}

void *AllocateReadBuffer(uint32_t size)
{
    return VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

void ReleaseReadBuffer(void *buffer, uint32_t)
{
    VirtualFree(buffer, 0, MEM_RELEASE);
}
