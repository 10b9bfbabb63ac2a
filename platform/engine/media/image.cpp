/*
 * Turns PNG and JPEG bytes into RGBA Image objects and back, through libpng and libjpeg. Decoding
 * runs into decodeHeld, which picks a codec by signature; ImageCodec then owns a state struct,
 * calls the function that holds the setjmp, and fills the Image only after a complete decode.
 * Encoding mirrors this: a straight-alpha copy goes through the codec into memory, and the
 * finished bytes go to writeFileBytes when a file is wanted. Codec errors are kept as text in the
 * state struct, so they can be logged after the library's own structs are destroyed.
 */
#include "engine/media/image.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

#include "engine/services/files.h"
#include "engine/services/log.h"

// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace engine {

// The codecs below jump out of libpng and libjpeg with longjmp. The functions holding a setjmp keep
// every C++ object with a destructor outside the protected region (in the caller's structs), and
// the callbacks jumped over hold none, so no destructor is ever skipped.
struct ImageCodec {
    static bool decodePng(const uint8_t* data, size_t size, Image& out);
    static bool decodeJpeg(const uint8_t* data, size_t size, Image& out);
};

namespace {

constexpr uint8_t kPngSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

void logFailure(const char* what, const char* why) {
    log::tagged("engine", log::Level::Warn, "image: %s: %s", what, why);
}

// The side tests come first, so the product stays small. Both limits matter: 8192 x 8192 has legal
// sides but 67108864 pixels, over the 64000000 allowed, while 8000 x 8000 just fits.
bool sidesAllowed(uint64_t w, uint64_t h) {
    return w > 0 && h > 0 && w <= static_cast<uint64_t>(Image::kMaxSide) &&
           h <= static_cast<uint64_t>(Image::kMaxSide) && w * h <= static_cast<uint64_t>(Image::kMaxPixels);
}

// ---------------------------------------------------------------- PNG

struct PngSource {
    // Borrowed from the caller; it must outlive the decode.
    const uint8_t* data = nullptr;
    size_t size = 0;
    // Stays at or below size, so size - pos cannot wrap.
    size_t pos = 0;
};

// Reached through png_get_error_ptr; the text outlives the libpng structs and is logged by the
// caller.
struct PngErrors {
    char message[200] = {0};
};

// The read callback for libpng. It must deliver exactly n bytes or not return, so a short buffer
// ends in png_error, which jumps to the setjmp in pngDecodeInto.
void pngRead(png_structp png, png_bytep out, png_size_t n) {
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    if (n > src->size - src->pos) png_error(png, "truncated data");
    std::memcpy(out, src->data + src->pos, n);
    src->pos += n;
}

// Used for reading and writing alike. libpng requires that an error handler does not return, hence
// the jump; the message is copied first, so it can still be read once the structs are gone.
void pngError(png_structp png, png_const_charp message) {
    auto* errors = static_cast<PngErrors*>(png_get_error_ptr(png));
    if (errors) std::snprintf(errors->message, sizeof errors->message, "%s", message ? message : "error");
    png_longjmp(png, 1);
}

// Warnings are dropped; a null handler would make libpng print them itself.
void pngWarning(png_structp, png_const_charp) {}

// Buffers the PNG decoder fills; they live outside the function that holds the setjmp.
struct PngDecodeState {
    PngSource source;
    PngErrors errors;
    // Pointers into the pixel vector, valid only while that vector keeps its storage.
    std::vector<png_bytep> rows;
};

// Order matters: read the header, check the size, request the conversions, let libpng update its
// row layout, and only then allocate and read. Whatever layout the file has, the rows end up as 4
// bytes per pixel. The outputs count only when it returns true.
bool pngDecodeInto(PngDecodeState& st, std::vector<uint8_t>& pixels, int& width, int& height, bool& alpha) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &st.errors, pngError, pngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Every libpng error from here on lands in this branch. png and info were set before the
    // setjmp and do not change until they are destroyed, so their values are still defined after
    // the jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &st.source, pngRead);
    // Makes png_read_info itself refuse oversized sides; the pixel count is checked below.
    png_set_user_limits(png, Image::kMaxSide, Image::kMaxSide);
    png_set_chunk_malloc_max(png, 8u << 20);
    png_read_info(png, info);

    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    const int colorType = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    if (!sidesAllowed(w, h)) png_error(png, "image too large");
    // Deflate packs at most about 1032:1, so less input than that cannot hold the rows.
    const uint64_t rawBytes = uint64_t(h) * png_get_rowbytes(png, info);
    // Runs before the pixel buffer, up to 256000000 bytes, is allocated. A 100-byte file may claim
    // at most 100 * 1100 + 4096 = 114096 raw bytes; the 4096 leaves room for tiny files.
    if (uint64_t(st.source.size) * 1100 + 4096 < rawBytes) png_error(png, "truncated data");

