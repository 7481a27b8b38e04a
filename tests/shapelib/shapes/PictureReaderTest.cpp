// Decoding picture files: every offered format read, GIFs by their first frame, and the
// parts of a file that no decoder needs left out.

#include "PictureFiles.h"

#include "shapelib/wxSFPictureReader.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/colour.h>
#include <wx/ffile.h>
#include <wx/mstream.h>

#include <chrono>

namespace
{
bool Read(const std::string& bytes, wxImage& image)
{
    return wxSFPictureReader::Read(bytes.data(), bytes.size(), image);
}

std::string FileBytes(const wxString& path)
{
    wxFFile file(path, wxT("rb"));
    std::string bytes(file.IsOpened() ? size_t(file.Length()) : 0, '\0');
    if (!bytes.empty() && file.Read(&bytes[0], bytes.size()) != bytes.size())
        bytes.clear();
    return bytes;
}

// A picture of four coloured bands, saved by the toolkit in the given format.
std::string Saved(wxBitmapType type)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxInitAllImageHandlers();
    wxImage image(30, 20);
    for (int band = 0; band < 4; ++band) {
        const unsigned char* c = PictureFiles::GifPalette[band];
        image.SetRGB(wxRect(band * 7, 0, band == 3 ? 9 : 7, 20), c[0], c[1], c[2]);
    }
    wxMemoryOutputStream out;
    if (!image.SaveFile(out, type))
        return std::string();
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

void ExpectGifPattern(const wxImage& image)
{
    for (int y = 0; y < image.GetHeight(); y += 3) {
        for (int x = 0; x < image.GetWidth(); x += 5) {
            const unsigned char* c = PictureFiles::GifPalette[PictureFiles::GifIndexAt(x, y)];
            ASSERT_EQ(wxColour(c[0], c[1], c[2]),
                      wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)))
                << "at " << x << ", " << y;
        }
    }
}
}

