#pragma once
// File permissions that bind a test run as root too (CI runs the tests as root, whom a mode of
// 0000 does not stop): the capabilities that override them are taken away, for the calling
// thread while a FileRightsApply lives, or for good in a child process before it runs a tool.
//
//     {
//         vbtest::FileRightsApply rechte;
//         ... a read of a file of mode 0000 fails here ...
//     }
//     process.setChildProcessModifier([] { vbtest::FileRightsApplyForGood(); });
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vbtest {

class FileRightsApply
{
public:
    FileRightsApply()
    {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        active_ = syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~FileRightsApply()
    {
        if (active_)
            syscall(SYS_capset, &header_, saved_);
    }
    FileRightsApply(const FileRightsApply &) = delete;
    FileRightsApply &operator=(const FileRightsApply &) = delete;

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool active_ = false;
};

// For a child process between fork and exec: the program it runs, even as root, never gets the
// overriding capabilities back (they leave the bounding set). Async-signal-safe.
inline void FileRightsApplyForGood()
{
    ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
    ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
}

} // namespace vbtest
