#include "shapelib/wxSFPictureReader.h"

#include <wx/log.h>
#include <wx/mstream.h>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
unsigned ReadBE16(const unsigned char* p)
{
    return (unsigned(p[0]) << 8) | p[1];
}

uint32_t ReadBE32(const unsigned char* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

unsigned ReadLE16(const unsigned char* p)
{
    return p[0] | (unsigned(p[1]) << 8);
}

uint32_t ReadLE32(const unsigned char* p)
{
    return p[0] | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

bool SizeFits(long width, long height)
{
    return width > 0 && height > 0 && width <= wxSFPictureReader::MaxSide &&
           height <= wxSFPictureReader::MaxSide && width * height <= wxSFPictureReader::MaxPixels;
}

// The bytes a checked file is decoded from, and the size its header promised.
struct Checked
{
    wxBitmapType type = wxBITMAP_TYPE_INVALID;
    long width = 0;
    long height = 0;
    // When the check rewrote the file (parts a decoder need not see left out); else empty
    // and the original bytes are decoded.
    std::string rewritten;
};

// The bytes a PNG's image data inflates to: each row of each pass (seven when interlaced)
// with its filter byte.
uint64_t PngDataSize(long width, long height, unsigned bitsPerPixel, bool interlaced)
{
    static const long xStart[] = {0, 4, 0, 2, 0, 1, 0}, yStart[] = {0, 0, 4, 0, 2, 0, 1};
    static const long xStep[] = {8, 8, 4, 4, 2, 2, 1}, yStep[] = {8, 8, 8, 4, 4, 2, 2};
    if (!interlaced)
        return uint64_t(height) * (1 + (uint64_t(width) * bitsPerPixel + 7) / 8);
    uint64_t size = 0;
    for (int pass = 0; pass < 7; ++pass) {
        const long columns =
            width > xStart[pass] ? (width - xStart[pass] + xStep[pass] - 1) / xStep[pass] : 0;
        const long rows =
            height > yStart[pass] ? (height - yStart[pass] + yStep[pass] - 1) / yStep[pass] : 0;
        if (columns > 0)
            size += uint64_t(rows) * (1 + (uint64_t(columns) * bitsPerPixel + 7) / 8);
    }
    return size;
}

// Inflates a PNG's data chunks, as they come, into nothing and for no more than the image
// needs and one byte: a stream that ends short of the image or goes on past it is refused
// before libpng, which inflates whatever follows the image and spends seconds on a few
// megabytes of compressed zeros.
class PngDataInflater
{
public:
    explicit PngDataInflater(uint64_t expected) : m_expected(expected)
    {
        m_result = inflateInit(&m_z);
    }
    ~PngDataInflater() { inflateEnd(&m_z); }
    PngDataInflater(const PngDataInflater&) = delete;
    PngDataInflater& operator=(const PngDataInflater&) = delete;

    // False once the data is broken or has gone past the image.
    bool Add(const unsigned char* data, size_t size)
    {
        if (m_result == Z_STREAM_END)
            return true; // what follows the stream is not inflated, by libpng either
        if (m_result != Z_OK)
            return false;
        m_z.next_in = const_cast<unsigned char*>(data);
        m_z.avail_in = static_cast<uInt>(size);
        // A full output buffer may leave output pending after the last input byte.
        do {
            const uInt room =
                static_cast<uInt>(std::min<uint64_t>(sizeof m_sink, m_expected + 1 - m_inflated));
            m_z.next_out = m_sink;
            m_z.avail_out = room;
            m_result = inflate(&m_z, Z_NO_FLUSH);
            m_inflated += room - m_z.avail_out;
        } while (m_result == Z_OK && m_inflated <= m_expected &&
                 (m_z.avail_in > 0 || m_z.avail_out == 0));
        // All of the chunk taken: the stream goes on in the next one.
        if (m_result == Z_BUF_ERROR)
            m_result = Z_OK;
        if (m_inflated > m_expected)
            m_result = Z_DATA_ERROR;
        return m_result == Z_OK || m_result == Z_STREAM_END;
    }

    // The stream ended with the image's last byte.
    bool Complete() const { return m_result == Z_STREAM_END && m_inflated == m_expected; }

private:
    z_stream m_z{};
    int m_result;
    uint64_t m_expected;
    uint64_t m_inflated = 0;
    unsigned char m_sink[64 * 1024];
};

// PNG: every chunk walked with its length inside the file. Only the chunks the picture
// is made of are passed on (header, palette, transparency, data, end): libpng would
// allocate whatever an ancillary chunk declares, and a text or profile chunk can inflate.
bool CheckPng(const unsigned char* p, size_t n, Checked& out)
{
    size_t pos = 8;
    bool header = false;
    std::unique_ptr<PngDataInflater> data;
    std::string& kept = out.rewritten;
    kept.assign(reinterpret_cast<const char*>(p), 8);
    while (n - pos >= 12) {
        const uint32_t length = ReadBE32(p + pos);
        const unsigned char* type = p + pos + 4;
        if (length > 0x7FFFFFFFu || length > n - pos - 12)
            return false;
        for (int i = 0; i < 4; ++i) {
            if (!((type[i] >= 'A' && type[i] <= 'Z') || (type[i] >= 'a' && type[i] <= 'z')))
                return false;
        }
        const bool isHeader = std::memcmp(type, "IHDR", 4) == 0;
        if (isHeader != !header)
            return false;
        if (isHeader) {
            if (length != 13)
                return false;
            const unsigned char* h = p + pos + 8;
            out.width = static_cast<long>(ReadBE32(h));
            out.height = static_cast<long>(ReadBE32(h + 4));
            const unsigned depth = h[8], colour = h[9];
            const bool depthOk =
                (colour == 0 &&
                 (depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16)) ||
                (colour == 3 && (depth == 1 || depth == 2 || depth == 4 || depth == 8)) ||
                ((colour == 2 || colour == 4 || colour == 6) && (depth == 8 || depth == 16));
            if (!depthOk || h[10] != 0 || h[11] != 0 || h[12] > 1 ||
                !SizeFits(out.width, out.height))
                return false;
            static const unsigned channels[] = {1, 0, 3, 1, 2, 0, 4};
            data = std::make_unique<PngDataInflater>(
                PngDataSize(out.width, out.height, channels[colour] * depth, h[12] == 1));
            header = true;
        }
        const bool end = std::memcmp(type, "IEND", 4) == 0;
        const bool isData = std::memcmp(type, "IDAT", 4) == 0;
        if (isHeader || end || isData || std::memcmp(type, "PLTE", 4) == 0 ||
            std::memcmp(type, "tRNS", 4) == 0) {
            kept.append(reinterpret_cast<const char*>(p + pos), 12 + size_t(length));
        } else if (type[0] <= 'Z') {
            // A critical chunk that no decoder here knows.
            return false;
        }
        if (isData && !data->Add(p + pos + 8, size_t(length)))
            return false;
        pos += 12 + size_t(length);
        if (end)
            return data->Complete();
    }
    return false;
}

// The units of decoder work a JPEG scan asks for: its blocks, and two more for each restart
// (the decoder stops, finds the marker and starts its codes again).
struct JpegFrame
{
    long width = 0;
    long height = 0;
    unsigned components = 0;
    unsigned ids[4] = {};
    unsigned h[4] = {};
    unsigned v[4] = {};
    unsigned maxH = 1;
    unsigned maxV = 1;

    static uint64_t Up(uint64_t a, uint64_t b) { return (a + b - 1) / b; }

    // False when the scan names a component the frame does not have.
    bool ScanWork(const unsigned char* scan, unsigned restartInterval, uint64_t& work) const
    {
        const unsigned count = scan[0];
        uint64_t units = 0, blocks = 0;
        for (unsigned k = 0; k < count; ++k) {
            const unsigned* found = std::find(ids, ids + components, scan[1 + 2 * k]);
            if (found == ids + components)
                return false;
            const size_t c = size_t(found - ids);
            if (count == 1) {
                // A scan of one component goes over its own blocks, one at a time.
                units =
                    Up(uint64_t(width) * h[c], 8 * maxH) * Up(uint64_t(height) * v[c], 8 * maxV);
                blocks = units;
            } else {
                blocks += h[c] * v[c];
            }
        }
        if (count > 1) {
            // Interleaved: units of every component's blocks over the largest sampling.
            units = Up(uint64_t(width), 8 * maxH) * Up(uint64_t(height), 8 * maxV);
            blocks *= units;
        }
        const uint64_t restarts = restartInterval > 0 ? (units - 1) / restartInterval : 0;
        work += blocks + 2 * restarts;
        return true;
    }
};

// JPEG: every marker segment walked, the entropy-coded data after each scan skipped to
// the next marker. One frame of a kind libjpeg decodes in one pass per scan (baseline,
// extended or progressive Huffman), a bounded number of scans, and no more work over
// all of them than the largest picture may take: a small file can make every scan decode
// every block with a restart after each.
bool CheckJpeg(const unsigned char* p, size_t n, Checked& out)
{
    size_t pos = 2;
    JpegFrame frame;
    int scans = 0;
    unsigned restartInterval = 0;
    uint64_t work = 0;
    for (;;) {
        if (pos >= n || p[pos] != 0xFF)
            return frame.components > 0 && scans > 0 && pos >= n;
        while (pos < n && p[pos] == 0xFF)
            ++pos;
        if (pos >= n)
            return false;
        const unsigned marker = p[pos++];
        if (marker == 0xD9)
            return frame.components > 0 && scans > 0;
        if (marker == 0x00 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) ||
            marker == 0x01)
            return false;
        if (n - pos < 2)
            return false;
        const size_t length = ReadBE16(p + pos);
        if (length < 2 || length > n - pos)
            return false;
        const unsigned char* s = p + pos + 2;
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
            marker != 0xCC) {
            if (frame.components > 0 || marker > 0xC2 || length < 8)
                return false;
            const unsigned components = s[5];
            if (s[0] != 8 || components < 1 || components > 4 || length != 8 + 3 * components)
                return false;
            for (unsigned c = 0; c < components; ++c) {
                const unsigned h = s[6 + 3 * c + 1] >> 4, v = s[6 + 3 * c + 1] & 0x0F;
                if (h < 1 || h > 4 || v < 1 || v > 4)
                    return false;
                frame.ids[c] = s[6 + 3 * c];
                frame.h[c] = h;
                frame.v[c] = v;
                frame.maxH = std::max(frame.maxH, h);
                frame.maxV = std::max(frame.maxV, v);
            }
            out.height = frame.height = ReadBE16(s + 1);
            out.width = frame.width = ReadBE16(s + 3);
            if (!SizeFits(out.width, out.height))
                return false;
            frame.components = components;
        }
        if (marker == 0xDD) {
            if (length != 4)
                return false;
            restartInterval = ReadBE16(s);
        }
        pos += length;
        if (marker == 0xDA) {
            if (frame.components == 0 || ++scans > wxSFPictureReader::MaxJpegScans || length < 3 ||
                s[0] < 1 || s[0] > 4 || length != 6 + 2 * size_t(s[0]) ||
                !frame.ScanWork(s, restartInterval, work) ||
                work > uint64_t(wxSFPictureReader::MaxJpegBlockDecodes))
                return false;
            // Entropy-coded data: 0xFF is followed by a stuffed 0, a restart marker, fill,
            // or the next marker.
            while (pos < n) {
                if (p[pos] != 0xFF) {
                    ++pos;
                    continue;
                }
                if (pos + 1 >= n)
                    return false;
                const unsigned next = p[pos + 1];
                if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
                    pos += 2;
                    continue;
                }
                break;
            }
        }
    }
}

