/* Loaded into zelko-check (LD_PRELOAD) to race files against a check at a
   known moment: the first read of the file named by ZELKO_RACE_FILE (an
   absolute path) first grows it by a line (ZELKO_RACE=grow), removes its
   name (ZELKO_RACE=remove) or runs the shell command ZELKO_RACE_COMMAND
   (ZELKO_RACE=command) and waits for it, then reads. That first read is
   the library's: the host opens the file before the call but reads it only
   after. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

/* Read by every thread that reads; set once. */
static int done;

static int NamesTarget(int fd, const char *target)
{
    char link[64], path[PATH_MAX];
    snprintf(link, sizeof link, "/proc/thread-self/fd/%d", fd);
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length <= 0)
        return 0;
    path[length] = '\0';
    return strcmp(path, target) == 0;
}

/* The command runs without this shim, which would otherwise act in it too. */
static void RunCommand(const char *command)
{
    size_t count = 0;
    while (environ[count] != NULL)
        count++;
    char **environment = calloc(count + 1, sizeof *environment);
    if (environment == NULL)
        abort();
    size_t kept = 0;
    for (size_t i = 0; i < count; i++) {
        if (strncmp(environ[i], "LD_PRELOAD=", 11) != 0)
            environment[kept++] = environ[i];
    }
    const pid_t child = fork();
    if (child == 0) {
        execle("/bin/sh", "sh", "-c", command, (char *)NULL, environment);
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        abort();
    free(environment);
}

ssize_t read(int fd, void *buffer, size_t size)
{
    ssize_t (*next)(int, void *, size_t) = (ssize_t (*)(int, void *, size_t))dlsym(RTLD_NEXT, "read");
    const char *target = getenv("ZELKO_RACE_FILE"), *race = getenv("ZELKO_RACE");
    if (target != NULL && race != NULL && !__atomic_load_n(&done, __ATOMIC_ACQUIRE) && NamesTarget(fd, target) &&
        !__atomic_exchange_n(&done, 1, __ATOMIC_ACQ_REL)) {
        if (strcmp(race, "remove") == 0) {
            unlink(target);
        } else if (strcmp(race, "command") == 0) {
            RunCommand(getenv("ZELKO_RACE_COMMAND"));
        } else {
            const int grown = open(target, O_WRONLY | O_APPEND);
            if (grown >= 0 && write(grown, "grown\n", 6) != 6)
                abort();
            close(grown);
        }
    }
    return next(fd, buffer, size);
}
