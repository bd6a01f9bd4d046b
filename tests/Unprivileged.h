#pragma once
// Runs a check as an unprivileged user. Root reads any file, so the
// unreadable-file cases run in a child process that has dropped to
// nobody when the tests run as root (as in CI).
#include <sys/wait.h>
#include <unistd.h>

template <typename F>
bool WithoutPrivileges(F ACheck)
{
    if (::geteuid() != 0) return ACheck();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        ::_exit(ACheck() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