// TIFF: the first directory (the only one decoded), its entries within the file, no tag
// twice (libtiff and a check could read different ones), only the layouts and
// compressions whose buffers the picture size bounds, and strips or tiles that do not
// have the decoder read more than a file may hold: all of them can name one block.
bool CheckTiff(const unsigned char* p, size_t n, Checked& out)
{
    if (n < 8)
        return false;
    const bool little = p[0] == 'I';
    auto u16 = [little](const unsigned char* q) { return little ? ReadLE16(q) : ReadBE16(q); };
    auto u32 = [little](const unsigned char* q) { return little ? ReadLE32(q) : ReadBE32(q); };
    const size_t directory = u32(p + 4);
    if (directory < 8 || directory > n - 2)
        return false;
    const unsigned entries = u16(p + directory);
    if (entries == 0 || entries > 1024 || (n - directory - 2) / 12 < entries)
        return false;

    std::vector<unsigned> tags;
    long width = -1, height = -1;
    long tileSide[2] = {1, 1};
    uint64_t bytesRead = 0;
    for (unsigned i = 0; i < entries; ++i) {
        const unsigned char* e = p + directory + 2 + 12 * size_t(i);
        const unsigned tag = u16(e), type = u16(e + 2);
        const uint32_t count = u32(e + 4);
        static const unsigned typeSizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
        if (type == 0 || type >= sizeof(typeSizes) / sizeof(typeSizes[0]) || count == 0 ||
            count > n)
            return false;
        const size_t bytes = size_t(count) * typeSizes[type];
        const unsigned char* values = e + 8;
        if (bytes > 4) {
            const size_t offset = u32(e + 8);
            if (bytes > n || offset > n - bytes)
                return false;
            values = p + offset;
        }
        tags.push_back(tag);
        // The value of a one-number entry, or of each number of a list.
        auto number = [&](size_t k) -> uint32_t {
            if (type == 3)
                return u16(values + 2 * k);
            if (type == 4)
                return u32(values + 4 * k);
            return type == 1 ? values[k] : 0xFFFFFFFFu;
        };
        switch (tag) {
        case 256: width = count == 1 ? long(number(0)) : -1; break;
        case 257: height = count == 1 ? long(number(0)) : -1; break;
        case 258:
            for (size_t k = 0; k < count; ++k) {
                if (number(k) != 1 && number(k) != 2 && number(k) != 4 && number(k) != 8)
                    return false;
            }
            break;
        case 259: {
            const uint32_t compression = number(0);
            if (compression != 1 && compression != 5 && compression != 8 && compression != 32946 &&
                compression != 32773)
                return false;
            break;
        }
        case 262:
            if (number(0) > 3)
                return false;
            break;
        case 277:
            if (number(0) < 1 || number(0) > 4)
                return false;
            break;
        case 284:
            if (number(0) != 1 && number(0) != 2)
                return false;
            break;
        case 322:
        case 323:
            // A tile is decoded into a buffer of its own size, however small the picture.
            if (number(0) < 16 || number(0) > 4096)
                return false;
            tileSide[tag - 322] = long(number(0));
            break;
        case 279:
        case 325:
            // Each strip's or tile's byte count is read into a buffer of that size, and
            // read again for each strip or tile that names the same block.
            for (size_t k = 0; k < count; ++k) {
                if (number(k) > n)
                    return false;
                bytesRead += number(k);
            }
            if (bytesRead > wxSFPictureReader::MaxTiffBytesRead)
                return false;
            break;
        default: break;
        }
    }
    std::sort(tags.begin(), tags.end());
    if (std::adjacent_find(tags.begin(), tags.end()) != tags.end())
        return false;
    out.width = width;
    out.height = height;
    return SizeFits(width, height) && tileSide[0] * tileSide[1] <= wxSFPictureReader::MaxPixels;
}

