/*
 * Encodes small images and property lists in memory: PNG through libpng, JPEG through libjpeg,
 * gzip through zlib, and base64 and plist XML by hand. Pixels come in as 8-bit RGBA, four bytes
 * each, row after row without padding, and an encoder that fails returns an empty vector. Line
 * descriptions are parsed into frames or key/value entries and passed to the plist builders; an
 * embedded texture goes through PNG, gzip and base64 on the way. Both image libraries leave on
 * errors by longjmp, so their working data sits in job structs owned by the caller of the function
 * with the setjmp.
 */
#include "media_writer.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include <jpeglib.h>

#include "engine/media/xml_escape.h"

namespace media_writer {
namespace {

// libpng does not allow its error callback to return, so this jumps to the setjmp in runPng. The
// message is dropped; callers learn only that encoding failed.
void pngError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
// Keeps warnings off stderr, where libpng's default handler prints them; encoding goes on.
void pngWarning(png_structp, png_const_charp) {}
// libpng calls this many times for one image, with pieces in file order, so appending them builds
// the file. The io pointer is the vector given to png_set_write_fn.
void pngWrite(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
// Memory needs no flushing, but a null callback would make libpng use its default, which takes the
// io pointer for a FILE.
void pngFlush(png_structp) {}

// What the PNG writer needs, kept out of the function holding the setjmp.
struct PngJob {
    int width = 0, height = 0;
    int colorType = 0, depth = 8;
    bool interlaced = false;
    // One entry per image row, with its samples already packed at the target depth.
    std::vector<std::vector<uint8_t>> rows;
    // Points into the buffers of rows, so it is filled last and rows must not change afterwards.
    std::vector<png_bytep> rowPointers;
    std::vector<png_color> palette;
    // Runs parallel to palette, one alpha per entry. When it is empty and trns is set, trnsColor
    // is used instead.
    std::vector<png_byte> paletteAlpha;
    bool trns = false;
    png_color_16 trnsColor{};
    std::vector<uint8_t> out;
};

// Encodes a finished job into job.out. No local here has a destructor, since a longjmp past one
// would be undefined behaviour; keep C++ objects in the job.
bool runPng(PngJob& job) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Later libpng errors land here with a nonzero value. png and info are set before this point
    // and not changed after it, so their values still hold after the jump and both structs can be
    // freed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &job.out, pngWrite, pngFlush);
    png_set_IHDR(png, info, job.width, job.height, job.depth, job.colorType,
                 job.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!job.palette.empty())
        png_set_PLTE(png, info, job.palette.data(), static_cast<int>(job.palette.size()));
    if (job.trns) {
        // Palette images give one alpha per palette entry; gray and RGB images name a single
        // colour that counts as transparent.
        if (!job.paletteAlpha.empty()) {
            png_set_tRNS(png, info, job.paletteAlpha.data(), static_cast<int>(job.paletteAlpha.size()),
                         nullptr);
        } else {
            png_set_tRNS(png, info, nullptr, 0, &job.trnsColor);
        }
    }
    png_write_info(png, info);
    // Takes whole rows even for interlaced images: libpng runs the Adam7 passes itself. Samples
    // below 8 bits must already be packed, as no packing transform is set. The header chunks have
    // to be written before this and the end chunk after it.
    png_write_image(png, job.rowPointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Packs samples of `depth` bits (1, 2, 4, 8, 16; 16-bit big-endian) into a row.
void pushSample(std::vector<uint8_t>& row, int& bitPos, int depth, unsigned value) {
    // The high byte goes first, and bitPos stays as it is, since whole bytes never leave a row
    // inside a byte.
    if (depth == 16) {
        row.push_back(static_cast<uint8_t>(value >> 8));
        row.push_back(static_cast<uint8_t>(value & 0xFF));
        return;
    }
    if (depth == 8) {
        row.push_back(static_cast<uint8_t>(value));
        return;
    }
    // bitPos counts the bits already used in the last byte; at 0 that byte is full, or the row is
    // empty, so a new one starts.
    if (bitPos == 0) row.push_back(0);
    // Samples fill a byte from its high bits down. At depth 2 the shifts are 6, 4, 2 and 0: value
    // 3 at bitPos 2 is shifted by 4 and sets 0x30.
    const int shift = 8 - depth - bitPos;
    row.back() |= static_cast<uint8_t>((value & ((1u << depth) - 1)) << shift);
    // Back at 0 once the byte is full. The caller starts each row with 0, because PNG rows begin
    // on a byte boundary.
    bitPos = (bitPos + depth) % 8;
}

// An 8-bit sample at another depth.
unsigned scaled(uint8_t v, int depth) {
    // Multiplying by 257 repeats the byte, so the full range is kept: 255 becomes 65535 and 0x80
    // becomes 0x8080.
    if (depth == 16) return v * 257u;
    if (depth == 8) return v;
    // Keeps the high bits: at depth 4, 200 becomes 12 and 255 becomes 15.
    return v >> (8 - depth);
}

// mgr must stay the first member: libjpeg hands back a pointer to it, and jpegErrorExit casts that
// to the whole struct to reach jump.
struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};
// Replaces libjpeg's default handler, which ends the process. It must not return, so it jumps to
// the setjmp in runJpeg.
void jpegErrorExit(j_common_ptr c) {
    std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1);
}

// Holds what has to outlive a longjmp out of runJpeg. The row buffer is here too, so that the jump
// skips no destructor.
struct JpegJob {
    jpeg_compress_struct cinfo;
    JpegError error;
    // Null with size 0 tells jpeg_mem_dest to allocate the output itself; the caller then frees
    // it.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::vector<uint8_t> row;
};

// Compresses into job.buffer and job.size, which are final only when this returns true. The calls
// depend on their order: error handler, create, destination, input format, defaults, then the
// settings that change the defaults, then start.
bool runJpeg(JpegJob& job, int width, int height, const std::vector<uint8_t>& rgba, JpegColor color,
             int quality, bool progressive) {
    // Set before jpeg_create_compress, because creating the compressor can already raise an error.
    job.cinfo.err = jpeg_std_error(&job.error.mgr);
    job.error.mgr.error_exit = jpegErrorExit;
    if (setjmp(job.error.jump)) {
        jpeg_destroy_compress(&job.cinfo);
        return false;
    }
    jpeg_create_compress(&job.cinfo);
    jpeg_mem_dest(&job.cinfo, &job.buffer, &job.size);
    job.cinfo.image_width = width;
    job.cinfo.image_height = height;
    const int comps = color == JpegColor::Gray ? 1 : color == JpegColor::Rgb ? 3 : 4;
    job.cinfo.input_components = comps;
    job.cinfo.in_color_space = color == JpegColor::Gray  ? JCS_GRAYSCALE
                               : color == JpegColor::Rgb ? JCS_RGB
                                                         : JCS_CMYK;
    // Chooses its defaults from the input colour space, so that has to be set first. It also
    // resets the compression settings, so quality and progression must follow it.
    jpeg_set_defaults(&job.cinfo);
    // Stores the four channels as they are, without a conversion to YCCK.
    if (color == JpegColor::Cmyk) jpeg_set_colorspace(&job.cinfo, JCS_CMYK);
    // TRUE keeps the quantization values within the 8 bits that baseline JPEG allows, even at low
    // quality.
    jpeg_set_quality(&job.cinfo, quality, TRUE);
    // Builds its scan script from the component count and the stored colour space, so both have to
    // be settled by now.
    if (progressive) jpeg_simple_progression(&job.cinfo);
    jpeg_start_compress(&job.cinfo, TRUE);
    job.row.resize(size_t(width) * comps);
    // jpeg_write_scanlines advances next_scanline, which both ends the loop and selects the source
    // row.
    while (job.cinfo.next_scanline < job.cinfo.image_height) {
        const uint8_t* src = rgba.data() + size_t(job.cinfo.next_scanline) * width * 4;
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = src + x * 4;
            if (comps == 1) {
                // Gray takes the red channel alone, not a weighted brightness, so pure green comes
                // out black.
                job.row[x] = p[0];
            } else if (comps == 3) {
                std::memcpy(&job.row[x * 3], p, 3);
            } else {
                // Plain inversion with no black part: red (255, 0, 0) becomes (0, 255, 255, 0).
                // Alpha is dropped, as in the other two colour modes.
                job.row[x * 4 + 0] = 255 - p[0];
                job.row[x * 4 + 1] = 255 - p[1];
                job.row[x * 4 + 2] = 255 - p[2];
                job.row[x * 4 + 3] = 0;
            }
        }
        JSAMPROW rowPtr = job.row.data();
        jpeg_write_scanlines(&job.cinfo, &rowPtr, 1);
    }
    jpeg_finish_compress(&job.cinfo);
    jpeg_destroy_compress(&job.cinfo);
    return true;
}

using engine::xmlEscape;

// Uses the stream's default format of up to six significant digits without trailing zeros: 16
// gives "16" and 0.5 gives "0.5".
std::string number(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Leaves the plist element open, so whoever writes this must close it after the root value.
const char* kPlistHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";

// Splits at any run of whitespace and gives an empty list for a blank line. There is no quoting,
// so a name in a description cannot hold a space.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

// Accepts the text only when strtof uses all of it: "2.5e1" passes, "1.5x" and "" do not. On
// failure the target keeps its value, so field defaults survive.
bool toFloat(const std::string& s, float* out) {
    char* end = nullptr;
    const float v = std::strtof(s.c_str(), &end);
    if (end == s.c_str() || *end) return false;
    *out = v;
    return true;
}

// Returns false so that callers can report and leave in one statement; error may be null.
bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

}  // namespace

// Turns the pixels into rows of packed samples for runPng. The result is empty when a side is not
// positive, the buffer is not exactly width x height x 4 bytes, a palette image has too many
// colours, or libpng refuses the settings.
std::vector<uint8_t> png(int width, int height, const std::vector<uint8_t>& rgba, PngOptions options) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * height * 4) return {};
    PngJob job;
    job.width = width;
    job.height = height;
    job.depth = options.bitDepth;
    job.interlaced = options.interlaced;
    // Maps an RGBA value to its palette index, numbered in order of first appearance.
    std::map<uint32_t, int> paletteIndex;
    switch (options.color) {
        case PngColor::Gray:
            job.colorType = PNG_COLOR_TYPE_GRAY;
            break;
        case PngColor::GrayAlpha:
            job.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
            break;
        case PngColor::Rgb:
            job.colorType = PNG_COLOR_TYPE_RGB;
            break;
        case PngColor::Rgba:
            job.colorType = PNG_COLOR_TYPE_RGBA;
            break;
        case PngColor::Palette: {
            job.colorType = PNG_COLOR_TYPE_PALETTE;
            for (size_t i = 0; i < rgba.size(); i += 4) {
                // Alpha is part of the key, so two pixels of the same colour but different alpha
                // get separate entries.
                const uint32_t key = (uint32_t(rgba[i]) << 24) | (uint32_t(rgba[i + 1]) << 16) |
                                     (uint32_t(rgba[i + 2]) << 8) | rgba[i + 3];
                if (paletteIndex.count(key)) continue;
                // The size before the insertion is also the position at which the colour and its
                // alpha are appended, which keeps the map and both lists in step.
                const int index = static_cast<int>(paletteIndex.size());
                paletteIndex[key] = index;
                job.palette.push_back({rgba[i], rgba[i + 1], rgba[i + 2]});
                job.paletteAlpha.push_back(rgba[i + 3]);
            }
            // An index must fit a sample: depth 2 allows 4 colours and depth 8 allows 256. The
            // limit is capped at 8 bits so that a larger depth does not raise it.
            if (job.palette.size() > (1u << std::min(job.depth, 8))) return {};
            // Only the alpha list goes; colours that were split by alpha keep their own entries.
            if (!options.transparency) job.paletteAlpha.clear();
            break;
        }
    }
    // Left off for the two colour types with an alpha channel, for which PNG forbids a tRNS chunk.
    job.trns =
        options.transparency && options.color != PngColor::GrayAlpha && options.color != PngColor::Rgba;
    // The first pixel's colour becomes the transparent one. It is scaled like the samples, so that
    // it equals the stored value and matches other pixels that scale to the same.
    if (job.trns && options.color != PngColor::Palette) {
        job.trnsColor.gray = static_cast<png_uint_16>(scaled(rgba[0], job.depth));
        job.trnsColor.red = static_cast<png_uint_16>(scaled(rgba[0], job.depth));
        job.trnsColor.green = static_cast<png_uint_16>(scaled(rgba[1], job.depth));
        job.trnsColor.blue = static_cast<png_uint_16>(scaled(rgba[2], job.depth));
    }
    job.rows.resize(height);
    for (int y = 0; y < height; ++y) {
        std::vector<uint8_t>& row = job.rows[y];
        // Starts anew for each row, so a row ends with unused low bits when its samples do not
        // fill the last byte.
        int bitPos = 0;
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = rgba.data() + (size_t(y) * width + x) * 4;
            switch (options.color) {
                case PngColor::Gray:
                    pushSample(row, bitPos, job.depth, scaled(p[0], job.depth));
                    break;
                case PngColor::GrayAlpha:
                    pushSample(row, bitPos, job.depth, scaled(p[0], job.depth));
                    pushSample(row, bitPos, job.depth, scaled(p[3], job.depth));
                    break;
                case PngColor::Rgb:
                case PngColor::Rgba:
                    for (int c = 0; c < (options.color == PngColor::Rgb ? 3 : 4); ++c)
                        pushSample(row, bitPos, job.depth, scaled(p[c], job.depth));
                    break;
                case PngColor::Palette: {
                    const uint32_t key =
                        (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
                    // The key is built as in the palette pass over these same pixels, so the
                    // lookup always finds an entry and adds none.
                    pushSample(row, bitPos, job.depth, static_cast<unsigned>(paletteIndex[key]));
                    break;
                }
            }
        }
    }
    // Done only after the last sample, because appending to a row can move its buffer.
    for (auto& row : job.rows)
        job.rowPointers.push_back(row.data());
    if (!runPng(job)) return {};
    // A member of a local is not moved implicitly on return, so without std::move the bytes would
    // be copied.
    return std::move(job.out);
}

