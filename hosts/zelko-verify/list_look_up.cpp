/*
 * Runs the list look-up on its own thread and passes the LookUp's pointer back by message, so it
 * must stay alive until that message is handled.
 */
#include "list_look_up.h"

#include "digest_source.h"
#include "window_messages.h"

namespace {

DWORD WINAPI LookUpWorker(void *parameter)
{
    LookUp *lookUp = static_cast<LookUp *>(parameter);
    lookUp->found = DigestsFromListsBeside(lookUp->file);
    PostMessageW(lookUp->window, WM_LOOK_UP_DONE, 0, reinterpret_cast<LPARAM>(lookUp));
    return 0;
}

} // namespace

bool StartLookUp(LookUp *lookUp)
{
    lookUp->thread = CreateThread(nullptr, 0, LookUpWorker, lookUp, 0, nullptr);
    return lookUp->thread != nullptr;
}
