/*
 * Pins the pixel size of each listed picture at one scale and checks that the same id also loads
 * at the other. The remaining tests fix what a missing id gives and how the magenta key colour
 * turns into transparency. Every test calls CPictureResources::init() before its first load, so
 * none depends on another having run.
 */
#include "platform/Pictures.h"
#include "controls/PictureResources.h"

#include <gtest/gtest.h>

namespace {
struct Expected {
    int id;
    int scale;
    QSize size; // the whole strip
};
} // namespace

// The sizes the pages rely on: strips hold their frames side by side at the
// size of the control, pictures with a fixed source rectangle hold it whole.
TEST(Pictures, EveryPictureAtItsSize) {
    CPictureResources::init();
    // Sizes are pixels of the loaded picture, not of the control. Fixed-rectangle pictures may
    // keep one size at both scales: 228 is 480x536 at 1 and at 2.
    const QList<Expected> cases = {
        {198, 1, {570, 25}},  {329, 2, {1140, 50}}, {228, 1, {480, 536}}, {228, 2, {480, 536}},
        {234, 1, {480, 536}}, {234, 2, {480, 536}}, {235, 1, {480, 536}}, {250, 2, {640, 400}},
        {236, 1, {26, 24}},   {237, 2, {26, 24}},   {297, 1, {18, 18}},   {298, 2, {18, 18}},
        {146, 1, {94, 14}},   {147, 2, {188, 28}},  {227, 1, {36, 30}},   {226, 1, {36, 30}},
        {239, 2, {64, 56}},   {238, 2, {64, 56}},   {222, 1, {28, 19}},   {223, 1, {28, 19}},
        {294, 2, {58, 39}},   {293, 2, {58, 39}},   {325, 1, {22, 31}},   {326, 1, {22, 31}},
        {324, 1, {22, 31}},   {323, 2, {45, 62}},   {322, 2, {45, 62}},   {321, 2, {45, 62}},
        {153, 1, {21, 21}},   {155, 1, {21, 21}},   {281, 1, {21, 21}},   {242, 2, {42, 42}},
        {243, 2, {42, 42}},   {280, 2, {42, 42}},   {279, 1, {17, 17}},   {278, 2, {34, 34}},
        {160, 1, {1, 30}},    {161, 1, {1, 30}},    {282, 1, {1, 30}},    {240, 2, {2, 60}},
        {241, 2, {2, 60}},    {283, 2, {2, 60}},    {212, 1, {28, 12}},   {257, 2, {56, 24}},
        {213, 1, {28, 12}},   {258, 2, {56, 24}},   {207, 1, {28, 12}},   {255, 2, {56, 24}},
        {208, 1, {28, 12}},   {256, 2, {56, 24}},   {214, 1, {28, 12}},   {259, 2, {56, 24}},
        {317, 1, {130, 31}},  {319, 2, {260, 62}},  {277, 1, {12, 12}},   {275, 2, {24, 24}},
        {327, 1, {380, 25}},  {328, 2, {760, 50}},
    };
    for (const Expected& e : cases) {
        SCOPED_TRACE(testing::Message() << e.id << " at scale " << e.scale);
        // Only the listed scale has its size compared. The other is 3 - e.scale, so 1 gives 2 and
        // 2 gives 1; a scale outside those two would break this.
        EXPECT_EQ(CPictures::load(e.id, e.scale).size(), e.size);
        // The other scale exists too.
        EXPECT_FALSE(CPictures::load(e.id, 3 - e.scale).isNull());
    }
}

TEST(Pictures, MissingPictureIsNull) {
    CPictureResources::init();
    EXPECT_TRUE(CPictures::load(99999, 1).isNull());
    EXPECT_TRUE(CPictures::loadMasked(99999, 2).isNull());
}

TEST(Pictures, MagentaBecomesTransparent) {
    QImage img(2, 1, QImage::Format_RGB32);
    img.setPixel(0, 0, CPictures::kTransparent);
    img.setPixel(1, 0, qRgb(1, 2, 3));
    // An RGB32 image has no alpha of its own, so the mask has to return a picture that does.
    const QImage masked = CPictures::maskMagenta(img);
    EXPECT_EQ(qAlpha(masked.pixel(0, 0)), 0);
    // qRgb sets alpha to 255, so this also checks that other colours stay opaque.
    EXPECT_EQ(masked.pixel(1, 0), qRgb(1, 2, 3));
    // The button pictures have magenta corners.
    CPictureResources::init();
    EXPECT_EQ(CPictures::load(198, 1).pixel(0, 0), CPictures::kTransparent);
}