// Takes the colour as 0xRRGGBBAA: 0x11223380 gives red 0x11, green 0x22, blue 0x33 and alpha 0x80.
std::vector<uint8_t> solidPng(int width, int height, uint32_t rgba, PngOptions options) {
    // Checked before the multiplication, where a negative side would turn into a huge size_t.
    if (width <= 0 || height <= 0) return {};
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = static_cast<uint8_t>(rgba >> 24);
        pixels[i + 1] = static_cast<uint8_t>(rgba >> 16);
        pixels[i + 2] = static_cast<uint8_t>(rgba >> 8);
        pixels[i + 3] = static_cast<uint8_t>(rgba);
    }
    return png(width, height, pixels, options);
}

// Makes a file that states the given size but holds almost no pixel data. Nothing is allocated by
// width or height, so even a huge size gives a file of well under a few hundred bytes.
std::vector<uint8_t> pngHeaderOnly(uint32_t width, uint32_t height) {
    // Signature, an IHDR chunk for an 8-bit RGBA image, one small IDAT chunk and IEND.
    std::vector<uint8_t> out = {137, 80, 78, 71, 13, 10, 26, 10};
    // Writes one PNG chunk: length, type, data and checksum, with both numbers big-endian. The
    // length counts the data alone, while the checksum covers type and data, which is why the two
    // are joined in body first.
    auto chunk = [&out](const char* type, const std::vector<uint8_t>& data) {
        const uint32_t n = static_cast<uint32_t>(data.size());
        for (int s = 24; s >= 0; s -= 8)
            out.push_back(static_cast<uint8_t>(n >> s));
        std::vector<uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        out.insert(out.end(), body.begin(), body.end());
        const uint32_t crc = static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size())));
        for (int s = 24; s >= 0; s -= 8)
            out.push_back(static_cast<uint8_t>(crc >> s));
    };
    std::vector<uint8_t> header;
    for (uint32_t v : {width, height}) {
        for (int s = 24; s >= 0; s -= 8)
            header.push_back(static_cast<uint8_t>(v >> s));
    }
    // The rest of the 13-byte IHDR: bit depth 8, colour type 6 for RGBA, then the compression,
    // filter and interlace methods, each 0.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    chunk("IHDR", header);
    // Stays 64 bytes whatever size the header states.
    std::vector<uint8_t> row(64, 0);
    // Starts as the worst-case size to allocate; compress then replaces it with the real length,
    // to which the vector is cut.
    uLongf packedSize = compressBound(static_cast<uLong>(row.size()));
    std::vector<uint8_t> packed(packedSize);
    compress(packed.data(), &packedSize, row.data(), static_cast<uLong>(row.size()));
    packed.resize(packedSize);
    chunk("IDAT", packed);
    chunk("IEND", {});
    return out;
}

