// Start-up: the program image, its key, and the one run of the Interpreter.
#include "startup/program_image.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/interpreter.h"
#include "platform/platform.h"

void build_image_key(unsigned char key[IMAGE_KEY_SIZE]) {
    // Volatile stores keep the compiler from folding the key into one
    // 16-byte constant: no run of it stands in the executable.
    volatile unsigned char* k = key;
#define STORE_KEY_BYTE(index, value) k[index] = value;
    IMAGE_KEY_BYTES(STORE_KEY_BYTE)
#undef STORE_KEY_BYTE
}

void cut_to_directory(char* file_name, char separator) {
    char* last = std::strrchr(file_name, separator);
    if (last) last[1] = 0;
}

char* unscramble_program(const unsigned char* image, uint32_t size) {
    unsigned char* text = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(size) + 1));
    if (!text) return nullptr;
    std::memcpy(text, image, size);
    unsigned char key[IMAGE_KEY_SIZE];
    build_image_key(key);
    image_unscramble(text, size, key);
    volatile unsigned char* wipe = key;
    for (int i = 0; i < IMAGE_KEY_SIZE; ++i) wipe[i] = 0;
    text[size] = 0;
    return reinterpret_cast<char*>(text);
}

namespace {

// Every subroutine call nests a run loop and an expression evaluation on the
// native stack, a few kilobytes per level; 2048 levels fit in the control
// stack, and sanitizer builds triple the frames.
constexpr uint32_t RUN_STACK_BYTES = 256u << 20;

void run_interpreter(void* interpreter) { static_cast<Interpreter*>(interpreter)->run(); }

}  // namespace

int run_engine() {
    char directory[ENGINE_DIRECTORY_MAX];
    platform::module_file_name(directory, sizeof directory);
    cut_to_directory(directory, platform::path_separator());

    platform::ResourceView image;
    if (!platform::find_own_resource({PROGRAM_IMAGE_NAME, 0}, {nullptr, platform::RESOURCE_RCDATA},
                                     &image)) {
        platform::console_restore();
        return 0;
    }

    char* program = unscramble_program(image.bytes, image.size);
    if (!program) {
        platform::console_restore();
        return 0;
    }

    Interpreter* in = new (std::nothrow) Interpreter;
    if (in) {
        platform::console_begin();
        in->program = program;
        if (in->initialize()) {
            in->engine_directory.assign(directory);
            // Without the stack the run is refused, as when initialising
            // runs out of memory.
            platform::run_with_stack(RUN_STACK_BYTES, run_interpreter, in);
        }
        delete in;
    }
    std::free(program);
    platform::console_restore();
    return 0;
}
