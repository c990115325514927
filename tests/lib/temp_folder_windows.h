// A folder of a test's own under the system's temporary folder, for the
// tests that run under wine: made when the fixture is, and removed with all
// that it holds afterwards, paths past MAX_PATH included.
#ifndef ZELKO_TESTS_TEMP_FOLDER_WINDOWS_H
#define ZELKO_TESTS_TEMP_FOLDER_WINDOWS_H

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

class TempFolderWindows {
public:
    TempFolderWindows()
    {
        static LONG made = 0;
        wchar_t temp[MAX_PATH];
        EXPECT_NE(GetTempPathW(MAX_PATH, temp), 0u);
        path_ = std::wstring(temp) + L"zelko-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(InterlockedIncrement(&made)) + L"\\";
        EXPECT_TRUE(CreateDirectoryW(path_.c_str(), nullptr)) << GetLastError();
    }
    ~TempFolderWindows() { RemoveTree(L"\\\\?\\" + path_.substr(0, path_.size() - 1)); }
    TempFolderWindows(const TempFolderWindows &) = delete;
    TempFolderWindows &operator=(const TempFolderWindows &) = delete;

    // The folder's path, ending in a backslash.
    const std::wstring &path() const { return path_; }

    // Writes a file of the folder (name may hold subfolders that exist);
    // its full path.
    std::wstring Write(const std::wstring &name, const std::string &content) const
    {
        const std::wstring file = path_ + name;
        const HANDLE handle = CreateFileW((L"\\\\?\\" + file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                                          nullptr);
        EXPECT_NE(handle, INVALID_HANDLE_VALUE) << GetLastError();
        DWORD written = 0;
        WriteFile(handle, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
        CloseHandle(handle);
        EXPECT_EQ(written, content.size());
        return file;
    }

    // Makes a subfolder; its full path.
    std::wstring MakeFolder(const std::wstring &name) const
    {
        const std::wstring folder = path_ + name;
        EXPECT_TRUE(CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr)) << GetLastError();
        return folder;
    }

private:
    // literal: a \\?\ path, so that no length limits it.
    static void RemoveTree(const std::wstring &literal)
    {
        WIN32_FIND_DATAW found;
        const HANDLE search = FindFirstFileW((literal + L"\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = found.cFileName;
                if (name == L"." || name == L"..")
                    continue;
                const std::wstring inside = literal + L"\\" + name;
                if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                    RemoveTree(inside);
                } else {
                    SetFileAttributesW(inside.c_str(), FILE_ATTRIBUTE_NORMAL);
                    DeleteFileW(inside.c_str());
                }
            } while (FindNextFileW(search, &found));
            FindClose(search);
        }
        RemoveDirectoryW(literal.c_str());
    }

    std::wstring path_;
};

#endif
