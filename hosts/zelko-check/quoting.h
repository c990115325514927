// How md5sum shows names: on standard output, escaped only when a name
// would break its line; in diagnostics, quoted for a shell where needed.
#ifndef ZELKO_HOSTS_ZELKO_CHECK_QUOTING_H
#define ZELKO_HOSTS_ZELKO_CHECK_QUOTING_H

#include <string>

// The name on a result line: as it stands, or with a leading backslash and
// "\n", "\r" and "\\" for its line feeds, carriage returns and backslashes
// when it holds a line feed.
std::string ResultName(const std::string &name);

// The name on a progress line, which no --quiet or --status silences: as
// it stands when every character prints, else with C escapes ("\n",
// "\033") for what does not, and "\\" for its backslashes.
std::string TerminalName(const std::string &name);

// The name in a diagnostic: as it stands when a shell would take it so,
// else in single quotes with $'\ooo' for what cannot be printed, or in
// double quotes when an apostrophe is its only problem.
std::string QuotedName(const std::string &name);

#endif
