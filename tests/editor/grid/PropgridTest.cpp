/*
 * Checks what the property grid shows: rows and values for a screen and for each shape class, the
 * event kinds each class is offered, truncated positions and sizes, and the empty state after
 * Clear or a closed project. GridLabelsRealInput shows the frame, photographs the grid and
 * measures where dark pixels lie, proving that labels and values are drawn whole. It then types
 * into rows with the mouse and xdotool while StandardErrorCapture collects toolkit warnings. The
 * last test paints a PictureFileProperty thumbnail into a memory bitmap and reads pixel colours.
 */
#include "editor/grid/GridFontProperty.h"
#include "editor/grid/PictureFileProperty.h"
#include "editor/grid/Propgrid.h"
#include "editor/grid/PropgridSelection.h"
#include "model/BitmapChangeEvent.h"
#include "model/BitmapShape.h"
#include "model/ButtonShape.h"
#include "model/ScreenChangeEvent.h"
#include "model/ShapeEventType.h"
#include "model/TextShape.h"
#include "tests/editor/grid/GridFixture.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/propgrid/advprops.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include <unistd.h>

namespace
{
using Names = std::vector<std::string>;

// Rows of a bitmap shape whose event has no child row.
const Names BitmapRows = {"Name", "Position X", "Position Y", "Width", "Height", "Events"};
// Rows a text or button shows when its event kind has no child row.
const Names TextRows = {"Name",       "Position X", "Position Y", "Text",  "Font",
                        "Font color", "Width",      "Height",     "Events"};

// Reads a colour row's variant back into a wxColour through the toolkit's variant operator.
wxColour ColourValue(wxPGProperty* property)
{
    wxColour colour;
    colour << property->GetValue();
    return colour;
}

// The same for a font row.
wxFont FontValue(wxPGProperty* property)
{
    wxFont font;
    font << property->GetValue();
    return font;
}
}

TEST_F(GridTest, ScreenShowsNameColourAndWhetherItIsTheIndexScreen)
{
    // The demo's index screen is the first; the project may name any other.
    for (int indexId : {1, 3}) {
        SCOPED_TRACE(indexId);
        // Moving the index to id 3 shows that the box follows the project's id, not the screen's
        // position.
        m_project->SetIndexScreenId(indexId);
        for (size_t n = 0; n < 3; ++n) {
            Screen* screen = ScreenNo(n);
            // Only ScreenNo(0) gets a page, so the selection's panel is null for the others.
            ShowScreen(screen, n == 0);
            EXPECT_EQ(RowNames(), (Names{"Name", "Background color", "Index screen"}));
            EXPECT_EQ(m_grid->GetPropertyByName("Name")->GetValueAsString(), screen->GetName());
            EXPECT_EQ(ColourValue(m_grid->GetPropertyByName("Background color")),
                      screen->GetBackgroundColour());
            EXPECT_EQ(m_grid->GetPropertyByName("Index screen")->GetValue().GetBool(),
                      screen->GetScreenId() == indexId);

            const PropgridSelection& selection = m_grid->GetPropgridSelection();
            EXPECT_EQ(selection.GetKind(), PropgridSelection::SCREEN);
            EXPECT_EQ(selection.GetScreen(), screen);
            EXPECT_EQ(selection.GetShape(), nullptr);
            EXPECT_EQ(selection.GetItem(), ScreenItem(screen));
            EXPECT_EQ(selection.GetPanel(), n == 0 ? PageOf(screen, false) : nullptr);
        }
    }
    // The last screen shown, ScreenNo(2), has a black background.
    EXPECT_EQ(ColourValue(m_grid->GetPropertyByName("Background color")), *wxBLACK);
}

