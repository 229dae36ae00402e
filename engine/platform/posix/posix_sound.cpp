// Sounds on POSIX: PCM WAV images played through ALSA's libasound on the
// "default" device. The library is loaded when the first sound is played,
// so the engine starts without it; when it is absent, or no device opens,
// sounds are skipped without a word (its own messages are silenced). One
// sound plays at a time, from a private copy: an asynchronous sound plays on
// a thread of its own, which the next sound, a stop or the end of the run
// stops and joins before the copy is freed.
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/host_services.h"
#include "platform/posix/posix_paths.h"

namespace platform {

namespace {

// libasound's values for what is used here.
constexpr int PCM_STREAM_PLAYBACK = 0;
constexpr int PCM_NONBLOCK = 1;
constexpr int PCM_ACCESS_RW_INTERLEAVED = 3;
constexpr int PCM_FORMAT_U8 = 1, PCM_FORMAT_S16_LE = 2, PCM_FORMAT_S24_LE = 6, PCM_FORMAT_S32_LE = 10,
              PCM_FORMAT_FLOAT_LE = 14, PCM_FORMAT_FLOAT64_LE = 16, PCM_FORMAT_S24_3LE = 32;
constexpr unsigned LATENCY_US = 200000;
constexpr unsigned long FRAMES_PER_WRITE = 1024;
// Largest sound file read.
constexpr off_t SOUND_FILE_MAX = 256 << 20;

using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);

struct Alsa {
    bool tried = false;
    bool ready = false;
    int (*pcm_open)(void** pcm, const char* name, int stream, int mode);
    int (*pcm_set_params)(void* pcm, int format, int access, unsigned channels, unsigned rate,
                          int soft_resample, unsigned latency);
    long (*pcm_writei)(void* pcm, const void* buffer, unsigned long frames);
    int (*pcm_recover)(void* pcm, int error, int silent);
    int (*pcm_drain)(void* pcm);
    int (*pcm_drop)(void* pcm);
    int (*pcm_close)(void* pcm);
    int (*pcm_nonblock)(void* pcm, int nonblock);
    int (*set_error_handler)(ErrorHandler handler);
};

Alsa alsa;

void quiet(const char*, int, const char*, int, const char*, ...) {}

template <typename F>
bool bind(void* library, const char* name, F* slot) {
    *slot = reinterpret_cast<F>(dlsym(library, name));
    return *slot != nullptr;
}

bool load_alsa() {
    if (alsa.tried) return alsa.ready;
    alsa.tried = true;
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library) return false;
    alsa.ready = bind(library, "snd_pcm_open", &alsa.pcm_open) &&
                 bind(library, "snd_pcm_set_params", &alsa.pcm_set_params) &&
                 bind(library, "snd_pcm_writei", &alsa.pcm_writei) &&
                 bind(library, "snd_pcm_recover", &alsa.pcm_recover) &&
                 bind(library, "snd_pcm_drain", &alsa.pcm_drain) &&
                 bind(library, "snd_pcm_drop", &alsa.pcm_drop) &&
                 bind(library, "snd_pcm_close", &alsa.pcm_close) &&
                 bind(library, "snd_pcm_nonblock", &alsa.pcm_nonblock) &&
                 bind(library, "snd_lib_error_set_handler", &alsa.set_error_handler);
    if (alsa.ready) alsa.set_error_handler(quiet);
    // The library stays loaded: a sound may still be playing at exit.
    return alsa.ready;
}

uint32_t get16(const unsigned char* p) { return p[0] | p[1] << 8; }
uint32_t get32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

struct Wave {
    const unsigned char* samples;
    unsigned long frames;
    uint32_t frame_bytes;
    int format;
    unsigned channels;
    unsigned rate;
};

int pcm_format(uint32_t tag, uint32_t bits, uint32_t container) {
    if (tag == 1) {
        if (bits == 8 && container == 1) return PCM_FORMAT_U8;
        if (bits == 16 && container == 2) return PCM_FORMAT_S16_LE;
        if (bits == 24 && container == 3) return PCM_FORMAT_S24_3LE;
        if (bits == 24 && container == 4) return PCM_FORMAT_S24_LE;
        if (bits == 32 && container == 4) return PCM_FORMAT_S32_LE;
    } else if (tag == 3) {
        if (bits == 32 && container == 4) return PCM_FORMAT_FLOAT_LE;
        if (bits == 64 && container == 8) return PCM_FORMAT_FLOAT64_LE;
    }
    return -1;
}

