/*
 * Assembles image files in memory as byte strings for the picture tests: a real PNG written
 * through wxImage, and hand-built PNG, BMP, GIF, TIFF, progressive JPEG and PCX files. Small
 * writers fix byte order, and PngChunk with Crc32 frames PNG chunks. PngWithChunk and
 * PngOfCompressedZeros both reuse the signature and IHDR at the start of Png's output. The GIF
 * builders share a header, descriptor, sub-block and LZW code path, and GifPalette with GifIndexAt
 * let a test predict every decoded pixel of Gif. Several builders write sizes, lengths or counts
 * straight from their arguments, so a header can describe more than the bytes that follow it.
 */
#include "PictureFiles.h"

#include <wx/image.h>
#include <wx/mstream.h>

#include <zlib.h>

#include <map>
#include <vector>

namespace
{
// Appends the low 32 bits of v, most significant byte first; any higher bits are dropped.
void PutBE32(std::string& out, unsigned long v)
{
    out += static_cast<char>((v >> 24) & 0xFF);
    out += static_cast<char>((v >> 16) & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
    out += static_cast<char>(v & 0xFF);
}

// The same 32 bits, least significant first; a negative int cast to unsigned long comes out as its
// 32-bit two's complement, e.g. -1 as FF FF FF FF.
void PutLE32(std::string& out, unsigned long v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
    out += static_cast<char>((v >> 16) & 0xFF);
    out += static_cast<char>((v >> 24) & 0xFF);
}
}

std::string PictureFiles::Png(int width, int height, unsigned char r, unsigned char g,
                              unsigned char b)
{
    // Registers the wx image handlers only when PNG is not yet available, so repeated calls do not
    // register them again.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxInitAllImageHandlers();
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), r, g, b);
    wxMemoryOutputStream out;
    image.SaveFile(out, wxBITMAP_TYPE_PNG);
    // The string is sized to the stream's exact length before the bytes are copied in; the file
    // starts with the signature and the IHDR chunk that PngWithChunk and PngOfCompressedZeros cut
    // at.
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

// The 8-byte signature and a 13-byte IHDR body carrying width and height, then 64 zero bytes and
// no further chunk, so the header describes pixels that are not there.
std::string PictureFiles::PngHeaderOnly(unsigned width, unsigned height)
{
    std::string out("\x89PNG\r\n\x1a\n", 8);
    PutBE32(out, 13);
    out += "IHDR";
    PutBE32(out, width);
    PutBE32(out, height);
    out += std::string("\x08\x02\x00\x00\x00", 5);
    PutBE32(out, 0); // wrong CRC; nothing may get as far as checking it
    out += std::string(64, '\0');
    return out;
}

// The parts add up to 2 + 6 × 4 + 4 + 24 = 54 bytes, the same 54 the header gives as file size and
// pixel offset, so the file ends where its pixels would begin; negative width or height passes
// through as 32-bit two's complement.
std::string PictureFiles::BmpHeaderOnly(int width, int height)
{
    std::string out("BM");
    PutLE32(out, 54);
    PutLE32(out, 0);
    PutLE32(out, 54);
    PutLE32(out, 40);
    PutLE32(out, static_cast<unsigned long>(width));
    PutLE32(out, static_cast<unsigned long>(height));
    out += std::string("\x01\x00\x18\x00", 4);
    out += std::string(24, '\0');
    return out;
}

std::string PictureFiles::RunLengthBmp(const std::string& codes)
{
    // The 14-byte file header, the 40-byte info header and 256 palette entries of 4 bytes each: 14
    // + 40 + 1024 = 1078, where codes starts.
    const unsigned long offset = 14 + 40 + 256 * 4;
    std::string out("BM");
    PutLE32(out, offset + codes.size());
    PutLE32(out, 0);
    PutLE32(out, offset);
    PutLE32(out, 40);
    // The picture is 16 × 8; codes follows the palette unchanged, and its length is given as the
    // image size.
    PutLE32(out, 16);
    PutLE32(out, 8);
    out += std::string("\x01\x00\x08\x00", 4);
    PutLE32(out, 1); // run-length coded, 8 bits
    PutLE32(out, static_cast<unsigned long>(codes.size()));
    PutLE32(out, 0);
    PutLE32(out, 0);
    PutLE32(out, 256);
    PutLE32(out, 0);
    // Entry i is i,i,i plus a zero byte, so colour index i decodes to the grey i,i,i.
    for (int i = 0; i < 256; ++i)
        out += std::string(3, static_cast<char>(i)) + '\0';
    return out + codes;
}

