// Standard output and standard error, written as md5sum writes them: each
// line whole, and a failed write of standard output reported at the end as
// a "write error" that fails the run. A run of result lines may be held and
// written in one go (a system call per line is a good part of the cost of a
// small file); what is held goes out before anything goes to standard
// error, and at the end.
#ifndef ZELKO_HOSTS_ZELKO_CHECK_OUTPUT_H
#define ZELKO_HOSTS_ZELKO_CHECK_OUTPUT_H

#include <string>

void Print(const std::string &text);
// From now on Print holds what it is given until FlushOutput, a block's
// worth, a Report or the end.
void HoldOutput();
void FlushOutput();
// "zelko-check: <message>" on standard error.
void Report(const std::string &message);
// Closes standard output; false, once reported, when anything written to
// it was lost.
bool FinishStandardOutput();

#endif
