// The lists, read in blocks, and the names the library opens for what
// they list, standard input among them.
#include "host_platform.h"

#include <windows.h>

#include <vector>

#include "interrupt_windows.h"
#include "library_name_windows.h"
#include "text_windows.h"

namespace {

// A name in this form is one that the system takes literally already.
const wchar_t LiteralPrefix[] = L"\\\\?\\";
constexpr DWORD ReadBlockSize = 1 << 16;

bool StartsWith(const std::wstring &text, const wchar_t *prefix)
{
    return text.compare(0, wcslen(prefix), prefix) == 0;
}

// The path that the system opens for what the user wrote: the full path
// for a plain one, the final path of standard input for "-". The \\?\ form
// is returned as it stands.
bool SystemPath(const std::string &path, std::wstring *systemPath, std::string *reason)
{
    if (path == "-") {
        const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
        if (input == nullptr || input == INVALID_HANDLE_VALUE || GetFileType(input) != FILE_TYPE_DISK) {
            *reason = "not a regular file";
            return false;
        }
        std::vector<wchar_t> name(MAX_PATH);
        DWORD length = GetFinalPathNameByHandleW(input, name.data(), static_cast<DWORD>(name.size()), 0);
        if (length >= name.size()) {
            name.resize(length + 1);
            length = GetFinalPathNameByHandleW(input, name.data(), static_cast<DWORD>(name.size()), 0);
        }
        if (length == 0 || length >= name.size()) {
            *reason = SystemReason(GetLastError(), L"");
            return false;
        }
        systemPath->assign(name.data(), length);
        return true;
    }
    const std::wstring wide = WideFromUtf8(path);
    if (StartsWith(wide, LiteralPrefix)) {
        *systemPath = wide;
        return true;
    }
    const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    std::vector<wchar_t> full(needed + 1);
    const DWORD length = needed == 0 ? 0 : GetFullPathNameW(wide.c_str(), needed + 1, full.data(), nullptr);
    if (length == 0 || length > needed) {
        *reason = SystemReason(GetLastError(), wide);
        return false;
    }
    systemPath->assign(full.data(), length);
    return true;
}

// Whether a part of the path between separators is longer than a file
// system allows: the system would call such a name not found. NTFS, FAT's
// long names, exFAT and ReFS all allow 255 UTF-16 units.
constexpr size_t LongestComponent = 255;

bool HasTooLongComponent(const std::wstring &systemPath)
{
    size_t start = StartsWith(systemPath, LiteralPrefix) ? wcslen(LiteralPrefix) : 0;
    while (start <= systemPath.size()) {
        size_t end = systemPath.find_first_of(L"\\/", start);
        if (end == std::wstring::npos)
            end = systemPath.size();
        if (end - start > LongestComponent)
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace

namespace {

// Standard input as an entry of a list reads on from where it stands, as
// md5sum reads it, while CheckMD5 opens a name, which starts at the
// beginning. At its start, standard input's own file is verified, and
// standard input then stands at its end; elsewhere what remains of it is
// copied to a temporary file for the library to verify, removed at the
// next such entry or when standard input is closed.
std::wstring standardInputCopy;

void RemoveStandardInputCopy()
{
    if (!standardInputCopy.empty())
        DeleteFileW(standardInputCopy.c_str());
    standardInputCopy.clear();
}

// The rest of `input` in a new temporary file, named in *copy.
bool CopyRestOfStandardInput(HANDLE input, std::wstring *copy, std::string *reason)
{
    wchar_t folder[MAX_PATH + 1], name[MAX_PATH];
    if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"zck", 0, name) == 0) {
        *reason = SystemReason(GetLastError(), L"");
        return false;
    }
    const HANDLE file =
        CreateFileW(name, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_TEMPORARY, nullptr);
    DWORD error = file == INVALID_HANDLE_VALUE ? GetLastError() : NO_ERROR;
    std::vector<char> block(ReadBlockSize);
    while (error == NO_ERROR) {
        DWORD got = 0, written = 0;
        if (InterruptRequested())
            error = ERROR_OPERATION_ABORTED;
        else if (!ReadFile(input, block.data(), ReadBlockSize, &got, nullptr))
            error = GetLastError();
        else if (got == 0)
            break;
        else if (!WriteFile(file, block.data(), got, &written, nullptr))
            error = GetLastError();
        else if (written != got)
            error = ERROR_DISK_FULL;
    }
    if (file != INVALID_HANDLE_VALUE && !CloseHandle(file) && error == NO_ERROR)
        error = GetLastError();
    if (error != NO_ERROR) {
        DeleteFileW(name);
        *reason = SystemReason(error, L"");
        return false;
    }
    *copy = name;
    return true;
}

bool StandardInputPath(std::wstring *systemPath, std::string *reason)
{
    RemoveStandardInputCopy();
    if (!SystemPath("-", systemPath, reason))
        return false;
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    const LARGE_INTEGER start{};
    LARGE_INTEGER at;
    if (!SetFilePointerEx(input, start, &at, FILE_CURRENT)) {
        *reason = SystemReason(GetLastError(), L"");
        return false;
    }
    if (at.QuadPart == 0) {
        SetFilePointerEx(input, start, nullptr, FILE_END);
        return true;
    }
    if (!CopyRestOfStandardInput(input, &standardInputCopy, reason))
        return false;
    *systemPath = standardInputCopy;
    return true;
}

} // namespace

bool LibraryFileName(const std::string &path, std::string *fileName, std::string *reason, bool *missing)
{
    // Windows drops a name's trailing blanks: an empty or blank name would
    // become the folder itself. Like "" on POSIX systems, it names no file.
    if (path.find_first_not_of(' ') == std::string::npos) {
        *reason = SystemReason(ERROR_FILE_NOT_FOUND, L"");
        *missing = true;
        return false;
    }
    std::wstring systemPath;
    if (path == "-" ? !StandardInputPath(&systemPath, reason) : !SystemPath(path, &systemPath, reason))
        return false;
    if (HasTooLongComponent(systemPath)) {
        *reason = "File name too long";
        return false;
    }
    // UTF-8 under the tool's manifest; on an older Windows the ANSI code
    // page may not hold every name.
    return ActiveCodePageName(LibraryName(systemPath), fileName, reason);
}

int64_t FileSizeOf(const std::string &path)
{
    std::wstring systemPath;
    std::string reason;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!SystemPath(path, &systemPath, &reason) ||
        !GetFileAttributesExW(LiteralName(systemPath).c_str(), GetFileExInfoStandard, &data))
        return 0;
    return static_cast<int64_t>(static_cast<uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow);
}

