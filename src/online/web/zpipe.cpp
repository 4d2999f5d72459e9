/*
 * Inflates a zlib stream between open files, with a wrapper that works on file names and reports
 * failures. The outer loop feeds input chunks and the inner loop drains the output each one
 * yields. Success requires zlib to report the stream's end, not merely the end of the input.
 */
#include "online/web/zpipe.h"

#include <zlib.h>

#include "shell/base/replacing_file.h"

namespace {

constexpr unsigned kChunk = 16384;

}  // namespace

int zpipe_inflate(std::FILE* in, std::FILE* out)
{
    z_stream stream{};
    const int started = inflateInit(&stream);
    // Failures other than a version mismatch are reported as lack of memory.
    if (started != Z_OK) return started == Z_VERSION_ERROR ? kZpipeVersionError : kZpipeMemoryError;
    unsigned char input[kChunk];
    unsigned char output[kChunk];
    int result = Z_OK;
    do {
        stream.avail_in = static_cast<uInt>(std::fread(input, 1, kChunk, in));
        if (std::ferror(in)) {
            inflateEnd(&stream);
            return kZpipeFileError;
        }
        // Nothing more to read before the stream's end: the data is cut short.
        if (stream.avail_in == 0) break;
        stream.next_in = input;
        do {
            stream.avail_out = kChunk;
            stream.next_out = output;
            result = inflate(&stream, Z_NO_FLUSH);
            // A buffer error is not listed, because it only means no progress was possible without
            // more input; the outer loop then reads on.
            if (result == Z_NEED_DICT || result == Z_DATA_ERROR || result == Z_STREAM_ERROR) {
                inflateEnd(&stream);
                return kZpipeDataError;
            }
            if (result == Z_MEM_ERROR) {
                inflateEnd(&stream);
                return kZpipeMemoryError;
            }
            // What zlib left unused is subtracted: with 384 bytes free, 16000 are written.
            const std::size_t produced = kChunk - stream.avail_out;
            if (std::fwrite(output, 1, produced, out) != produced || std::ferror(out)) {
                inflateEnd(&stream);
                return kZpipeFileError;
            }
        } while (stream.avail_out == 0);
    } while (result != Z_STREAM_END);
    inflateEnd(&stream);
    // An empty or truncated file leaves the loop without the end mark and counts as bad data.
    return result == Z_STREAM_END ? kZpipeOk : kZpipeDataError;
}

void zpipe_error(int code)
{
    std::fputs("zpipe: ", stderr);
    switch (code) {
    case kZpipeVersionError: std::fputs("zlib version mismatch!\n", stderr); break;
    case kZpipeMemoryError: std::fputs("out of memory\n", stderr); break;
    case kZpipeDataError: std::fputs("invalid or incomplete deflate data\n", stderr); break;
    case Z_STREAM_ERROR: std::fputs("invalid compression level\n", stderr); break;
    default: break;
    }
}

int inflate_file(const char* source, const char* target)
{
    std::FILE* in = std::fopen(source, "rb");
    if (in == nullptr) {
        std::fprintf(stderr, "unable to open %s\n", source);
        return 1;
    }
    std::FILE* out = create_exclusive(target, 0644);
    if (out == nullptr) {
        std::fprintf(stderr, "unable to open out %s\n", target);
        std::fclose(in);
        return 1;
    }
    int result = zpipe_inflate(in, out);
    // A failed close turns success into a file error but never hides an earlier inflation error.
    if (close_synced(out) != 0 && result == kZpipeOk) result = kZpipeFileError;
    std::fclose(in);
    if (result != kZpipeOk) zpipe_error(result);
    return result;
}
