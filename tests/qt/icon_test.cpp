// The program icon as the desktop's icon theme gets it: PNG pictures made at build time from
// the icon's digit text, read back by Qt's own PNG reader pixel for pixel.

#include <QImage>

#include <gtest/gtest.h>

#include "resources/resources.h"
#include "shell/draw.h"

namespace orvex {
namespace {

TEST(ProgramIconPictures, EachSizeShowsTheIconScaledUpInBlocksOnATransparentSquare) {
    const IconPixels icon = ReadIcon(FindResource(1));
    ASSERT_EQ(icon.width, 32);
    ASSERT_EQ(icon.height, 32);
    for (const int side : {32, 64, 128}) {
        SCOPED_TRACE(side);
        const QImage png(QStringLiteral(ORVEX_ICON_PNGS "/orvex-%1.png").arg(side));
        ASSERT_FALSE(png.isNull());
        ASSERT_EQ(png.width(), side);
        ASSERT_EQ(png.height(), side);
        const int scale = side / icon.width;
        int mismatches = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const QRgb p = png.pixel(x, y);
                const std::optional<uint32_t> c = icon.At(x / scale, y / scale);
                const bool same = c ? qAlpha(p) == 255 &&
                                          static_cast<uint32_t>(qRed(p)) == RedOf(*c) &&
                                          static_cast<uint32_t>(qGreen(p)) == GreenOf(*c) &&
                                          static_cast<uint32_t>(qBlue(p)) == BlueOf(*c)
                                    : qAlpha(p) == 0;
                mismatches += same ? 0 : 1;
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
}

} // namespace
} // namespace orvex
