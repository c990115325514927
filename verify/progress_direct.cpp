// Where no trampoline is built (x86-64 Windows, Linux), the run calls the
// host's method itself, in the plain C form of the platform.
#include "progress.h"

namespace {

bool CallProgressMethod(const ProgressCallback &callback, int32_t perMille)
{
    // The answer is one byte, any non-zero value meaning true; it is read as
    // a byte so that a host's value other than 0 or 1 stays well defined.
    // (The cast goes through void (*)(), the type GCC accepts as any function.)
    typedef unsigned char(ZELKO_PROGRESS_CONVENTION * ByteAnswerMethod)(void *, int32_t);
    typedef void (*AnyFunction)();
    const ByteAnswerMethod method =
        reinterpret_cast<ByteAnswerMethod>(reinterpret_cast<AnyFunction>(callback.ProgressCode));
    return method(callback.ProgressObject, perMille) != 0;
}

} // namespace

void ObtainProgressStub(ProgressStub *stub, ZelkoProgressMethod)
{
    stub->region = nullptr;
}

void FillProgressStub(ProgressStub *stub, const ProgressCallback &callback)
{
    stub->callback = callback;
}

bool ReportProgress(const ProgressStub *stub, int32_t perMille)
{
    return stub->callback.ProgressCode == nullptr || CallProgressMethod(stub->callback, perMille);
}

void ReleaseProgressStub(ProgressStub *)
{
}