TEST_F(GridTest, ShapeRowsFollowTheShapesClassWithTheModelsValues)
{
    struct Case
    {
        size_t screen;
        wxClassInfo* type;
        int kind;
        Names rows;
    };
    // Bitmaps on ScreenNo(0) and ScreenNo(1) hold a bitmap change and a screen change, so their
    // rows end with New bitmap or Screens. A text on ScreenNo(1) and a button on ScreenNo(1) have
    // no event child row, so they list only TextRows.
    const Case cases[] = {
        {0,
         wxCLASSINFO(BitmapShape),
         PropgridSelection::BITMAP_SHAPE,
         {"Name", "Position X", "Position Y", "Width", "Height", "Events", "Events.New bitmap"}},
        {1,
         wxCLASSINFO(BitmapShape),
         PropgridSelection::BITMAP_SHAPE,
         {"Name", "Position X", "Position Y", "Width", "Height", "Events", "Events.Screens"}},
        {1, wxCLASSINFO(TextShape), PropgridSelection::TEXT_SHAPE, TextRows},
        {0,
         wxCLASSINFO(TextShape),
         PropgridSelection::TEXT_SHAPE,
         {"Name", "Position X", "Position Y", "Text", "Font", "Font color", "Width", "Height",
          "Events", "Events.Screens"}},
        {0,
         wxCLASSINFO(ButtonShape),
         PropgridSelection::BUTTON_SHAPE,
         {"Name", "Position X", "Position Y", "Text", "Font", "Font color", "Width", "Height",
          "Events", "Events.Screens"}},
        {1, wxCLASSINFO(ButtonShape), PropgridSelection::BUTTON_SHAPE, TextRows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(wxString(c.type->GetClassName())) + " on screen " +
                     std::to_string(c.screen));
        Screen* screen = ScreenNo(c.screen);
        SerializableList shapes;
        screen->GetDiagramManager()->GetRootItem()->GetChildren(c.type, shapes);
        ASSERT_FALSE(shapes.IsEmpty());
        auto* shape = static_cast<wxSFShapeBase*>(shapes.GetFirst()->GetData());

        // A page is opened only for ScreenNo(0), which decides the panel expected below.
        ShowShape(screen, shape, c.screen == 0);
        EXPECT_EQ(RowNames(), c.rows);
        const PropgridSelection& selection = m_grid->GetPropgridSelection();
        EXPECT_EQ(selection.GetKind(), c.kind);
        EXPECT_EQ(selection.GetShape(), shape);
        EXPECT_EQ(selection.GetScreen(), screen);
        EXPECT_EQ(selection.GetItem(), ShapeItem(screen, shape));
        EXPECT_EQ(selection.GetPanel(), c.screen == 0 ? PageOf(screen, false) : nullptr);

        EXPECT_EQ(m_grid->GetPropertyByName("Name")->GetValueAsString(),
                  ShapeDataOf(shape)->GetName());
        const wxRealPoint position = shape->GetAbsolutePosition();
        // Positions and sizes are shown as whole numbers, cut by long().
        EXPECT_EQ(m_grid->GetPropertyByName("Position X")->GetValue().GetLong(), long(position.x));
        EXPECT_EQ(m_grid->GetPropertyByName("Position Y")->GetValue().GetLong(), long(position.y));
        const wxRealPoint size = static_cast<wxSFRectShape*>(shape)->GetRectSize();
        EXPECT_EQ(m_grid->GetPropertyByName("Width")->GetValue().GetLong(), long(size.x));
        EXPECT_EQ(m_grid->GetPropertyByName("Height")->GetValue().GetLong(), long(size.y));
        EXPECT_EQ(m_grid->GetPropertyByName("Events")->GetValue().GetLong(),
                  ShapeDataOf(shape)->GetEventType());

        if (auto* text = dynamic_cast<TextShape*>(shape)) {
            EXPECT_EQ(m_grid->GetPropertyByName("Text")->GetValueAsString(), text->GetText());
            EXPECT_EQ(FontValue(m_grid->GetPropertyByName("Font")), text->GetFont());
            EXPECT_EQ(ColourValue(m_grid->GetPropertyByName("Font color")), text->GetTextColour());
        } else if (auto* button = dynamic_cast<ButtonShape*>(shape)) {
            EXPECT_EQ(m_grid->GetPropertyByName("Text")->GetValueAsString(), button->GetText());
            EXPECT_EQ(FontValue(m_grid->GetPropertyByName("Font")), button->GetFont());
            EXPECT_EQ(ColourValue(m_grid->GetPropertyByName("Font color")), button->GetColour());
        }
    }
}

TEST_F(GridTest, StoredValuesAppearAsInTheFile)
{
    Screen* screen = ScreenNo(0);
    auto* title = FirstShape<TextShape>(screen);
    ASSERT_TRUE(title);

    // The first text on ScreenNo(0) stores a name and a text full of markup characters, which the
    // grid must show exactly as the strings below.
    ShowShape(screen, title, false);
    EXPECT_EQ(Utf8(m_grid->GetPropertyByName("Name")->GetValueAsString()), "Title & <name> \"x\"");
    EXPECT_EQ(Utf8(m_grid->GetPropertyByName("Text")->GetValueAsString()),
              "Fish & Chips <b> \"quoted\" 'apos' > end");
    EXPECT_EQ(ColourValue(m_grid->GetPropertyByName("Font color")), wxColour(200, 30, 30));
    EXPECT_EQ(m_grid->GetPropertyByName("Position X")->GetValue().GetLong(), 100);
    EXPECT_EQ(m_grid->GetPropertyByName("Width")->GetValue().GetLong(), 220);
    EXPECT_EQ(Utf8(m_grid->GetPropertyByName("Events")->GetValueAsString()), "Screen change");
    // The event's target is stored as id 2 and shown as that screen's name.
    EXPECT_EQ(m_grid->GetPropertyByName("Events.Screens")->GetValue().GetLong(), 2);
    EXPECT_EQ(Utf8(m_grid->GetPropertyByName("Events.Screens")->GetValueAsString()), "Menu page");
}

