#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

// What the fuzz targets share. Each target defines both entry points below; under clang's
// libFuzzer they are the whole program, and in the plain build replay_main.cpp runs the saved
// corpus through the same functions.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace vl::fuzz {

// Starts the one QApplication the widgets need, on Qt's offscreen platform, with the reference
// system colours pinned so that a saved input draws the same wherever it is replayed. Qt's
// warnings about odd values (a font of no size) are dropped: they are expected here, and
// printing them would slow every run down.
void StartApplication();

// Hands out the input bytes as the values a script needs. Once the bytes run out every read
// gives zero, so a script never reads past its input and always ends.
class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return pos_ >= size_; }
    std::uint8_t u8() { return pos_ < size_ ? data_[pos_++] : 0; }
    // Little-endian; the low byte is read first.
    std::uint16_t u16() {
        const std::uint16_t low = u8();
        return static_cast<std::uint16_t>(low | (u8() << 8));
    }
    std::uint32_t u32() {
        const std::uint32_t low = u16();
        return low | (static_cast<std::uint32_t>(u16()) << 16);
    }
    int i32() { return static_cast<int>(u32()); }
    bool flag() { return (u8() & 1) != 0; }
    // Mostly small numbers, sometimes any int at all: the extremes are where the arithmetic
    // breaks, the small values are where the drawing happens.
    int anyInt();
    // 0 .. max; small values are the common case, so one byte covers 0 .. 239.
    int size(int max);
    // Up to maxLength bytes, read as UTF-8 (invalid sequences become replacement characters).
    QString text(int maxLength);

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

}  // namespace vl::fuzz