// BMP: the header kinds and depths the decoder knows, uncompressed (or with bit fields), a
// palette of at most 256 colours and the pixel data inside the file.
bool CheckBmp(const unsigned char* p, size_t n, Checked& out)
{
    if (n < 26)
        return false;
    const uint32_t dataOffset = ReadLE32(p + 10);
    const uint32_t header = ReadLE32(p + 14);
    unsigned planes, depth;
    uint32_t compression = 0, colours = 0;
    if (header == 12) {
        out.width = ReadLE16(p + 18);
        out.height = ReadLE16(p + 20);
        planes = ReadLE16(p + 22);
        depth = ReadLE16(p + 24);
    } else if (header == 40 || header == 52 || header == 56 || header == 108 || header == 124) {
        if (n < 54)
            return false;
        out.width = static_cast<int32_t>(ReadLE32(p + 18));
        const long height = static_cast<int32_t>(ReadLE32(p + 22));
        out.height = height < 0 ? -height : height;
        planes = ReadLE16(p + 26);
        depth = ReadLE16(p + 28);
        compression = ReadLE32(p + 30);
        colours = ReadLE32(p + 46);
    } else {
        return false;
    }
    const bool depthOk =
        depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32;
    // Run-length coded pictures are refused: the toolkit's decoder follows their moves
    // and runs past the end of the picture it fills.
    const bool compressionOk =
        compression == 0 || (compression == 3 && (depth == 16 || depth == 32));
    if (planes != 1 || !depthOk || !compressionOk || colours > 256 ||
        (depth <= 8 && colours > (1u << depth)) || dataOffset >= n)
        return false;
    return SizeFits(out.width, out.height);
}

