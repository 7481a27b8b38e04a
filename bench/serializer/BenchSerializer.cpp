// Prints how much slower the serializer saves and loads than the floors it cannot beat.
// Run under a display (xvfb-run -a bench_serializer [rounds]).

#include "BenchRow.h"
#include "support/BenchSupport.h"

#include "shapelib/wxXmlSerializer.h"

#include <wx/app.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

namespace
{
// About what a shape stores: name, position, size, style, flags, pen, brush, colour.
class BenchItem : public xsSerializable
{
public:
    // Each field is registered with its XML tag; the defaults given to the _EX registrations are
    // the same values the members below start with.
    BenchItem()
    {
        XS_SERIALIZE_STRING(m_sName, wxT("name"));
        XS_SERIALIZE(m_position, wxT("relative_position"));
        XS_SERIALIZE_EX(m_size, wxT("size"), wxRealPoint(100, 50));
        XS_SERIALIZE_LONG_EX(m_nStyle, wxT("style"), 383);
        XS_SERIALIZE_BOOL_EX(m_fVisible, wxT("visibility"), true);
        XS_SERIALIZE_PEN_EX(m_pen, wxT("border"), *wxBLACK_PEN);
        XS_SERIALIZE_BRUSH_EX(m_brush, wxT("fill"), *wxWHITE_BRUSH);
        XS_SERIALIZE_COLOUR_EX(m_colour, wxT("color"), *wxBLACK);
    }
    wxString m_sName;
    wxRealPoint m_position;
    wxRealPoint m_size{100, 50};
    long m_nStyle = 383;
    bool m_fVisible = true;
    wxPen m_pen{*wxBLACK_PEN};
    wxBrush m_brush{*wxWHITE_BRUSH};
    wxColour m_colour{*wxBLACK};

