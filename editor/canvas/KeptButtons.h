#ifndef MIRVALO_EDITOR_KEPTBUTTONS_H
#define MIRVALO_EDITOR_KEPTBUTTONS_H

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

class ButtonShape;
class wxButton;
class wxSFDiagramManager;

// The native buttons of a diagram's button shapes, held while the canvas restores a state.
// A restore rebuilds every shape object; making a native button is the dearest part of it,
// so each rebuilt button shape takes the button of the shape with its id, brought up to the
// shape's own text, font, colour, place and size. Only buttons of shapes that came or went
// are made or destroyed.
class KeptButtons
{
public:
    KeptButtons() = default;
    KeptButtons(const KeptButtons&) = delete;
    KeptButtons& operator=(const KeptButtons&) = delete;
    // Buttons that no shape took are destroyed.
    ~KeptButtons();

    // Takes every button shape's native button off its shape, before the restore destroys
    // the shapes; the buttons stay on the canvas as they are.
    void Keep(wxSFDiagramManager* manager);
    // After the restore: with `native`, every button shape gets its kept button or a new one;
    // without (a zoomed canvas), none gets a button, and each shows its modification fill.
    void GiveBack(wxSFDiagramManager* manager, bool native);

private:
    // What a button shows: where it lies and its text.
    struct Look
    {
        wxRect box;
        wxString text;
        bool operator<(const Look& other) const;
    };
    // A button with what its shape held, which is what it shows.
    struct Kept
    {
        long id;
        Look look;
        wxFont font;
        wxColour colour;
        wxButton* button;
    };

    // A button's own font and colour, which the toolkit is slow to give.
    struct Defaults
    {
        wxFont font;
        wxColour colour;
    };

    static void Adopt(ButtonShape* shape, const Kept& kept, Defaults& defaults);
    void DestroyLeftOver();

    std::vector<Kept> m_buttons;
};

#endif
