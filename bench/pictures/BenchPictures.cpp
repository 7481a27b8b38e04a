// bench_pictures: run under a display (xvfb-run -a bench/pictures/bench_pictures).
//
// For the largest picture of each format that wxSFPictureReader reads (2048 x 2048, noise,
// the worst case for the decoders) and for a progressive JPEG of that size with as many
// scans as its work allows: the time of wxSFPictureReader::Read against wxImage::LoadFile
// of the same bytes (the toolkit alone, no checks), and the peak memory of the read, in a
// fresh process of its own beside the file's bytes, against the 256 MB a picture may take.

#include "BenchRow.h"
#include "shapelib/wxSFPictureReader.h"
#include "support/BenchSupport.h"

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <functional>
#include <random>
#include <string>

namespace
{
const int Side = 2048;
const double BoundMb = 256;

// The best of three runs.
double Seconds(const std::function<void()>& work)
{
    double best = 1e30;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

long StatusKb(const char* key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, std::strlen(key), key) == 0)
            return std::stol(line.substr(std::strlen(key)));
    }
    return 0;
}

// The peak memory the read adds, in a fresh process of this program that reads the file
// first (see main).
double PeakMb(const std::string& bytes)
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (length <= 0)
        return -1;
    self[length] = '\0';
    char file[] = "/tmp/bench_pictures_XXXXXX";
    const int fd = mkstemp(file);
    if (fd < 0)
        return -1;
    const bool written = write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    close(fd);
    double mb = -1;
    if (written) {
        const std::string command = std::string("'") + self + "' --peak " + file;
        if (FILE* child = popen(command.c_str(), "r")) {
            if (std::fscanf(child, "%lf", &mb) != 1)
                mb = -1;
            pclose(child);
        }
    }
    unlink(file);
    return mb;
}

// The child's part: the file's bytes held, then the read, and what the peak rose by.
int MeasurePeak(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    wxInitAllImageHandlers();
    const long before = std::max(StatusKb("VmRSS:"), StatusKb("VmHWM:"));
    wxImage image;
    wxSFPictureReader::Read(bytes.data(), bytes.size(), image);
    std::printf("%f\n", (StatusKb("VmHWM:") - before) / 1024.0);
    return 0;
}

