/*
 * Runs a body in a forked child, reads the values it reports through a pipe, and kills it once one
 * reaches enough, returning that value or -1.
 */
#include "tests/support/KilledChild.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace testing_support {

int KillAfterReport(const std::function<void(const std::function<void(int)>& report)>& body, int enough) {
    int pipes[2];
    if (pipe(pipes) != 0) return -1;
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        close(pipes[0]);
        body([&](int value) { (void)!write(pipes[1], &value, sizeof value); });
        _exit(0);
    }
    // If the parent kept its write end open, read would wait forever on a child that exits early.
    close(pipes[1]);
    int last = -1, got = 0;
    while (last < enough && read(pipes[0], &got, sizeof got) == static_cast<ssize_t>(sizeof got))
        last = got;
    // Never kill(-1, ...): that signals every process there is.
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    close(pipes[0]);
    return last >= enough ? last : -1;
}

} // namespace testing_support