TEST(PictureReader, ReadsEveryFormatThePictureDialogOffers)
{
    struct Case
    {
        const char* name;
        wxBitmapType type;
        bool lossless;
    };
    const Case cases[] = {
        {"PNG", wxBITMAP_TYPE_PNG, true},    {"BMP", wxBITMAP_TYPE_BMP, true},
        {"PCX", wxBITMAP_TYPE_PCX, true},    {"TIFF", wxBITMAP_TYPE_TIFF, true},
        {"JPEG", wxBITMAP_TYPE_JPEG, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = Saved(c.type);
        ASSERT_FALSE(bytes.empty());
        wxImage image;
        ASSERT_TRUE(Read(bytes, image));
        EXPECT_EQ(wxSize(30, 20), image.GetSize());
        if (c.lossless) {
            EXPECT_EQ(0, image.GetGreen(3, 10));
            EXPECT_EQ(255, image.GetGreen(10, 10));
            EXPECT_EQ(255, image.GetBlue(17, 10));
            EXPECT_EQ(255, image.GetRed(25, 10));
        } else {
            EXPECT_GT(image.GetRed(3, 10), 200);
        }
    }

    // Hand-made files at the edge of what is read.
    wxImage image;
    EXPECT_TRUE(Read(PictureFiles::Tiff(8, 8), image));
    EXPECT_EQ(wxSize(8, 8), image.GetSize());
    EXPECT_TRUE(Read(PictureFiles::ProgressiveJpeg(wxSFPictureReader::MaxJpegScans), image));
    EXPECT_EQ(wxSize(8, 8), image.GetSize());
    EXPECT_FALSE(Read(PictureFiles::ProgressiveJpeg(wxSFPictureReader::MaxJpegScans + 1), image));
    EXPECT_FALSE(image.IsOk());
}

TEST(PictureReader, ReadsEveryLayoutOfTheirData)
{
    // PNGs written by another encoder: every kind of pixel, interlaced ones of sizes that
    // leave some of the seven passes empty.
    struct Case
    {
        const char* name;
        int width, height;
    };
    const Case cases[] = {
        {"grey-1-bit-13x7.png", 13, 7},
        {"palette-2-bit-13x7.png", 13, 7},
        {"grey-alpha-16-bit-9x5.png", 9, 5},
        {"interlaced-grey-1-bit-13x7.png", 13, 7},
        {"interlaced-grey-2-bit-3x3.png", 3, 3},
        {"interlaced-grey-4-bit-5x2.png", 5, 2},
        {"interlaced-palette-4-bit-13x7.png", 13, 7},
        {"interlaced-rgb-8-bit-3x3.png", 3, 3},
        {"interlaced-rgb-16-bit-1x1.png", 1, 1},
        {"interlaced-grey-alpha-8-bit-13x7.png", 13, 7},
        {"interlaced-rgba-16-bit-13x7.png", 13, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = FileBytes(TestDataPath(wxT("pictures/") + wxString(c.name)));
        ASSERT_FALSE(bytes.empty());
        wxImage image;
        EXPECT_TRUE(Read(bytes, image));
        EXPECT_EQ(wxSize(c.width, c.height), image.GetSize());
    }

    // A PCX of an odd width, its lines a byte longer to make them even.
    wxImage odd(31, 5);
    odd.SetRGB(wxRect(0, 0, 31, 5), 10, 20, 30);
    wxMemoryOutputStream out;
    ASSERT_TRUE(odd.SaveFile(out, wxBITMAP_TYPE_PCX));
    std::string pcx(out.GetLength(), '\0');
    out.CopyTo(&pcx[0], pcx.size());
    wxImage image;
    ASSERT_TRUE(Read(pcx, image));
    EXPECT_EQ(wxSize(31, 5), image.GetSize());
    EXPECT_EQ(30, image.GetBlue(30, 4));
}

TEST(PictureReader, ChunksNoDecoderNeedsAreLeftOut)
{
    const std::string png = PictureFiles::Png(12, 6, 0, 0, 255);
    wxImage image;
    // A text chunk of 1 MB, and one of an unknown kind the decoder may skip.
    EXPECT_TRUE(Read(
        PictureFiles::PngWithChunk(png, "tEXt", 1 << 20,
                                   std::string("Comment\0", 8) + std::string((1 << 20) - 8, 'x')),
        image));
    EXPECT_EQ(wxSize(12, 6), image.GetSize());
    EXPECT_EQ(255, image.GetBlue(5, 5));
    EXPECT_TRUE(Read(PictureFiles::PngWithChunk(png, "zzZz", 3, "abc"), image));
    // A critical chunk of an unknown kind cannot be left out.
    EXPECT_FALSE(Read(PictureFiles::PngWithChunk(png, "ZZZZ", 3, "abc"), image));
    // Nor can a chunk run past the end of the file.
    EXPECT_FALSE(Read(PictureFiles::PngWithChunk(png, "tEXt", 100, "abc"), image));
}

TEST(PictureReader, RefusesAtOnceFilesWhoseDataGoesOnPastThePicture)
{
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        // 1 GiB of zeros in 1 MB, after the 4 bytes of the picture's only row.
        {"1 x 1 PNG of 1 GiB", PictureFiles::PngOfCompressedZeros(1024)},
        // 1.6 GB of runs to decode from 2 bytes.
        {"1 x 8192 PCX of 65535 bytes per line",
         PictureFiles::Pcx(1, 8192, 3, 65535, std::string("\xFF\x00", 2))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto start = std::chrono::steady_clock::now();
        wxImage image;
        EXPECT_FALSE(Read(c.bytes, image));
        EXPECT_FALSE(image.IsOk());
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                  2.0);
    }
}

TEST(PictureReader, RefusesFilesThatAskForMoreWorkThanTheLargestPicture)
{
    // Small files whose strips or tiles all name one block, read again for each, and JPEGs
    // whose every scan decodes every block; the limit counts the work, not the strips or
    // the scans.
    const unsigned long budget = wxSFPictureReader::MaxTiffBytesRead;
    const unsigned long tileBlock = budget / 2048; // 1024 x 512 in 16 x 16 tiles
    const unsigned long stripBlock = budget / 8192;
    struct Case
    {
        const char* name;
        std::string bytes;
        bool read;
    };
    const Case cases[] = {
        {"16,384 tiles naming one 1 MiB block",
         PictureFiles::TiffSharingOneBlock(2048, 2048, 16, 1 << 20), false},
        {"8,192 strips naming one 1 MiB block",
         PictureFiles::TiffSharingOneBlock(512, 8192, 0, 1 << 20), false},
        {"tiles reading as much as the largest file",
         PictureFiles::TiffSharingOneBlock(1024, 512, 16, tileBlock), true},
        {"tiles reading a byte more each",
         PictureFiles::TiffSharingOneBlock(1024, 512, 16, tileBlock + 1), false},
        {"strips reading as much as the largest file",
         PictureFiles::TiffSharingOneBlock(64, 8192, 0, stripBlock), true},
        {"strips reading a byte more each",
         PictureFiles::TiffSharingOneBlock(64, 8192, 0, stripBlock + 1), false},
        // 1024 x 1024 in three components: 64 scans of 3 x 16,384 blocks and a restart
        // after each three.
        {"64 scans with a restart after every block",
         PictureFiles::ProgressiveJpeg(64, 1024, true, 3), false},
        // 2048 x 2048 grey: 65,536 blocks a scan.
        {"32 scans over the largest grey picture", PictureFiles::ProgressiveJpeg(32, 2048), true},
        {"33 scans over the largest grey picture", PictureFiles::ProgressiveJpeg(33, 2048), false},
        // 1024 x 1024 grey: 16,384 blocks and 16,383 restarts, counted twice, a scan.
        {"42 scans of blocks and restarts", PictureFiles::ProgressiveJpeg(42, 1024, true), true},
        {"43 scans of blocks and restarts", PictureFiles::ProgressiveJpeg(43, 1024, true), false},
        {"43 scans of blocks", PictureFiles::ProgressiveJpeg(43, 1024), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxImage image;
        EXPECT_EQ(c.read, Read(c.bytes, image));
        EXPECT_EQ(c.read, image.IsOk());
    }
}

TEST(PictureReader, GifsShowTheirFirstFrame)
{
    wxImage image;
    ASSERT_TRUE(Read(PictureFiles::Gif(50, 30), image));
    EXPECT_EQ(wxSize(50, 30), image.GetSize());
    EXPECT_FALSE(image.HasAlpha());
    ExpectGifPattern(image);

    ASSERT_TRUE(Read(PictureFiles::Gif(41, 29, 1, true), image));
    ExpectGifPattern(image);

    ASSERT_TRUE(Read(PictureFiles::Gif(20, 10, 1, false, 2), image));
    ASSERT_TRUE(image.HasAlpha());
    EXPECT_EQ(255, image.GetAlpha(0, 0)); // index 0
    EXPECT_EQ(0, image.GetAlpha(6, 0));   // index 2
    ExpectGifPattern(image);

    // Large enough for the table to fill and restart many times; frames that all held at
    // once would take 500 MB.
    ASSERT_TRUE(Read(PictureFiles::Gif(2048, 2048, 40), image));
    EXPECT_EQ(wxSize(2048, 2048), image.GetSize());
    ExpectGifPattern(image);

    // Compressed data must not overrun, and a second frame does not count.
    const std::string one = PictureFiles::Gif(16, 16);
    EXPECT_FALSE(Read(one.substr(0, one.size() - 6), image));
    EXPECT_TRUE(
        Read(one.substr(0, one.size() - 1) + PictureFiles::GifRaw(0, 8, "\x3C").substr(25), image));
}