bool OpenList(const std::string &path, ListHandle *list, std::string *reason)
{
    if (path == "-") {
        *list = reinterpret_cast<ListHandle>(GetStdHandle(STD_INPUT_HANDLE));
        return true;
    }
    std::wstring systemPath;
    if (!SystemPath(path, &systemPath, reason))
        return false;
    const std::wstring literal = LiteralName(systemPath);
    // A list is the tool's own reading: others may go on writing it.
    const HANDLE file = CreateFileW(literal.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        *reason = SystemReason(GetLastError(), literal);
        return false;
    }
    // A folder opens (as on POSIX systems) and then cannot be read.
    *list = reinterpret_cast<ListHandle>(file);
    return true;
}

ptrdiff_t ReadList(ListHandle list, char *buffer, size_t size, std::string *reason)
{
    const HANDLE handle = reinterpret_cast<HANDLE>(list);
    DWORD got = 0;
    const DWORD request = size > ReadBlockSize ? ReadBlockSize : static_cast<DWORD>(size);
    BeginCancellableRead();
    const BOOL read = !InterruptRequested() && ReadFile(handle, buffer, request, &got, nullptr);
    const DWORD error = read ? NO_ERROR : GetLastError();
    EndCancellableRead();
    if (read)
        return got;
    // The writer of a pipe has gone: that is its end. Ctrl-C cancelled the
    // wait (ERROR_OPERATION_ABORTED) or came before it.
    if (error == ERROR_BROKEN_PIPE || InterruptRequested())
        return 0;
    *reason = SystemReason(error, L"");
    return -1;
}

void CloseList(ListHandle list)
{
    const HANDLE handle = reinterpret_cast<HANDLE>(list);
    if (handle != GetStdHandle(STD_INPUT_HANDLE))
        CloseHandle(handle);
}

bool ListReadsMayWait(ListHandle list)
{
    return GetFileType(reinterpret_cast<HANDLE>(list)) != FILE_TYPE_DISK;
}

bool CloseStandardInput(std::string *reason)
{
    RemoveStandardInputCopy();
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (input != nullptr && input != INVALID_HANDLE_VALUE)
        return true;
    *reason = SystemReason(ERROR_INVALID_HANDLE, L"");
    return false;
}

