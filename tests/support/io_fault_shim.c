/* A library preloaded (LD_PRELOAD) into a program under test to make its
 * file operations fail as a failing disk would. Linux only. Every knob is an
 * environment variable, read once when the library is loaded; with none set
 * the library only passes the calls on.
 *
 *   IO_FAULT_READ_PATH=SUFFIX, IO_FAULT_READ_AFTER=N
 *       Reads of a file opened by a path that ends in SUFFIX deliver its
 *       first N bytes (counted from the start of the file, whatever was read
 *       or skipped before), then fail with EIO. Reads through descriptors
 *       (read, pread) and through the C library's streams (fread) are both
 *       covered. Without IO_FAULT_READ_AFTER, N is 0: the first read fails.
 *   IO_FAULT_FSYNC=file|folder|all
 *       fsync and fdatasync fail with EIO on regular files, on folders, or
 *       on both.
 *   IO_FAULT_LOG=PATH
 *       Every fsync or fdatasync call appends one line to PATH: "folder" for
 *       a folder, "file" for anything else.
 *   IO_FAULT_NO_TMPFILE=1
 *       An open that asks for an unnamed file (O_TMPFILE) fails with
 *       EOPNOTSUPP, as on a file system that has none.
 *
 * A descriptor is remembered with the identity (device and inode) of the
 * file it was opened on, so a descriptor number that was closed by a way
 * this library does not see and then reused for another file is not taken
 * for the first one. Under AddressSanitizer the program also needs
 * ASAN_OPTIONS=verify_asan_link_order=0, since this library comes first. */

#define _GNU_SOURCE
#undef _FORTIFY_SOURCE
#undef _FILE_OFFSET_BITS

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

/* An optimising build may make this one a macro; it is defined here. */
#undef fread_unlocked

#define SHIM_EXPORT __attribute__((visibility("default")))

/* ---- the calls passed on ------------------------------------------------ */

typedef int (*open_fn)(const char*, int, ...);
typedef int (*openat_fn)(int, const char*, int, ...);
typedef int (*close_fn)(int);
typedef ssize_t (*read_fn)(int, void*, size_t);
typedef ssize_t (*pread_fn)(int, void*, size_t, off_t);
typedef int (*sync_fn)(int);
typedef FILE* (*fopen_fn)(const char*, const char*);
typedef int (*fclose_fn)(FILE*);
typedef size_t (*fread_fn)(void*, size_t, size_t, FILE*);

static void* next_symbol(const char* name)
{
    return dlsym(RTLD_NEXT, name);
}

/* A function pointer from dlsym, without the object-to-function cast that
 * ISO C leaves undefined. */
