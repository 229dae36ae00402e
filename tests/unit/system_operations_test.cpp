// The sound, message-box and document operations through the platform's
// test hooks: what reaches the host for each kind of argument, and above all
// that a sound from a memory block is handed over only when the block is
// live and the image's own sizes fit in it.
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "support/program.h"
#include "values/symbols.h"

namespace {

// The hook's arguments from its most recent call, with calls counting since the last reset. The
// tests reset it by assigning a fresh Played, so a count of 0 means that no request reached the
// host.
struct Played {
    int calls = 0;
    const void* sound = nullptr;
    uint32_t size = 0;
    uint32_t flags = 0;
    std::string text;
};
Played played;

// Stands in for the host's sound player and reports success every time. It changes only played,
// which is at namespace scope because a plain function has no fixture to write to.
bool record_sound(const void* sound, uint32_t size, uint32_t flags) {
    ++played.calls;
    played.sound = sound;
    played.size = size;
    played.flags = flags;
    // The text is copied during the call, so later checks do not need the caller's string to be
    // still there. A memory image is left out because it is binary data with no promised
    // terminator.
    played.text = sound && !(flags & platform::SOUND_MEMORY) ? static_cast<const char*>(sound) : "";
    return true;
}

// Writes v lowest byte first, the order RIFF lengths use: 100 becomes 64 00 00 00 in hex.
std::string put32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
    return s;
}

// A WAV image: a 16-byte format chunk and [data] bytes of samples; the RIFF
// length and the data chunk's length may claim [riff_extra] and
// [data_extra] bytes more than there are.
std::string wave(uint32_t data, uint32_t riff_extra = 0, uint32_t data_extra = 0) {
    // With data = 100 the body is 8 + 4 + 16 + 4 + 4 + 100 = 136 bytes, which is also the honest
    // RIFF length; the whole image is 8 bytes longer, 144.
    std::string body = "WAVEfmt " + put32(16) + std::string(16, '\1') + "data" + put32(data + data_extra) +
                       std::string(data, '\x7F');
    return "RIFF" + put32(static_cast<uint32_t>(body.size()) + riff_extra) + body;
}

struct SystemOperations : ProgramTest {
    Variable* m = nullptr;

    void SetUp() override {
        ProgramTest::SetUp();
        played = Played{};
        platform::ServiceHooks hooks{};
        hooks.play_sound = record_sound;
        platform::set_service_hooks(&hooks);
        // Tests pick these lines by index: 0 declares m, 1 plays from it, 2 to 5 pass a file name,
        // an empty string or a number.
        load({token(21, " m : MEMORY"), token(153, " m, 1"), token(153, " \"beep.wav\", 8"),
              token(153, " \"beep.wav\", 9"), token(153, " \"\", 0"), token(153, " 5, 0")});
        ASSERT_NE(run_line(0), nullptr);
        m = resolve_name(&in, "m", nullptr, false);
        ASSERT_NE(m, nullptr);
    }
    // The hooks outlive the fixture, so they are removed here to keep later tests from reaching
    // this recorder.
    void TearDown() override { platform::set_service_hooks(nullptr); }

    // A block of [block_size] bytes holding [image] at its start, held by m.
    unsigned char* hold(const std::string& image, uint32_t block_size) {
        unsigned char* block = block_allocate(&in.blocks, block_size);
        std::memcpy(block, image.data(), std::min<size_t>(image.size(), block_size));
        // A MEMORY variable holds its address as a 32-bit word, so the block can be found again
        // only if its address fits in 32 bits.
        uint32_t address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block));
        std::memcpy(m->data, &address, sizeof address);
        return block;
    }
};

TEST_F(SystemOperations, ASoundFromALiveBlockIsHandedOverWithItsImageSize) {
    std::string image = wave(100);
    // The 50 spare bytes tell the two sizes apart: the host must be given the image's 144, not the
    // block's 194.
    unsigned char* block = hold(image, static_cast<uint32_t>(image.size()) + 50);
    ASSERT_NE(run_line(1), nullptr);
    ASSERT_EQ(played.calls, 1);
    EXPECT_EQ(played.sound, block);
    EXPECT_EQ(played.size, image.size());
    EXPECT_EQ(played.flags, platform::SOUND_ASYNC | platform::SOUND_NODEFAULT | platform::SOUND_MEMORY);
}

