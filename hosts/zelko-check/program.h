// The program's name, as its messages begin, and its exit statuses, which
// the options, the output and the run all reach from here.
#ifndef ZELKO_HOSTS_ZELKO_CHECK_PROGRAM_H
#define ZELKO_HOSTS_ZELKO_CHECK_PROGRAM_H

inline constexpr char ToolName[] = "zelko-check";

// As md5sum's: 0 when every file is OK, 1 for anything else; 130 for
// Ctrl-C where the system gives no death by SIGINT.
inline constexpr int ExitOk = 0, ExitFailed = 1, ExitInterrupted = 130;

#endif
