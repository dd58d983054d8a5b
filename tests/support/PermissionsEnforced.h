#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace zeltest
{

/** Makes file permissions count for this thread even as root: the capabilities that override them
    leave its effective set while this lives. Code under test must write on the calling thread. */
class PermissionsEnforced
{
public:
    PermissionsEnforced()
    {
        header.version = _LINUX_CAPABILITY_VERSION_3;
        ::syscall(SYS_capget, &header, saved);
        __user_cap_data_struct reduced[2] = {saved[0], saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        ::syscall(SYS_capset, &header, reduced);
    }
    ~PermissionsEnforced() { ::syscall(SYS_capset, &header, saved); }

    PermissionsEnforced(const PermissionsEnforced&) = delete;
    PermissionsEnforced& operator=(const PermissionsEnforced&) = delete;

private:
    __user_cap_header_struct header{};
    __user_cap_data_struct saved[2]{};
};

} // namespace zeltest
