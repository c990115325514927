// The locale the environment names, for the texts a POSIX host makes from
// it: the characters of names (LC_CTYPE), the system's messages
// (LC_MESSAGES) and figures (LC_NUMERIC). It is taken once, at the first
// text that depends on it, not at every start: loading those categories
// costs more than a small file's whole check, and a run of plain ASCII
// names that all match prints nothing that depends on them. Setting it is
// not safe while other threads use it, so a host takes it before it makes
// a second thread. Windows hosts' texts are UTF-16 and take nothing from it.
#ifndef ZELKO_HOSTS_KIT_SYSTEM_LOCALE_H
#define ZELKO_HOSTS_KIT_SYSTEM_LOCALE_H

void TakeTheLocale();

#ifndef _WIN32
// strerror's message for `error`, in the locale's language; valid until the
// thread's next call.
const char *SystemReason(int error);
#endif

#endif
