#include "editor/frame/ToolPictures.h"

// An arrow pointing to the upper right, with a grey shadow.
const char* const DesignToolXpm[] = {"16 16 4 1",        ". c None",         "# c #000000",
                                     "o c #FFFFFF",      "+ c #808080",      "................",
                                     ".......########.", "........#ooooo#+", ".........#oooo#+",
                                     ".........#oooo#+", "........#ooooo#+", ".......#ooo##o#+",
                                     "......#ooo#++##+", ".....#ooo#++..#+", "....#ooo#++....+",
                                     "...#ooo#++......", "..#ooo#++.......", "..#oo#++........",
                                     "...##++.........", "....++..........", "................"};

// A framed landscape: cyan sky, yellow sun, green ground before a dark green hill.
const char* const BitmapToolXpm[] = {
    "16 16 6 1",        ". c None",         "# c #000000",      "c c #00FFFF",
    "y c #FFFF00",      "g c #00FF00",      "d c #008000",      "................",
    "................", ".##############.", ".#cccccccccccc#.", ".#ccccccccyycc#.",
    ".#cccccccyyyyc#.", ".#cccccccyyyyc#.", ".#cddddcccyycc#.", ".#ddddddcccccc#.",
    ".#ddddddddcccc#.", ".#dddddddggggg#.", ".#gggggggggggg#.", ".#gggggggggggg#.",
    ".##############.", "................", "................"};

// A capital T.
const char* const TextToolXpm[] = {
    "16 16 2 1",        ". c None",         "# c #000000",      "................",
    "................", "..############..", "..############..", "..#...####...#..",
    "......####......", "......####......", "......####......", "......####......",
    "......####......", "......####......", "......####......", ".....######.....",
    "....########....", "................", "................"};

// A white push button with a black border, heavier at the bottom and right.
const char* const ButtonToolXpm[] = {
    "16 16 3 1",        ". c None",         "# c #000000",      "o c #FFFFFF",
    "................", "................", "................", "..############..",
    ".#ooooooooooo##.", ".#ooooooooooo##.", ".#ooooooooooo##.", ".#ooooooooooo##.",
    ".#ooooooooooo##.", ".#ooooooooooo##.", ".#ooooooooooo##.", ".##############.",
    "..############..", "................", "................", "................"};
