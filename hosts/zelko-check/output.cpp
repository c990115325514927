#include "output.h"

#include "host_platform.h"
#include "options.h"

namespace {

bool outputLost = false;

} // namespace

void Print(const std::string &text)
{
    if (!WriteText(Stream::Output, text))
        outputLost = true;
}

void Report(const std::string &message)
{
    WriteText(Stream::Error, std::string(ToolName) + ": " + message + "\n");
}

bool FinishStandardOutput()
{
    // A standard output that was never open and never written to is no
    // error; the close's reason is given only when the close failed too.
    std::string reason;
    const OutputClose closed = CloseStandardOutput(&reason);
    if (!outputLost && closed != OutputClose::Failed)
        return true;
    Report(closed == OutputClose::Closed ? "write error" : "write error: " + reason);
    return false;
}
