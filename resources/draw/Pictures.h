// The program's pictures, drawn as vectors so that every size is sharp: the three indicator
// buttons, the button glyphs and the program icon. Coordinates are in the picture's nominal
// pixels (20 for an indicator, 16 or 18 for a glyph, 1 for the icon), scaled to the target size.
#pragma once

#include <QColor>
#include <QImage>

namespace tessmoor::pictures {

// What an indicator carries besides its colour, so that the states differ in shape as well.
enum class TMark { None, Tick, Cross };

// A glossy round button, 20 × 20 nominal, with a light mark under its gloss.
QImage Indicator(QColor base, TMark mark, int size);

// A yellow open folder with a white document, 16 × 16 nominal; `disabled` draws the grey outline.
QImage FileOpenGlyph(int size, bool disabled);

// A teal question mark, 18 × 18 nominal.
QImage AboutGlyph(int size);

// A grey pocket calculator with a dark display and one red key, 16 × 16 nominal;
// `disabled` draws the grey outline.
QImage CalculateGlyph(int size, bool disabled);

// The program icon: a 3 × 3 puzzle cube seen from above a corner, square.
QImage CubeIcon(int size);

}  // namespace tessmoor::pictures
