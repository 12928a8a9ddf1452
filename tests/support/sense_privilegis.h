#pragma once
// Runs f with this thread's file-permission overrides lifted, so that modes hold for root as they do for a user
// (capabilities are per thread: the rest of the process keeps them). For a user it simply runs f.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

template <typename F>
auto sense_privilegis(F f)
{
    __user_cap_header_struct capcalera{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct antic[2]{};
    ::syscall(SYS_capget, &capcalera, antic);
    __user_cap_data_struct nou[2] = {antic[0], antic[1]};
    nou[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
    ::syscall(SYS_capset, &capcalera, nou);
    auto r = f();
    ::syscall(SYS_capset, &capcalera, antic);
    return r;
}