#define NEXT(type, name)                                                                                   \
    static type real_##name(void)                                                                          \
    {                                                                                                      \
        static type fn;                                                                                    \
        if (!fn) {                                                                                         \
            void* p = next_symbol(#name);                                                                  \
            memcpy(&fn, &p, sizeof fn);                                                                    \
        }                                                                                                  \
        return fn;                                                                                         \
    }

NEXT(open_fn, open)
NEXT(open_fn, open64)
NEXT(openat_fn, openat)
NEXT(openat_fn, openat64)
NEXT(close_fn, close)
NEXT(read_fn, read)
NEXT(pread_fn, pread)
NEXT(pread_fn, pread64)
NEXT(sync_fn, fsync)
NEXT(sync_fn, fdatasync)
NEXT(fopen_fn, fopen)
NEXT(fopen_fn, fopen64)
NEXT(fclose_fn, fclose)
NEXT(fread_fn, fread)
NEXT(fread_fn, fread_unlocked)

/* ---- the knobs ---------------------------------------------------------- */

enum { SYNC_PASS, SYNC_FILE, SYNC_FOLDER, SYNC_ALL };

static const char* g_read_suffix;   /* null: no read fails */
static unsigned long long g_read_after;
static int g_sync_fault = SYNC_PASS;
static const char* g_sync_log;      /* null: no log */
static int g_no_tmpfile;

__attribute__((constructor)) static void read_knobs(void)
{
    const char* suffix = getenv("IO_FAULT_READ_PATH");
    const char* after = getenv("IO_FAULT_READ_AFTER");
    const char* sync = getenv("IO_FAULT_FSYNC");
    const char* log = getenv("IO_FAULT_LOG");
    const char* no_tmpfile = getenv("IO_FAULT_NO_TMPFILE");
    if (suffix && *suffix)
        g_read_suffix = suffix;
    if (after && *after)
        g_read_after = strtoull(after, NULL, 10);
    if (sync && strcmp(sync, "file") == 0)
        g_sync_fault = SYNC_FILE;
    else if (sync && strcmp(sync, "folder") == 0)
        g_sync_fault = SYNC_FOLDER;
    else if (sync && strcmp(sync, "all") == 0)
        g_sync_fault = SYNC_ALL;
    if (log && *log)
        g_sync_log = log;
    g_no_tmpfile = no_tmpfile && strcmp(no_tmpfile, "1") == 0;
}

/* ---- descriptors whose reads fail --------------------------------------- */

#define MAX_TRACKED 4096

struct tracked {
    int active;
    dev_t dev;
    ino_t ino;
    unsigned long long delivered; /* for a descriptor that cannot tell its position */
};

static struct tracked g_tracked[MAX_TRACKED];

static int path_matches(const char* path)
{
    if (!g_read_suffix || !path)
        return 0;
    const size_t n = strlen(path);
    const size_t k = strlen(g_read_suffix);
    return n >= k && strcmp(path + n - k, g_read_suffix) == 0;
}

static void forget(int fd)
{
    if (fd >= 0 && fd < MAX_TRACKED)
        g_tracked[fd].active = 0;
}

/* After an open of `path` gave fd: remember it when its reads are to fail,
 * else make sure nothing stale is remembered for the number. */
static void opened(int fd, const char* path)
{
    if (fd < 0 || fd >= MAX_TRACKED)
        return;
    struct stat st;
    if (path_matches(path) && fstat(fd, &st) == 0) {
        g_tracked[fd].active = 1;
        g_tracked[fd].dev = st.st_dev;
        g_tracked[fd].ino = st.st_ino;
        g_tracked[fd].delivered = 0;
    } else {
        g_tracked[fd].active = 0;
    }
}

static struct tracked* tracked_file(int fd)
{
    if (fd < 0 || fd >= MAX_TRACKED || !g_tracked[fd].active)
        return NULL;
    struct stat st;
    if (fstat(fd, &st) != 0 || st.st_dev != g_tracked[fd].dev || st.st_ino != g_tracked[fd].ino) {
        g_tracked[fd].active = 0;
        return NULL;
    }
    return &g_tracked[fd];
}

/* How many of `count` bytes from `offset` on may be delivered; 0 means the
 * read fails. */
static size_t allowed(unsigned long long offset, size_t count)
{
    if (offset >= g_read_after)
        return 0;
    const unsigned long long room = g_read_after - offset;
    return room < count ? (size_t)room : count;
}

static int wants_tmpfile(int flags)
{
#ifdef O_TMPFILE
    return (flags & O_TMPFILE) == O_TMPFILE;
#else
    (void)flags;
    return 0;
#endif
}

static int needs_mode(int flags)
{
    return (flags & O_CREAT) != 0 || wants_tmpfile(flags);
}

static int refuse_tmpfile(int flags)
{
    if (g_no_tmpfile && wants_tmpfile(flags)) {
        errno = EOPNOTSUPP;
        return 1;
    }
    return 0;
}

/* ---- open and close ----------------------------------------------------- */

static int do_open(open_fn fn, const char* path, int flags, mode_t mode)
{
    if (refuse_tmpfile(flags))
        return -1;
    const int fd = fn(path, flags, mode);
    opened(fd, path);
    return fd;
}

static int do_openat(openat_fn fn, int dirfd, const char* path, int flags, mode_t mode)
{
    if (refuse_tmpfile(flags))
        return -1;
    const int fd = fn(dirfd, path, flags, mode);
    opened(fd, path);
    return fd;
}

#define MODE_ARG(flags, last)                                                                              \
    mode_t mode = 0;                                                                                       \
    if (needs_mode(flags)) {                                                                               \
        va_list ap;                                                                                        \
        va_start(ap, last);                                                                                \
        mode = (mode_t)va_arg(ap, int);                                                                    \
        va_end(ap);                                                                                        \
    }

SHIM_EXPORT int open(const char* path, int flags, ...)
{
    MODE_ARG(flags, flags)
    return do_open(real_open(), path, flags, mode);
}

SHIM_EXPORT int open64(const char* path, int flags, ...)
{
    MODE_ARG(flags, flags)
    return do_open(real_open64(), path, flags, mode);
}

SHIM_EXPORT int openat(int dirfd, const char* path, int flags, ...)
{
    MODE_ARG(flags, flags)
    return do_openat(real_openat(), dirfd, path, flags, mode);
}

SHIM_EXPORT int openat64(int dirfd, const char* path, int flags, ...)
{
    MODE_ARG(flags, flags)
    return do_openat(real_openat64(), dirfd, path, flags, mode);
}

/* The checked forms a fortified build calls where the flags are not known
 * at compile time; they take no mode. */
SHIM_EXPORT int __open_2(const char* path, int flags)
{
    return do_open(real_open(), path, flags, 0);
}

SHIM_EXPORT int __open64_2(const char* path, int flags)
{
    return do_open(real_open64(), path, flags, 0);
}

SHIM_EXPORT int __openat_2(int dirfd, const char* path, int flags)
{
    return do_openat(real_openat(), dirfd, path, flags, 0);
}

SHIM_EXPORT int __openat64_2(int dirfd, const char* path, int flags)
{
    return do_openat(real_openat64(), dirfd, path, flags, 0);
}

SHIM_EXPORT int close(int fd)
{
    forget(fd);
    return real_close()(fd);
}

/* ---- reads -------------------------------------------------------------- */

static ssize_t do_read(int fd, void* buffer, size_t count)
{
    struct tracked* t = tracked_file(fd);
    if (!t || count == 0)
        return real_read()(fd, buffer, count);
    const off_t position = lseek(fd, 0, SEEK_CUR);
    const unsigned long long offset = position >= 0 ? (unsigned long long)position : t->delivered;
    const size_t n = allowed(offset, count);
    if (n == 0) {
        errno = EIO;
        return -1;
    }
    const ssize_t got = real_read()(fd, buffer, n);
    if (got > 0)
        t->delivered += (unsigned long long)got;
    return got;
}

static ssize_t do_pread(pread_fn fn, int fd, void* buffer, size_t count, off_t offset)
{
    if (!tracked_file(fd) || count == 0 || offset < 0)
        return fn(fd, buffer, count, offset);
    const size_t n = allowed((unsigned long long)offset, count);
    if (n == 0) {
        errno = EIO;
        return -1;
    }
    return fn(fd, buffer, n, offset);
}

SHIM_EXPORT ssize_t read(int fd, void* buffer, size_t count)
{
    return do_read(fd, buffer, count);
}

SHIM_EXPORT ssize_t pread(int fd, void* buffer, size_t count, off_t offset)
{
    return do_pread(real_pread(), fd, buffer, count, offset);
}

SHIM_EXPORT ssize_t pread64(int fd, void* buffer, size_t count, off_t offset)
{
    return do_pread(real_pread64(), fd, buffer, count, offset);
}

/* The checked forms of a fortified build; the size check is the C
 * library's business, the buffer is as large as the caller says. */
SHIM_EXPORT ssize_t __read_chk(int fd, void* buffer, size_t count, size_t buffer_size)
{
    if (count > buffer_size)
        abort();
    return do_read(fd, buffer, count);
}

SHIM_EXPORT ssize_t __pread_chk(int fd, void* buffer, size_t count, off_t offset, size_t buffer_size)
{
    if (count > buffer_size)
        abort();
    return do_pread(real_pread(), fd, buffer, count, offset);
}

SHIM_EXPORT ssize_t __pread64_chk(int fd, void* buffer, size_t count, off_t offset, size_t buffer_size)
{
    if (count > buffer_size)
        abort();
    return do_pread(real_pread64(), fd, buffer, count, offset);
}

/* ---- the C library's streams -------------------------------------------
 * A stream reads its file through the C library's own, unseen, read. So
 * the stream's reads are cut at the fault: what lies before it is handed
 * over, then the stream is put in its error state. */

static FILE* do_fopen(fopen_fn fn, const char* path, const char* mode)
{
    FILE* stream = fn(path, mode);
    if (stream)
        opened(fileno(stream), path);
    return stream;
}

SHIM_EXPORT FILE* fopen(const char* path, const char* mode)
{
    return do_fopen(real_fopen(), path, mode);
}

SHIM_EXPORT FILE* fopen64(const char* path, const char* mode)
{
    return do_fopen(real_fopen64(), path, mode);
}

SHIM_EXPORT int fclose(FILE* stream)
{
    if (stream)
        forget(fileno(stream));
    return real_fclose()(stream);
}

static size_t do_fread(fread_fn fn, void* buffer, size_t size, size_t count, FILE* stream)
{
    if (!stream || size == 0 || count == 0 || !tracked_file(fileno(stream)))
        return fn(buffer, size, count, stream);
    const off_t position = ftello(stream);
    if (position < 0)
        return fn(buffer, size, count, stream);
    const size_t wanted = count <= (size_t)-1 / size ? size * count : (size_t)-1;
    const size_t n = allowed((unsigned long long)position, wanted) / size;
    if (n == count)
        return fn(buffer, size, count, stream);
    const size_t got = n > 0 ? fn(buffer, size, n, stream) : 0;
    if (got == n) {
        /* The error indicator of the stream, as a failed read sets it. */
        stream->_flags |= _IO_ERR_SEEN;
        errno = EIO;
    }
    return got;
}

SHIM_EXPORT size_t fread(void* buffer, size_t size, size_t count, FILE* stream)
{
    return do_fread(real_fread(), buffer, size, count, stream);
}

SHIM_EXPORT size_t fread_unlocked(void* buffer, size_t size, size_t count, FILE* stream)
{
    return do_fread(real_fread_unlocked(), buffer, size, count, stream);
}

/* ---- sync --------------------------------------------------------------- */

static void log_sync(int bFolder)
{
    if (!g_sync_log)
        return;
    const int saved = errno;
    const int fd = real_open()(g_sync_log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0) {
        const char* line = bFolder ? "folder\n" : "file\n";
        const ssize_t ignored = write(fd, line, strlen(line));
        (void)ignored;
        real_close()(fd);
    }
    errno = saved;
}

static int do_sync(sync_fn fn, int fd)
{
    struct stat st;
    const int known = fstat(fd, &st) == 0;
    const int bFolder = known && S_ISDIR(st.st_mode);
    const int bFile = known && S_ISREG(st.st_mode);
    log_sync(bFolder);
    if (g_sync_fault == SYNC_ALL ? (bFolder || bFile)
                                 : (g_sync_fault == SYNC_FILE && bFile) || (g_sync_fault == SYNC_FOLDER && bFolder)) {
        errno = EIO;
        return -1;
    }
    return fn(fd);
}

SHIM_EXPORT int fsync(int fd)
{
    return do_sync(real_fsync(), fd);
}

SHIM_EXPORT int fdatasync(int fd)
{
    return do_sync(real_fdatasync(), fd);
}