// Same size rule as png. An error inside libjpeg comes back as an empty vector.
std::vector<uint8_t> jpeg(int width, int height, const std::vector<uint8_t>& rgba, JpegColor color,
                          int quality, bool progressive) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * height * 4) return {};
    // make_unique value-initializes the job, so the C structs start zeroed, and the job stays in
    // place on the heap across a longjmp.
    auto job = std::make_unique<JpegJob>();
    const bool ok = runJpeg(*job, width, height, rgba, color, quality, progressive);
    std::vector<uint8_t> out;
    if (ok && job->buffer) out.assign(job->buffer, job->buffer + job->size);
    // jpeg_mem_dest allocates with malloc, so this needs free rather than delete, and only after
    // the bytes are copied.
    if (job->buffer) std::free(job->buffer);
    return out;
}

// Takes the same 0xRRGGBBAA form as solidPng but ignores the low byte. Quality and progression are
// left at jpeg's defaults.
std::vector<uint8_t> solidJpeg(int width, int height, uint32_t rgba, JpegColor color) {
    if (width <= 0 || height <= 0) return {};
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = static_cast<uint8_t>(rgba >> 24);
        pixels[i + 1] = static_cast<uint8_t>(rgba >> 16);
        pixels[i + 2] = static_cast<uint8_t>(rgba >> 8);
        pixels[i + 3] = 255;
    }
    return jpeg(width, height, pixels, color);
}

