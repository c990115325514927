// Runs one command and prints what it cost: wall-clock seconds, user and
// system seconds, and peak resident memory in KiB, with the command's exit
// status. Finer than time(1), whose seconds have two decimals.
// Usage: measure_command COMMAND [ARGUMENT]...
//   prints "<wall> <user> <system> <peak KiB> <status>"; the command's
//   standard output goes to /dev/null, its standard error stays.
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

static double Seconds(const timeval &time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

static double Now()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: measure_command COMMAND [ARGUMENT]...\n");
        return 2;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);

    const double start = Now();
    pid_t child;
    const int error = posix_spawnp(&child, argv[1], &actions, nullptr, argv + 1, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        fprintf(stderr, "measure_command: cannot run %s\n", argv[1]);
        return 127;
    }
    int status = 0;
    rusage usage;
    if (wait4(child, &status, 0, &usage) != child) {
        perror("measure_command: wait4");
        return 127;
    }
    const double wall = Now() - start;
    const int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    printf("%.6f %.6f %.6f %ld %d\n", wall, Seconds(usage.ru_utime), Seconds(usage.ru_stime), usage.ru_maxrss,
           exitStatus);
    return 0;
}