TEST_F(SystemOperations, ASoundWhoseSizesClaimMoreThanItsBlockIsNotPlayed) {
    // In turn: a RIFF length one byte too long, a data length one byte too long, a hugely
    // excessive RIFF length, an image cut right after the "data" tag, a RIFF header with no
    // chunks, and no RIFF tag at all.
    const std::string images[] = {wave(100, 1), wave(100, 0, 1), wave(100, 1000000), wave(100).substr(0, 40),
                                  "RIFF" + put32(4) + "WAVE", std::string(64, '\0')};
    for (const std::string& image : images) {
        // The block is exactly as long as the image, so a claim of even one extra byte runs past
        // its end.
        hold(image, static_cast<uint32_t>(image.size()));
        played = Played{};
        // The statement itself still succeeds; the refusal shows only in the hook not being
        // called.
        ASSERT_NE(run_line(1), nullptr);
        EXPECT_EQ(played.calls, 0) << image.size();
    }
}

TEST_F(SystemOperations, ABlockThatIsGoneOrNeverWasIsNotPlayed) {
    std::string image = wave(100);
    unsigned char* block = hold(image, static_cast<uint32_t>(image.size()));
    // m keeps the old address after the block is freed, so the operation has to notice that it is
    // stale.
    ASSERT_TRUE(block_free(&in.blocks, block));
    ASSERT_NE(run_line(1), nullptr);
    EXPECT_EQ(played.calls, 0);
    uint32_t invented = 0x1000;
    std::memcpy(m->data, &invented, sizeof invented);
    ASSERT_NE(run_line(1), nullptr);
    EXPECT_EQ(played.calls, 0);
    // No block at all stops the sound playing.
    uint32_t none = 0;
    std::memcpy(m->data, &none, sizeof none);
    ASSERT_NE(run_line(1), nullptr);
    // played is not reset within this test, so a count of 1 also confirms that the two earlier
    // runs never reached the host.
    ASSERT_EQ(played.calls, 1);
    EXPECT_EQ(played.sound, nullptr);
}

// Option 8 alone gives no loop flag; 9, which is 8 + 1, gives both loop and async.
TEST_F(SystemOperations, FileSoundsGetTheirFlagsAndALoopNeedsAsync) {
    const uint32_t file = platform::SOUND_NODEFAULT | platform::SOUND_FILENAME;
    ASSERT_NE(run_line(2), nullptr);
    EXPECT_EQ(played.text, "beep.wav");
    EXPECT_EQ(played.flags, file);
    ASSERT_NE(run_line(3), nullptr);
    EXPECT_EQ(played.flags, file | platform::SOUND_LOOP | platform::SOUND_ASYNC);
    ASSERT_NE(run_line(4), nullptr);
    EXPECT_EQ(played.sound, nullptr);
    // A number is neither a file name nor a memory block, so the statement fails instead of
    // quietly playing nothing.
    EXPECT_EQ(run_line(5), nullptr);
    EXPECT_EQ(in.error_code, ERR_WRONG_TYPE);
}

}  // namespace

