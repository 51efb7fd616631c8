#!/usr/bin/python3
"""Makes the font in which the unseen text layer of Halvorin's PDFs is set: one glyph of no ink, half an em wide,
besides the glyph for none. The PDF maps every code of its text to that glyph, so the font needs no character map.

    tools/unseen-font.py src/ui/kit/paper/unseen/UnseenGlyphs.ttf

Needs fontTools (Debian's python3-fonttools). The output is checked in and embedded at build time; run this again only
to change the font, and the same fontTools writes the same bytes.
"""

import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.misc.timeTools import epoch_diff
from fontTools.pens.ttGlyphPen import TTGlyphPen

UNITS_PER_EM = 1000
ADVANCE = UNITS_PER_EM // 2
ASCENT = 800
DESCENT = -200


def line_glyph():
    """A line from the glyph's foot to its ascent, which covers nothing: mupdf's reader drops the invisible text of a
    glyph whose outline has no extent."""
    pen = TTGlyphPen(None)
    pen.moveTo((0, 0))
    pen.lineTo((ADVANCE, ASCENT))
    pen.endPath()
    return pen.glyph()


def main(path):
    builder = FontBuilder(UNITS_PER_EM, isTTF=True)
    builder.setupGlyphOrder([".notdef", "line"])
    builder.setupCharacterMap({})
    builder.setupGlyf({".notdef": TTGlyphPen(None).glyph(), "line": line_glyph()})
    builder.setupHorizontalMetrics({".notdef": (ADVANCE, 0), "line": (ADVANCE, 0)})
    builder.setupHorizontalHeader(ascent=ASCENT, descent=DESCENT)
    builder.setupNameTable({"familyName": "Halvorin Unseen", "styleName": "Regular"})
    builder.setupOS2(
        sTypoAscender=ASCENT, sTypoDescender=DESCENT, sTypoLineGap=0, usWinAscent=ASCENT, usWinDescent=-DESCENT
    )
    builder.setupPost(keepGlyphNames=False)
    # The glyphs carry no instructions, so they need no twilight zone: one zone, the glyphs' own.
    builder.setupMaxp()
    builder.font["maxp"].maxZones = 1
    # Fixed dates (the start of 1970), so that the same font is the same file.
    builder.font.recalcTimestamp = False
    builder.font["head"].created = builder.font["head"].modified = -epoch_diff
    builder.font.save(path, reorderTables=True)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