// PCX: run-length coded 8-bit pictures, one plane with the palette at the end or three
// planes, each line as long as the picture is wide, or a byte longer to make it even. The
// decoder decodes every line whole, however little of it the picture takes.
bool CheckPcx(const unsigned char* p, size_t n, Checked& out)
{
    if (n < 128 + 1)
        return false;
    out.width = long(ReadLE16(p + 8)) - long(ReadLE16(p + 4)) + 1;
    out.height = long(ReadLE16(p + 10)) - long(ReadLE16(p + 6)) + 1;
    const unsigned planes = p[65];
    const long bytesPerLine = ReadLE16(p + 66);
    if (p[2] != 1 || p[3] != 8 || (planes != 1 && planes != 3) || bytesPerLine < out.width ||
        bytesPerLine > out.width + 1)
        return false;
    if (planes == 1 && (n < 128 + 769 || p[n - 769] != 0x0C))
        return false;
    return SizeFits(out.width, out.height);
}

// GIF, decoded here rather than by the toolkit: only the first frame, whatever follows
// it, and compressed data that breaks the rules is refused instead of trusted.
class GifFrameDecoder
{
public:
    GifFrameDecoder(const unsigned char* p, size_t n) : m_p(p), m_n(n) {}

    bool Decode(wxImage& image)
    {
        if (m_n < 13)
            return false;
        size_t pos = 13;
        const unsigned char* palette = nullptr;
        unsigned colours = 0;
        if (m_p[10] & 0x80) {
            colours = 1u << ((m_p[10] & 0x07) + 1);
            palette = m_p + 13;
            pos += 3 * colours;
            if (pos > m_n)
                return false;
        }
        int transparent = -1;
        while (pos < m_n) {
            const unsigned char block = m_p[pos++];
            if (block == 0x21) {
                if (pos >= m_n)
                    return false;
                const unsigned char label = m_p[pos++];
                // The graphic control extension of the frame: its transparent colour.
                if (label == 0xF9 && pos < m_n && m_p[pos] >= 4 && m_n - pos > 4)
                    transparent = (m_p[pos + 1] & 0x01) ? m_p[pos + 4] : -1;
                if (!ReadSubBlocks(pos, nullptr))
                    return false;
                continue;
            }
            if (block != 0x2C || m_n - pos < 10)
                return false;
            const unsigned char* d = m_p + pos;
            const long width = ReadLE16(d + 4), height = ReadLE16(d + 6);
            const unsigned flags = d[8];
            pos += 9;
            if (!SizeFits(width, height))
                return false;
            if (flags & 0x80) {
                colours = 1u << ((flags & 0x07) + 1);
                palette = m_p + pos;
                pos += 3 * colours;
            }
            if (!palette || pos >= m_n)
                return false;
            const unsigned minimumCodeSize = m_p[pos++];
            std::string data;
            if (minimumCodeSize < 2 || minimumCodeSize > 8 || !ReadSubBlocks(pos, &data))
                return false;
            std::vector<unsigned char> indices(size_t(width) * size_t(height));
            if (!Decompress(data, minimumCodeSize, indices))
                return false;
            return MakeImage(indices, width, height, (flags & 0x40) != 0, palette, colours,
                             transparent, image);
        }
        return false;
    }

private:
    const unsigned char* m_p;
    size_t m_n;

