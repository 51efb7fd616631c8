// Loaded before the C library, this makes a disk fail where the history lies, as a disk with bad sectors does, while
// the rest of its folder can still be written. While the file that FAILING_HISTORY_WRITES names exists, every write
// and flush of a file whose name begins with "halvorin.sqlite" fails with EIO; while that file holds
// "no-nameless-files", no nameless file (O_TMPFILE) can be made either, as on exFAT.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

enum class Fault { none, historyWrites, alsoNamelessFiles };

// Through the kernel itself, so that reading the control file does not come back here.
Fault fault()
{
    const char* control = std::getenv("FAILING_HISTORY_WRITES");
    if (!control)
        return Fault::none;
    const int saved = errno;
    const int file = int(syscall(SYS_openat, AT_FDCWD, control, O_RDONLY | O_CLOEXEC));
    Fault found = Fault::none;
    if (file >= 0) {
        char text[64] = {};
        const long length = syscall(SYS_read, file, text, sizeof text - 1);
        syscall(SYS_close, file);
        found = length > 0 && std::string_view(text).starts_with("no-nameless-files") ? Fault::alsoNamelessFiles
                                                                                      : Fault::historyWrites;
    }
    errno = saved;
    return found;
}

bool isHistory(int descriptor)
{
    char link[64];
    char path[4096] = {};
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    if (syscall(SYS_readlinkat, AT_FDCWD, link, path, sizeof path - 1) <= 0)
        return false;
    const std::string_view name = std::string_view(path).substr(std::string_view(path).rfind('/') + 1);
    return name.starts_with("halvorin.sqlite");
}

bool fails(int descriptor)
{
    if (!isHistory(descriptor) || fault() == Fault::none)
        return false;
    errno = EIO;
    return true;
}

template <typename Function>
Function* next(const char* name)
{
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

int openUnlessNameless(const char* name, const char* path, int flags, va_list arguments)
{
    const mode_t mode = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(arguments, mode_t) : 0;
    if ((flags & O_TMPFILE) == O_TMPFILE && fault() == Fault::alsoNamelessFiles) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return next<int(const char*, int, ...)>(name)(path, flags, mode);
}

} // namespace

extern "C" {

ssize_t pwrite64(int descriptor, const void* bytes, size_t count, off_t offset)
{
    return fails(descriptor)
        ? -1
        : next<ssize_t(int, const void*, size_t, off_t)>("pwrite64")(descriptor, bytes, count, offset);
}

int fdatasync(int descriptor)
{
    return fails(descriptor) ? -1 : next<int(int)>("fdatasync")(descriptor);
}

int fsync(int descriptor)
{
    return fails(descriptor) ? -1 : next<int(int)>("fsync")(descriptor);
}

int open(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int descriptor = openUnlessNameless("open", path, flags, arguments);
    va_end(arguments);
    return descriptor;
}

int open64(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int descriptor = openUnlessNameless("open64", path, flags, arguments);
    va_end(arguments);
    return descriptor;
}
}
