// Tells an 80 x 25 colour display from the others by the BIOS equipment word.
#pragma once

// 1 when the initial video mode of the equipment word is 80 x 25 colour, else 0.
int IsColor();
