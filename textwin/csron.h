// Hides and shows the text cursor, keeping its scan lines.
#pragma once

// Both are idempotent; CursorOn brings back the shape CursorOff hid.
void CursorOff();
void CursorOn();
