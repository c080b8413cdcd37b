/*
 * Compresses a whole buffer to gzip with a single deflate call, into an output buffer sized
 * beforehand so that no loop is needed.
 */
#include "tools/publish/GzipCopy.h"

#include <zlib.h>

#include <limits>

namespace {

// zlib's window bits for a gzip wrapper rather than a zlib one.
constexpr int GzipWindowBits = 15 + 16;

platform::Error Failed(std::string cause)
{
    return platform::Error{platform::ErrorKind::Failed, "Cannot compress", "the index", std::move(cause)};
}

} // namespace

platform::Result<std::vector<unsigned char>> GzipCopy(std::string_view bytes)
{
    // avail_in is a uInt, so the cast below would cut a larger size short.
    if (bytes.size() > std::numeric_limits<uInt>::max())
        return Failed("it is larger than zlib takes in one piece");
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, GzipWindowBits, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return Failed("zlib could not be set up");
    // The worst case for this stream's settings, so it is asked for after deflateInit2; with that
    // much room Z_FINISH can end in one call.
    std::vector<unsigned char> out(deflateBound(&stream, static_cast<uLong>(bytes.size())));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    int ended = deflate(&stream, Z_FINISH);
    // Cuts the worst-case buffer down to the bytes really written.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (ended != Z_STREAM_END)
        return Failed(stream.msg ? stream.msg : "zlib did not finish");
    return out;
}
