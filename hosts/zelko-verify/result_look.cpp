/*
 * Maps each FileState to fixed words, mark, tone and log name; an unreadable file and a missing
 * one share a look.
 */
#include "result_look.h"

const ResultLook &ResultLookOf(FileState state)
{
    // Static, so the returned reference and its strings stay valid after the call.
    static const ResultLook verified = {L"Verified", Mark::Tick, Tone::Verified, "verified"};
    static const ResultLook doesNotMatch = {L"Does not match", Mark::Cross, Tone::Mismatch, "does-not-match"};
    static const ResultLook couldNotBeRead = {L"Could not be read", Mark::Exclamation, Tone::Unreadable,
                                              "could-not-be-read"};
    static const ResultLook cancelled = {L"Cancelled", Mark::None, Tone::Grey, "cancelled"};
    switch (state) {
    case FileState::Matches: return verified;
    case FileState::DoesNotMatch: return doesNotMatch;
    case FileState::Unreadable:
    case FileState::Missing: return couldNotBeRead;
    case FileState::Stopped: break;
    }
    return cancelled;
}
