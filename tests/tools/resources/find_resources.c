/* Looks resources up in a PE file through the Windows resource API, the way a
 * program finds its own: loads FILE as a data file, and for each NAME,TYPE
 * calls FindResourceA, SizeofResource, LoadResource and LockResource. Writes
 * one line per pair:
 *
 *   NAME,TYPE SIZE: HEX BYTES          (found)
 *   NAME,TYPE not found (error CODE)
 *
 * A NAME or TYPE of digits is a number (MAKEINTRESOURCE), anything else a
 * string. Exits 1 when the file cannot be loaded, 2 on a usage error, else 0.
 *
 *   find_resources FILE NAME,TYPE...
 */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* A name or type argument: a number when it is all digits (up to 65535). */
static LPCSTR resource_key(char* text) {
    size_t n = strlen(text);
    if (n == 0 || n > 5 || strspn(text, "0123456789") != n) return text;
    unsigned long v = strtoul(text, NULL, 10);
    return v <= 0xFFFF ? MAKEINTRESOURCEA(v) : text;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fputs("usage: find_resources FILE NAME,TYPE...\n", stderr);
        return 2;
    }
    HMODULE module = LoadLibraryExA(argv[1], NULL, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) {
        printf("%s: cannot be loaded (error %lu)\n", argv[1], (unsigned long)GetLastError());
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        char pair[600];
        snprintf(pair, sizeof pair, "%s", argv[i]);
        char* comma = strchr(pair, ',');
        if (!comma || comma == pair || !comma[1]) {
            fprintf(stderr, "find_resources: %s is not NAME,TYPE\n", argv[i]);
            return 2;
        }
        *comma = '\0';
        HRSRC info = FindResourceA(module, resource_key(pair), resource_key(comma + 1));
        if (!info) {
            printf("%s not found (error %lu)\n", argv[i], (unsigned long)GetLastError());
            continue;
        }
        DWORD size = SizeofResource(module, info);
        HGLOBAL loaded = LoadResource(module, info);
        const unsigned char* bytes = loaded ? (const unsigned char*)LockResource(loaded) : NULL;
        if (!bytes) {
            printf("%s found, size %lu, but not loaded (error %lu)\n", argv[i], (unsigned long)size,
                   (unsigned long)GetLastError());
            continue;
        }
        printf("%s %lu:", argv[i], (unsigned long)size);
        for (DWORD k = 0; k < size; ++k) printf(" %02x", bytes[k]);
        printf("\n");
    }
    FreeLibrary(module);
    return 0;
}
