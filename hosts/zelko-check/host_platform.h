// What zelko-check needs of its system, in files named for their role and
// suffixed by system: the console (console_*), Ctrl-C (interrupt_*), the
// lists and the names they give (list_input_*), and the checking threads
// (worker_threads_*). Text is UTF-8 on Windows and the locale's
// bytes on POSIX systems.
#ifndef ZELKO_HOSTS_ZELKO_CHECK_HOST_PLATFORM_H
#define ZELKO_HOSTS_ZELKO_CHECK_HOST_PLATFORM_H

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

// The tool itself, called by the system's entry point (main_*.cpp) with the
// arguments after the program's name.
int RunTool(const std::vector<std::string> &arguments);

enum class Stream { Output, Error };
// Writes all of text to standard output or standard error; false when the
// system refused.
bool WriteText(Stream stream, const std::string &text);
enum class OutputClose { Closed, NotOpen, Failed };
// Closes standard output, with the reason when it was not open or the close
// failed.
OutputClose CloseStandardOutput(std::string *reason);

bool StandardErrorIsTerminal();
int TerminalColumns();

// After this, Ctrl-C no longer ends the process; it sets a flag instead,
// and a read that it cuts short ends early.
void CatchInterrupt();
bool InterruptRequested();
// For a thread other than the first: Ctrl-C is delivered elsewhere.
void KeepInterruptFromThisThread();
// For a thread that opens and closes its files itself: where the system
// allows, what it opens from now on is its own, kept apart from the other
// threads' so that their opens and closes do not wait on each other.
void KeepFilesToThisThread();

// The length in bytes of the character at `at` (at least 1), and whether it
// can be printed as it stands.
size_t CharacterLength(const std::string &text, size_t at, bool *printable);

// The name that CheckMD5 opens for a path that a user wrote (relative to the
// working directory); "-" is standard input. False, with the reason, when
// the library could not open it under any name; *missing then tells
// whether the path names no file at all (as "" does).
bool LibraryFileName(const std::string &path, std::string *fileName, std::string *reason, bool *missing);

// The file's size for the progress bar; 0 when it cannot be learnt.
int64_t FileSizeOf(const std::string &path);

// A check list, "-" for standard input, read in blocks.
typedef intptr_t ListHandle;
bool OpenList(const std::string &path, ListHandle *list, std::string *reason);
// Bytes into buffer; 0 at the end or when Ctrl-C cut the read short; -1
// with the reason on a read error.
ptrdiff_t ReadList(ListHandle list, char *buffer, size_t size, std::string *reason);
void CloseList(ListHandle list);
// Whether a read of the list may wait for a writer (a pipe, a terminal).
bool ListReadsMayWait(ListHandle list);
// Once standard input has been read: false, with the reason, when it
// cannot be closed.
bool CloseStandardInput(std::string *reason);

#endif