// A gradient that differs in each channel, so swapped channels or axes show. In a 5 x 3 image
// pixel (4, 2) is 160, 80, 120 with alpha 215. Values wrap at 256: x = 7 gives red 280 - 256 = 24.
// Sides must not be negative, as nothing checks them here.
std::vector<uint8_t> pattern(int width, int height) {
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = pixels.data() + (size_t(y) * width + x) * 4;
            p[0] = static_cast<uint8_t>(x * 40);
            p[1] = static_cast<uint8_t>(y * 40);
            p[2] = static_cast<uint8_t>((x + y) * 20);
            p[3] = static_cast<uint8_t>(255 - x * 10);
        }
    }
    return pixels;
}

// Writes a sprite sheet in one of three layouts chosen by format. Frames keep their order, and
// repeated names are written again rather than merged.
std::string sheetPlist(const std::vector<FrameSpec>& frames, int format, const std::string& textureFileName) {
    std::ostringstream out;
    out << kPlistHead << "<dict>\n  <key>frames</key>\n  <dict>\n";
    for (const FrameSpec& f : frames) {
        // A source size of 0 or less counts as not given, so the frame's own size stands in,
        // separately for width and height.
        const float sw = f.sourceW > 0 ? f.sourceW : f.w;
        const float sh = f.sourceH > 0 ? f.sourceH : f.h;
        out << "    <key>" << xmlEscape(f.name) << "</key>\n    <dict>\n";
        auto real = [&](const char* key, float v) {
            out << "      <key>" << key << "</key><real>" << number(v) << "</real>\n";
        };
        auto text = [&](const char* key, const std::string& v) {
            out << "      <key>" << key << "</key><string>" << xmlEscape(v) << "</string>\n";
        };
        // The layouts from 1 up store geometry as strings in braces: x 16, y 0, w 8, h 12 gives
        // "{{16,0},{8,12}}".
        const std::string rect =
            "{{" + number(f.x) + "," + number(f.y) + "},{" + number(f.w) + "," + number(f.h) + "}}";
        const std::string offset = "{" + number(f.offsetX) + "," + number(f.offsetY) + "}";
        const std::string source = "{" + number(sw) + "," + number(sh) + "}";
        switch (format) {
            // Format 0 stores separate numbers and has no place for rotation or aliases, so both
            // are dropped.
            case 0:
                real("x", f.x);
                real("y", f.y);
                real("width", f.w);
                real("height", f.h);
                real("offsetX", f.offsetX);
                real("offsetY", f.offsetY);
                real("originalWidth", sw);
                real("originalHeight", sh);
                break;
            case 1:
            case 2:
                text("frame", rect);
                text("offset", offset);
                // Formats 1 and 2 differ only in this key; in format 1 the rotation is lost.
                if (format == 2)
                    out << "      <key>rotated</key><" << (f.rotated ? "true" : "false") << "/>\n";
                text("sourceColorRect", "{{0,0},{" + number(f.w) + "," + number(f.h) + "}}");
                text("sourceSize", source);
                break;
            // Takes format 3 and also any value outside 0 to 2; the metadata below still states
            // the number as given.
            default:
                out << "      <key>aliases</key><array>";
                for (const std::string& a : f.aliases)
                    out << "<string>" << xmlEscape(a) << "</string>";
                out << "</array>\n";
                text("spriteOffset", offset);
                text("spriteSize", "{" + number(f.w) + "," + number(f.h) + "}");
                text("spriteSourceSize", source);
                text("textureRect", rect);
                out << "      <key>textureRotated</key><" << (f.rotated ? "true" : "false") << "/>\n";
                break;
        }
        out << "    </dict>\n";
    }
    out << "  </dict>\n  <key>metadata</key>\n  <dict>\n    <key>format</key><integer>" << format
        << "</integer>\n";
    // An empty name leaves the key out instead of writing an empty string.
    if (!textureFileName.empty()) {
        out << "    <key>textureFileName</key><string>" << xmlEscape(textureFileName) << "</string>\n";
    }
    out << "  </dict>\n</dict>\n</plist>\n";
    return out.str();
}