TEST_F(GridTest, PositionsAreTruncatedTowardZero)
{
    Screen* screen = ScreenNo(1);
    auto* bitmap = FirstShape<BitmapShape>(screen);
    ASSERT_TRUE(bitmap);
    // 10.9 and -3.7 show the direction of the cut: truncation gives 10 and -3, where rounding down
    // would give -4 for y.
    bitmap->MoveTo(10.9, -3.7);
    ShowShape(screen, bitmap, false);
    EXPECT_EQ(m_grid->GetPropertyByName("Position X")->GetValue().GetLong(), 10);
    EXPECT_EQ(m_grid->GetPropertyByName("Position Y")->GetValue().GetLong(), -3);

    bitmap->SetRectSize(99.99, 0.5);
    ShowShape(screen, bitmap, false);
    // 99.99 shows as 99 and 0.5 as 0, even though a size below one cannot be entered.
    EXPECT_EQ(m_grid->GetPropertyByName("Width")->GetValue().GetLong(), 99);
    EXPECT_EQ(m_grid->GetPropertyByName("Height")->GetValue().GetLong(), 0);
}

TEST_F(GridTest, EventChoicesDependOnTheShapesExactClass)
{
    Screen* screen = ScreenNo(1);
    struct Case
    {
        wxSFShapeBase* shape;
        Names labels;
        std::vector<int> values;
    };
    // A bitmap is also offered a bitmap change, while texts and buttons get only none and a screen
    // change; labels and values line up by position.
    const Case cases[] = {
        {FirstShape<BitmapShape>(screen), {"", "Screen change", "Bitmap change"}, {0, 1, 2}},
        {FirstShape<TextShape>(screen), {"", "Screen change"}, {0, 1}},
        {FirstShape<ButtonShape>(screen), {"", "Screen change"}, {0, 1}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.shape);
        SCOPED_TRACE(Utf8(wxString(c.shape->GetClassInfo()->GetClassName())));
        ShowShape(screen, c.shape, false);
        EXPECT_EQ(ChoiceLabels("Events"), c.labels);
        EXPECT_EQ(ChoiceValues("Events"), c.values);
        const wxArrayInt allowed = m_grid->GetAllowedEvents(c.shape);
        EXPECT_EQ(std::vector<int>(allowed.begin(), allowed.end()), c.values);
    }

    // Derived from an allowed class is not the class: no events.
    wxSFRectShape plain;
    wxSFTextShape libraryText;
    wxSFBitmapShape libraryBitmap;
    EXPECT_TRUE(m_grid->GetAllowedEvents(&plain).IsEmpty());
    EXPECT_TRUE(m_grid->GetAllowedEvents(&libraryText).IsEmpty());
    EXPECT_TRUE(m_grid->GetAllowedEvents(&libraryBitmap).IsEmpty());
    // A null shape also gives an empty list.
    EXPECT_TRUE(m_grid->GetAllowedEvents(nullptr).IsEmpty());
}

