#pragma once

#include <gtest/gtest.h>

class wxTopLevelWindow;

// For a test that shows a top-level window or dialog and then checks what became of it (shown,
// hidden, closed, its size in its frame): Show() only asks the window manager, which maps the
// window when it gets to it. On GTK a window hidden while that is pending is mapped all the
// same a moment later, and the toolkit then takes it for shown again (IsShown() turns true), so
// such a test waits for each change before it goes on:
//
//     dialog->Show();
//     ASSERT_TRUE(WaitUntilMapped(dialog));
//     dialog->Close();
//     ASSERT_TRUE(WaitUntilUnmapped(dialog));
//     EXPECT_FALSE(dialog->IsShown());
//
// Each waits with a bound, not a fixed pause, and fails with what was missing and the
// display's list of top-level windows.

// Waits until the window is mapped and managed: the window manager lists it, has framed it
// and shows it (without a window manager: until it is viewable), and the toolkit has handled
// what the window manager sent meanwhile (its frame's extents, the map).
::testing::AssertionResult WaitUntilMapped(wxTopLevelWindow* window);

// Waits until the window, hidden or closed after WaitUntilMapped, is unmapped and no longer
// managed, and the toolkit has handled the unmap.
::testing::AssertionResult WaitUntilUnmapped(wxTopLevelWindow* window);