// Reads "format", "texture" and "frame" lines in any order, since the plist is built only after
// the last one; a repeated format or texture replaces the earlier one. The first bad line ends the
// parse and leaves *out untouched.
bool sheetFromLines(const std::vector<std::string>& lines, std::string* out, std::string* error) {
    int format = 2;
    std::string texture;
    std::vector<FrameSpec> frames;
    for (const std::string& line : lines) {
        const std::vector<std::string> w = words(line);
        // words never yields an empty word, so the first character exists. A # starts a comment
        // only at the beginning of a line, not after other words.
        if (w.empty() || w[0][0] == '#') continue;
        if (w[0] == "format" && w.size() == 2) {
            format = std::atoi(w[1].c_str());
        } else if (w[0] == "texture" && w.size() == 2) {
            texture = w[1];
        } else if (w[0] == "frame" && w.size() >= 6) {
            FrameSpec f;
            f.name = w[1];
            if (!toFloat(w[2], &f.x) || !toFloat(w[3], &f.y) || !toFloat(w[4], &f.w) ||
                !toFloat(w[5], &f.h)) {
                return fail(error, "bad numbers in: " + line);
            }
            // Options follow the six fixed words in any order. In "frame b.png 16 0 8 12 offset 1
            // -1", offset is word 6 of 9, so 6 + 2 is still in range; i moves to 8 and the loop
            // steps past the end.
            for (size_t i = 6; i < w.size(); ++i) {
                if (w[i] == "rotated") {
                    f.rotated = true;
                } else if (w[i] == "offset" && i + 2 < w.size() && toFloat(w[i + 1], &f.offsetX) &&
                           toFloat(w[i + 2], &f.offsetY)) {
                    i += 2;
                } else if (w[i] == "source" && i + 2 < w.size() && toFloat(w[i + 1], &f.sourceW) &&
                           toFloat(w[i + 2], &f.sourceH)) {
                    i += 2;
                } else if (w[i] == "alias" && i + 1 < w.size()) {
                    f.aliases.push_back(w[++i]);
                } else {
                    // Also reached by a known option whose values are missing or are not numbers,
                    // because those checks are part of its condition.
                    return fail(error, "bad frame option \"" + w[i] + "\" in: " + line);
                }
            }
            frames.push_back(std::move(f));
        } else {
            return fail(error, "bad line: " + line);
        }
    }
    *out = sheetPlist(frames, format, texture);
    return true;
}

