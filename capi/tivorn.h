/* libtivorn: read locked .qbox containers from C.
 *
 * One handle (tivorn_container) holds one opened container. Every call takes the handle first,
 * returns a status (TIVORN_OK, or a negative TIVORN_E_... value) and keeps the failure's message on
 * the handle (tivorn_error_message). Nothing is thrown or aborted across this interface.
 *
 * A handle is used by one thread at a time; any number of handles may be used in parallel.
 * Paths are bytes as the host takes them; item paths are UTF-8. Secrets (password, key file,
 * private key) are copied on the set calls and wiped once tivorn_unlock has used them, and when
 * the handle is opened again or freed.
 *
 * The reference is the manual page tivorn.h(3).
 */
#ifndef TIVORN_H
#define TIVORN_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define TIVORN_API __attribute__((visibility("default")))
#else
#define TIVORN_API
#endif

/* The version of this header; tivorn_version() gives the library's. */
#define TIVORN_VERSION_STRING "0.1.0"

typedef struct tivorn_container tivorn_container; /* one container */
typedef struct tivorn_entry tivorn_entry;         /* one item of the walk, owned by its handle */

/* Statuses. */
enum {
    TIVORN_OK = 0,
    TIVORN_END = 1,              /* tivorn_next: no more items */
    TIVORN_E_INVALID_ARG = -1,   /* a null or out-of-range argument */
    TIVORN_E_STATE = -2,         /* a call out of order (not open, not unlocked, no item) */
    TIVORN_E_NOT_CONTAINER = -3, /* not a container at all */
    TIVORN_E_UNSUPPORTED = -4,   /* a container of another version, or an unknown cipher */
    TIVORN_E_DAMAGED = -5,       /* the container's bytes are damaged */
    TIVORN_E_BAD_KEY = -6,       /* no secret given unlocks the container */
    TIVORN_E_SYSTEM = -7,        /* a system call failed: tivorn_error_errno says which */
    TIVORN_E_CANCELLED = -8,     /* the progress callback asked to stop */
    TIVORN_E_FAILED = -9         /* any other failure (out of memory included) */
};

/* Kinds of key, as masks: one bit is a single key, several bits one multi-factor key. */
#define TIVORN_KEY_PASSWORD 0x1u
#define TIVORN_KEY_KEY_FILE 0x2u
#define TIVORN_KEY_MACHINE 0x4u /* bound to one machine and user; never unlocked here */
#define TIVORN_KEY_PRIVATE_KEY 0x8u

/* Kinds of pattern for tivorn_add_pattern. */
#define TIVORN_INCLUDE 1
#define TIVORN_EXCLUDE 2

/* Flags of tivorn_extract. */
#define TIVORN_EXTRACT_REPLACE 0x1u      /* replace existing files (default: keep them) */
#define TIVORN_EXTRACT_SKIP_FAILED 0x2u  /* go on past an item the host cannot take */
#define TIVORN_EXTRACT_SKIP_DAMAGED 0x4u /* go on past a damaged item (its file is removed) */

/* Progress of tivorn_extract, on the calling thread: bytes done and in all. Return nonzero to
 * cancel; the extraction then ends with TIVORN_E_CANCELLED and its partial file removed. */
typedef int (*tivorn_progress_fn)(void* user, uint64_t done, uint64_t total);

TIVORN_API const char* tivorn_version(void);

/* A new handle, or NULL when there is no memory. */
TIVORN_API tivorn_container* tivorn_new(void);
/* Closes the container, wipes the secrets and frees the handle; NULL is fine. */
TIVORN_API void tivorn_free(tivorn_container* h);

/* The failure of the handle's last call: status, message (UTF-8, in the language of the
 * environment: LANGUAGE, LC_ALL, LC_MESSAGES, LANG) and errno for TIVORN_E_SYSTEM. The message
 * stays valid until the next call on the handle; "" after a success. */
TIVORN_API int tivorn_error_status(const tivorn_container* h);
TIVORN_API const char* tivorn_error_message(const tivorn_container* h);
TIVORN_API int tivorn_error_errno(const tivorn_container* h);

/* Opening; each closes what was open. A path is host bytes. A descriptor must be a regular
 * file and is not owned (it is opened again through /proc/self/fd). A memory buffer is copied
 * into an anonymous memory file; nothing touches the disk. */
TIVORN_API int tivorn_open_path(tivorn_container* h, const char* path);
TIVORN_API int tivorn_open_fd(tivorn_container* h, int fd);
TIVORN_API int tivorn_open_memory(tivorn_container* h, const void* data, size_t size);

