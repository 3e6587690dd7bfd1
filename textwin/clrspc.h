// Paints a run of blanks at the cursor without moving it.
#pragma once

// count cells from the cursor become blanks in the current attribute; the cursor stays.
// The run is not confined to the text window; it stops at the end of the cursor's
// screen row, and a count below 1 paints nothing.
void ClearSpace(int count);
