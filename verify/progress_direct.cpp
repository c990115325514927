// The progress method called directly, in the form that zelko.h declares.
#include "progress.h"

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
    const ProgressCallback &callback = stub->callback;
    if (callback.ProgressCode == nullptr)
        return true;
    // The answer is one byte, any non-zero value meaning true; read it as a
    // byte so that a host's value other than 0 or 1 stays well defined.
    // (The cast goes through void (*)(), the type GCC accepts as any function.)
    typedef unsigned char(ZELKO_PROGRESS_CONVENTION * ByteAnswerMethod)(void *, int32_t);
    typedef void (*AnyFunction)();
    const ByteAnswerMethod method =
        reinterpret_cast<ByteAnswerMethod>(reinterpret_cast<AnyFunction>(callback.ProgressCode));
    return method(callback.ProgressObject, perMille) != 0;
}

void ReleaseProgressStub(ProgressStub *)
{
}