// Reads the format and the samples of the WAV image [image] of [size]
// bytes. A chunk that claims more than the image holds is cut to it.
bool parse_wave(const unsigned char* image, uint32_t size, Wave* out) {
    if (size < 12 || std::memcmp(image, "RIFF", 4) != 0 || std::memcmp(image + 8, "WAVE", 4) != 0) return false;
    uint32_t riff = get32(image + 4);
    uint32_t end = riff <= size - 8 ? riff + 8 : size;
    bool have_format = false, have_data = false;
    uint32_t tag = 0, bits = 0, align = 0;
    for (uint32_t at = 12; end - at >= 8;) {
        uint32_t length = get32(image + at + 4);
        uint32_t body = at + 8;
        if (length > end - body) length = end - body;
        if (std::memcmp(image + at, "fmt ", 4) == 0 && length >= 16) {
            tag = get16(image + body);
            out->channels = get16(image + body + 2);
            out->rate = get32(image + body + 4);
            align = get16(image + body + 12);
            bits = get16(image + body + 14);
            if (tag == 0xFFFE && length >= 26) tag = get16(image + body + 24);
            have_format = true;
        } else if (std::memcmp(image + at, "data", 4) == 0 && !have_data) {
            out->samples = image + body;
            out->frames = length;  // bytes for now
            have_data = true;
        }
        if (end - body - length < (length & 1)) break;
        at = body + length + (length & 1);
    }
    if (!have_format || !have_data || out->channels == 0 || out->channels > 32 || out->rate == 0 ||
        out->rate > 768000 || align == 0 || align % out->channels != 0)
        return false;
    out->format = pcm_format(tag, bits, align / out->channels);
    if (out->format < 0) return false;
    out->frame_bytes = align;
    out->frames /= align;
    return true;
}

// The one sound that may be playing.
struct Player {
    unsigned char* image = nullptr;  // the private copy the sound plays from
    Wave wave{};
    bool loop = false;
    bool threaded = false;           // a thread was started and not yet joined
    pthread_t thread{};
    std::atomic<bool> stop{false};
    std::atomic<bool> finished{true};
};

Player player;

void play_through(Player* p) {
    void* pcm = nullptr;
    // A device another program holds would block the open: it fails instead.
    if (alsa.pcm_open(&pcm, "default", PCM_STREAM_PLAYBACK, PCM_NONBLOCK) < 0) return;
    const Wave& w = p->wave;
    if (alsa.pcm_nonblock(pcm, 0) < 0 || alsa.pcm_set_params(pcm, w.format, PCM_ACCESS_RW_INTERLEAVED, w.channels, w.rate, 1, LATENCY_US) < 0) {
        alsa.pcm_close(pcm);
        return;
    }
    bool failed = false;
    do {
        unsigned long done = 0;
        while (done < w.frames && !p->stop.load() && !failed) {
            unsigned long n = w.frames - done < FRAMES_PER_WRITE ? w.frames - done : FRAMES_PER_WRITE;
            long written = alsa.pcm_writei(pcm, w.samples + done * w.frame_bytes, n);
            if (written < 0) {
                failed = alsa.pcm_recover(pcm, static_cast<int>(written), 1) < 0;
                continue;
            }
            done += static_cast<unsigned long>(written);
        }
    } while (p->loop && !p->stop.load() && !failed && w.frames > 0);
    if (p->stop.load() || failed) alsa.pcm_drop(pcm);
    else alsa.pcm_drain(pcm);
    alsa.pcm_close(pcm);
}

void* play_thread(void* argument) {
    Player* p = static_cast<Player*>(argument);
    play_through(p);
    p->finished.store(true);
    return nullptr;
}

void stop_playing() {
    if (player.threaded) {
        player.stop.store(true);
        pthread_join(player.thread, nullptr);
        player.threaded = false;
    }
    std::free(player.image);
    player.image = nullptr;
    player.finished.store(true);
}

// The whole file [name] in a new buffer; null when it cannot be read.
unsigned char* read_sound_file(const char* name, uint32_t* size) {
    char path[posix::HOST_PATH_SIZE];
    if (!posix::host_path(name, path)) return nullptr;
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);  // a FIFO must not block the open
    if (fd < 0) return nullptr;
    struct stat st;
    unsigned char* bytes = nullptr;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= SOUND_FILE_MAX) {
        bytes = static_cast<unsigned char*>(std::malloc(st.st_size ? st.st_size : 1));
        size_t got = 0;
        while (bytes && got < static_cast<size_t>(st.st_size)) {
            ssize_t n = read(fd, bytes + got, st.st_size - got);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        if (bytes) *size = static_cast<uint32_t>(got);
    }
    close(fd);
    return bytes;
}

}  // namespace

bool host::play_sound(const void* sound, uint32_t size, uint32_t flags) {
    if (!sound) {
        stop_playing();
        return true;
    }
    if ((flags & SOUND_NOSTOP) && player.threaded && !player.finished.load()) return false;
    stop_playing();
    unsigned char* image = nullptr;
    if (flags & SOUND_MEMORY) {
        image = static_cast<unsigned char*>(std::malloc(size ? size : 1));
        if (image) std::memcpy(image, sound, size);
    } else {
        image = read_sound_file(static_cast<const char*>(sound), &size);
    }
    if (!image) return false;
    Wave wave;
    if (!parse_wave(image, size, &wave) || !load_alsa()) {
        std::free(image);
        return false;
    }
    player.image = image;
    player.wave = wave;
    player.stop.store(false);
    if (!(flags & SOUND_ASYNC)) {
        player.loop = false;
        play_through(&player);
        stop_playing();
        return true;
    }
    player.loop = (flags & SOUND_LOOP) != 0;
    player.finished.store(false);
    // The thread takes no signal: those that end the process belong to the
    // run's thread, whose handlers restore the terminal.
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
    player.threaded = pthread_create(&player.thread, nullptr, play_thread, &player) == 0;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (!player.threaded) {
        stop_playing();
        return false;
    }
    return true;
}

void stop_sound() { stop_playing(); }

}  // namespace platform
