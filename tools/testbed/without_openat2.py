"""Runs a command on which the kernel answers openat2 as one older than Linux 5.6 does: python3 without_openat2.py CMD...

The filter stays with the command and all that it starts, as a container's filter would."""

import ctypes
import errno
import os
import struct
import sys

_PR_SET_NO_NEW_PRIVS = 38
_PR_SET_SECCOMP = 22
_SECCOMP_MODE_FILTER = 2
_SECCOMP_RET_ALLOW = 0x7FFF0000
_SECCOMP_RET_ERRNO = 0x00050000
#: The same number on every architecture, since it came after the tables were unified.
_SYS_OPENAT2 = 437


def _instruction(code, jump_true, jump_false, value):
    return struct.pack("HBBI", code, jump_true, jump_false, value)


def forbid_openat2():
    program = b"".join([
        _instruction(0x20, 0, 0, 0),  # load the system call's number
        _instruction(0x15, 0, 1, _SYS_OPENAT2),  # if it is openat2, go on, else skip one
        _instruction(0x06, 0, 0, _SECCOMP_RET_ERRNO | errno.ENOSYS),
        _instruction(0x06, 0, 0, _SECCOMP_RET_ALLOW),
    ])
    filters = ctypes.create_string_buffer(program)

    class Program(ctypes.Structure):
        _fields_ = [("length", ctypes.c_ushort), ("filter", ctypes.c_void_p)]

    libc = ctypes.CDLL(None, use_errno=True)
    fprog = Program(len(program) // 8, ctypes.cast(filters, ctypes.c_void_p))
    if libc.prctl(_PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 or \
            libc.prctl(_PR_SET_SECCOMP, _SECCOMP_MODE_FILTER, ctypes.byref(fprog)) != 0:
        raise OSError(ctypes.get_errno(), "the filter was refused")


if __name__ == "__main__":
    forbid_openat2()
    os.execvp(sys.argv[1], sys.argv[1:])