TEST_F(GridTest, EventTargetsShowTheScreensAndTheResolvedNewBitmap)
{
    Screen* first = ScreenNo(0);
    auto* button = FirstShape<ButtonShape>(first);
    ASSERT_TRUE(button);
    ShowShape(first, button, true);
    // One choice for each screen, labelled with its name and valued with its id; the button
    // targets id 3.
    EXPECT_EQ(ChoiceLabels("Events.Screens"), (Names{"Übersicht", "Menu page", "Screen 3"}));
    EXPECT_EQ(ChoiceValues("Events.Screens"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(m_grid->GetPropertyByName("Events.Screens")->GetValue().GetLong(), 3);
    EXPECT_EQ(m_grid->GetPropertyByName("Events.Screens")->GetParent(),
              m_grid->GetPropertyByName("Events"));

    auto* bitmap = FirstShape<BitmapShape>(first);
    ASSERT_TRUE(bitmap);
    ShowShape(first, bitmap, true);
    wxPGProperty* newBitmap = m_grid->GetPropertyByName("Events.New bitmap");
    ASSERT_TRUE(newBitmap);
    // New bitmap is an image file row whose value is the stored relative path resolved against the
    // demo folder.
    EXPECT_TRUE(dynamic_cast<wxImageFileProperty*>(newBitmap));
    wxFileName expected(m_demo->Folder(), "logo_pressed.png");
    expected.AppendDir("img");
    EXPECT_EQ(newBitmap->GetValue().GetString(), expected.GetFullPath());
    // The file picker's wildcard comes from PropgridSelection::ImageWildcard.
    EXPECT_EQ(newBitmap->GetAttribute(wxPG_FILE_WILDCARD).GetString(),
              wxString(PropgridSelection::ImageWildcard));
    EXPECT_EQ(Utf8(m_grid->GetPropertyByName("Events")->GetValueAsString()), "Bitmap change");
}

TEST_F(GridTest, ShapeOfAnotherClassShowsOnlyNameAndPosition)
{
    Screen* screen = ScreenNo(2);
    // A plain rect added at (5, 6); its name row reads added.
    auto* rect = AddShape<wxSFRectShape>(screen, wxRealPoint(5, 6));
    ASSERT_TRUE(rect);
    ShowShape(screen, rect, false);
    EXPECT_EQ(Rows(),
              (std::vector<GridRow>{{"Name", "added"}, {"Position X", "5"}, {"Position Y", "6"}}));
    // A class other than bitmap, text and button counts as OTHER_SHAPE and has no size or event
    // rows.
    EXPECT_EQ(m_grid->GetPropgridSelection().GetKind(), PropgridSelection::OTHER_SHAPE);
}

TEST_F(GridTest, ShapeWithoutItsDataShowsAnEmptyName)
{
    Screen* screen = ScreenNo(2);
    // Both shapes are added with no data child.
    auto* rect = AddShape<wxSFRectShape>(screen, wxRealPoint(1, 2), false);
    auto* text = AddShape<TextShape>(screen, wxRealPoint(3, 4), false);
    ASSERT_TRUE(rect && text);
    // A first child that is not the shape's data counts as none.
    text->AddChild(new ScreenChangeEvent());

    ShowShape(screen, rect, false);
    EXPECT_EQ(Rows(),
              (std::vector<GridRow>{{"Name", ""}, {"Position X", "1"}, {"Position Y", "2"}}));

    ShowShape(screen, text, false);
    EXPECT_EQ(RowNames(), TextRows);
    // Without data, the name is empty and the event kind reads as None, yet the text keeps all its
    // rows.
    EXPECT_EQ(m_grid->GetPropertyByName("Name")->GetValueAsString(), wxString());
    EXPECT_EQ(m_grid->GetPropertyByName("Events")->GetValue().GetLong(), ShapeEventType::None);
}

TEST_F(GridTest, ClearEmptiesTheGridAndForgetsWhatWasShown)
{
    Screen* screen = ScreenNo(0);
    ShowShape(screen, FirstShape<BitmapShape>(screen), true);
    ASSERT_FALSE(Rows().empty());
    // Clear empties the rows and resets every part of the selection.
    m_grid->Clear();
    EXPECT_TRUE(Rows().empty());
    const PropgridSelection& selection = m_grid->GetPropgridSelection();
    EXPECT_EQ(selection.GetKind(), PropgridSelection::NOTHING);
    EXPECT_EQ(selection.GetScreen(), nullptr);
    EXPECT_EQ(selection.GetShape(), nullptr);
    EXPECT_EQ(selection.GetPanel(), nullptr);
    EXPECT_FALSE(selection.GetItem().IsOk());

    // Showing again replaces everything that was there.
    ShowScreen(screen, true);
    // Two shows in a row: the second one's rows replace the first one's entirely.
    ShowScreen(ScreenNo(1), false);
    EXPECT_EQ(RowNames(), (Names{"Name", "Background color", "Index screen"}));
    EXPECT_EQ(m_grid->GetPropertyByName("Name")->GetValueAsString(), ScreenNo(1)->GetName());
}

TEST_F(GridTest, ClosingTheProjectEmptiesTheGrid)
{
    ShowScreen(ScreenNo(0), true);
    // Closing the project must clear the grid and its selection as well.
    m_frame->CloseProject();
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(m_grid->GetPropgridSelection().GetKind(), PropgridSelection::NOTHING);
}

TEST_F(GridTest, AStoredEventTheClassDoesNotOfferIsShownWithItsTarget)
{
    // A file may give a text a bitmap change; the grid shows it as it is.
    Screen* screen = ScreenNo(1);
    auto* text = FirstShape<TextShape>(screen);
    ASSERT_TRUE(text);
    // Adds a bitmap change to a text, which is not offered that kind.
    ShapeDataOf(text)->AddChild(new BitmapChangeEvent(wxT("img/logo.png")));
    ShowShape(screen, text, false);
    // The choices stay those of a text, yet the stored event's New bitmap row is still shown.
    EXPECT_EQ(ChoiceValues("Events"), (std::vector<int>{0, 1}));
    EXPECT_TRUE(m_grid->GetPropertyByName("Events.New bitmap"));
}

// The font's parts joined ("9; Sans; Normal; Normal; Not Underlined; Swiss") were far wider
// than the pane: the row reads as the desktop writes a font, and takes such a text typed.
TEST_F(GridTest, TheFontRowReadsAsTheDesktopWritesAFontAndTakesOneTyped)
{
    Screen* screen = ScreenNo(0);
    auto* title = FirstShape<TextShape>(screen);
    ASSERT_TRUE(title);
    // Underlined, so that the typed text below, which names no underline, can show that the
    // underline is kept.
    title->SetFont(wxFont(wxFontInfo(9).FaceName("Sans").Underlined()));
    ShowShape(screen, title, false);
    auto* property = dynamic_cast<GridFontProperty*>(m_grid->GetPropertyByName("Font"));
    ASSERT_TRUE(property);
    const wxString shown = property->GetValueAsString();
    // The shown text has no ';' separators, yet it still holds the face and the size.
    EXPECT_EQ(shown.Find(';'), wxNOT_FOUND) << shown;
    EXPECT_NE(shown.Find("Sans"), wxNOT_FOUND) << shown;
    EXPECT_NE(shown.Find("9"), wxNOT_FOUND) << shown;

    wxVariant typed;
    // Face, weight, style and size typed on one line.
    ASSERT_TRUE(property->StringToValue(typed, "Serif Bold Italic 12"));
    wxFont result;
    result << typed;
    EXPECT_EQ(result.GetPointSize(), 12);
    EXPECT_EQ(result.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(result.GetStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_EQ(result.GetFaceName(), "Serif");
    // Parts the typed text does not name keep their value from the current font.
    EXPECT_TRUE(result.GetUnderlined()) << "the typed text took the underline away";
    // A blank text is refused.
    EXPECT_FALSE(property->StringToValue(typed, "  ")) << "an empty text changed the font";
}

// Reads the grid off the screen, so no other window may lie over it.
class GridLabelsRealInput : public GridTest
{
protected:
    // The grid as it is drawn, saved for people to look at as well.
    wxImage Shot(const wxString& name)
    {
        // The picture is saved to the tests' output folder and loaded back from there; if either
        // step fails, the test fails and the returned image is not valid.
        const wxString path = TestOutputPath("grid/" + name + ".png");
        // The grid's client area in screen coordinates, the same area the row rectangles below are
        // measured in.
        const wxRect area(m_grid->ClientToScreen(wxPoint(0, 0)), m_grid->GetClientSize());
        wxImage image;
        if (!SaveScreenshot(path, area) || !image.LoadFile(path, wxBITMAP_TYPE_PNG))
            ADD_FAILURE() << "no picture of the grid";
        return image;
    }

    // The grid with every row opened, as it is drawn.
    wxImage ShotOfEveryRow(const wxString& name)
    {
        // Every child row, the font's included, is expanded before the picture is taken.
        m_grid->ExpandAll();
        m_grid->Refresh();
        // Gives the expanded grid time to be drawn.
        PumpFor(300);
        return Shot(name);
    }

    // The first and the last column of dark pixels in `row` from `left` to `right`: where the
    // label's text was drawn. False when nothing dark is there.
    static bool DarkSpan(const wxImage& image, const wxRect& row, int left, int right, int& first,
                         int& last)
    {
        // Both stay -1 until a dark pixel is found.
        first = -1;
        last = -1;
        // Column by column from left, bounded by the image's width; the row's first and last pixel
        // lines are not scanned.
        for (int x = left; x < right && x < image.GetWidth(); ++x)
            for (int y = row.y + 1; y < row.GetBottom() && y < image.GetHeight(); ++y) {
                const int grey =
                    (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y)) / 3;
                // A mean of the three channels below 110 counts as text. For example, a label
                // drawn from x 20 to 95 gives first 20 and last 95, a width of 76.
                if (grey < 110) {
                    if (first < 0)
                        first = x;
                    last = x;
                    // One dark pixel is enough for a column, and the scan moves on to the next.
                    break;
                }
            }
        return first >= 0;
    }
};

// "Background color" was cut to "Background col" in the 150 pixels the pane once had at first:
// every label the grid shows, children and the font's own rows included, is drawn whole
// inside the label column.
TEST_F(GridLabelsRealInput, EveryLabelIsDrawnWholeAtTheDefaultPaneWidth)
{
    // Tall enough for every row of a shape with its font opened.
    m_frame->SetSize(m_frame->GetSize().x, 1100);
    ASSERT_TRUE(ShowOnScreen(m_frame));
    // The measures below assume the pane's default width of 280 pixels.
    ASSERT_EQ(m_grid->GetSize().x, 280) << "the pane is not at its default width";

    Screen* screen = ScreenNo(0);
    auto* picture = FirstShape<BitmapShape>(screen);
    auto* text = FirstShape<TextShape>(screen);
    auto* button = FirstShape<ButtonShape>(screen);
    ASSERT_TRUE(picture && text && button);
    // Each subject fills the grid anew before it is photographed.
    const std::pair<const char*, std::function<void()>> subjects[] = {
        {"screen", [&] { ShowScreen(screen, false); }},
        {"picture", [&] { ShowShape(screen, picture, false); }},
        {"text", [&] { ShowShape(screen, text, false); }},
        {"button", [&] { ShowShape(screen, button, false); }},
    };
    for (const auto& subject : subjects) {
        SCOPED_TRACE(subject.first);
        subject.second();
        const wxImage shot = ShotOfEveryRow(wxString("labels-") + subject.first);
        ASSERT_TRUE(shot.IsOk());
        // Labels lie left of the splitter, values right of it.
        const int splitter = m_grid->GetSplitterPosition();
        size_t labels = 0;
        for (wxPropertyGridIterator it = m_grid->GetIterator(wxPG_ITERATE_VISIBLE); !it.AtEnd();
             ++it) {
            wxPGProperty* property = *it;
            SCOPED_TRACE(Utf8(property->GetLabel()));
            // The row's own cell font, if it has one, or else the grid's font sets the width the
            // label needs.
            const wxFont& cellFont =
                static_cast<const wxPGProperty*>(property)->GetCell(0).GetFont();
            wxClientDC dc(m_grid);
            dc.SetFont(cellFont.IsOk() ? cellFont : m_grid->GetFont());
            const int extent = dc.GetTextExtent(property->GetLabel()).x;

            // Row rectangles are in the grid's virtual coordinates; CalcScrolledPosition maps them
            // to the client area the picture shows.
            const wxRect row =
                wxRect(m_grid->CalcScrolledPosition(
                           m_grid->GetPropertyRect(property, property).GetPosition()),
                       m_grid->GetPropertyRect(property, property).GetSize());
            int first = 0;
            int last = 0;
            // Scans the label column, from past the margin up to the splitter.
            ASSERT_TRUE(DarkSpan(shot, row, m_grid->GetMarginWidth(), splitter, first, last));
            // A cut label is drawn narrower than its text and reaches the splitter.
            EXPECT_GE(last - first + 1, extent - 4) << "drawn from " << first << " to " << last;
            // The text must stop short of the splitter.
            EXPECT_LT(last, splitter - 1);
            ++labels;
        }
        // Each subject shows more than two labels, so an empty iteration cannot pass.
        EXPECT_GT(labels, 2u);
    }
}

// What the process writes to its standard error while it lives: the toolkit's warnings.
class StandardErrorCapture
{
public:
    // Points the process's stderr descriptor at a temporary file until Stop; if no file could be
    // made, stderr is left as it was.
    StandardErrorCapture() : m_file(std::tmpfile())
    {
        // Pending output is flushed first, so it is not captured.
        std::fflush(stderr);
        // The original descriptor is kept so that Stop can put it back.
        m_saved = dup(fileno(stderr));
        if (m_file)
            dup2(fileno(m_file), fileno(stderr));
    }
    ~StandardErrorCapture() { Stop(); }

    // Puts stderr back, reads what was captured and returns it; any later call returns the same
    // text.
    std::string Stop()
    {
        if (m_saved < 0)
            return m_text;
        // Flushes anything still buffered into the file before stderr is restored.
        std::fflush(stderr);
        dup2(m_saved, fileno(stderr));
        close(m_saved);
        m_saved = -1;
        if (m_file) {
            // Reads the file from its start in 4096-byte pieces.
            std::rewind(m_file);
            char buffer[4096];
            size_t read = 0;
            while ((read = std::fread(buffer, 1, sizeof buffer, m_file)) > 0)
                m_text.append(buffer, read);
            std::fclose(m_file);
            m_file = nullptr;
        }
        // Shown as well, as it would have been.
        std::fputs(m_text.c_str(), stderr);
        return m_text;
    }

private:
    std::FILE* m_file;
    // -1 once Stop has run.
    int m_saved = -1;
    std::string m_text;
};

// GTK's critical and warning messages, as they appear in the captured text.
bool HasToolkitWarning(const std::string& text)
{
    return text.find("Gtk-CRITICAL") != std::string::npos ||
           text.find("Gtk-WARNING") != std::string::npos;
}

// The values were cut to three letters in the pane's first width, and "Background color"
// had no room to be typed into: at the window's default size every value the grid shows is
// drawn whole, and a row of each kind of subject takes a value typed into it.
TEST_F(GridLabelsRealInput, EveryValueIsDrawnWholeAndTakesTypedTextAtTheDefaultSize)
{
    m_frame->SetSize(m_frame->GetSize().x, 1100);
    ASSERT_TRUE(ShowOnScreen(m_frame));

    Screen* screen = ScreenNo(0);
    auto* picture = FirstShape<BitmapShape>(screen);
    auto* text = FirstShape<TextShape>(screen);
    auto* button = FirstShape<ButtonShape>(screen);
    ASSERT_TRUE(picture && text && button);
    struct Subject
    {
        const char* name;
        std::function<void()> show;
        // The row typed into, what is typed, and whether the model took it.
        const char* row;
        const char* typed;
        std::function<bool()> took;
    };
    // Each subject names a row of a different kind: a colour typed as (1,2,3), a name, a font
    // child row, a button text and a whole font on one line.
    const Subject subjects[] = {
        {"screen", [&] { ShowScreen(screen, true); }, "Background color", "(1,2,3)",
         [&] { return screen->GetBackgroundColour() == wxColour(1, 2, 3); }},
        {"picture", [&] { ShowShape(screen, picture, true); }, "Name", "Sun",
         [&] { return ShapeDataOf(picture)->GetName() == "Sun"; }},
        {"text", [&] { ShowShape(screen, text, true); }, "Font.Point Size", "15",
         [&] { return text->GetFont().GetPointSize() == 15; }},
        {"button", [&] { ShowShape(screen, button, true); }, "Text", "Press",
         [&] { return button->GetText() == "Press"; }},
        {"button font", [&] { ShowShape(screen, button, true); }, "Font", "Serif Bold 12",
         [&] {
             // Both the size and the weight must come from the typed line.
             return button->GetFont().GetPointSize() == 12 &&
                    button->GetFont().GetWeight() == wxFONTWEIGHT_BOLD;
         }},
    };
    wxUIActionSimulator input;
    for (const Subject& subject : subjects) {
        SCOPED_TRACE(subject.name);
        subject.show();
        const wxImage shot = ShotOfEveryRow(wxString("values-") + subject.name);
        ASSERT_TRUE(shot.IsOk());
        const int splitter = m_grid->GetSplitterPosition();
        // Values are measured out to the client area's right edge.
        const int right = m_grid->GetClientSize().x;
        for (wxPropertyGridIterator it = m_grid->GetIterator(wxPG_ITERATE_VISIBLE); !it.AtEnd();
             ++it) {
            wxPGProperty* property = *it;
            // The user's own text may be longer than any pane.
            if (property->GetName() == "Text")
                continue;
            SCOPED_TRACE(Utf8(property->GetName()));
            wxClientDC dc(m_grid);
            dc.SetFont(m_grid->GetFont());
            // The width the displayed value needs in the grid's font.
            const int extent = dc.GetTextExtent(property->GetDisplayedString()).x;
            const wxRect place = m_grid->GetPropertyRect(property, property);
            const wxRect row(m_grid->CalcScrolledPosition(place.GetPosition()), place.GetSize());
            int first = 0;
            int last = 0;
            // Scans the value column, right of the splitter.
            ASSERT_TRUE(DarkSpan(shot, row, splitter + 1, right, first, last));
            // A cut value is drawn up to the pane's edge, narrower than its text.
            EXPECT_GE(last - first + 1, extent - 4) << "drawn from " << first << " to " << last;
            // A value that reaches within 3 pixels of the edge counts as cut.
            EXPECT_LT(last, right - 3) << "the value reaches the pane's edge";
        }

        wxPGProperty* property = m_grid->GetPropertyByName(subject.row);
        ASSERT_TRUE(property);
        const wxRect place = m_grid->GetPropertyRect(property, property);
        // The middle of the value column.
        const wxPoint value = m_grid->CalcScrolledPosition(
            wxPoint((splitter + right) / 2, place.y + place.height / 2));
        // Warnings printed while the row is edited are captured for the check below.
        StandardErrorCapture errors;
        // The pointer moves first to 8 pixels left of the value and then onto it, so the grid sees
        // motion before the click.
        input.MouseMove(m_grid->ClientToScreen(value - wxPoint(8, 0)));
        PumpFor(60);
        input.MouseMove(m_grid->ClientToScreen(value));
        PumpFor(60);
        input.MouseClick();
        PumpFor(300);
        // Selects the editor's current text, so the typed text replaces it.
        ASSERT_EQ(std::system("xdotool key ctrl+a"), 0);
        PumpFor(60);
        // The typed text sits between single quotes for the shell; none of the subjects' texts
        // contains one.
        const std::string type = std::string("xdotool type --delay 30 '") + subject.typed + "'";
        ASSERT_EQ(std::system(type.c_str()), 0);
        PumpFor(100);
        // Return commits the value.
        ASSERT_EQ(std::system("xdotool key Return"), 0);
        // Waits up to 2000 ms for the model to hold the value.
        EXPECT_TRUE(PumpUntil(subject.took, 2000)) << "the typed value did not reach the model";
        // Stopped before the check, so the captured text is printed as well.
        const std::string printed = errors.Stop();
        EXPECT_FALSE(HasToolkitWarning(printed)) << printed;
    }
}

// The thumbnail of the "New bitmap" row is read as the shapes read pictures: one they
// refuse (here too large) shows their failed look, not the toolkit's decoding of it.
TEST(PictureFileProperty, ThumbnailIsReadAsTheShapesReadPictures)
{
    TempDir dir;
    wxImage green(40, 20);
    green.SetRGB(wxRect(0, 0, 40, 20), 0, 128, 0);
    // 2100 pixels on each side: a picture the shapes refuse as too large.
    wxImage large(2100, 2100);
    large.SetRGB(wxRect(0, 0, 2100, 2100), 0, 128, 0);
    ASSERT_TRUE(green.SaveFile(dir.Path("green.png"), wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(large.SaveFile(dir.Path("large.png"), wxBITMAP_TYPE_PNG));
    struct Case
    {
        const char* name;
        wxColour edge, middle;
    };
    const Case cases[] = {
        {"green.png", wxColour(0, 128, 0), wxColour(0, 128, 0)},
        {"large.png", *wxRED, *wxWHITE},
        // No picture: the toolkit's empty box, its frame in whatever pen the grid has.
        {"missing.png", wxNullColour, *wxWHITE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built on its own, with the case's file as its value.
        PictureFileProperty property(wxT("New bitmap"), wxT("New bitmap"), dir.Path(c.name));
        // The row keeps the path as given.
        EXPECT_EQ(dir.Path(c.name), property.GetValue().GetString());
        // Drawn as the grid draws it, at the failed picture's own size.
        wxBitmap bitmap(100, 50, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxBLUE_BRUSH);
            dc.Clear();
            // Paint data as for a row with no parent and no choice item, with nothing drawn yet.
            wxPGPaintData paint;
            paint.m_parent = nullptr;
            paint.m_choiceItem = -1;
            paint.m_drawnWidth = 0;
            paint.m_drawnHeight = 0;
            property.OnCustomPaint(dc, wxRect(0, 0, 100, 50), paint);
        }
        const wxImage drawn = bitmap.ConvertToImage();
        auto at = [&drawn](int x, int y) {
            return wxColour(drawn.GetRed(x, y), drawn.GetGreen(x, y), drawn.GetBlue(x, y));
        };
        if (c.edge.IsOk()) {
            // At (0, 30), on the edge: green for a picture that was read, red for the refused
            // one's failed look.
            EXPECT_EQ(c.edge, at(0, 30));
        }
        // At (12, 40), in the middle: the picture's green, or white for the failed look and for
        // the empty box.
        EXPECT_EQ(c.middle, at(12, 40));
    }
}
