#include "output.h"

#include "host_platform.h"
#include "program.h"

namespace {

// Held lines go out once they come to this much.
constexpr size_t HeldBlockSize = 1 << 16;

bool outputLost = false;
bool holding = false;
std::string held;

} // namespace

void Print(const std::string &text)
{
    held += text;
    if (!holding || held.size() >= HeldBlockSize)
        FlushOutput();
}

void HoldOutput()
{
    holding = true;
}

void FlushOutput()
{
    if (held.empty())
        return;
    if (!WriteText(Stream::Output, held))
        outputLost = true;
    held.clear();
}

void Report(const std::string &message)
{
    FlushOutput();
    WriteText(Stream::Error, std::string(ToolName) + ": " + message + "\n");
}

bool FinishStandardOutput()
{
    // A standard output that was never open and never written to is no
    // error; the close's reason is given only when the close failed too.
    FlushOutput();
    std::string reason;
    const OutputClose closed = CloseStandardOutput(&reason);
    // After Ctrl-C, output that could not go out at once is not missed.
    if ((!outputLost || InterruptRequested()) && closed != OutputClose::Failed)
        return true;
    Report(closed == OutputClose::Closed ? "write error" : "write error: " + reason);
    return false;
}