    // Sub-blocks up to their terminator, joined into data when asked.
    bool ReadSubBlocks(size_t& pos, std::string* data)
    {
        for (;;) {
            if (pos >= m_n)
                return false;
            const size_t length = m_p[pos++];
            if (length == 0)
                return true;
            if (length > m_n - pos)
                return false;
            if (data)
                data->append(reinterpret_cast<const char*>(m_p + pos), length);
            pos += length;
        }
    }

    // LZW with variable code length, least significant bit first; false on a code the
    // table does not hold yet or data that ends before every pixel has its value.
    static bool Decompress(const std::string& data, unsigned minimumCodeSize,
                           std::vector<unsigned char>& out)
    {
        const int clear = 1 << minimumCodeSize, stop = clear + 1;
        std::vector<uint16_t> prefix(4096), length(4096);
        std::vector<unsigned char> suffix(4096), first(4096);
        for (int i = 0; i < clear; ++i) {
            suffix[i] = first[i] = static_cast<unsigned char>(i);
            length[i] = 1;
        }
        int codeSize = minimumCodeSize + 1, next = clear + 2, previous = -1;
        uint32_t bits = 0;
        int bitCount = 0;
        size_t in = 0, written = 0;
        const size_t total = out.size();
        while (written < total) {
            while (bitCount < codeSize) {
                if (in >= data.size())
                    return false;
                bits |= uint32_t(static_cast<unsigned char>(data[in++])) << bitCount;
                bitCount += 8;
            }
            const int code = int(bits & ((1u << codeSize) - 1));
            bits >>= codeSize;
            bitCount -= codeSize;
            if (code == clear) {
                codeSize = minimumCodeSize + 1;
                next = clear + 2;
                previous = -1;
                continue;
            }
            if (code == stop)
                return false;
            if (previous < 0) {
                if (code >= clear)
                    return false;
            } else if (code <= next && next < 4096) {
                // A new entry: the previous string and the first value of this one (of the
                // previous one when the code is the entry being made).
                prefix[next] = static_cast<uint16_t>(previous);
                first[next] = first[previous];
                suffix[next] = code == next ? first[previous] : first[code];
                length[next] = static_cast<uint16_t>(length[previous] + 1);
                ++next;
                if (next == (1 << codeSize) && codeSize < 12)
                    ++codeSize;
            } else if (code >= next) {
                return false;
            }
            // The string of the code, written back to front.
            size_t at = written + length[code];
            for (int c = code;; c = prefix[c]) {
                --at;
                if (at < total)
                    out[at] = suffix[c];
                if (length[c] == 1)
                    break;
            }
            written += length[code];
            previous = code;
        }
        return true;
    }

