#include "platform/jpeg/MjpegCompressor.h"

#include <cstdio>
#include <csetjmp>
#include <cstdlib>

#include <jpeglib.h>

namespace platform::jpeg {

namespace {

// libjpeg reports a fatal error by calling error_exit, which would end the program;
// this one jumps back into compress() instead.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void jumpBack(j_common_ptr info)
{
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void quiet(j_common_ptr, int) {}

}  // namespace

struct MjpegCompressor::State {
    jpeg_compress_struct info{};
    ErrorManager errors{};
    bool made = false;
    Table luma{}, chroma{};
    bool tables = false;
    // The output buffer, libjpeg's to grow (it allocates with malloc); ours to free.
    unsigned char* buffer = nullptr;
    unsigned long capacity = 0;
    std::size_t used = 0;
    std::string error;

    ~State()
    {
        if (made)
            jpeg_destroy_compress(&info);
        std::free(buffer);
    }
};

MjpegCompressor::MjpegCompressor() : state_(std::make_unique<State>())
{
    State& s = *state_;
    s.info.err = jpeg_std_error(&s.errors.base);
    s.errors.base.error_exit = jumpBack;
    s.errors.base.emit_message = quiet;
    if (setjmp(s.errors.jump) != 0) {
        s.error = s.errors.message;
        return;
    }
    jpeg_create_compress(&s.info);
    s.made = true;
}

MjpegCompressor::~MjpegCompressor() = default;

bool MjpegCompressor::valid() const
{
    return state_->made;
}

void MjpegCompressor::setTables(const Table& luma, const Table& chroma)
{
    state_->luma = luma;
    state_->chroma = chroma;
    state_->tables = true;
}

bool MjpegCompressor::compress(const unsigned char* rows, int width, int height, std::ptrdiff_t stride,
                               Pixels pixels)
{
    State& s = *state_;
    if (!s.made)
        return false;
    if (setjmp(s.errors.jump) != 0) {
        s.error = s.errors.message;
        jpeg_abort_compress(&s.info);
        return false;
    }
    jpeg_compress_struct& c = s.info;
    // The buffer kept from the last frame is offered again; libjpeg replaces it by
    // a larger one when a frame does not fit, and the old one is freed here.
    // Room for any frame of this size at a sane quantiser, made once.
    const unsigned long room = (unsigned long)(width) * (unsigned long)(height) * 2 + 65536;
    if (s.capacity < room) {
        std::free(s.buffer);
        s.buffer = static_cast<unsigned char*>(std::malloc(room));
        s.capacity = s.buffer ? room : 0;
    }
    unsigned char* offered = s.buffer;
    unsigned long size = s.capacity;
    jpeg_mem_dest(&c, &s.buffer, &size);
    c.image_width = JDIMENSION(width);
    c.image_height = JDIMENSION(height);
    c.input_components = pixels == Pixels::Bgrx ? 4 : 3;
    c.in_color_space = pixels == Pixels::Bgrx ? JCS_EXT_BGRX : JCS_RGB;
    jpeg_set_defaults(&c);
    c.dct_method = JDCT_ISLOW;
    c.optimize_coding = FALSE;
    c.comp_info[0].h_samp_factor = 2;
    c.comp_info[0].v_samp_factor = 2;
    for (int i = 1; i < 3; ++i)
        c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
    if (s.tables) {
        unsigned int luma[64], chroma[64];
        for (int i = 0; i < 64; ++i) {
            luma[i] = s.luma[std::size_t(i)];
            chroma[i] = s.chroma[std::size_t(i)];
        }
        jpeg_add_quant_table(&c, 0, luma, 100, TRUE);
        jpeg_add_quant_table(&c, 1, chroma, 100, TRUE);
    }
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        auto* row = const_cast<JSAMPROW>(rows + std::ptrdiff_t(c.next_scanline) * stride);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    if (s.buffer != offered) {
        std::free(offered);
        s.capacity = size;  // the new buffer is exactly as large as this frame
    }
    s.used = size;
    if (s.capacity < size)
        s.capacity = size;
    return true;
}

const unsigned char* MjpegCompressor::data() const
{
    return state_->buffer;
}

std::size_t MjpegCompressor::size() const
{
    return state_->used;
}

const std::string& MjpegCompressor::error() const
{
    return state_->error;
}

}  // namespace platform::jpeg
