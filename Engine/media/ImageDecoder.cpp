#include "media/ImageDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include <jpeglib.h>
#include <png.h>

namespace engine {

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

DecodedImage failure(std::string reason) {
    DecodedImage image;
    image.error = std::move(reason);
    return image;
}

bool sizeAllowed(std::size_t width, std::size_t height) {
    return width > 0 && height > 0 && width <= MAX_IMAGE_SIDE && height <= MAX_IMAGE_SIDE &&
           width * height <= MAX_IMAGE_PIXELS;
}

// libpng's simplified reader: it checks every chunk (lengths, CRCs, order) and reports damage
// through its own setjmp, so nothing unwinds through our frames.
DecodedImage decodePng(const uint8_t* bytes, std::size_t size) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes, size)) return failure(png.message);
    // Frees libpng's state however we leave.
    std::unique_ptr<png_image, void (*)(png_image*)> release(&png, png_image_free);
    if (!sizeAllowed(png.width, png.height))
        return failure("PNG of " + std::to_string(png.width) + " x " + std::to_string(png.height) +
                       " pixels is too large");
    png.format = PNG_FORMAT_RGBA;  // 8-bit sRGB: straight alpha, as the textures expect
    DecodedImage image;
    image.pixels.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) return failure(png.message);
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    return image;
}

// libjpeg reports fatal damage through error_exit, which must not return: it jumps back into
// decodeJpeg. Everything the jump crosses lives in `JpegState` on the heap, so no C++ object is
// skipped and nothing the decoder touched after setjmp is read from a register.
struct JpegState {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    jpeg_progress_mgr progress;
    std::jmp_buf escape;
    char message[JMSG_LENGTH_MAX] = {};
    bool created = false;
    DecodedImage image;
};

// A progressive file may hold thousands of scans, each a pass over the whole image: a few
// hundred bytes could keep the loader busy for minutes. Real encoders write about ten.
constexpr int kMaxJpegScans = 100;

void jpegErrorExit(j_common_ptr info) {
    auto* state = static_cast<JpegState*>(info->client_data);
    info->err->format_message(info, state->message);
    std::longjmp(state->escape, 1);
}

// Trace messages are dropped; a warning means corrupt or missing data (libjpeg would fill the
// rest with grey): it is remembered and the image refused.
void jpegWarning(j_common_ptr info, int level) {
    if (level >= 0 || info->err->num_warnings++ > 0) return;
    auto* state = static_cast<JpegState*>(info->client_data);
    info->err->format_message(info, state->message);
}

void jpegCountScans(j_common_ptr info) {
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > kMaxJpegScans) {
        auto* state = static_cast<JpegState*>(info->client_data);
        std::snprintf(state->message, sizeof state->message, "JPEG with more than %d scans", kMaxJpegScans);
        std::longjmp(state->escape, 1);
    }
}

bool decodeJpegInto(JpegState& state, const uint8_t* bytes, std::size_t size) {
    jpeg_decompress_struct& info = state.info;
    info.err = jpeg_std_error(&state.errors);
    state.errors.error_exit = jpegErrorExit;
    state.errors.emit_message = jpegWarning;
    info.client_data = &state;
    if (setjmp(state.escape)) return false;
    jpeg_create_decompress(&info);
    state.created = true;
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
    state.progress.progress_monitor = jpegCountScans;
    info.progress = &state.progress;
    jpeg_read_header(&info, TRUE);
    if (!sizeAllowed(info.image_width, info.image_height)) {
        std::snprintf(state.message, sizeof state.message, "JPEG of %u x %u pixels is too large",
                      info.image_width, info.image_height);
        return false;
    }
    info.out_color_space = JCS_EXT_RGBA;  // libjpeg-turbo fills alpha with 255
    jpeg_start_decompress(&info);
    const std::size_t stride = std::size_t(info.output_width) * 4;
    state.image.pixels.resize(stride * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = state.image.pixels.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    if (state.errors.num_warnings > 0) return false;
    state.image.width = static_cast<int>(info.output_width);
    state.image.height = static_cast<int>(info.output_height);
    return true;
}

DecodedImage decodeJpeg(const uint8_t* bytes, std::size_t size) {
    auto state = std::make_unique<JpegState>();
    const bool decoded = decodeJpegInto(*state, bytes, size);
    if (state->created) jpeg_destroy_decompress(&state->info);
    if (!decoded) return failure(state->message[0] ? state->message : "undecodable JPEG");
    return std::move(state->image);
}

}  // namespace

DecodedImage decodeImage(const uint8_t* bytes, std::size_t size) {
    if (!bytes || size == 0) return failure("no data");
    if (size >= sizeof kPngSignature && std::memcmp(bytes, kPngSignature, sizeof kPngSignature) == 0)
        return decodePng(bytes, size);
    if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return decodeJpeg(bytes, size);
    return failure("neither PNG nor JPEG");
}

}  // namespace engine
