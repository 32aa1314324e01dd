/* Lists a locked container through libtivorn, reading every file's bytes without writing
 * them anywhere, then extracts it into a folder when one is given.
 *
 *   cc tivorn_list.c $(pkg-config --cflags --libs tivorn) -o tivorn_list
 *   ./tivorn_list sample.qbox tivorn [FOLDER]
 */
#include <inttypes.h>
#include <stdio.h>
#include <string.h>

#include <tivorn.h>

static int fail(tivorn_container* h, const char* what) {
    fprintf(stderr, "%s: %s\n", what, tivorn_error_message(h));
    tivorn_free(h);
    return 1;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: %s CONTAINER PASSWORD [FOLDER]\n", argv[0]);
        return 2;
    }
    tivorn_container* h = tivorn_new();
    if (h == NULL) {
        return 1;
    }
    if (tivorn_open_path(h, argv[1]) != TIVORN_OK) {
        return fail(h, argv[1]);
    }
    if (tivorn_set_password(h, argv[2], strlen(argv[2])) != TIVORN_OK ||
        tivorn_unlock(h) != TIVORN_OK) {
        return fail(h, "unlock");
    }
    const tivorn_entry* e;
    int status;
    while ((status = tivorn_next(h, &e)) == TIVORN_OK) {
        if (tivorn_entry_is_dir(e)) {
            printf("d %s\n", tivorn_entry_path(e));
            continue;
        }
        /* A checksum of the bytes, to show they were read. */
        char buf[4096];
        uint64_t total = 0;
        uint32_t sum = 0;
        int64_t n;
        while ((n = tivorn_read(h, buf, sizeof buf)) > 0) {
            for (int64_t i = 0; i < n; ++i) {
                sum = sum * 31 + (unsigned char)buf[i];
            }
            total += (uint64_t)n;
        }
        if (n < 0) {
            return fail(h, tivorn_entry_path(e));
        }
        printf("f %" PRIu64 " %08" PRIx32 " %s\n", total, sum, tivorn_entry_path(e));
    }
    if (status != TIVORN_END) {
        return fail(h, "walk");
    }
    if (argc > 3 && tivorn_extract(h, argv[3], 0) != TIVORN_OK) {
        return fail(h, argv[3]);
    }
    tivorn_free(h);
    return 0;
}