    static bool MakeImage(const std::vector<unsigned char>& indices, long width, long height,
                          bool interlaced, const unsigned char* palette, unsigned colours,
                          int transparent, wxImage& image)
    {
        if (!image.Create(int(width), int(height), false))
            return false;
        if (transparent >= 0)
            image.SetAlpha();
        unsigned char* rgb = image.GetData();
        unsigned char* alpha = image.GetAlpha();
        // Interlaced rows come in four passes: every 8th from 0, every 8th from 4, every
        // 4th from 2, every 2nd from 1.
        static const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
        long source = 0;
        for (int pass = 0; pass < (interlaced ? 4 : 1); ++pass) {
            const int start = interlaced ? starts[pass] : 0, step = interlaced ? steps[pass] : 1;
            for (long y = start; y < height; y += step, ++source) {
                const unsigned char* row = indices.data() + source * width;
                const size_t target = size_t(y) * size_t(width);
                for (long x = 0; x < width; ++x) {
                    const unsigned index = row[x];
                    unsigned char* pixel = rgb + 3 * (target + x);
                    if (index < colours)
                        std::memcpy(pixel, palette + 3 * index, 3);
                    else
                        pixel[0] = pixel[1] = pixel[2] = 0;
                    if (alpha)
                        alpha[target + x] = int(index) == transparent ? 0 : 255;
                }
            }
        }
        return true;
    }
};