// Writes the entries in the given order under one dict, choosing the element by what the value
// looks like.
std::string particlePlist(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::ostringstream out;
    out << kPlistHead << "<dict>\n";
    for (const auto& [key, value] : entries) {
        float v;
        out << "  <key>" << xmlEscape(key) << "</key>";
        // The parsed number serves only as a test. The text is written as given, which avoids
        // rounding, and unescaped, since nothing strtof accepts in full holds a character that XML
        // reserves.
        if (!value.empty() && toFloat(value, &v)) {
            out << "<real>" << value << "</real>\n";
        } else {
            out << "<string>" << xmlEscape(value) << "</string>\n";
        }
    }
    out << "</dict>\n</plist>\n";
    return out.str();
}

// Each line is a key and its value, except for textureImageData, whose size and colour describe an
// image to be made here. On failure *out keeps its old content.
bool particleFromLines(const std::vector<std::string>& lines, std::string* out, std::string* error) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const std::string& line : lines) {
        const std::vector<std::string> w = words(line);
        if (w.empty() || w[0][0] == '#') continue;
        if (w[0] == "textureImageData") {
            if (w.size() != 4) return fail(error, "textureImageData wants <w> <h> <RRGGBBAA>");
            const int width = std::atoi(w[1].c_str());
            const int height = std::atoi(w[2].c_str());
            const uint32_t colour = static_cast<uint32_t>(std::strtoul(w[3].c_str(), nullptr, 16));
            const std::vector<uint8_t> image = solidPng(width, height, colour);
            // Covers sides that are zero, negative or not numbers, as atoi gives 0 for those.
            if (image.empty()) return fail(error, "bad texture in: " + line);
            // The order matters to a reader, which must undo it backwards: base64, then gzip, then
            // PNG. Base64 comes last because XML text cannot hold raw bytes.
            entries.emplace_back("textureImageData", base64(gzip(image)));
            continue;
        }
        if (w.size() < 2) return fail(error, "bad line: " + line);
        // Joins the remaining words with single spaces, so wider gaps in the line are not kept.
        std::string value = w[1];
        for (size_t i = 2; i < w.size(); ++i)
            value += " " + w[i];
        entries.emplace_back(w[0], value);
    }
    *out = particlePlist(entries);
    return true;
}

