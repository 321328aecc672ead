#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>

namespace platform::jpeg {

// Compresses pictures into the baseline JPEG frames of a Motion JPEG stream with
// libjpeg-turbo: 4:2:0 sampling, full-range YCbCr (JFIF), the standard Huffman
// tables and the quantisation tables given. One compressor owns its libjpeg state
// and output buffer for as many frames as it is given; errors come back as false
// with a reason, never as an exit of the program.
class MjpegCompressor {
public:
    // 64 quantisers each, in natural (row by row) order, 1..255.
    using Table = std::array<unsigned short, 64>;

    MjpegCompressor();
    ~MjpegCompressor();
    MjpegCompressor(const MjpegCompressor&) = delete;
    MjpegCompressor& operator=(const MjpegCompressor&) = delete;

    bool valid() const;
    void setTables(const Table& luma, const Table& chroma);
    enum class Pixels { Bgrx, Rgb };  // 32-bit BGRX (little-endian RGB32) or 24-bit RGB rows
    // The frame is data()[0..size()) until the next call; false with error() set.
    bool compress(const unsigned char* rows, int width, int height, std::ptrdiff_t stride, Pixels pixels);
    const unsigned char* data() const;
    std::size_t size() const;
    const std::string& error() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform::jpeg
