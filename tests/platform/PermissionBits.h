// Holds test code to files' permission bits even when it runs as root, so that a test of an
// unreadable file or a read-only folder means the same for every user.
#pragma once

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <thread>

namespace TestSupport {

// The capabilities that let root read, search and write past a file's mode bits.
inline constexpr uint32_t kFileOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

// While one lives, the calling thread (and what it forks) has the file overrides lowered; they
// are raised again at the end. Without them (any other user) it changes nothing.
class PermissionBitsBind {
public:
    PermissionBitsBind() {
        capget();
        saved = data[0].effective;
        data[0].effective &= ~kFileOverrides;
        capset();
    }
    ~PermissionBitsBind() {
        data[0].effective = saved;
        capset();
    }
    PermissionBitsBind(const PermissionBitsBind&) = delete;
    PermissionBitsBind& operator=(const PermissionBitsBind&) = delete;

private:
    void capget() { ::syscall(SYS_capget, &header, data); }
    void capset() { ::syscall(SYS_capset, &header, data); }

    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    uint32_t saved = 0;
};

// Runs start() on a thread of its own whose programs started from it are held to permission bits:
// the overrides leave that thread's bounding set, so no program it starts gains them. The
// calling thread keeps its own.
template <class Start> void StartHeldToPermissionBits(Start start) {
    std::thread([&] {
        ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
        ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
        start();
    }).join();
}

} // namespace TestSupport
