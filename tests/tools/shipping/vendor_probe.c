/* Reads what a Windows shell shows of a program file: its version
 * information through the version API, and its icon loaded by resource name
 * at two sizes. Writes one line per item:
 *
 *   fixed FILE PRODUCT            the fixed versions, as a.b.c.d
 *   translation LANG CODEPAGE     the string table's language, in hex
 *   KEY=VALUE                     each KEY given, or "KEY missing"
 *   icon NAME SIZE: WxH           the icon chosen for SIZE, or "... not loaded"
 *
 * Exits 1 when the file has no version information or cannot be loaded,
 * 2 on a usage error, else 0.
 *
 *   vendor_probe FILE ICON_NAME KEY...
 */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

static void print_version(const char* what, DWORD ms, DWORD ls) {
    printf(" %s%u.%u.%u.%u", what, (unsigned)HIWORD(ms), (unsigned)LOWORD(ms), (unsigned)HIWORD(ls),
           (unsigned)LOWORD(ls));
}

static void print_icon(HMODULE module, const char* name, int size) {
    HICON icon = (HICON)LoadImageA(module, name, IMAGE_ICON, size, size, 0);
    ICONINFO info;
    BITMAP bitmap;
    if (!icon || !GetIconInfo(icon, &info)) {
        printf("icon %s %d: not loaded (error %lu)\n", name, size, (unsigned long)GetLastError());
        return;
    }
    HBITMAP shown = info.hbmColor ? info.hbmColor : info.hbmMask;
    GetObjectA(shown, sizeof bitmap, &bitmap);
    printf("icon %s %d: %ldx%ld\n", name, size, (long)bitmap.bmWidth, (long)bitmap.bmHeight);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    DestroyIcon(icon);
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fputs("usage: vendor_probe FILE ICON_NAME KEY...\n", stderr);
        return 2;
    }
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(argv[1], &ignored);
    if (size == 0) {
        printf("%s: no version information (error %lu)\n", argv[1], (unsigned long)GetLastError());
        return 1;
    }
    char* data = malloc(size);
    if (!data || !GetFileVersionInfoA(argv[1], 0, size, data)) {
        printf("%s: version information not read (error %lu)\n", argv[1], (unsigned long)GetLastError());
        return 1;
    }
    VS_FIXEDFILEINFO* fixed = NULL;
    UINT length = 0;
    if (VerQueryValueA(data, "\\", (void**)&fixed, &length) && fixed && length >= sizeof *fixed) {
        printf("fixed");
        print_version("", fixed->dwFileVersionMS, fixed->dwFileVersionLS);
        print_version("", fixed->dwProductVersionMS, fixed->dwProductVersionLS);
        printf("\n");
    } else {
        printf("fixed missing\n");
    }
    WORD* translation = NULL;
    char table[16] = "040904b0";
    if (VerQueryValueA(data, "\\VarFileInfo\\Translation", (void**)&translation, &length) && length >= 4) {
        printf("translation %04x %04x\n", translation[0], translation[1]);
        snprintf(table, sizeof table, "%04x%04x", translation[0], translation[1]);
    } else {
        printf("translation missing\n");
    }
    for (int i = 3; i < argc; ++i) {
        char query[300];
        char* value = NULL;
        snprintf(query, sizeof query, "\\StringFileInfo\\%s\\%s", table, argv[i]);
        if (VerQueryValueA(data, query, (void**)&value, &length) && value)
            printf("%s=%s\n", argv[i], value);
        else
            printf("%s missing\n", argv[i]);
    }
    free(data);

    HMODULE module = LoadLibraryExA(argv[1], NULL, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) {
        printf("%s: cannot be loaded (error %lu)\n", argv[1], (unsigned long)GetLastError());
        return 1;
    }
    print_icon(module, argv[2], 16);
    print_icon(module, argv[2], 32);
    FreeLibrary(module);
    return 0;
}