bool Check(const unsigned char* p, size_t n, Checked& out)
{
    if (n < 10)
        return false;
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (std::memcmp(p, png, 8) == 0) {
        out.type = wxBITMAP_TYPE_PNG;
        return CheckPng(p, n, out);
    }
    if (p[0] == 0xFF && p[1] == 0xD8) {
        out.type = wxBITMAP_TYPE_JPEG;
        return CheckJpeg(p, n, out);
    }
    if (p[0] == 'B' && p[1] == 'M') {
        out.type = wxBITMAP_TYPE_BMP;
        return CheckBmp(p, n, out);
    }
    if (p[0] == 0x0A) {
        out.type = wxBITMAP_TYPE_PCX;
        return CheckPcx(p, n, out);
    }
    if ((p[0] == 'I' && p[1] == 'I' && p[2] == 42 && p[3] == 0) ||
        (p[0] == 'M' && p[1] == 'M' && p[2] == 0 && p[3] == 42)) {
        out.type = wxBITMAP_TYPE_TIFF;
        return CheckTiff(p, n, out);
    }
    return false;
}

void EnsureImageHandlers()
{
    // Pictures are read by content; the formats must be known even when the application
    // has not registered them itself.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxInitAllImageHandlers();
}
}

bool wxSFPictureReader::Read(const void* data, size_t size, wxImage& image)
{
    image = wxImage();
    if (!data || size > MaxFileBytes)
        return false;
    const auto* p = static_cast<const unsigned char*>(data);
    if (size >= 13 && (std::memcmp(p, "GIF87a", 6) == 0 || std::memcmp(p, "GIF89a", 6) == 0)) {
        if (GifFrameDecoder(p, size).Decode(image))
            return true;
        image = wxImage();
        return false;
    }

    Checked checked;
    if (!Check(p, size, checked))
        return false;
    EnsureImageHandlers();
    if (!wxImage::FindHandler(checked.type))
        return false;
    wxLogNull noLog;
    const std::string& bytes = checked.rewritten;
    wxMemoryInputStream in(bytes.empty() ? data : bytes.data(),
                           bytes.empty() ? size : bytes.size());
    // A decoder must hand back the picture its header promised.
    if (!image.LoadFile(in, checked.type) || !image.IsOk() || image.GetWidth() != checked.width ||
        image.GetHeight() != checked.height) {
        image = wxImage();
        return false;
    }
    return true;
}
