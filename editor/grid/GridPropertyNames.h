#ifndef MIRVALO_EDITOR_GRIDPROPERTYNAMES_H
#define MIRVALO_EDITOR_GRIDPROPERTYNAMES_H

#include <wx/chartype.h>

// The names of the property grid's properties, which are their labels as well: the grid
// shows them and the selection object reads an edit's property by them.
namespace GridProperty
{
constexpr const wxChar* Name = wxT("Name");
constexpr const wxChar* BackgroundColour = wxT("Background color");
constexpr const wxChar* IndexScreen = wxT("Index screen");
constexpr const wxChar* PositionX = wxT("Position X");
constexpr const wxChar* PositionY = wxT("Position Y");
constexpr const wxChar* Width = wxT("Width");
constexpr const wxChar* Height = wxT("Height");
constexpr const wxChar* Text = wxT("Text");
constexpr const wxChar* Font = wxT("Font");
constexpr const wxChar* FontColour = wxT("Font color");
constexpr const wxChar* Events = wxT("Events");
constexpr const wxChar* Screens = wxT("Screens");
constexpr const wxChar* NewBitmap = wxT("New bitmap");
}

#endif
