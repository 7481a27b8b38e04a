#ifndef SHAPELIB_WXSFDEFS_H
#define SHAPELIB_WXSFDEFS_H

#include <wx/list.h>

class wxSFShapeBase;

// A list of shapes that does not own them. Same kind of wx list as SerializableList.
WX_DECLARE_LIST(wxSFShapeBase, ShapeList);

#define sfRECURSIVE true
#define sfNORECURSIVE false
#define sfDIRECT true
#define sfINDIRECT false
#define sfWITHCHILDREN true
#define sfWITHOUTCHILDREN false
#define sfANY NULL
#define sfDELAYED true

#define sfINITIALIZE true
#define sfDONT_INITIALIZE false
#define serINCLUDE_PARENTS true
#define serWITHOUT_PARENTS false
#define sfSAVE_STATE true
#define sfDONT_SAVE_STATE false

namespace wxSF
{
enum ERRCODE
{
    errOK = 0,
    errNOT_CREATED,
    errNOT_ACCEPTED,
    errINVALID_INPUT
};
}

#endif