// Values are strings because particlePlist decides the element: "0.5" becomes a real and
// "spark.png" a string.
std::vector<std::pair<std::string, std::string>> typicalParticle(bool embedTexture) {
    std::vector<std::pair<std::string, std::string>> e = {
        {"maxParticles", "50"},
        {"duration", "-1"},
        {"emitterType", "0"},
        {"particleLifespan", "1"},
        {"particleLifespanVariance", "0"},
        {"angle", "90"},
        {"angleVariance", "10"},
        {"speed", "100"},
        {"speedVariance", "10"},
        {"gravityx", "0"},
        {"gravityy", "-50"},
        {"startParticleSize", "16"},
        {"finishParticleSize", "4"},
        {"startColorRed", "1"},
        {"startColorGreen", "0.5"},
        {"startColorBlue", "0"},
        {"startColorAlpha", "1"},
        {"finishColorAlpha", "0"},
        {"blendFuncSource", "770"},
        {"blendFuncDestination", "1"},
        {"sourcePositionVariancex", "5"},
        {"sourcePositionVariancey", "5"},
        {"textureFileName", "spark.png"},
    };
    // Added after the file name entry, which stays, so the result then carries both a name and an
    // opaque white 4 x 4 image.
    if (embedTexture) e.emplace_back("textureImageData", base64(gzip(solidPng(4, 4, 0xffffffff))));
    return e;
}

// Compresses in a single call; anything short of a complete stream gives an empty vector. Empty
// input still gives a valid, non-empty gzip stream.
std::vector<uint8_t> gzip(const std::vector<uint8_t>& bytes) {
    z_stream z{};
    // 15 asks for the largest window, and adding 16 selects a gzip wrapper in place of the zlib
    // one.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    // The bound depends on the settings, so it is asked for after the init. With room for the
    // worst case, one deflate call can finish.
    std::vector<uint8_t> out(deflateBound(&z, static_cast<uLong>(bytes.size())) + 32);
    z.next_in = const_cast<Bytef*>(bytes.data());
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    // Z_STREAM_END is the only result that means all input was taken and the trailer written.
    return rc == Z_STREAM_END ? out : std::vector<uint8_t>{};
}