namespace {

const unsigned char RESOURCE_BYTES[] = "RESOURCE BYTES";  // 14 bytes and a zero

// One resource, "R" of type 10.
bool one_resource(platform::ResourceId name, platform::ResourceId type, platform::ResourceView* out) {
    // The name has to come as text and the type as a number; any other combination counts as not
    // found.
    if (!name.text || std::strcmp(name.text, "R") != 0 || type.text || type.number != 10) return false;
    *out = {RESOURCE_BYTES, 14};
    return true;
}

struct ResourceLoading : ProgramTest {
    void SetUp() override {
        ProgramTest::SetUp();
        platform::ServiceHooks hooks{};
        hooks.find_resource = one_resource;
        platform::set_service_hooks(&hooks);
        load({token(21, " m : MEMORY"), token(21, " s : STRING"), token(21, " one[1] : ISTRING"),
              token(240, " \"R\", 10, m"), token(240, " \"R\", 10, s"), token(240, " \"R\", 10, one"),
              token(240, " \"missing\", 10, 5"), token(240, " \"R\", 10, 5")});
        // The declarations run first because the loading lines name m, s and one.
        for (uint32_t i = 0; i < 3; ++i) ASSERT_NE(run_line(i), nullptr);
    }
    void TearDown() override { platform::set_service_hooks(nullptr); }

    // Each load leaves its outcome in the system integer, 1 for found and 0 for missing, so read
    // it before running another.
    int32_t result() const {
        int32_t v;
        std::memcpy(&v, in.system_int0->data, sizeof v);
        return v;
    }
    Variable* variable(const char* name) { return resolve_name(&in, name, nullptr, false); }
};

TEST_F(ResourceLoading, AMemoryTargetGetsANewBlockEndingInZeroAndItsOldBlockIsReleased) {
    ASSERT_NE(run_line(3), nullptr);
    EXPECT_EQ(result(), 1);
    Variable* m = variable("m");
    uint32_t first;
    std::memcpy(&first, m->data, sizeof first);
    const MemoryBlock* block = block_find(&in.blocks, reinterpret_cast<void*>(static_cast<uintptr_t>(first)));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->size, 14u);
    EXPECT_EQ(m->recorded_size, 14);
    EXPECT_EQ(std::memcmp(block->bytes, RESOURCE_BYTES, 14), 0);
    // The terminator lies just past the recorded size: size stays 14 while index 14 is still
    // readable and zero.
    EXPECT_EQ(block->bytes[14], 0);
    // Loaded again: the one block left is the new one.
    ASSERT_NE(run_line(3), nullptr);
    uint32_t second;
    std::memcpy(&second, m->data, sizeof second);
    // The count shows that the first block was released; the lookup below shows that m refers to
    // the survivor.
    EXPECT_EQ(in.blocks.count, 1u);
    EXPECT_NE(block_find(&in.blocks, reinterpret_cast<void*>(static_cast<uintptr_t>(second))), nullptr);
}

TEST_F(ResourceLoading, AConstantTargetIsRefused) {
    Variable* s = variable("s");
    std::strcpy(reinterpret_cast<char*>(s->data), "kept");
    s->read_only = 1;
    EXPECT_EQ(run_line(4), nullptr);
    EXPECT_EQ(in.error_code, ERR_READ_ONLY);
    EXPECT_STREQ(reinterpret_cast<char*>(s->data), "kept");
    variable("m")->read_only = 1;
    EXPECT_EQ(run_line(3), nullptr);
    EXPECT_EQ(in.error_code, ERR_READ_ONLY);
    // A refused load must not leave behind a block that no variable holds.
    EXPECT_EQ(in.blocks.count, 0u);
}

TEST_F(ResourceLoading, AOneCharacterStringTakesOnlyTheTerminator) {
    Variable* one = variable("one");
    ASSERT_EQ(one->view, 2);
    one->data[0] = 'x';
    // A guard byte just past the single character of room: it must survive although the resource
    // has 14 bytes.
    one->data[1] = 'y';
    ASSERT_NE(run_line(5), nullptr);
    EXPECT_EQ(result(), 1);
    EXPECT_EQ(one->data[0], 0);
    EXPECT_EQ(one->data[1], 'y');
}

TEST_F(ResourceLoading, ATargetWithoutStorageFailsOnlyWhenTheResourceIsFound) {
    ASSERT_NE(run_line(6), nullptr);
    EXPECT_EQ(result(), 0);
    EXPECT_EQ(run_line(7), nullptr);
    EXPECT_EQ(in.error_code, ERR_MALFORMED);
}

}  // namespace
