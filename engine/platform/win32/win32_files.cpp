// The file system, directory searches, documents and sounds over Win32.
#include <windows.h>
#include <mmsystem.h>
#include <shellapi.h>

#include <cstdlib>
#include <cstring>

#include "platform/host_services.h"

namespace platform {

// Carries out file, directory, shell and sound requests through Win32 and reduces the results to
// booleans or small codes. A directory search runs from directory_open through directory_next to
// directory_close, which releases it. Sounds share one piece of state, the memory copy still being
// played, which play_sound and stop_sound replace or free.
bool host::copy_file(const char* from, const char* to, bool fail_if_exists) {
    return CopyFileA(from, to, fail_if_exists ? TRUE : FALSE) != 0;
}

bool host::delete_file(const char* path) { return DeleteFileA(path) != 0; }
bool host::make_directory(const char* path) { return CreateDirectoryA(path, nullptr) != 0; }
bool host::remove_directory(const char* path) { return RemoveDirectoryA(path) != 0; }

// Only success matters; the resolved path is dropped. It fails when the path and its terminator
// need more than FULL_PATH_MAX + 1 bytes.
bool full_path_fits(const char* path) {
    char full[FULL_PATH_MAX + 1];
    return _fullpath(full, path, sizeof full) != nullptr;
}

struct DirectorySearch {
    HANDLE handle;
};

namespace {
// The caller's name buffer must hold ENTRY_NAME_SIZE bytes; a longer entry name is cut to leave
// room for the terminator.
void copy_entry_name(const WIN32_FIND_DATAA& data, char* name) {
    size_t n = strnlen(data.cFileName, ENTRY_NAME_SIZE - 1);
    std::memcpy(name, data.cFileName, n);
    name[n] = 0;
}
}  // namespace

DirectorySearch* host::directory_open(const char* pattern, char* name, uint32_t* error) {
    WIN32_FIND_DATAA data;
    HANDLE handle = FindFirstFileA(pattern, &data);
    if (handle == INVALID_HANDLE_VALUE) {
        DWORD code = GetLastError();
        *error = code ? code : STATUS_FILE_NOT_FOUND;
        return nullptr;
    }
    auto* search = static_cast<DirectorySearch*>(std::malloc(sizeof(DirectorySearch)));
    if (!search) {
        FindClose(handle);
        *error = ERROR_NOT_ENOUGH_MEMORY;
        return nullptr;
    }
    search->handle = handle;
    // Opening already yields the first entry, so the caller must use name before directory_next
    // overwrites it.
    copy_entry_name(data, name);
    return search;
}

DirectoryStep directory_next(DirectorySearch* search, char* name) {
    WIN32_FIND_DATAA data;
    if (FindNextFileA(search->handle, &data)) {
        copy_entry_name(data, name);
        return DIRECTORY_ENTRY;
    }
    // Tells a normal end from a real error; name is unchanged in both cases.
    return GetLastError() == ERROR_NO_MORE_FILES ? DIRECTORY_END : DIRECTORY_FAILED;
}

void directory_close(DirectorySearch* search) {
    if (!search) return;
    FindClose(search->handle);
    std::free(search);
}

bool host::shell_open(const char* document, const char* parameters) {
    HINSTANCE result = ShellExecuteA(nullptr, "open", document, parameters, nullptr, SW_SHOWNORMAL);
    // ShellExecuteA reports success as a value above 32, not as a real handle.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

namespace {

// The private copy an asynchronous sound from memory plays from; freed only
// once that sound has been stopped.
unsigned char* playing_copy = nullptr;

void drop_playing_copy() {
    std::free(playing_copy);
    playing_copy = nullptr;
}

}  // namespace

bool host::play_sound(const void* sound, uint32_t size, uint32_t flags) {
    const void* played = sound;
    unsigned char* copy = nullptr;
    if ((flags & SOUND_MEMORY) && sound) {
        // malloc(0) may return null, which would look like lack of memory, so at least 1 byte is
        // asked for.
        copy = static_cast<unsigned char*>(std::malloc(size ? size : 1));
        // Leaves before the stop below, so a sound already playing goes on.
        if (!copy) return false;
        std::memcpy(copy, sound, size);
        played = copy;
    }
    // Without SOUND_NOSTOP the sound playing ends before its copy goes.
    if (!(flags & SOUND_NOSTOP)) {
        PlaySoundA(nullptr, nullptr, 0);
        drop_playing_copy();
    }
    bool started = PlaySoundA(static_cast<const char*>(played), nullptr, flags) != 0;
    if (!copy) return started;
    if (started && (flags & SOUND_ASYNC)) {
        // With SOUND_NOSTOP it started only because nothing was playing.
        drop_playing_copy();
        playing_copy = copy;
    } else {
        // A synchronous sound has ended by now and a failed one never began, so nothing reads this
        // copy.
        std::free(copy);
    }
    return started;
}

void stop_sound() {
    // Stop first: an asynchronous sound may still be reading the copy freed next.
    PlaySoundA(nullptr, nullptr, 0);
    drop_playing_copy();
}

}  // namespace platform