/* The kinds of key the container accepts (masks, see TIVORN_KEY_...), singles first, then the
 * multi-factor ones; count receives how many there are, at most capacity are written. */
TIVORN_API int tivorn_accepted_keys(tivorn_container* h, uint32_t* kinds, size_t capacity,
                                    size_t* count);
/* The container's information text (UTF-8, "" when none), valid while the container is open. */
TIVORN_API int tivorn_info_text(tivorn_container* h, const char** text);

/* Secrets for tivorn_unlock (each replaces the one of its kind). */
TIVORN_API int tivorn_set_password(tivorn_container* h, const char* utf8, size_t size);
TIVORN_API int tivorn_set_key_file(tivorn_container* h, const char* path);
TIVORN_API int tivorn_set_key_file_bytes(tivorn_container* h, const void* data, size_t size);
/* The recipient's RSA private key, PKCS #8 DER. */
TIVORN_API int tivorn_set_private_key(tivorn_container* h, const void* der, size_t size);
/* Tries the multi-factor keys whose factors were all given, then the private key, the password
 * and the key file alone; TIVORN_E_BAD_KEY when none unlocks. The secrets are wiped after. */
TIVORN_API int tivorn_unlock(tivorn_container* h);

/* Patterns choosing the items of the walk and of tivorn_extract, the globs of tivorn-cli's
 * -i and -x: an item is taken when it or a folder above it matches an include pattern (every
 * item when there is none) and none of them matches an exclude pattern. */
TIVORN_API int tivorn_add_pattern(tivorn_container* h, int kind, const char* glob);
TIVORN_API int tivorn_clear_patterns(tivorn_container* h);

/* The walk over the items in container order. tivorn_next makes the next item current
 * (TIVORN_END after the last); the entry stays valid until the next call of tivorn_next,
 * tivorn_find, tivorn_rewind or an open. A body not read is passed over undecoded (once a body has
 * been read, the engine may have begun the next few chunks ahead); one read in part is decoded
 * to its end. tivorn_find walks from the start to the first item
 * whose path is path: its cost is the walk up to it, bodies not decoded. */
TIVORN_API int tivorn_next(tivorn_container* h, const tivorn_entry** entry);
TIVORN_API int tivorn_find(tivorn_container* h, const char* path, const tivorn_entry** entry);
TIVORN_API int tivorn_rewind(tivorn_container* h);
/* Up to size bytes of the current file into buf: the count (0 at its end), or a negative
 * status (a damaged body ends the walk with TIVORN_E_DAMAGED). */
TIVORN_API int64_t tivorn_read(tivorn_container* h, void* buf, size_t size);

/* The item: its path below the container's root (names joined with '/', UTF-8 with U+FFFD for
 * a unit that is no Unicode), the exact UTF-16 units of that path (units receives the count),
 * the path it gets on Linux (a name too long is shortened, as tivorn-cli does), folder or file,
 * size, stored size (bytes of its body in the container), times (seconds since 1970, UTC; 0
 * when unknown) and Windows attribute bits (0x1 read-only, 0x2 hidden, 0x4 system, 0x10
 * folder, 0x20 archive). */
TIVORN_API const char* tivorn_entry_path(const tivorn_entry* e);
TIVORN_API const uint16_t* tivorn_entry_path_utf16(const tivorn_entry* e, size_t* units);
TIVORN_API const char* tivorn_entry_host_path(const tivorn_entry* e);
TIVORN_API int tivorn_entry_is_dir(const tivorn_entry* e);
TIVORN_API uint64_t tivorn_entry_size(const tivorn_entry* e);
TIVORN_API uint64_t tivorn_entry_stored_size(const tivorn_entry* e);
TIVORN_API int64_t tivorn_entry_mtime(const tivorn_entry* e);
TIVORN_API int64_t tivorn_entry_ctime(const tivorn_entry* e);
TIVORN_API int64_t tivorn_entry_atime(const tivorn_entry* e);
TIVORN_API uint32_t tivorn_entry_attributes(const tivorn_entry* e);

/* Extracts the chosen items below folder (made when missing), as tivorn-cli does: nothing is
 * written outside it, no symbolic link is followed, a file is written under a temporary name
 * and renamed when whole. flags: TIVORN_EXTRACT_... */
TIVORN_API int tivorn_set_progress(tivorn_container* h, tivorn_progress_fn fn, void* user);
TIVORN_API int tivorn_extract(tivorn_container* h, const char* folder, unsigned flags);

#ifdef __cplusplus
}
#endif

#endif /* TIVORN_H */