    const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // Taken from the file's own layout: once png_read_update_info has run, info describes the
    // converted rows.
    alpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || hasTrns;
    // Each conversion covers one way a row can differ from RGBA8: palette to RGB, 1, 2 or 4-bit
    // grey to 8, the transparency chunk to an alpha channel, 16 bits to 8, grey to three channels,
    // and a fixed 255 alpha where the file has none.
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (hasTrns) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!alpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // Lets libpng merge the passes of an interlaced file into whole rows; it has to be set before
    // png_read_update_info.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Guards the row pointers below: a wider row would be written past its w * 4 bytes.
    if (png_get_rowbytes(png, info) != size_t(w) * 4) png_error(png, "unexpected row layout");

    pixels.assign(size_t(w) * h * 4, 0);
    st.rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y)
        st.rows[y] = pixels.data() + size_t(y) * w * 4;
    png_read_image(png, st.rows.data());
    // Reads on to the end chunk, so a file cut off after its last row still fails.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

struct PngEncodeState {
    std::vector<uint8_t> out;
    PngErrors errors;
    std::vector<uint8_t> pixels;  // straight alpha, RGBA or RGB
    std::vector<png_bytep> rows;
};

void pngWrite(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// Nothing to flush, but it has to exist: with a null callback libpng falls back to flushing its
// I/O pointer as a FILE, and here that pointer is a vector.
void pngFlush(png_structp) {}

// Expects st.rows to hold height pointers to rows of 4 bytes per pixel with alpha, 3 without; the
// colour type given to png_set_IHDR has to match that layout. The file collects in st.out, which
// may hold a partial file after a failure.
bool pngEncodeInto(PngEncodeState& st, int width, int height, bool alpha) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &st.errors, pngError, pngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &st.out, pngWrite, pngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, st.rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// ---------------------------------------------------------------- JPEG

struct JpegErrors {
    // Has to stay the first member: the callbacks get a pointer to mgr and cast it to JpegErrors.
    jpeg_error_mgr mgr;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {0};
    // Set by jpegEmit, polled by the decode loop.
    bool truncated = false;
};

// Replaces libjpeg's default, which would exit the process. It must not return, so it formats the
// message and jumps.
void jpegErrorExit(j_common_ptr c) {
    auto* errors = reinterpret_cast<JpegErrors*>(c->err);
    (*c->err->format_message)(c, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings arrive with a negative level. Only the early-end one is treated as a failure; the
// others are counted and decoding goes on.
void jpegEmit(j_common_ptr c, int level) {
    if (level >= 0) return;  // trace messages
    auto* errors = reinterpret_cast<JpegErrors*>(c->err);
    // libjpeg pads a stream that ends early with an end marker and only warns; that is a failure here.
    if (c->err->msg_code == JWRN_JPEG_EOF) errors->truncated = true;
    c->err->num_warnings++;
}

// Untrusted progressive files can hold endless scans; stop after a sane number.
void jpegProgress(j_common_ptr c) {
    // is_decompressor tells which struct the common pointer really is, so the cast below holds.
    if (c->is_decompressor) {
        auto* d = reinterpret_cast<j_decompress_ptr>(c);
        if (d->input_scan_number > 500) {
            auto* errors = reinterpret_cast<JpegErrors*>(c->err);
            std::snprintf(errors->message, sizeof errors->message, "too many scans");
            std::longjmp(errors->jump, 1);
        }
    }
}

struct JpegDecodeState {
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    jpeg_progress_mgr progress;
    std::vector<uint8_t> row;
    // A fixed reason set by jpegDecodeInto; while it is null, the text in errors is logged
    // instead.
    const char* failure = nullptr;
};

// Decodes row by row: libjpeg writes one packed line into st.row, and the loop spreads it into
// RGBA. Each failing return destroys cinfo first, and width and height are set only on full
// success.
bool jpegDecodeInto(JpegDecodeState& st, const uint8_t* data, size_t size, std::vector<uint8_t>& pixels,
                    int& width, int& height) {
    // Fills the whole error manager, so the two overrides must follow it. err is set before the
    // create call because that call can already fail.
    st.cinfo.err = jpeg_std_error(&st.errors.mgr);
    st.errors.mgr.error_exit = jpegErrorExit;
    st.errors.mgr.emit_message = jpegEmit;
    // A jump may come before jpeg_create_decompress has finished. The destroy call then does
    // nothing while cinfo.mem is null, which holds because st arrives zeroed.
    if (setjmp(st.errors.jump)) {
        jpeg_destroy_decompress(&st.cinfo);
        return false;
    }
    jpeg_create_decompress(&st.cinfo);
    st.progress.progress_monitor = jpegProgress;
    // jpeg_create_decompress clears cinfo apart from err and client_data, so progress has to be
    // set after it.
    st.cinfo.progress = &st.progress;
    st.cinfo.mem->max_memory_to_use = 512L << 20;
    jpeg_mem_src(&st.cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&st.cinfo, TRUE) != JPEG_HEADER_OK) {
        st.failure = "no image";
        jpeg_destroy_decompress(&st.cinfo);
        return false;
    }
    // libjpeg has no conversion from these two to RGB, so they are refused before decompression
    // starts.
    if (st.cinfo.jpeg_color_space == JCS_CMYK || st.cinfo.jpeg_color_space == JCS_YCCK) {
        st.failure = "CMYK is not supported";
        jpeg_destroy_decompress(&st.cinfo);
        return false;
    }
    // The header alone gives the size, so this runs before jpeg_start_decompress allocates its
    // working memory.
    if (!sidesAllowed(st.cinfo.image_width, st.cinfo.image_height)) {
        st.failure = "image too large";
        jpeg_destroy_decompress(&st.cinfo);
        return false;
    }
    const bool grey = st.cinfo.num_components == 1;
    st.cinfo.out_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&st.cinfo);
    const int comps = st.cinfo.output_components;
    const JDIMENSION w = st.cinfo.output_width;
    const JDIMENSION h = st.cinfo.output_height;
    if ((comps != 1 && comps != 3) || !sidesAllowed(w, h)) {
        st.failure = "unexpected output layout";
        jpeg_destroy_decompress(&st.cinfo);
        return false;
    }
    // 255 everywhere also sets the alpha bytes, which the loop leaves alone.
    pixels.assign(size_t(w) * h * 4, 255);
    st.row.resize(size_t(w) * comps);
    while (st.cinfo.output_scanline < h && !st.errors.truncated) {
        // Read before the call below, which advances output_scanline.
        const JDIMENSION y = st.cinfo.output_scanline;
        JSAMPROW rowPtr = st.row.data();
        if (jpeg_read_scanlines(&st.cinfo, &rowPtr, 1) != 1) break;
        uint8_t* dst = pixels.data() + size_t(y) * w * 4;
        for (JDIMENSION x = 0; x < w; ++x) {
            const uint8_t* s = st.row.data() + size_t(x) * comps;
            dst[x * 4 + 0] = s[0];
            dst[x * 4 + 1] = grey ? s[0] : s[1];
            dst[x * 4 + 2] = grey ? s[0] : s[2];
        }
    }
    // A short stream can still yield all h rows, padded, so the flag is tested as well as the row
    // count.
    if (st.errors.truncated || st.cinfo.output_scanline < h) {
        st.failure = "truncated data";
        jpeg_destroy_decompress(&st.cinfo);
        return false;
    }
    jpeg_finish_decompress(&st.cinfo);
    // jpeg_finish_decompress reads on to the end marker and may meet the early end only then, so
    // the flag is looked at again.
    const bool truncated = st.errors.truncated;
    jpeg_destroy_decompress(&st.cinfo);
    if (truncated) {
        st.failure = "truncated data";
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

struct JpegEncodeState {
    jpeg_compress_struct cinfo;
    JpegErrors errors;
    // libjpeg allocates this with malloc, so it is given back with free.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::vector<uint8_t> row;
};

// Takes 4-byte pixels with straight alpha and drops the alpha byte without blending, as JPEG has
// no alpha channel.
bool jpegEncodeInto(JpegEncodeState& st, const std::vector<uint8_t>& straight, int width, int height,
                    int quality) {
    st.cinfo.err = jpeg_std_error(&st.errors.mgr);
    st.errors.mgr.error_exit = jpegErrorExit;
    st.errors.mgr.emit_message = jpegEmit;
    if (setjmp(st.errors.jump)) {
        jpeg_destroy_compress(&st.cinfo);
        return false;
    }
    jpeg_create_compress(&st.cinfo);
    jpeg_mem_dest(&st.cinfo, &st.buffer, &st.size);
    st.cinfo.image_width = static_cast<JDIMENSION>(width);
    st.cinfo.image_height = static_cast<JDIMENSION>(height);
    st.cinfo.input_components = 3;
    st.cinfo.in_color_space = JCS_RGB;
    // Derives its defaults from in_color_space, so the input fields come before it and the quality
    // after it.
    jpeg_set_defaults(&st.cinfo);
    jpeg_set_quality(&st.cinfo, quality, TRUE);
    jpeg_start_compress(&st.cinfo, TRUE);
    st.row.resize(size_t(width) * 3);
    while (st.cinfo.next_scanline < st.cinfo.image_height) {
        // next_scanline is moved on by jpeg_write_scanlines below, which is what ends the loop.
        const uint8_t* src = straight.data() + size_t(st.cinfo.next_scanline) * width * 4;
        for (int x = 0; x < width; ++x) {
            st.row[x * 3 + 0] = src[x * 4 + 0];
            st.row[x * 3 + 1] = src[x * 4 + 1];
            st.row[x * 3 + 2] = src[x * 4 + 2];
        }
        JSAMPROW rowPtr = st.row.data();
        jpeg_write_scanlines(&st.cinfo, &rowPtr, 1);
    }
    jpeg_finish_compress(&st.cinfo);
    jpeg_destroy_compress(&st.cinfo);
    return true;
}

bool writeFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (path.empty()) {
        log::tagged("engine", log::Level::Warn, "image: save without a path");
        return false;
    }
    if (path[0] != '/') return Files::instance().writeBytes(path, bytes);
    // trunc replaces an existing file. A failed open skips the write and is reported by the test
    // below.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        log::tagged("engine", log::Level::Warn, "image: cannot write \"%s\"", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool ImageCodec::decodePng(const uint8_t* data, size_t size, Image& out) {
    PngDecodeState st;
    st.source = {data, size, 0};
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    bool alpha = false;
    if (!pngDecodeInto(st, pixels, w, h, alpha)) {
        // The message is empty when libpng could not even create its structs.
        logFailure("PNG", st.errors.message[0] ? st.errors.message : "cannot decode");
        return false;
    }
    out.width_ = w;
    out.height_ = h;
    out.rgba_ = std::move(pixels);
    out.hasAlpha_ = alpha;
    out.format_ = Image::Format::Png;
    // Opaque images skip this: with alpha 255 both forms are the same bytes, and premultiplied_
    // stays false.
    if (alpha) {
        premultiplyAlpha(out.rgba_);
        out.premultiplied_ = true;
    }
    return true;
}

bool ImageCodec::decodeJpeg(const uint8_t* data, size_t size, Image& out) {
    // make_unique zeroes the struct, which the early-error path in jpegDecodeInto relies on.
    auto st = std::make_unique<JpegDecodeState>();
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    if (!jpegDecodeInto(*st, data, size, pixels, w, h)) {
        logFailure("JPEG", st->failure ? st->failure
                                       : (st->errors.message[0] ? st->errors.message : "cannot decode"));
        return false;
    }
    out.width_ = w;
    out.height_ = h;
    out.rgba_ = std::move(pixels);
    out.hasAlpha_ = false;
    out.premultiplied_ = false;
    out.format_ = Image::Format::Jpeg;
    return true;
}

// The null and size tests come first, so that memcmp has 8 bytes to read.
bool Image::looksLikePng(const uint8_t* data, size_t size) {
    return data && size >= 8 && std::memcmp(data, kPngSignature, 8) == 0;
}

bool Image::looksLikeJpeg(const uint8_t* data, size_t size) {
    return data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

Image* Image::decode(const std::vector<uint8_t>& bytes) {
    return decode(bytes.data(), bytes.size());
}

namespace {

// A decoded image with a count of 1 that nothing autoreleases; null (logged) on failure.
Image* decodeHeld(const uint8_t* data, size_t size) {
    const bool png = Image::looksLikePng(data, size);
    const bool jpeg = !png && Image::looksLikeJpeg(data, size);
    if (!png && !jpeg) {
        logFailure("decode", size == 0 ? "no data" : "not a PNG or JPEG file");
        return nullptr;
    }
    auto* image = new (std::nothrow) Image();
    if (!image) return nullptr;
    const bool ok =
        png ? ImageCodec::decodePng(data, size, *image) : ImageCodec::decodeJpeg(data, size, *image);
    if (!ok) {
        image->release();
        return nullptr;
    }
    return image;
}

}  // namespace

Image* Image::decode(const uint8_t* data, size_t size) {
    Image* image = decodeHeld(data, size);
    if (image) image->autorelease();
    return image;
}

// Takes over the pixel vector, then drops the temporary image at once instead of leaving it to
// autorelease. The outputs are untouched on failure.
bool decodePixels(const uint8_t* data, size_t size, std::vector<uint8_t>& rgba, int& width, int& height,
                  bool& premultiplied) {
    Image* image = decodeHeld(data, size);
    if (!image) return false;
    rgba = std::move(image->rgba());
    width = image->width();
    height = image->height();
    premultiplied = image->isPremultiplied();
    image->release();
    return true;
}

Image* Image::fromFile(const std::string& name) {
    return fromFileBytes(Files::instance().readBytes(name), name);
}

Image* Image::fromFileBytes(const std::vector<uint8_t>& bytes, const std::string& name) {
    if (bytes.empty()) {
        log::tagged("engine", log::Level::Warn, "image: cannot read \"%s\"", name.c_str());
        return nullptr;
    }
    return decode(bytes);
}

// The range test runs before the size product, so that product is at most 256000000 and cannot
// overflow. A 2 x 2 image needs exactly 16 bytes.
Image* Image::fromRgba(std::vector<uint8_t> rgba, int width, int height, bool premultiplied) {
    if (width <= 0 || height <= 0 || !sidesAllowed(uint64_t(width), uint64_t(height)) ||
        rgba.size() != size_t(width) * size_t(height) * 4) {
        log::tagged("engine", log::Level::Warn, "image: raw pixels of %d x %d do not match %d bytes", width,
                    height, static_cast<int>(rgba.size()));
        return nullptr;
    }
    Image* image = engine::create<Image>();
    image->width_ = width;
    image->height_ = height;
    image->rgba_ = std::move(rgba);
    image->premultiplied_ = premultiplied;
    image->hasAlpha_ = true;
    image->format_ = Format::Raw;
    return image;
}

// Packs the bytes as 0xRRGGBBAA: stored 255, 128, 0, 255 gives 0xFF8000FF. In an image 10 wide,
// (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
uint32_t Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const uint8_t* p = rgba_.data() + (size_t(y) * width_ + x) * 4;
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Works on a copy, since the stored pixels must stay as they are. It relies on rgba_ still holding
// width_ * height_ * 4 bytes, which code using the mutable rgba() has to preserve.
std::vector<uint8_t> Image::encodePng(bool withAlpha) const {
    if (width_ <= 0 || height_ <= 0) return {};
    PngEncodeState st;
    std::vector<uint8_t> straight = rgba_;
    if (premultiplied_) unpremultiplyAlpha(straight);
    const int channels = withAlpha ? 4 : 3;
    if (withAlpha) {
        st.pixels = std::move(straight);
    } else {
        st.pixels.resize(size_t(width_) * height_ * 3);
        // Drops the fourth byte of each pixel: pixel 2 moves from offset 8 to offset 6.
        for (size_t i = 0, n = size_t(width_) * height_; i < n; ++i)
            std::memcpy(&st.pixels[i * 3], &straight[i * 4], 3);
    }
    st.rows.resize(height_);
    for (int y = 0; y < height_; ++y)
        st.rows[y] = st.pixels.data() + size_t(y) * width_ * channels;
    if (!pngEncodeInto(st, width_, height_, withAlpha)) {
        logFailure("PNG encode", st.errors.message[0] ? st.errors.message : "failed");
        return {};
    }
    // st.out is a member, not a local, so without the move it would be copied.
    return std::move(st.out);
}

std::vector<uint8_t> Image::encodeJpeg(int quality) const {
    if (width_ <= 0 || height_ <= 0) return {};
    std::vector<uint8_t> straight = rgba_;
    if (premultiplied_) unpremultiplyAlpha(straight);
    auto st = std::make_unique<JpegEncodeState>();
    const bool ok = jpegEncodeInto(*st, straight, width_, height_, std::clamp(quality, 1, 100));
    std::vector<uint8_t> out;
    if (ok && st->buffer) out.assign(st->buffer, st->buffer + st->size);
    if (st->buffer) std::free(st->buffer);
    if (!ok) logFailure("JPEG encode", st->errors.message[0] ? st->errors.message : "failed");
    return out;
}

// An empty result means encoding failed, so nothing is opened and an existing file is kept.
bool Image::savePng(const std::string& path, bool withAlpha) const {
    std::vector<uint8_t> bytes = encodePng(withAlpha);
    return !bytes.empty() && writeFileBytes(path, bytes);
}

bool Image::saveJpeg(const std::string& path, int quality) const {
    std::vector<uint8_t> bytes = encodeJpeg(quality);
    return !bytes.empty() && writeFileBytes(path, bytes);
}

// Rounds to nearest by adding 127, half of 255: 200 at alpha 128 becomes (25600 + 127) / 255 =
// 100. Alpha 255 changes nothing and is skipped; trailing bytes short of a whole pixel are left
// alone.
void premultiplyAlpha(std::vector<uint8_t>& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        if (a == 255) continue;
        rgba[i + 0] = static_cast<uint8_t>((rgba[i + 0] * a + 127) / 255);
        rgba[i + 1] = static_cast<uint8_t>((rgba[i + 1] * a + 127) / 255);
        rgba[i + 2] = static_cast<uint8_t>((rgba[i + 2] * a + 127) / 255);
    }
}

// Reverses premultiplyAlpha up to rounding loss: 100 at alpha 128 gives (25500 + 64) / 128 = 199,
// where the original may have been 200.
void unpremultiplyAlpha(std::vector<uint8_t>& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        if (a == 255) continue;
        for (int c = 0; c < 3; ++c) {
            // Alpha 0 has lost its colour and gives 0, which also avoids a division by zero. A
            // colour above its alpha would not fit a byte, so it is capped: 200 at alpha 100 gives
            // 510, stored as 255.
            const unsigned v = a == 0 ? 0 : (rgba[i + c] * 255u + a / 2) / a;
            rgba[i + c] = static_cast<uint8_t>(v > 255 ? 255 : v);
        }
    }
}

}  // namespace engine
