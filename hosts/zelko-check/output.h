// Standard output and standard error, written as md5sum writes them: each
// line at once and whole, and a failed write of standard output reported at
// the end as a "write error" that fails the run.
#ifndef ZELKO_TOOLS_OUTPUT_H
#define ZELKO_TOOLS_OUTPUT_H

#include <string>

void Print(const std::string &text);
// "zelko-check: <message>" on standard error.
void Report(const std::string &message);
// Closes standard output; false, once reported, when anything written to
// it was lost.
bool FinishStandardOutput();

#endif
