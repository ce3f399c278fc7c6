// Any file must either read into a picture whose pixels fill its size or be
// refused with a FileError.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "load/bmp_reader.hpp"
#include "load/file_error.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace velmora;
    try {
        const Picture picture = ReadBitmap({data, size}, "Map.bmp");
        if (picture.pixels.size() !=
            static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height)) {
            std::abort();
        }
    } catch (const FileError&) {
    }
    return 0;
}
