/*
 * Tests TemplateFiller, which replaces "{{key}}" placeholders in page templates with values taken
 * from the project, a screen, a shape or an event, escaped for the syntax the filler is set to. A
 * fixture builds a project with one screen and a filler bound to it. Most tests run template texts
 * through the Fill methods, one by one or in the generator's order, and compare the results with
 * literal expectations. A randomized test checks the filler's single scan against a
 * regular-expression reference that replaces one key after another. The file also covers number,
 * colour and font formatting, picture file names encoded for a URL, and the unique names
 * PictureNames gives.
 */
#include "generator/HtmlGenerator.h"
#include "generator/PictureNames.h"
#include "generator/TemplateFiller.h"
#include "tests/generator/GeneratorTestSupport.h"

#include <wx/regex.h>
#include <wx/settings.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace
{
class TemplateFillerTest : public ::testing::Test
{
protected:
    // Members are initialized in declaration order, so the scratch directory exists before the
    // project takes its path, and the filler gets a pointer to a project that is already
    // constructed. As PlaceholderSyntax shows, 272 comes out as the screen height and 480 as the
    // screen width.
    TemplateFillerTest() : m_project("Demo", m_dir.GetPath(), 272, 480), m_filler(&m_project)
    {
        // ScreenValuesAndColours depends on this screen being named "Screen 1" and on its colour
        // formatting as "#FF8000".
        m_screen = m_project.AddScreen(wxString());
        m_screen->SetBackgroundColour(wxColour(255, 128, 0));
    }

    // Takes the text by value and returns the filled copy, so a case can pass a literal and choose
    // which fill to run through a pointer to a const member.
    wxString Fill(void (TemplateFiller::*fill)(wxString&) const, wxString text) const
    {
        (m_filler.*fill)(text);
        return text;
    }

    // Passes HtmlGenerator's name tables for font style, weight and decoration, so the words
    // produced are the ones the generator would write.
    wxString FillText(TextShape* shape, wxString text) const
    {
        m_filler.FillText(text, shape, HtmlGenerator::FontStyleNames,
                          HtmlGenerator::FontWeightNames, HtmlGenerator::TextDecorationNames);
        return text;
    }

    ScratchDir m_dir;
    Project m_project;
    TemplateFiller m_filler;
    // Points at the screen the constructor adds; shapes in most tests are placed on it.
    Screen* m_screen = nullptr;
};

// One input text and the exact text it must become.
struct TextCase
{
    const char* text;
    const char* expected;
};

TEST_F(TemplateFillerTest, PlaceholderSyntax)
{
    // Blanks and line breaks inside the braces are allowed and letter case is ignored. A triple
    // brace leaves one brace on each side, and unknown keys or keys of other fills stay untouched.
    const TextCase cases[] = {
        {"{{project.name}}", "Demo"},
        {"{{  project.name  }}", "Demo"},
        {"{{PROJECT.NAME}}", "Demo"},
        {"{{\nproject.name\t}}", "Demo"},
        // The dot of a key stands for any character.
        {"{{project_name}} {{project name}}", "Demo Demo"},
        {"{{project.name}}{{project.name}} {{project.name}}", "DemoDemo Demo"},
        {"{{{project.name}}}", "{Demo}"},
        {"{project.name}", "{project.name}"},
        {"{{project.names}} {{ project . name }} {{}}",
         "{{project.names}} {{ project . name }} {{}}"},
        {"{{project.screenWidth}}x{{ project.screenheight }}", "480x272"},
        {"{{screen.id}} {{shape.id}} {{unknown}}", "{{screen.id}} {{shape.id}} {{unknown}}"},
    };
    // Only FillProject runs here, so screen and shape keys must survive as written.
    for (const TextCase& c : cases)
        EXPECT_EQ(Fill(&TemplateFiller::FillProject, c.text), c.expected) << c.text;
}

// Texts reach the page as their characters, whatever they hold: escaped for the syntax of the
// template, the replacement syntax of the patterns ("&", "\\") taken literally.
TEST_F(TemplateFillerTest, TextsAreEscapedForTheTemplatesSyntax)
{
    // Each case names a fresh project after the value, so the project name is the text that gets
    // escaped.
    const struct
    {
        TemplateFiller::Syntax syntax;
        const char* value;
        const char* expected;
    } cases[] = {
        {TemplateFiller::Markup, "Fish & Chips", "Fish &amp; Chips"},
        {TemplateFiller::Markup, "<more> <b>bold</b>", "&lt;more&gt; &lt;b&gt;bold&lt;/b&gt;"},
        {TemplateFiller::Markup, "&amp; literal <>", "&amp;amp; literal &lt;&gt;"},
        {TemplateFiller::Markup, "say \"hi\" 'x'", "say &quot;hi&quot; &#39;x&#39;"},
        {TemplateFiller::Markup, "\\0 \\1 \\\\ &0 $1 %s", "\\0 \\1 \\\\ &amp;0 $1 %s"},
        // The canvas breaks a line at each of "\r" and "\n".
        {TemplateFiller::Markup, "one\ntwo\r\nthree\rfour", "one\ntwo\n\nthree\nfour"},
        {TemplateFiller::Markup, "\xc3\x9c\xe6\x97\xa5", "\xc3\x9c\xe6\x97\xa5"},
        {TemplateFiller::StyleSheet, "DejaVu Sans", "DejaVu Sans"},
        {TemplateFiller::StyleSheet, "a\"b\\c;}</style>",
         "a\\22 b\\5c c\\3b \\7d \\3c \\2f style\\3e "},
        {TemplateFiller::StyleSheet, "x\ny", "x\\a y"},
        {TemplateFiller::Script, "it's \"q\" \\ </script>\n",
         "it\\'s \\\"q\\\" \\\\ \\x3C/script\\x3E\\n"},
        {TemplateFiller::Markup, "", ""},
    };
    for (const auto& c : cases) {
        const wxString value = wxString::FromUTF8(c.value);
        Project project(value, m_dir.GetPath(), 10, 20);
        TemplateFiller filler(&project);
        filler.SetSyntax(c.syntax);
        // The compact form and the spaced form must escape the value identically.
        wxString text = "[{{project.name}}] [{{ project.name }}]";
        filler.FillProject(text);
        const wxString expected = wxString::FromUTF8(c.expected);
        EXPECT_EQ(text, "[" + expected + "] [" + expected + "]") << c.value;
    }

    // The default syntax is Markup. The backslash passes through unchanged, while "&" and the
    // angle brackets become entities.
    TextShape* shape = AddText(m_screen, 0, 0, "A & B \\ <i>C</i>");
    EXPECT_EQ(FillText(shape, "<p>{{shape.text}}</p>"), "<p>A &amp; B \\ &lt;i&gt;C&lt;/i&gt;</p>");
    // Numbers, colours and words are not touched in any syntax.
    m_filler.SetSyntax(TemplateFiller::StyleSheet);
    // The syntax stays set on the fixture's filler for the rest of this test only, because gtest
    // builds a new fixture for each test.
    EXPECT_EQ(FillText(shape, "{{shape.fontColor}} {{shape.fontStyle}}"), "#000000 normal");
}

// A value never becomes a placeholder of a later fill: a text shows its braces.
TEST_F(TemplateFillerTest, ValuesDoNotBecomePlaceholders)
{
    // Whatever each syntax turns braces into, the result must not contain "{{" again. That also
    // means the name's "{{project.screenWidth}}" is never filled with 480.
    for (TemplateFiller::Syntax syntax :
         {TemplateFiller::Markup, TemplateFiller::StyleSheet, TemplateFiller::Script}) {
        // The project name itself is written as placeholders, one of them of a key that
        // FillProject replaces.
        Project project("{{project.screenWidth}} {{screen.id}}", m_dir.GetPath(), 272, 480);
        Screen* screen = project.AddScreen(wxString());
        TemplateFiller filler(&project);
        filler.SetSyntax(syntax);
        wxString text = "{{project.name}}";
        filler.FillProject(text);
        filler.FillScreen(text, screen);
        EXPECT_EQ(text.Find("480"), wxNOT_FOUND) << text;
        EXPECT_EQ(text.Find("{{"), wxNOT_FOUND) << text;
    }
}

// Placeholders that are nested, unterminated, unknown, written with odd blanks or letters, or
// made up of a value and the text around it, through the fills of a text shape's fragment in
// the generator's order. Each fill replaces its keys one after another, so text that a value
// completes into a placeholder of a later key is replaced by that key.
TEST_F(TemplateFillerTest, PlaceholdersThroughTheFillsOfAFragment)
{
    const struct
    {
        const char* projectName;
        const char* shapeText;
        const char* text;
        const char* expected; // "@S" stands for the screen's id, "@H" for the shape's
    } cases[] = {
        // Nested: the inner placeholder is replaced, the outer braces stay.
        {"Demo", "t", "{{{{screen.id}}}}", "{{@S}}"},
        {"Demo", "t", "{{ {{project.name}} }}", "{{ Demo }}"},
        {"Demo", "t", "{{{{shape.fontFace}}}}", "{{Sans}}"},
        // A value that completes a placeholder of a key replaced after it.
        {"Demo", "t", "{{shape{{shape.top}}left}}", "3"},
        {"", "t", "{{{{project.name}}project.screenWidth}}", "480"},
        {" ", "t", "{{{{project.name}}project.screenWidth}}", "480"},
        {"project.screenWidth", "t", "{{{{project.name}}}}", "480"},
        {"screen.name", "t", "{{ {{project.name}} }}", "Screen 1"},
        // ... but not of a key replaced before it.
        {"Demo", "screen.id", "{{{{shape.text}}}}", "{{screen.id}}"},
        {"Demo", "t", "{{screen{{shape.top}}id}}", "{{screen4id}}"},
        // Placeholders written in user text stay as they are.
        {"{{screen.name}}", "t", "{{project.name}}", "&#123;&#123;screen.name}}"},
        {"Demo", "{{project.name}} {{shape.id}}", "{{shape.text}}",
         "&#123;&#123;project.name}} &#123;&#123;shape.id}}"},
        // Unterminated or broken.
        {"Demo", "t", "{{project.name", "{{project.name"},
        {"Demo", "t", "{{project.name}", "{{project.name}"},
        {"Demo", "t", "{{project.name}}}", "Demo}"},
        {"Demo", "t", "{{{project.name}}}", "{Demo}"},
        {"Demo", "t", "{{ project.name {{project.name}}", "{{ project.name Demo"},
        {"Demo", "t", "}}{{project.name}}{{", "}}Demo{{"},
        {"Demo", "t", "{ {project.name}} {{project.name} }", "{ {project.name}} {{project.name} }"},
        {"Demo", "t", "{{", "{{"},
        {"Demo", "t", "", ""},
        // Unknown keys, and keys that are close to known ones.
        {"Demo", "t", "{{project.nam}} {{project.name2}} {{xproject.name}} {{projectXname}}",
         "{{project.nam}} {{project.name2}} {{xproject.name}} Demo"},
        {"Demo", "t", "{{shape}} {{ shape }} {{shapes}} {{shape.}}",
         "{{shape}} {{ shape }} {{shapes}} {{shape.}}"},
        {"Demo", "t", "{{screen.diagramManager}} {{event.newScreenId}} {{event.oldPath}}",
         "{{screen.diagramManager}} {{event.newScreenId}} {{event.oldPath}}"},
        // Blanks, line breaks and letters.
        {"Demo", "t", "{{\r\nproject.name\r\n}}|{{\x0b\x0cproject.name\t}}|{{project\nname}}",
         "Demo|Demo|Demo"},
        {"Demo", "t", "{{\xc2\xa0project.name}} {{project.name\xe2\x80\x83}}",
         "{{\xc2\xa0project.name}} {{project.name\xe2\x80\x83}}"},
        {"Demo", "t",
         "{{PROJECT.NAME}} {{Shape\xc3\xa9Id}} {{\xc5\xbf"
         "creen.name}}",
         "Demo @H Screen 1"},
        {"Demo", "t",
         "{{screen.bac\xe2\x84\xaagroundColor}} {{screen.\xc4\xb0"
         "d}}",
         "#FF8000 {{screen.\xc4\xb0"
         "d}}"},
        // Repeated, adjacent, and empty values.
        {"Demo", "t", "{{shape.top}}{{shape.top}} {{shape.top}}{{shape.left}}", "44 43"},
        {"Demo", "", "[{{shape.text}}]", "[]"},
        {"", "t", "[{{project.name}}]{{project.screenHeight}}", "[]272"},
        // Values are inserted as they are: no replacement syntax, markup escaped.
        {"a&b\\1", "<i>&amp;</i>\\0", "{{project.name}} {{shape.text}}",
         "a&amp;b\\1 &lt;i&gt;&amp;amp;&lt;/i&gt;\\0"},
        {"Demo", "one\r\ntwo", "{{shape.text}}", "one\n\ntwo"},
    };
    // Each case builds its own project, so screen ids, shape ids and names start fresh. The orange
    // background feeds the "#FF8000" case.
    for (const auto& c : cases) {
        Project project(wxString::FromUTF8(c.projectName), m_dir.GetPath(), 272, 480);
        Screen* screen = project.AddScreen(wxString());
        screen->SetBackgroundColour(wxColour(255, 128, 0));
        // Fractional coordinates truncate to left 3 and top 4. That is how
        // "{{shape{{shape.top}}left}}" becomes "{{shape4left}}", which a key's dot matches as
        // "shape.left", giving 3.
        TextShape* shape = AddText(screen, 3.5, 4.5, wxString::FromUTF8(c.shapeText));
        // The face "Sans" is what the "{{{{shape.fontFace}}}}" case expects between the outer
        // braces.
        shape->SetFont(wxFont(wxFontInfo(12).FaceName("Sans")));
        TemplateFiller filler(&project);

        wxString text = wxString::FromUTF8(c.text);
        // Screen keys are filled before shape keys. So in "{{screen{{shape.top}}id}}", the
        // "{{screen4id}}" that shape.top completes finds no later screen fill and stays.
        filler.FillProject(text);
        filler.FillScreen(text, screen);
        filler.FillShape(text, shape);
        filler.FillSize(text, shape);
        filler.FillText(text, shape, HtmlGenerator::FontStyleNames, HtmlGenerator::FontWeightNames,
                        HtmlGenerator::TextDecorationNames);

        wxString expected = wxString::FromUTF8(c.expected);
        // Ids are known only once the project is built, so the markers are swapped for them here,
        // the shape id formatted as a long.
        expected.Replace("@S", wxString::Format("%i", screen->GetScreenId()));
        expected.Replace("@H", wxString::Format("%ld", shape->GetId()));
        EXPECT_EQ(text, expected) << c.text << " with " << c.projectName << ", " << c.shapeText;
    }
}

// A shape's filled fragment inside the screen-change template is searched again by the fills
// that follow the shape's; what it holds of the shape's own keys stays.
TEST_F(TemplateFillerTest, FragmentInsideTheScreenChangeTemplate)
{
    // The event targets the index screen, whose page is named "index" rather than by its number.
    TextShape* shape = AddText(m_screen, 3, 4, "t");
    ScreenChangeEvent* event = AddScreenChange(shape, m_project.GetIndexScreenId());
    const struct
    {
        const char* text;
        const char* fragment;
        const char* expected;
    } cases[] = {
        {"<a href=\"{{event.newScreenId}}.html\">{{shape}}</a>",
         "<p>{{screen.name}} {{event.newScreenId}} {{shape.id}} {{shape}}</p>",
         "<a href=\"index.html\"><p>Screen 1 index {{shape.id}} {{shape}}</p></a>"},
        {"{{{{shape}}}}", "screen.name", "Screen 1"},
        {"{{shape}}}}", "{{ event.newScreenId", "index"},
        {"{{shape}}{{shape.top}}", "{{shape.id", "{{shape.id4"},
        {"{{shape}}", "", ""},
        {"{{shape}}", "&\\1", "&\\1"},
    };
    // A fresh copy of the fragment and text each round. The fixture filler keeps the Markup syntax
    // throughout.
    for (const auto& c : cases) {
        const wxString fragment = wxString::FromUTF8(c.fragment);
        wxString text = wxString::FromUTF8(c.text);
        // The fragment is inserted for "{{shape}}" during the shape fill. Its "{{shape.id}}" is
        // therefore never replaced, while the screen and event fills that follow still see its
        // other placeholders. For example, "{{{{shape}}}}" with the fragment "screen.name" becomes
        // "{{screen.name}}" and then "Screen 1".
        m_filler.FillShape(text, shape, &fragment);
        m_filler.FillScreen(text, m_screen);
        m_filler.FillScreenChangeEvent(text, event);
        EXPECT_EQ(text, wxString::FromUTF8(c.expected)) << c.text << " with " << c.fragment;
    }
}

// The keys replaced one after another by regular expressions, as the reference for the scan.
class PatternReference
{
public:
    // One case-insensitive pattern per key: "{{", blanks matched lazily, the key name, blanks,
    // "}}". The key name goes in unescaped, so a dot in it matches any character as the filler's
    // keys do.
    PatternReference()
    {
        for (int key = 0; key < TemplateFiller::KeyCount; ++key)
            m_patterns[key].Compile(wxString("({{[[:space:]]*?") + TemplateFiller::KeyNames[key] +
                                        "[[:space:]]*?}})",
                                    wxRE_ADVANCED | wxRE_ICASE);
    }

    // Applies the values in the order they were added, each pattern replacing all of its matches
    // in the text as it stands after the earlier values.
    wxString Filled(wxString text, const TemplateFiller::Values& values) const
    {
        for (size_t index = 0; index < values.GetCount(); ++index) {
            wxString literal = values.GetValue(index);
            // wxRegEx::Replace reads "&" as the whole match and a backslash with a digit as a
            // group, so both are escaped to insert the value literally. Backslashes go first, or
            // the ones added before "&" would be doubled: "a&b\1" becomes "a\&b\\1".
            literal.Replace("\\", "\\\\");
            literal.Replace("&", "\\&");
            m_patterns[values.GetKey(index)].Replace(&text, literal);
        }
        return text;
    }

private:
    // Indexed by TemplateFiller::Key, one compiled pattern per entry of KeyNames.
    wxRegEx m_patterns[TemplateFiller::KeyCount];
};

// Texts and values put together at random from the pieces that make placeholders, against the
// patterns replacing key after key.
TEST_F(TemplateFillerTest, OneScanGivesWhatThePatternsGive)
{
    const PatternReference reference;
    // A subset of keys whose values are plain text, so arbitrary values can be paired with them.
    const TemplateFiller::Key keys[] = {
        TemplateFiller::ProjectName,   TemplateFiller::ScreenId,         TemplateFiller::ScreenName,
        TemplateFiller::ShapeFragment, TemplateFiller::ShapeId,          TemplateFiller::ShapeTop,
        TemplateFiller::ShapeLeft,     TemplateFiller::EventNewScreenId,
    };
    // Braces, lone and doubled, blanks, a dot, an underscore, the replacement syntax "&" and "\1",
    // and several non-ASCII sequences. From these pieces, placeholders can form, half form or be
    // completed by a value.
    const char* const pieces[] = {
        "{{",           "{{",       "{",      "}}",   "}}", "}",   " ",   "\n",
        "\t",           "\xc2\xa0", "x",      ".",    "_",  "&",   "\\1", "\xc5\xbf",
        "\xe2\x84\xaa", "shape",    "screen", "name", "id", "top",
    };
    // Values that are empty, carry replacement syntax, or hold key names, braces or partial
    // placeholders, so a value can complete a placeholder of a later key.
    const char* const values[] = {
        "",
        " ",
        "7",
        "a&b\\1",
        "shape",
        "screen.name",
        "project.name",
        "{{",
        "}}",
        "{{shape.top}}",
        "{{ screen.id",
        "}}{{",
        ".",
        "{",
        "x",
        "shape.left",
        "shape.top}}",
    };
    // A fixed seed makes every run build the same texts, so a reported difference can be
    // reproduced.
    std::mt19937 random(20261216);
    // Returns an index from 0 to count - 1. Every call passes a positive constant, so count - 1
    // never wraps.
    auto pick = [&random](size_t count) {
        return std::uniform_int_distribution<size_t>(0, count - 1)(random);
    };
    int differences = 0;
    // Stops after five differences so one fault does not flood the output with thousands of
    // failures.
    for (int round = 0; round < 20000 && differences < 5; ++round) {
        wxString text;
        // Between zero and thirteen pieces, so the empty text is also tried.
        for (size_t piece = pick(14); piece > 0; --piece) {
            if (pick(3) == 0) {
                // A key with its letters in either case and, at times, another dot; at times
                // whole, between braces.
                wxString key = TemplateFiller::KeyNames[keys[pick(WXSIZEOF(keys))]];
                for (size_t i = 0; i < key.length(); ++i) {
                    if (pick(4) == 0)
                        key[i] = wxToupper(key[i]);
                    // Swaps a dot for an underscore, a brace or a blank, which the dot of a
                    // pattern still matches when it is not a brace.
                    if (key[i] == '.' && pick(4) == 0)
                        key[i] = "_{} "[pick(4)];
                }
                // Half the time the key stands bare. Otherwise it is braced, sometimes with a
                // blank before the closing braces.
                text += pick(2) == 0 ? key : "{{" + key + (pick(2) == 0 ? " }}" : "}}");
            } else {
                text += wxString::FromUTF8(pieces[pick(WXSIZEOF(pieces))]);
            }
        }
        TemplateFiller::Values fill;
        // One to five values, with keys picked independently, so a key can repeat and the first of
        // its values wins.
        for (size_t count = 1 + pick(5); count > 0; --count)
            fill.Add(keys[pick(WXSIZEOF(keys))],
                     wxString::FromUTF8(values[pick(WXSIZEOF(values))]));

        // The reference escapes nothing, so agreement requires Filled to insert each value exactly
        // as given.
        const wxString expected = reference.Filled(text, fill);
        const wxString filled = m_filler.Filled(text, fill);
        if (filled != expected) {
            ++differences;
            // Lists each key with its value so the failure message holds everything needed to
            // reproduce the case.
            wxString list;
            for (size_t index = 0; index < fill.GetCount(); ++index)
                list << TemplateFiller::KeyNames[fill.GetKey(index)] << "=\""
                     << fill.GetValue(index) << "\" ";
            ADD_FAILURE() << "text \"" << text << "\" with " << list << ": \"" << filled
                          << "\", the patterns give \"" << expected << "\"";
        }
    }
}

TEST_F(TemplateFillerTest, BareShapeKeyTakesTheFragment)
{
    TextShape* shape = AddText(m_screen, 3, 4, "t");
    // "&" and "\1" check that the fragment goes in literally, not as replacement syntax.
    const wxString fragment = "<div>&\\1</div>";
    const wxString id = wxString::Format("%ld", shape->GetId());

    // The bare key matches "{{ SHAPE }}" regardless of blanks and case, but never "{{shapes}}" or
    // the dotted shape keys.
    wxString text = "{{shape}}|{{ SHAPE }}|{{shape.id}}|{{shapes}}|{{shape.top}}";
    m_filler.FillShape(text, shape, &fragment);
    EXPECT_EQ(text, "<div>&\\1</div>|<div>&\\1</div>|" + id + "|{{shapes}}|4");

    wxString withoutFragment = "{{shape}} {{shape.left}}";
    // Without a fragment, "{{shape}}" stays as written while the shape's own keys are filled.
    m_filler.FillShape(withoutFragment, shape);
    EXPECT_EQ(withoutFragment, "{{shape}} 3");

    wxString dotted = "{{shape.id}} {{shape.text}} {{shape_x}}";
    // Even with the fragment key alone, neither dotted keys nor "{{shape_x}}" are matched by the
    // bare "shape".
    m_filler.Replace(dotted, TemplateFiller::ShapeFragment, "F");
    EXPECT_EQ(dotted, "{{shape.id}} {{shape.text}} {{shape_x}}");
}

TEST_F(TemplateFillerTest, PositionsAndSizesAreTruncatedTowardZero)
{
    const struct
    {
        double value;
        int expected;
    } cases[] = {
        {12.9, 12},
        {-2.7, -2},
        {-0.5, 0},
        {0.0, 0},
        {1e12, std::numeric_limits<int>::max()},
        {-1e12, std::numeric_limits<int>::min()},
        {std::nan(""), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TemplateFiller::TruncateCoordinate(c.value), c.expected) << c.value;
    // FormatNumber must match printf's "%i" for every case, the int minimum included.
    for (int number :
         {0, 7, -7, 120, 1000000, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()})
        EXPECT_EQ(TemplateFiller::FormatNumber(number), wxString::Format("%i", number));

    BitmapShape* parent = AddBitmap(m_screen, 100.7, 50.2, wxString());
    // Left -0.5 truncates to 0 and top 12.9 to 12. The size 220.9 by 19.99 gives 220x19.
    parent->SetRelativePosition(-0.5, 12.9);
    parent->SetRectSize(220.9, 19.99);
    wxString text = "{{shape.left}},{{shape.top}} {{shape.width}}x{{shape.height}}";
    m_filler.FillShape(text, parent);
    m_filler.FillSize(text, parent);
    EXPECT_EQ(text, "0,12 220x19");

    // A nested shape is placed by its absolute position.
    TextShape* child = AddText(m_screen, 4.5, 8.5, "c", parent);
    wxString nested = "{{shape.left}},{{shape.top}}";
    m_filler.FillShape(nested, child);
    EXPECT_EQ(nested, "4,21");
}

TEST_F(TemplateFillerTest, FontWords)
{
    // Weights fold into three words: semibold and heavy count as bold, thin and light as lighter,
    // medium as normal. A slanted font gives "oblique".
    const struct
    {
        wxFontInfo info;
        const char* expected;
    } cases[] = {
        {wxFontInfo(12).Slant().Light().Underlined(), "oblique lighter underline"},
        {wxFontInfo(12), "normal normal none"},
        {wxFontInfo(12).Italic().Bold(), "italic bold none"},
        {wxFontInfo(12).Weight(wxFONTWEIGHT_SEMIBOLD), "normal bold none"},
        {wxFontInfo(12).Weight(wxFONTWEIGHT_HEAVY), "normal bold none"},
        {wxFontInfo(12).Weight(wxFONTWEIGHT_THIN), "normal lighter none"},
        {wxFontInfo(12).Weight(wxFONTWEIGHT_MEDIUM), "normal normal none"},
    };
    TextShape* shape = AddText(m_screen, 0, 0, "t");
    for (const auto& c : cases) {
        shape->SetFont(wxFont(c.info));
        EXPECT_EQ(
            FillText(shape, "{{shape.fontStyle}} {{shape.fontWeight}} {{shape.fontUnderlined}}"),
            c.expected);
    }
}

TEST_F(TemplateFillerTest, TextAndButtonValues)
{
    // The line break in the text survives in Markup, and the colour 200, 30, 30 is written as
    // "#C81E1E".
    TextShape* text = AddText(m_screen, 0, 0, "Hello\nWorld");
    text->SetFont(wxFont(wxFontInfo(14).FaceName("Serif")));
    text->SetTextColour(wxColour(200, 30, 30));
    const wxString keys =
        "{{shape.fontSize}}|{{shape.fontFace}}|{{shape.fontColor}}|{{shape.text}}";
    EXPECT_EQ(FillText(text, keys), "14|Serif|#C81E1E|Hello\nWorld");

    ButtonShape* button = AddButton(m_screen, 0, 0, "Go & back");
    button->SetFont(wxFont(wxFontInfo(9).FaceName("Sans").Italic()));
    button->SetColour(wxColour(0, 0, 128));
    wxString filled = keys + "|{{shape.fontStyle}}";
    // A button fills the same font and text keys from its own font and colour. Its "&" is escaped
    // like a text shape's.
    m_filler.FillButton(filled, button, HtmlGenerator::FontStyleNames,
                        HtmlGenerator::FontWeightNames, HtmlGenerator::TextDecorationNames);
    EXPECT_EQ(filled, "9|Sans|#000080|Go &amp; back|italic");

    // A button loaded without font and colour: the toolkit's default font, no colour.
    ButtonShape* bare = AddButton(m_screen, 0, 0, "Bare");
    // With no font and no colour set, the size comes from the toolkit's default GUI font and the
    // colour key becomes empty.
    bare->SetFont(wxNullFont);
    bare->SetColour(wxNullColour);
    wxString defaults = "{{shape.fontSize}}|{{shape.fontColor}}|";
    m_filler.FillButton(defaults, bare, HtmlGenerator::FontStyleNames,
                        HtmlGenerator::FontWeightNames, HtmlGenerator::TextDecorationNames);
    EXPECT_EQ(
        defaults,
        wxString::Format("%i||", wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetPointSize()));
}

// Screen keys give the id as a plain number, the name, and the background colour in upper-case
// hex.
TEST_F(TemplateFillerTest, ScreenValuesAndColours)
{
    wxString text = "{{screen.id}}|{{screen.name}}|{{screen.backgroundColor}}";
    m_filler.FillScreen(text, m_screen);
    EXPECT_EQ(text, wxString::Format("%i|Screen 1|#FF8000", m_screen->GetScreenId()));

    // FormatColour ignores alpha, so (1, 171, 254, 10) is "#01ABFE". An invalid colour gives the
    // empty string.
    const struct
    {
        wxColour colour;
        const char* expected;
    } colours[] = {
        {wxColour(255, 128, 0), "#FF8000"},
        {wxColour(0, 0, 0, 0), "#000000"},
        {wxColour(1, 171, 254, 10), "#01ABFE"},
        {wxNullColour, ""},
    };
    for (const auto& c : colours)
        EXPECT_EQ(TemplateFiller::FormatColour(c.colour), c.expected);
}

TEST_F(TemplateFillerTest, ScreenChangeTargetNamesItsPage)
{
    TextShape* shape = AddText(m_screen, 0, 0, "t");
    ScreenChangeEvent* event = AddScreenChange(shape, m_project.GetIndexScreenId());
    const struct
    {
        int target;
        const char* expected;
    } cases[] = {
        {m_project.GetIndexScreenId(), "index"},
        {m_project.GetIndexScreenId() + 3, nullptr},
        {-1, "-1"},
    };
    for (const auto& c : cases) {
        event->SetNewScreenId(c.target);
        wxString text = "{{event.newScreenId}}.html";
        m_filler.FillScreenChangeEvent(text, event);
        const wxString page = c.expected ? wxString(c.expected) : wxString::Format("%i", c.target);
        EXPECT_EQ(text, page + ".html");
    }
}

TEST_F(TemplateFillerTest, PictureFileNames)
{
    // Only the file name of the stored path is kept, with the directories and the "deeper/.." step
    // dropped and the extension's case preserved. An empty path gives an empty name.
    const TextCase stored[] = {
        {"img/logo.png", "logo.png"},
        {"logo", "logo"},
        {"img/deeper/../logo.final.PNG", "logo.final.PNG"},
        {"", ""},
    };
    for (const TextCase& c : stored) {
        BitmapShape* shape = AddBitmap(m_screen, 0, 0, wxString());
        shape->CreateFromFile(c.text);
        wxString text = "{{shape.path}}";
        m_filler.FillBitmapPath(text, shape);
        EXPECT_EQ(text, c.expected) << c.text;
    }

    BitmapShape* shape = AddBitmap(m_screen, 0, 0, "img/a.png");
    // The old path comes from the shape's own picture and the new one from the event, each reduced
    // to its file name.
    BitmapChangeEvent* event = AddBitmapChange(shape, "pics/../other/b");
    wxString text = "{{event.oldPath}}>{{event.newPath}}";
    m_filler.FillBitmapChangeEvent(text, event);
    EXPECT_EQ(text, "a.png>b");
}

// A picture reference is the file name as a relative URL: whatever the name holds, the browser
// asks for that file, and the reference is safe in an attribute, a style sheet or a script.
TEST_F(TemplateFillerTest, PictureNamesAreEncodedForAUrl)
{
    // Letters, digits and "-", "_", ".", "~" stay as they are. Every other byte, including each
    // byte of a multi-byte character, becomes "%" and two upper-case hex digits.
    const TextCase names[] = {
        {"img/lo#go 100%.png", "lo%23go%20100%25.png"},
        {"img/pressed?x=\xc3\xbc.png", "pressed%3Fx%3D%C3%BC.png"},
        {"img/say \"hi\" 'x'.png", "say%20%22hi%22%20%27x%27.png"},
        {"img/a&b<c>:d.png", "a%26b%3Cc%3E%3Ad.png"},
        {"img/plain-name_1.v2~.png", "plain-name_1.v2~.png"},
    };
    for (const TextCase& c : names) {
        const wxString path = wxString::FromUTF8(c.text);
        BitmapShape* shape = AddBitmap(m_screen, 0, 0, wxString());
        shape->CreateFromFile(path);
        BitmapChangeEvent* event = AddBitmapChange(shape, path);
        // The encoded name must come out identical in Markup and StyleSheet, for the shape path
        // and both event paths.
        for (TemplateFiller::Syntax syntax : {TemplateFiller::Markup, TemplateFiller::StyleSheet}) {
            m_filler.SetSyntax(syntax);
            wxString text = "{{shape.path}}|{{event.newPath}}|{{event.oldPath}}";
            m_filler.FillBitmapPath(text, shape);
            m_filler.FillBitmapChangeEvent(text, event);
            EXPECT_EQ(text, wxString::Format("%s|%s|%s", c.expected, c.expected, c.expected))
                << c.text;
        }
    }
}

// The same source always gets the same name. A clashing name, compared regardless of case, gets
// the smallest free suffix from 2 before its extension: "LOGO.png" finds "logo.png" and
// "logo-2.png" taken and becomes "LOGO-3.png", while "logo-2.png" from another folder becomes
// "logo-2-2.png".
TEST(PictureNamesTest, OneNamePerSource)
{
    PictureNames names;
    EXPECT_EQ(names.GetName("/p/a/logo.png"), "logo.png");
    EXPECT_EQ(names.GetName("/p/b/logo.png"), "logo-2.png");
    EXPECT_EQ(names.GetName("/p/a/logo.png"), "logo.png");
    EXPECT_EQ(names.GetName("/p/c/LOGO.png"), "LOGO-3.png");
    EXPECT_EQ(names.GetName("/p/d/logo-2.png"), "logo-2-2.png");
    EXPECT_EQ(names.GetName("/p/a/readme"), "readme");
    EXPECT_EQ(names.GetName("/p/b/readme"), "readme-2");
}
}
