// Root may write anywhere, whatever a file's mode says. Tests of read-only
// files and folders call this first thing in main(): as root it runs the
// test again as nobody (through setpriv), so that file modes mean what they
// mean for a user; otherwise it returns and the test goes on as it is.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

inline void rerunUnprivilegedWhenRoot(int argc, char **argv)
{
    if (geteuid() != 0 || std::getenv("R5_TEST_UNPRIVILEGED") || access("/usr/bin/setpriv", X_OK) != 0)
        return;
    setenv("R5_TEST_UNPRIVILEGED", "1", 1);
    setenv("HOME", "/tmp", 1);
    std::vector<char *> args{const_cast<char *>("setpriv"), const_cast<char *>("--reuid=65534"),
                             const_cast<char *>("--regid=65534"),
                             const_cast<char *>("--clear-groups")};
    for (int i = 0; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    execv("/usr/bin/setpriv", args.data());
    perror("setpriv");
    std::exit(1);
}

// Whether file modes bind this process (not root, or root re-run as nobody).
inline bool fileModesApply()
{
    return geteuid() != 0;
}
