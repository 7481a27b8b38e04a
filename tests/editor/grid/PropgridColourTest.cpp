#include "editor/canvas/ScreenCanvas.h"
#include "editor/grid/GridColourProperty.h"
#include "editor/grid/Propgrid.h"
#include "model/ButtonShape.h"
#include "model/Screen.h"
#include "tests/editor/grid/GridFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
struct ColourText
{
    const char* text;
    std::optional<wxColour> colour; // none: not a colour
};

// What a colour row takes: a name, (R,G,B) as the row writes it, rgb(R,G,B) or #RRGGBB, each
// number from 0 to 255; nothing else.
const ColourText ColourTexts[] = {
    {"foo", std::nullopt},
    {"", std::nullopt},
    {"   ", std::nullopt},
    {"300,0,0", std::nullopt},
    {"1,2", std::nullopt},
    {"30,144,255", std::nullopt},
    {"(300,0,0)", std::nullopt},
    {"(-1,2,3)", std::nullopt},
    {"(1,2)", std::nullopt},
    {"(1,2,3", std::nullopt},
    {"(a,b,c)", std::nullopt},
    {"rgb(1,2,256)", std::nullopt},
    {"#12", std::nullopt},
    {"Yellow", wxColour(255, 255, 0)},
    {"yellow", wxColour(255, 255, 0)},
    {"(30,144,255)", wxColour(30, 144, 255)},
    {" ( 0 , 0 , 255 ) ", wxColour(0, 0, 255)},
    {"rgb(1,2,3)", wxColour(1, 2, 3)},
    {"#1E90FF", wxColour(30, 144, 255)},
};

wxColour ColourOf(const wxVariant& value)
{
    wxColour colour;
    colour << value;
    return colour;
}

// Each message names what was typed and the row, and says what the row takes.
wxString Refusal(const wxString& typed, const wxString& row)
{
    const wxString what = typed.empty() ? wxString("An empty text") : "\"" + typed + "\"";
    return what + " is not a color, so \"" + row +
           "\" keeps its color. Type a color name such as Yellow, (red,green,blue) with numbers "
           "from 0 to 255 such as (30,144,255), or #1E90FF.";
}
}

TEST_F(GridTest, AColourRowTakesOnlyATextThatIsAColour)
{
    ShowScreen(ScreenNo(0), true);
    auto* row = dynamic_cast<GridColourProperty*>(m_grid->GetPropertyByName("Background color"));
    ASSERT_TRUE(row);
    for (const ColourText& c : ColourTexts) {
        SCOPED_TRACE(c.text);
        wxVariant value;
        const bool taken = row->StringToValue(value, c.text, wxPG_EDITABLE_VALUE);
        ASSERT_EQ(taken, c.colour.has_value());
        if (!taken) {
            // The grid commits what the row could not read as a null value, which fails.
            EXPECT_TRUE(value.IsNull());
            wxPGValidationInfo info;
            EXPECT_FALSE(row->ValidateValue(value, info));
            EXPECT_EQ(info.GetFailureMessage(),
                      Refusal(wxString(c.text).Trim(true).Trim(false), "Background color"));
            continue;
        }
        EXPECT_EQ(ColourOf(value).GetRGB(), c.colour->GetRGB());
        wxPGValidationInfo info;
        EXPECT_TRUE(row->ValidateValue(value, info));
    }
}

// A text typed into a colour row that is not a colour is told in the editor's message box and
// changes nothing: the page keeps its colour (not black) and there is nothing to save. A
// colour typed after it is applied.
TEST_F(GridRealInputTest, AColourRowToldATextThatIsNoColourKeepsItsColour)
{
    Screen* screen = ScreenNo(0);
    ShowScreen(screen, true);
    ScreenCanvas* canvas = PageOf(screen, false)->GetCanvas();
    ASSERT_TRUE(canvas);
    const wxColour stored = screen->GetBackgroundColour();
    ASSERT_EQ(stored, wxColour(30, 144, 255));
    MarkSaved();

    for (const char* typed : {"foo", "", "300,0,0", "1,2", "(300,0,0)"}) {
        SCOPED_TRACE(typed);
        ModalDialogScript dialogs;
        dialogs.ExpectMessage(Refusal(typed, "Background color"), "Properties", wxID_OK);
        Type("Background color", typed);
        EXPECT_TRUE(PumpUntil([&] { return dialogs.GetUnusedCount() == 0; }, 2000))
            << "nothing was told";
        EXPECT_TRUE(dialogs.VerifyAllUsed());
        EXPECT_EQ(screen->GetBackgroundColour(), stored);
        EXPECT_EQ(canvas->GetCanvasColour(), stored);
        EXPECT_EQ(ColourOf(m_grid->GetPropertyByName("Background color")->GetValue()), stored);
        EXPECT_FALSE(m_project->IsModified());
    }

    Type("Background color", "Yellow");
    EXPECT_EQ(screen->GetBackgroundColour(), wxColour(255, 255, 0));
    EXPECT_EQ(canvas->GetCanvasColour(), wxColour(255, 255, 0));
    EXPECT_TRUE(m_project->IsModified());

    // A button's "Font color" row alike.
    auto* button = FirstShape<ButtonShape>(screen);
    ASSERT_TRUE(button);
    ShowShape(screen, button, true);
    const wxColour label = button->GetColour();
    {
        ModalDialogScript dialogs;
        dialogs.ExpectMessage(Refusal("bluish", "Font color"), "Properties", wxID_OK);
        Type("Font color", "bluish");
        EXPECT_TRUE(PumpUntil([&] { return dialogs.GetUnusedCount() == 0; }, 2000))
            << "nothing was told";
        EXPECT_TRUE(dialogs.VerifyAllUsed());
    }
    EXPECT_EQ(button->GetColour(), label);
    Type("Font color", "(0,128,0)");
    EXPECT_EQ(button->GetColour(), wxColour(0, 128, 0));
}