    wxDECLARE_DYNAMIC_CLASS(BenchItem);
};
wxIMPLEMENT_DYNAMIC_CLASS(BenchItem, xsSerializable);

// Builds 1,000 top-level items, each with 9 children, so 10,000 objects in all, which is the count
// the load check expects.
void Fill(wxXmlSerializer& s)
{
    for (int i = 0; i < 1000; ++i) {
        auto* top = new BenchItem();
        // The cast picks the overload that takes a parent object, and passing null adds `top`
        // without one.
        s.AddItem(static_cast<xsSerializable*>(nullptr), top);
        for (int j = 0; j < 10; ++j) {
            // For j == 0 the top item itself takes the properties, so each group of ten is one top
            // item and its nine children.
            BenchItem* item = j == 0 ? top : new BenchItem();
            if (j)
                top->AddChild(item);
            // The name holds '&' and '<', so the writer has to escape them and the reader has to
            // unescape them.
            item->m_sName = wxString::Format(wxT("Shape %d & <%d>"), i, j);
            item->m_position = wxRealPoint(i * 1.5, j * 2.25);
            item->m_size = wxRealPoint(64 + j, 32);
            item->m_nStyle = 2431;
            // About one item in three is invisible, so the boolean does not always equal its
            // default of true.
            item->m_fVisible = (i + j) % 3 != 0;
            item->m_pen = wxPen(wxColour(i % 256, j * 20, 30), 1 + j % 3);
            item->m_brush = wxBrush(wxColour(j * 10, 200, i % 256), wxBRUSHSTYLE_SOLID);
            item->m_colour = wxColour(200, 30, j);
        }
    }
}

// Best of the rounds, in milliseconds.
double Time(int rounds, const std::function<void()>& fn)
{
    // The huge start value means the first round always replaces it; with zero rounds `fn` never
    // runs and 1e300 comes back.
    double best = 1e300;
    for (int r = 0; r < rounds; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        fn();
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    return best;
}

// The whole buffer goes out in a single Write; the && chain stops at the first step that fails, so
// a failed create skips the write and close.
bool WriteOnce(const wxString& path, const std::string& bytes)
{
    wxFile f;
    return f.Create(path, true) && f.Write(bytes.data(), bytes.size()) == bytes.size() && f.Close();
}
} // namespace

int main(int argc, char** argv)
{
    // atoi gives 0 for "0" or for text that is not a number, and max raises that to 1, so "abc"
    // means one round.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    // "save" or "load" times only that side (for profiling).
    const std::string only = argc > 2 ? argv[2] : "";
    // A failed start has already been reported on stderr, so the program only exits with 2.
    if (!StartBenchApp(argc, argv, "bench_serializer"))
        return 2;
    // Messages go to the terminal, never into a dialog that would wait for a click.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    int rc = 0;
    {
        // CreateTempFileName makes a new empty file with a unique name; removing it and making a
        // directory of that name gives a fresh directory.
        const wxString dir = wxFileName::CreateTempFileName(wxT("bench_serializer"));
        wxRemoveFile(dir);
        wxFileName::Mkdir(dir);
        const wxString ours = dir + wxT("/ours.xml");
        const wxString floor = dir + wxT("/floor.xml");
        const wxString wxsave = dir + wxT("/wxsave.xml");

        wxXmlSerializer s(wxT("bench"), wxT("chart"), wxT("1.0"));
        Fill(s);
        std::string bytes;
        // These bytes give the megabytes in the header and are what the floor write puts into its
        // file.
        s.SerializeToBuffer(bytes);

        // A load-only run skips the timed save, so the file the loads read is written once here,
        // untimed.
        if (only == "load")
            s.SerializeToXml(ours);
        const double save = Time(only == "load" ? 0 : rounds, [&] {
            if (!s.SerializeToXml(ours))
                rc = 1;
        });
        const double write = Time(rounds, [&] {
            if (!WriteOnce(floor, bytes))
                rc = 1;
        });
        const double toMemory = Time(rounds, [&] {
            std::string b;
            s.SerializeToBuffer(b);
        });

        wxXmlDocument parsed;
        if (only.empty())
            parsed.Load(ours, wxT("UTF-8"), wxXMLDOC_KEEP_WHITESPACE_NODES);
        // wxXmlDocument::Save of the parsed tree runs only when both sides are timed, and for at
        // most three rounds.
        const double wxSlow =
            Time(only.empty() ? std::min(rounds, 3) : 0, [&] { parsed.Save(wxsave, 2); });

        size_t loadedCount = 0;
        const double load = Time(only == "save" ? 0 : rounds, [&] {
            // A fresh serializer each round, so every load starts empty and items do not pile up
            // across rounds.
            wxXmlSerializer in(wxT("bench"), wxT("chart"), wxT("1.0"));
            if (!in.DeserializeFromXml(ours))
                rc = 1;
            SerializableList items;
            in.GetItems(nullptr, items);
            loadedCount = items.GetCount();
        });
        const int parseRounds = only == "save" ? 0 : rounds;
        const double parseKeep = Time(parseRounds, [&] {
            wxXmlDocument doc;
            if (!doc.Load(ours, wxT("UTF-8"), wxXMLDOC_KEEP_WHITESPACE_NODES))
                rc = 1;
        });
        const double parse = Time(parseRounds, [&] {
            wxXmlDocument doc;
            if (!doc.Load(ours))
                rc = 1;
        });

        // In a save-only run the load never runs and loadedCount stays 0, so the check is skipped.
        if (loadedCount != 10000 && only != "save") {
            fprintf(stderr, "bench_serializer: loaded %zu objects instead of 10000\n", loadedCount);
            rc = 1;
        }
        printf("tree: 10000 objects x 8 properties, %.1f MB of XML, best of %d rounds\n",
               bytes.size() / 1e6, rounds);
        printf("save to file           %8.2f ms  (to memory %.2f ms)\n", save, toMemory);
        // A ratio above 1 is how many times slower than the floor; for example save 30 ms and
        // write 10 ms print 3.00.
        printf("  one buffered write   %8.2f ms  ratio %.2f\n", write, save / write);
        printf("  wxXmlDocument::Save  %8.2f ms  ratio %.2f (to a file name, unbuffered)\n", wxSlow,
               save / wxSlow);
        printf("load from file         %8.2f ms\n", load);
        printf("  wxXmlDocument::Load  %8.2f ms  ratio %.2f (keeping white space, as we do)\n",
               parseKeep, load / parseKeep);
        printf("  wxXmlDocument::Load  %8.2f ms  ratio %.2f (default flags)\n", parse,
               load / parse);
        BenchRow("serializer save, against one buffered write", save, write);
        BenchRow("serializer load, against wxXmlDocument::Load", load, parseKeep);

        // Some files exist only in some modes (wxsave.xml only when both sides run), so each one
        // is checked first; Rmdir below needs the directory empty.
        for (const wxString& f : {ours, floor, wxsave})
            if (wxFileExists(f))
                wxRemoveFile(f);
        wxFileName::Rmdir(dir);
    }
    StopBenchApp();
    return rc;
}
