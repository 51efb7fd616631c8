#include "ui/kit/paper/unseen/UnseenGlyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <gtest/gtest.h>

namespace halvorin::testing {
namespace {

// The PDF names the font's extent and its glyphs' width itself; readers that draw or measure the glyphs load it.
TEST(UnseenGlyphs, FreeTypeLoadsOneGlyphOfNoInkHalfAnEmWideWithTheExtentThatThePDFNames)
{
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Memory_Face(library, unseenGlyphs.data(), FT_Long(unseenGlyphs.size()), 0, &face), 0);
    EXPECT_TRUE(FT_IS_SFNT(face) && FT_IS_SCALABLE(face));
    EXPECT_EQ(face->num_glyphs, 2);
    EXPECT_EQ(face->units_per_EM, 1000);
    EXPECT_EQ(face->ascender, 800);
    EXPECT_EQ(face->descender, -200);
    // Its glyphs have no instructions, so they need no zone of points beside their own.
    const auto* profile = static_cast<const TT_MaxProfile*>(FT_Get_Sfnt_Table(face, FT_SFNT_MAXP));
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->maxZones, 1);
    // The document maps each of its codes to the glyph; no character leads to it.
    EXPECT_EQ(FT_Get_Char_Index(face, 'A'), 0U);

    for (const FT_UInt glyph : {0U, 1U}) {
        ASSERT_EQ(FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE), 0) << glyph;
        const FT_Outline& outline = face->glyph->outline;
        EXPECT_EQ(face->glyph->metrics.horiAdvance, 500) << glyph;
        EXPECT_EQ(outline.n_points, glyph == 0 ? 0 : 2) << glyph;
        if (glyph == 1) {
            // A line across the glyph's room from its foot to its ascent: it has an extent, but no area to paint.
            FT_BBox box{};
            FT_Outline_Get_CBox(&outline, &box);
            EXPECT_EQ(std::tuple(box.xMin, box.yMin, box.xMax, box.yMax), std::tuple(0, 0, 500, 800));
        }
    }
    // Hinted at a size, as a reader that draws the page would.
    ASSERT_EQ(FT_Set_Char_Size(face, 0, 12 * 64, 72, 72), 0);
    EXPECT_EQ(FT_Load_Glyph(face, 1, FT_LOAD_DEFAULT), 0);
    EXPECT_EQ(FT_Done_Face(face), 0);
    EXPECT_EQ(FT_Done_FreeType(library), 0);
}

} // namespace
} // namespace halvorin::testing
