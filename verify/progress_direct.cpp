// Where no trampoline is built, the run calls the host's method itself.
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
    return stub->callback.ProgressCode == nullptr || CallProgressMethod(stub->callback, perMille);
}

void ReleaseProgressStub(ProgressStub *)
{
}
