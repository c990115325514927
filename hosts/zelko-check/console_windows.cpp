// Standard output and error, the console, and which characters print.
#include "host_platform.h"

#include <windows.h>

#include "text_windows.h"

bool StandardErrorIsTerminal()
{
    // GetConsoleMode succeeds only on a console handle, so a redirect to a file or pipe gives
    // false; the mode itself is not used.
    DWORD mode;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

int TerminalColumns()
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    // Both edges of srWindow are inclusive: Left 0 and Right 119 make 120 columns.
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info))
        return info.srWindow.Right - info.srWindow.Left + 1;
    return 80;
}

size_t CharacterLength(const std::string &text, size_t at, bool *printable)
{
    // Text is UTF-8: a well-formed sequence that is no control character
    // prints.
    const unsigned char first = static_cast<unsigned char>(text[at]);
    // Continuation bytes (0x80 to 0xBF) and the overlong leads 0xC0 and 0xC1 get length 0; leads
    // above 0xF4 get 4 here and are refused by the strict conversion below.
    const size_t length = first < 0x80 ? 1 : first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC2 ? 2 : 0;
    if (length == 0 || at + length > text.size() ||
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data() + at, static_cast<int>(length), nullptr, 0) ==
            0) {
        *printable = false;
        // Stepping over a single byte lets the caller pick up again at the next valid character.
        return 1;
    }
    const unsigned int second = length > 1 ? static_cast<unsigned char>(text[at + 1]) : 0;
    // U+0080 to U+009F are controls too, encoded as C2 80 to C2 9F; C2 A0 is the first after them
    // that counts as printable.
    const bool control = first < 0x20 || first == 0x7F || (first == 0xC2 && second < 0xA0);
    *printable = !control;
    return length;
}

bool WriteText(Stream stream, const std::string &text)
{
    const HANDLE handle = GetStdHandle(stream == Stream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    DWORD mode;
    if (GetConsoleMode(handle, &mode)) {
        // A console shows UTF-16 whatever its code page.
        const std::wstring wide = WideFromUtf8(text);
        DWORD done = 0;
        // The count is in UTF-16 units, hence the comparison with wide.size() and not text.size().
        return WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &done, nullptr) &&
               done == wide.size();
    }
    // Lines end as Windows programs end them.
    std::string lines;
    for (char c : text) {
        if (c == '\n')
            lines += '\r';
        lines += c;
    }
    // WriteFile may take only part of the bytes, so the rest is offered again; a write of 0 bytes
    // counts as failure, or the loop might never end. Empty text succeeds without a write.
    for (size_t written = 0; written < lines.size();) {
        DWORD done = 0;
        if (!WriteFile(handle, lines.data() + written, static_cast<DWORD>(lines.size() - written), &done, nullptr) ||
            done == 0)
            return false;
        written += done;
    }
    return true;
}

OutputClose CloseStandardOutput(std::string *reason)
{
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    // A process without standard output gets null, which sets no error code, so the reason is
    // built from a fixed one.
    if (output == nullptr || output == INVALID_HANDLE_VALUE) {
        *reason = SystemReason(ERROR_INVALID_HANDLE, L"");
        return OutputClose::NotOpen;
    }
    if (CloseHandle(output))
        return OutputClose::Closed;
    *reason = SystemReason(GetLastError(), L"");
    return OutputClose::Failed;
}