// Standard alphabet with padding and no line breaks; empty input gives an empty string.
std::string base64(const std::vector<uint8_t>& bytes) {
    static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Three bytes make 24 bits, read as four 6-bit indexes from the top: 1, 2, 3 gives 0, 16, 8,
    // 3, or "AQID". Writing the test as i + 2 < size avoids the wrap that size - 2 would have for
    // short input.
    for (; i + 2 < bytes.size(); i += 3) {
        const uint32_t v = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        for (int s = 18; s >= 0; s -= 6)
            out += kAlphabet[(v >> s) & 63];
    }
    // One or two bytes are left, and the missing ones count as zero. 0x4D alone gives indexes 19
    // and 16, then two pads: "TQ==". With two bytes the third character carries data and only the
    // last is a pad.
    if (i < bytes.size()) {
        uint32_t v = uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= uint32_t(bytes[i + 1]) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Replaces an existing file but creates no directories, so the path's directory must exist.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Goes through the byte overload, whose binary mode keeps "\n" from being translated on Windows.
bool writeFile(const std::string& path, const std::string& text) {
    return writeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

bool writeImageSeeds(const std::string& dir, std::string* error) {
    // The odd width leaves rows that end inside a byte: at 4 bits, 5 samples take 20 bits, so 3
    // bytes.
    const std::vector<uint8_t> p = pattern(5, 3);
    struct Seed {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // All images are encoded here, before any file is written; a failed one is an empty entry. The
    // 9 x 7 JPEGs are no multiple of the 8 x 8 block, so they have partial blocks at the edges.
    // The palette image is one colour, which fits its 2-bit depth.
    const std::vector<Seed> seeds = {
        {"rgba.png", png(5, 3, p)},
        {"rgb16.png", png(5, 3, p, {PngColor::Rgb, 16})},
        {"grey4.png", png(5, 3, p, {PngColor::Gray, 4})},
        {"grey_alpha.png", png(5, 3, p, {PngColor::GrayAlpha, 8})},
        {"palette_trns.png", solidPng(6, 2, 0x11223380, {PngColor::Palette, 2, false, true})},
        {"interlaced.png", png(5, 3, p, {PngColor::Rgba, 8, true})},
        {"rgb.jpg", jpeg(9, 7, pattern(9, 7))},
        {"grey.jpg", jpeg(8, 8, pattern(8, 8), JpegColor::Gray)},
        {"progressive.jpg", jpeg(9, 7, pattern(9, 7), JpegColor::Rgb, 80, true)},
        {"cmyk.jpg", jpeg(4, 4, pattern(4, 4), JpegColor::Cmyk)},
    };
    for (const Seed& s : seeds) {
        // An encoder failure and a write failure give the same message. Seeds written before it
        // stay on disk.
        if (s.bytes.empty() || !writeFile(dir + "/" + s.name, s.bytes)) {
            return fail(error, std::string("cannot write seed ") + s.name);
        }
    }
    return true;
}

bool writePlistSeeds(const std::string& dir, std::string* error) {
    // The first frame leaves the optional fields at their defaults; the second sets them, so both
    // cases appear in each sheet.
    std::vector<FrameSpec> frames = {{"a.png", 0, 0, 16, 16},
                                     {"b.png", 16, 0, 8, 12, true, 1, -1, 10, 14, {"b_alias.png"}}};
    // 0 to 3 reaches each branch of sheetPlist, including the one key that separates 1 from 2.
    for (int format = 0; format <= 3; ++format) {
        if (!writeFile(dir + "/sheet" + std::to_string(format) + ".plist",
                       sheetPlist(frames, format, "sheet.png"))) {
            return fail(error, "cannot write the sheet seeds");
        }
    }
    // values.plist is written by hand because the builders above always use a dict as root and
    // write no date or data elements. The || stops at the first file that fails.
    if (!writeFile(dir + "/particle.plist", particlePlist(typicalParticle(true))) ||
        !writeFile(dir + "/values.plist",
                   std::string(kPlistHead) +
                       "<array><integer>-3</integer><real>2.5e1</real><true/><false/"
                       "><date>2024-01-01T00:00:00Z</date>"
                       "<data>aGVsbG8=</data><dict/><array/><string>&lt;x&gt;</string></array></plist>\n")) {
        return fail(error, "cannot write the plist seeds");
    }
    return true;
}

}  // namespace media_writer