namespace
{
// Appends the low 16 bits of v, least significant byte first.
void PutLE16(std::string& out, unsigned v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

// The reflected CRC-32 used by PNG: 0ul - (crc & 1) is all ones when the low bit is set and zero
// otherwise, so the polynomial is XORed in only then; the register starts and ends inverted.
unsigned long Crc32(const std::string& bytes)
{
    unsigned long crc = 0xFFFFFFFFul;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320ul & (0ul - (crc & 1)));
    }
    return crc ^ 0xFFFFFFFFul;
}

// A PNG chunk declaring the given length, its CRC right.
std::string PngChunk(const char* type, unsigned long length, const std::string& bytes)
{
    std::string chunk;
    // The declared length is written as given, independent of bytes.size(), so callers can make it
    // disagree with the body; the CRC covers the type and body.
    PutBE32(chunk, length);
    const std::string body = std::string(type, 4) + bytes;
    chunk += body;
    PutBE32(chunk, Crc32(body));
    return chunk;
}

// Codes packed least significant bit first, cut into sub-blocks.
class GifBits
{
public:
    // Adds size bits of code above the m_count pending bits and emits whole bytes, lowest first;
    // at most 7 bits are pending and codes have at most 12, so m_bits never holds more than 19
    // bits.
    void Put(unsigned code, int size)
    {
        m_bits |= static_cast<unsigned long>(code) << m_count;
        m_count += size;
        while (m_count >= 8) {
            m_bytes += static_cast<char>(m_bits & 0xFF);
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    std::string Finish()
    {
        // A final partial byte is flushed with its unused high bits zero.
        if (m_count > 0)
            m_bytes += static_cast<char>(m_bits & 0xFF);
        return m_bytes;
    }

private:
    unsigned long m_bits = 0;
    int m_count = 0;
    std::string m_bytes;
};

// Splits data into blocks of at most 255 bytes, each preceded by its length, and ends with a
// zero-length block: 600 bytes give 255, 255 and 90 then 0, and empty data gives the terminator
// only.
std::string SubBlocks(const std::string& data)
{
    std::string out;
    for (size_t at = 0; at < data.size(); at += 255) {
        const std::string part = data.substr(at, 255);
        out += static_cast<char>(part.size());
        out += part;
    }
    out += '\0';
    return out;
}

// LZW as GIF encoders do it: the table restarts with a clear code when full.
std::string Compress(const std::vector<unsigned char>& pixels, int minimumCodeSize)
{
    // With a minimum code size of 2, clear is 4, end of data is 5, and new codes start at 6 with
    // 3-bit codes.
    const unsigned clear = 1u << minimumCodeSize;
    GifBits bits;
    std::map<unsigned long, unsigned> table;
    int size = minimumCodeSize + 1;
    unsigned next = clear + 2;
    bits.Put(clear, size);
    // pixels must hold at least one value, since the first is read without a check.
    unsigned current = pixels[0];
    for (size_t i = 1; i < pixels.size(); ++i) {
        // A key is the current code shifted above the next 8-bit pixel; codes stay below 4096, so
        // no two entries share a key.
        const unsigned long key = (static_cast<unsigned long>(current) << 8) | pixels[i];
        const auto found = table.find(key);
        if (found != table.end()) {
            current = found->second;
            continue;
        }
        bits.Put(current, size);
        table[key] = next++;
        // The width grows once next passes the current width's range: at 3 bits, when next becomes
        // 9, later codes use 4 bits; it stops growing at 12.
        if (next > (1u << size) && size < 12)
            ++size;
        // At 4096 entries a clear code goes out at the current width, and the table, width and
        // next code start over.
        if (next == 4096) {
            bits.Put(clear, size);
            table.clear();
            size = minimumCodeSize + 1;
            next = clear + 2;
        }
        current = pixels[i];
    }
    // The last pending code and then end-of-data close the stream, both at the final width.
    bits.Put(current, size);
    bits.Put(clear + 1, size);
    return bits.Finish();
}

// Width and height are 16-bit little-endian; the four RGB triples of GifPalette follow the flag
// bytes.
std::string GifHeader(int width, int height)
{
    std::string out("GIF89a");
    PutLE16(out, width);
    PutLE16(out, height);
    out += std::string("\x81\x00\x00", 3); // a global table of 4 colours
    for (const auto& colour : PictureFiles::GifPalette)
        out.append(reinterpret_cast<const char*>(colour), 3);
    return out;
}

// A 10-byte descriptor placing the frame at 0,0 with the picture's full size; the last byte
// depends only on interlaced.
std::string GifImageDescriptor(int width, int height, bool interlaced)
{
    std::string out(1, '\x2C');
    PutLE16(out, 0);
    PutLE16(out, 0);
    PutLE16(out, width);
    PutLE16(out, height);
    out += interlaced ? '\x40' : '\0';
    return out;
}
}

// Indices 0 to 3 are red, green, blue and white; GifIndexAt results index this table.
const unsigned char PictureFiles::GifPalette[4][3] = {
    {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

unsigned PictureFiles::GifIndexAt(int x, int y)
{
    // Stripes 3 pixels wide that shift by one each row: x 7, y 2 gives 2 + 2 = 4, index 0, red.
    return static_cast<unsigned>(x / 3 + y) % 4;
}

std::string PictureFiles::Gif(int width, int height, int frames, bool interlaced,
                              int transparentIndex)
{
    std::vector<unsigned char> pixels;
    // Interlaced rows are stored in four passes: rows 0, 8, ...; then 4, 12, ...; then 2, 6, ...;
    // then the odd rows, so for height 10 the order is 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
    static const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < (interlaced ? 4 : 1); ++pass) {
        for (int y = interlaced ? starts[pass] : 0; y < height; y += interlaced ? steps[pass] : 1)
            for (int x = 0; x < width; ++x)
                pixels.push_back(static_cast<unsigned char>(GifIndexAt(x, y)));
    }
    // Compressed once and reused for every frame; the '\x02' written before each copy is the
    // minimum code size that matches Compress(pixels, 2).
    const std::string data = SubBlocks(Compress(pixels, 2));
    std::string out = GifHeader(width, height);
    for (int i = 0; i < frames; ++i) {
        // With a transparent index, each frame is preceded by a fixed-size extension block
        // carrying that index, then its zero terminator.
        if (transparentIndex >= 0) {
            out += std::string("\x21\xF9\x04\x01\x00\x00", 6);
            out += static_cast<char>(transparentIndex);
            out += '\0';
        }
        out += GifImageDescriptor(width, height, interlaced);
        out += '\x02';
        out += data;
    }
    // The closing byte comes after the last frame.
    out += '\x3B';
    return out;
}

std::string PictureFiles::GifRaw(int width, int height, const std::string& compressed,
                                 const std::string& blocksBefore)
{
    // The caller's compressed stream and any blocks before the one non-interlaced frame are taken
    // as they are; compressed is only cut into sub-blocks.
    std::string out = GifHeader(width, height) + blocksBefore;
    out += GifImageDescriptor(width, height, false);
    out += '\x02';
    out += SubBlocks(compressed);
    out += '\x3B';
    return out;
}

std::string PictureFiles::GifFrameInsideControlExtension(int width, int height)
{
    std::string hidden("\x00\x00\x00\x00", 4); // flags, delay, transparent colour
    hidden += '\0';                            // where a fixed reader expects the end
    hidden += GifImageDescriptor(width, height, false);
    // The header is always 8 × 8, whatever width and height the descriptor carries.
    std::string out = GifHeader(8, 8);
    out += "\x21\xF9";
    // hidden is 4 + 1 + 10 = 15 bytes and that size is written as the block length, so the
    // descriptor lies inside the extension block: reading by the declared length finds no frame,
    // while stopping at the zero byte finds a descriptor with no image data after it.
    out += static_cast<char>(hidden.size());
    out += hidden;
    out += '\0';
    out += '\x3B';
    return out;
}

std::string PictureFiles::PngWithChunk(const std::string& png, const char* type,
                                       unsigned long length, const std::string& bytes)
{
    // The chunk goes after the 8-byte signature and the 25-byte IHDR chunk (4 length + 4 type + 13
    // body + 4 CRC), at byte 33, so png must begin with IHDR as Png's output does.
    const size_t afterHeader = 8 + 25;
    return png.substr(0, afterHeader) + PngChunk(type, length, bytes) + png.substr(afterHeader);
}

namespace
{
// A TIFF directory entry; a number of one SHORT or LONG, or where a list of them stands.
struct TiffEntry
{
    // tag and type are written as 16 bits; for type 3 only the low 16 bits of value are kept and
    // padded to 4 bytes.
    unsigned tag, type;
    unsigned long count, value;
};

// A little-endian TIFF's header and its one directory, right after it.
std::string TiffDirectory(const std::vector<TiffEntry>& entries)
{
    std::string out("II*\0", 4);
    // The first directory's offset is 8, so it starts right after the 8-byte header.
    PutLE32(out, 8);
    PutLE16(out, static_cast<unsigned>(entries.size()));
    // Each entry takes 2 + 2 + 4 + 4 = 12 bytes after a 16-bit count, and a zero offset of a next
    // directory ends the list: n entries make the header and directory 8 + 2 + 12n + 4 bytes.
    for (const TiffEntry& e : entries) {
        PutLE16(out, e.tag);
        PutLE16(out, e.type);
        PutLE32(out, e.count);
        if (e.type == 3) {
            PutLE16(out, static_cast<unsigned>(e.value));
            PutLE16(out, 0);
        } else {
            PutLE32(out, e.value);
        }
    }
    PutLE32(out, 0);
    return out;
}
}

std::string PictureFiles::Tiff(int width, int height, long firstWidth)
{
    std::vector<TiffEntry> entries;
    // With firstWidth of 0 or more an extra entry with the same tag as the real width goes first,
    // holding firstWidth; the directory then has 10 entries instead of 9.
    if (firstWidth >= 0)
        entries.push_back({256, 4, 1, static_cast<unsigned long>(firstWidth)});
    const unsigned long count = firstWidth >= 0 ? 10 : 9;
    // Pixel data starts right after the directory: 8 + 2 + 12 × 9 + 4 = 122, or 134 with the extra
    // entry.
    const unsigned long pixels = 8 + 2 + 12 * count + 4;
    entries.push_back({256, 4, 1, static_cast<unsigned long>(width)});
    entries.push_back({257, 4, 1, static_cast<unsigned long>(height)});
    entries.push_back({258, 3, 1, 8});
    entries.push_back({259, 3, 1, 1});
    entries.push_back({262, 3, 1, 1});
    entries.push_back({273, 4, 1, pixels});
    entries.push_back({277, 3, 1, 1});
    entries.push_back({278, 4, 1, static_cast<unsigned long>(height)});
    entries.push_back({279, 4, 1, static_cast<unsigned long>(width) * height});
    std::string out = TiffDirectory(entries);
    // One byte per pixel, i × 7 kept to its low 8 bits: pixel 40 holds 280 - 256 = 24.
    for (int i = 0; i < width * height; ++i)
        out += static_cast<char>(i * 7);
    return out;
}

std::string PictureFiles::TiffSharingOneBlock(int width, int height, int side,
                                              unsigned long blockBytes)
{
    // Every block's offset points at the same run of blockBytes bytes, whether the picture is cut
    // into side × side tiles or, with side 0 or less, into strips of one row each.
    const bool tiled = side > 0;
    // Tiles round up: 20 × 10 with side 8 needs 3 across and 2 down, 6 blocks; without tiles there
    // is one strip per row.
    const unsigned long across = tiled ? (width + side - 1) / side : 1;
    const unsigned long down = tiled ? (height + side - 1) / side : height;
    const unsigned long blocks = across * down;
    const unsigned long entries = 10;
    // Both branches add five entries to the five common ones, hence 10, and the offset list begins
    // at 8 + 2 + 120 + 4 = 134.
    const unsigned long offsets = 8 + 2 + 12 * entries + 4;
    // With 6 blocks the offsets stand at 134, the counts at 134 + 24 = 158 and the shared data at
    // 158 + 24 = 182; with one block both numbers stand in their entries and the data begins at
    // 134.
    const unsigned long counts = offsets + 4 * blocks;
    // A list of one number stands in its entry.
    const unsigned long block = blocks > 1 ? counts + 4 * blocks : offsets;
    const unsigned long offsetsAt = blocks == 1 ? block : offsets;
    const unsigned long countsAt = blocks == 1 ? blockBytes : counts;
    std::vector<TiffEntry> list = {{256, 4, 1, static_cast<unsigned long>(width)},
                                   {257, 4, 1, static_cast<unsigned long>(height)},
                                   {258, 3, 1, 8},
                                   {259, 3, 1, 32773},
                                   {262, 3, 1, 1}};
    if (tiled) {
        list.push_back({277, 3, 1, 1});
        list.push_back({322, 3, 1, static_cast<unsigned long>(side)});
        list.push_back({323, 3, 1, static_cast<unsigned long>(side)});
        list.push_back({324, 4, blocks, offsetsAt});
        list.push_back({325, 4, blocks, countsAt});
    } else {
        list.push_back({273, 4, blocks, offsetsAt});
        list.push_back({277, 3, 1, 1});
        list.push_back({278, 3, 1, 1});
        list.push_back({279, 4, blocks, countsAt});
        list.push_back({284, 3, 1, 1});
    }
    std::string out = TiffDirectory(list);
    // The blocks > 1 test writes the two lists only when they are not already held in their
    // entries.
    for (unsigned long i = 0; i < blocks && blocks > 1; ++i)
        PutLE32(out, block);
    for (unsigned long i = 0; i < blocks && blocks > 1; ++i)
        PutLE32(out, blockBytes);
    // Runs of 128 grey bytes (a count of -127 and the byte), then the rest.
    std::string runs;
    // Each block holds side × side pixels when tiled, else one row of width.
    for (long left = tiled ? long(side) * side : width; left > 0; left -= 128) {
        const long run = left < 128 ? left : 128;
        // A run of n bytes is written as the count 1 - n, so 44 gives -43; a lone byte gets a
        // count of 0.
        runs += static_cast<char>(run == 1 ? 0 : 1 - run);
        runs += '\x60';
    }
    // Pads with the no-op code up to blockBytes, or cuts the runs short when blockBytes is
    // smaller.
    runs.resize(blockBytes, '\x80'); // a no-op code
    return out + runs;
}

std::string PictureFiles::ProgressiveJpeg(int scans, int side, bool restartEveryBlock,
                                          int components)
{
    std::string out("\xFF\xD8", 2);
    out += std::string("\xFF\xDB\x00\x43\x00", 5) + std::string(64, '\x01');
    out += std::string("\xFF\xC2\x00", 3);
    // The frame header's length is 8 plus 3 per component, 17 for three.
    out += static_cast<char>(8 + 3 * components);
    out += '\x08';
    // Height and width are both side, each as 16-bit big-endian.
    for (int i = 0; i < 2; ++i) {
        out += static_cast<char>(side >> 8);
        out += static_cast<char>(side & 0xFF);
    }
    out += static_cast<char>(components);
    // Components are numbered from 1, each followed by the same two bytes.
    for (int c = 0; c < components; ++c)
        out += std::string(1, static_cast<char>(1 + c)) + "\x11" + '\0';
    // One DC code of one bit, for a difference of 0.
    out += std::string("\xFF\xC4\x00\x14\x00\x01", 6) + std::string(15, '\0') + '\0';
    if (restartEveryBlock)
        out += std::string("\xFF\xDD\x00\x04\x00\x01", 6);
    // Every scan takes the DC of all components, a block of each in turn.
    std::string scan("\xFF\xDA\x00", 3);
    // The scan header's length is 6 plus 2 per component.
    scan += static_cast<char>(6 + 2 * components);
    scan += static_cast<char>(components);
    for (int c = 0; c < components; ++c)
        scan += std::string(1, static_cast<char>(1 + c)) + '\0';
    scan += std::string(3, '\0');
    // Only whole 8 × 8 blocks count: side 16 gives 4 units, and so does side 20.
    const size_t units = size_t(side / 8) * size_t(side / 8);
    std::string data;
    if (restartEveryBlock) {
        // The zero bits of each unit padded with ones to a byte, then the next restart
        // marker.
        for (size_t u = 0; u < units; ++u) {
            // One byte per unit: 0xFF >> components leaves one zero bit per component, e.g. 0x1F
            // for three.
            data += static_cast<char>(0xFF >> components);
            if (u + 1 < units) {
                data += '\xFF';
                // Restart markers follow every unit but the last, their low bits cycling 0 to 7
                // with u.
                data += static_cast<char>(0xD0 + u % 8);
            }
        }
    } else {
        // Without restarts the zero bits of all units run on, and only the last byte is padded
        // with ones: 4 units of 3 components make 12 bits, a zero byte and then 0xFF >> 4 = 0x0F;
        // a multiple of 8 leaves the last byte zero.
        const size_t bits = units * size_t(components);
        data.assign((bits + 7) / 8, '\0');
        data.back() = static_cast<char>(0xFF >> (bits % 8 == 0 ? 8 : bits % 8));
    }
    // Every scan repeats the same header and data.
    for (int i = 0; i < scans; ++i)
        out += scan + data;
    out += std::string("\xFF\xD9", 2);
    return out;
}

std::string PictureFiles::PngOfCompressedZeros(unsigned mebibytes)
{
    // After a full flush the compressor refers to nothing before it, so the part that one
    // MiB of zeros gives can stand any number of times in a row.
    const std::string zeros(1 << 20, '\0');
    z_stream z{};
    deflateInit(&z, 9);
    auto compress = [&z](const std::string& in, int flush) {
        // The buffer is deflateBound plus a margin and is trimmed to what deflate actually wrote.
        std::string out(deflateBound(&z, in.size()) + 64, '\0');
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        z.avail_in = static_cast<uInt>(in.size());
        z.next_out = reinterpret_cast<Bytef*>(&out[0]);
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, flush);
        out.resize(out.size() - z.avail_out);
        return out;
    };
    std::string stream = compress(zeros, Z_FULL_FLUSH);
    // part is the second MiB's output, while stream holds the first together with the zlib header;
    // however large mebibytes is, deflate sees at most 2 MiB.
    const std::string part = mebibytes > 1 ? compress(zeros, Z_FULL_FLUSH) : std::string();
    // Finishing writes the closing block and an Adler-32 of only the data fed in, which is why its
    // last 4 bytes are cut off below.
    std::string end = compress(std::string(), Z_FINISH);
    deflateEnd(&z);
    // stream holds MiB 1, this loop adds mebibytes - 2 copies of part, and part + end adds one
    // more: 1 + (m - 2) + 1 = m MiB; with 0 or 1 only the first MiB and end are used.
    for (unsigned i = 2; i < mebibytes; ++i)
        stream += part;
    const uLong one = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(zeros.data()),
                              static_cast<uInt>(zeros.size()));
    uLong checksum = one;
    // The checksum of m MiB of zeros is the one-MiB value combined m - 1 times; for 0 it stays the
    // one-MiB value, matching the single MiB written then.
    for (unsigned i = 1; i < mebibytes; ++i)
        checksum = adler32_combine(checksum, one, static_cast<z_off_t>(zeros.size()));
    end.resize(end.size() - 4);
    stream += part.empty() ? end : part + end;
    PutBE32(stream, checksum);

    const size_t afterHeader = 8 + 25;
    // Keeps the 1 × 1 PNG's signature and IHDR, then one IDAT holding the whole stream and an
    // empty IEND, each with a correct CRC, so the declared 1 × 1 picture inflates to mebibytes
    // MiB.
    return Png(1, 1, 0, 0, 0).substr(0, afterHeader) + PngChunk("IDAT", stream.size(), stream) +
           PngChunk("IEND", 0, std::string());
}

std::string PictureFiles::Pcx(int width, int height, int planes, int bytesPerLine,
                              const std::string& data)
{
    std::string out("\x0A\x05\x01\x08", 4);
    PutLE16(out, 0);
    PutLE16(out, 0);
    PutLE16(out, static_cast<unsigned>(width - 1));
    PutLE16(out, static_cast<unsigned>(height - 1));
    // The header is padded to 128 bytes: the window's far corner is width - 1, height - 1, planes
    // sits at byte 65 and bytesPerLine in the two bytes after it; data follows unchanged.
    out.resize(65, '\0');
    out += static_cast<char>(planes);
    PutLE16(out, static_cast<unsigned>(bytesPerLine));
    out.resize(128, '\0');
    return out + data;
}
