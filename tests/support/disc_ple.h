#pragma once
// Runs a write with the process's file-size limit at `limit` bytes, so that it fails half-way as a full disk
// would make it; the old limit is back afterwards.
#include <csignal>
#include <sys/resource.h>

template <typename F>
auto amb_disc_ple(F escriure, rlim_t limit = 1024)
{
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit antic{};
    getrlimit(RLIMIT_FSIZE, &antic);
    rlimit petit = antic;
    petit.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &petit);
    auto r = escriure();
    setrlimit(RLIMIT_FSIZE, &antic);
    return r;
}
