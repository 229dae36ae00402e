/*
 * Builds a packed engine in memory by storing the scrambled program as a resource beside any extra
 * ones. The image heads the incoming list, which is merged into the resources read from the engine
 * before they are written back. An ELF engine keeps them in an appended table, while a PE engine
 * goes through the PE resource functions.
 */
#include "embed.h"

#include "startup/image_scramble.h"

namespace pack {

std::string scramble_image(std::string_view program) {
    unsigned char key[IMAGE_KEY_SIZE];
#define PACK_KEY_BYTE(i, v) key[i] = v;
    IMAGE_KEY_BYTES(PACK_KEY_BYTE)
#undef PACK_KEY_BYTE
    std::string out(program);
    image_scramble(reinterpret_cast<unsigned char*>(out.data()), static_cast<uint32_t>(out.size()), key);
    return out;
}

bool embed_program(std::string* engine, std::string_view program, const std::vector<Resource>& extra,
                   Target target, std::string* why) {
    std::vector<Resource> incoming;
    Resource image;
    image.type = ResourceKey::of_number(RT_RCDATA_ID);
    image.name = ResourceKey::of_text(IMAGE_NAME);
    image.bytes = scramble_image(program);
    incoming.push_back(std::move(image));
    for (const Resource& r : extra) {
        // An extra resource with the image's type and name would collide with it in the merge, so
        // it is refused before the engine is touched.
        if (r.type == incoming[0].type && r.name == incoming[0].name) {
            *why = "the resource A6F2D1FB of type RT_RCDATA is the program image and cannot be given";
            return false;
        }
        incoming.push_back(r);
    }

    std::vector<Resource> resources;
    if (target == Target::LINUX) {
        if (!is_elf(*engine)) {
            *why = is_pe(*engine) ? "the engine is a Windows executable; use --target windows"
                                  : "the engine is not an ELF executable";
            return false;
        }
        size_t base = 0;
        if (!read_appended_table(*engine, &base, &resources, why)) return false;
        // Cuts off the old table, already read into [resources], so that the new one takes its
        // place instead of following it.
        engine->resize(base);
        merge_resources(&resources, incoming);
        write_appended_table(engine, resources);
        return true;
    }
    if (!is_pe(*engine)) {
        *why = is_elf(*engine) ? "the engine is a Linux executable; use --target linux"
                               : "the engine is not a Windows executable";
        return false;
    }
    if (!read_pe_resources(*engine, &resources, why)) return false;
    merge_resources(&resources, incoming);
    return write_pe_resources(engine, resources, why);
}

}  // namespace pack