std::string Saved(const wxImage& image, wxBitmapType type)
{
    wxMemoryOutputStream out;
    image.SaveFile(out, type);
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

// A grey progressive JPEG of DC scans only: a zero bit a block, so the file is small and
// every scan still passes over every block.
std::string ProgressiveJpeg(int side, int scans)
{
    std::string out("\xFF\xD8", 2);
    out += std::string("\xFF\xDB\x00\x43\x00", 5) + std::string(64, '\x01');
    out += std::string("\xFF\xC2\x00\x0B\x08", 5);
    out += static_cast<char>(side >> 8);
    out += static_cast<char>(side & 0xFF);
    out += static_cast<char>(side >> 8);
    out += static_cast<char>(side & 0xFF);
    out += std::string("\x01\x01\x11\x00", 4);
    out += std::string("\xFF\xC4\x00\x14\x00\x01", 6) + std::string(15, '\0') + '\0';
    const size_t blocks = size_t(side / 8) * size_t(side / 8);
    for (int i = 0; i < scans; ++i) {
        out += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x00\x00", 10);
        out += std::string(blocks / 8, '\0');
    }
    out += std::string("\xFF\xD9", 2);
    return out;
}

// A GIF of the size, each pixel a literal code after a clear code (mostly incompressible).
std::string Gif(int side)
{
    std::string out("GIF89a");
    auto le16 = [&out](unsigned v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>(v >> 8);
    };
    le16(side);
    le16(side);
    out += std::string("\xF7\x00\x00", 3);
    for (int i = 0; i < 256; ++i)
        out += std::string(3, static_cast<char>(i));
    out += '\x2C';
    le16(0);
    le16(0);
    le16(side);
    le16(side);
    out += '\0';
    out += '\x08';
    std::string data;
    unsigned long bits = 0;
    int count = 0;
    std::mt19937 random(7);
    auto put = [&](unsigned code) {
        bits |= static_cast<unsigned long>(code) << count;
        count += 9;
        while (count >= 8) {
            data += static_cast<char>(bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
    };
    for (long i = 0; i < long(side) * side; ++i) {
        if (i % 200 == 0)
            put(256);
        put(random() & 0xFF);
    }
    put(257);
    if (count > 0)
        data += static_cast<char>(bits & 0xFF);
    for (size_t at = 0; at < data.size(); at += 255) {
        const std::string part = data.substr(at, 255);
        out += static_cast<char>(part.size());
        out += part;
    }
    out += '\0';
    out += '\x3B';
    return out;
}

void Measure(const char* what, const std::string& bytes, wxBitmapType type)
{
    const double peak = PeakMb(bytes);
    // The toolkit first: whichever runs first pays for the memory the allocator has yet to
    // map.
    double toolkit = 0;
    if (type != wxBITMAP_TYPE_INVALID) {
        toolkit = Seconds([&] {
            wxLogNull noLog;
            wxMemoryInputStream in(bytes.data(), bytes.size());
            wxImage plain;
            if (!plain.LoadFile(in, type))
                std::printf("(the toolkit alone fails on %s)\n", what);
        });
    }
    bool ok = false;
    const double ours = Seconds([&] {
        wxImage image;
        ok = wxSFPictureReader::Read(bytes.data(), bytes.size(), image);
    });
    std::printf("%-16s %s %7.1f MB file  read %8.1f ms  toolkit %8.1f ms  ratio %5.2f  "
                "peak %6.1f MB  of bound %5.2f\n",
                what, ok ? "read   " : "refused", bytes.size() / 1048576.0, ours * 1e3,
                toolkit * 1e3, toolkit > 0 ? ours / toolkit : 0.0, peak, peak / BoundMb);
    // The table of scripts/bench: the read against the toolkit's own decoder, and the peak
    // memory against the bound. A refused picture has no decode to compare.
    if (ok && toolkit > 0) {
        const std::string read = std::string(what) + " read, against the toolkit's decoder";
        BenchRow(read.c_str(), ours * 1e3, toolkit * 1e3);
    }
    const std::string memory = std::string(what) + " peak memory, against the bound";
    BenchRow(memory.c_str(), peak, BoundMb, "MB");
}
}

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--peak") == 0) {
        wxInitializer base;
        return MeasurePeak(argv[2]);
    }
    if (!StartBenchApp(argc, argv, "bench_pictures"))
        return 1;
    wxInitAllImageHandlers();

    wxImage noise(Side, Side, false);
    std::mt19937 random(1);
    unsigned char* data = noise.GetData();
    for (long i = 0; i < 3L * Side * Side; ++i)
        data[i] = static_cast<unsigned char>(random());

    Measure("png", Saved(noise, wxBITMAP_TYPE_PNG), wxBITMAP_TYPE_PNG);
    wxImage withAlpha = noise.Copy();
    withAlpha.InitAlpha();
    Measure("png with alpha", Saved(withAlpha, wxBITMAP_TYPE_PNG), wxBITMAP_TYPE_PNG);
    Measure("jpeg", Saved(noise, wxBITMAP_TYPE_JPEG), wxBITMAP_TYPE_JPEG);
    // As many scans over every block as the decoder's work is allowed, and one more.
    const int scans = int(wxSFPictureReader::MaxJpegBlockDecodes / (long(Side / 8) * (Side / 8)));
    Measure("jpeg most scans", ProgressiveJpeg(Side, scans), wxBITMAP_TYPE_JPEG);
    Measure("jpeg a scan more", ProgressiveJpeg(Side, scans + 1), wxBITMAP_TYPE_INVALID);
    Measure("bmp", Saved(noise, wxBITMAP_TYPE_BMP), wxBITMAP_TYPE_BMP);
    Measure("tiff", Saved(noise, wxBITMAP_TYPE_TIFF), wxBITMAP_TYPE_TIFF);
    Measure("pcx", Saved(noise, wxBITMAP_TYPE_PCX), wxBITMAP_TYPE_PCX);
    Measure("gif", Gif(Side), wxBITMAP_TYPE_GIF);

    wxEntryCleanup();
    return 0;
}
