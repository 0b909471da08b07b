/*
 * Turns a scale and an orientation into a full set of rectangles for the settings dialog. The
 * literals are for scale 1, and each deviceRect call gets the limited scale with them. The caption
 * helpers then split a caption rectangle into its two lines.
 */
#include "settings/SettingsLayout.h"

#include "platform/DeviceRect.h"
#include "settings/SettingsIds.h"

CSettingsLayout CSettingsLayout::make(int scale, bool landscape) {
    // Values of 2 and above give 2 and anything lower, zero included, gives 1, so the picture and
    // the rectangles agree.
    const int a = scale >= 2 ? 2 : 1;
    CSettingsLayout l;
    l.scale = a;
    l.landscape = landscape;
    l.captionFont = kCaptionFont * a;
    l.updatePicture = a == 2 ? SettingsIds::kPictureUpdate2 : SettingsIds::kPictureUpdate1;
    if (!landscape) {
        l.rateBox = deviceRect(25, 58, 38, 70, a);
        l.rateCaption = deviceRect(55, 50, 215, 78, a);
        l.autoSubBox = deviceRect(25, 120, 38, 132, a);
        l.autoSubCaption = deviceRect(55, 112, 215, 140, a);
        l.updateButton = deviceRect(25, 190, 215, 215, a);
        l.phaseLabel = deviceRect(25, 220, 215, 235, a);
        l.progress = deviceRect(25, 235, 215, 255, a);
        l.keyboardBox = deviceRect(25, 270, 38, 282, a);
        l.keyboardCaption = deviceRect(55, 262, 215, 290, a);
    } else {
        l.rateBox = deviceRect(65, 28, 78, 40, a);
        l.rateCaption = deviceRect(95, 20, 255, 48, a);
        l.autoSubBox = deviceRect(65, 75, 78, 87, a);
        l.autoSubCaption = deviceRect(95, 67, 255, 95, a);
        l.updateButton = deviceRect(65, 117, 255, 142, a);
        l.phaseLabel = deviceRect(65, 147, 255, 162, a);
        l.progress = deviceRect(65, 162, 255, 182, a);
        l.keyboardBox = deviceRect(65, 192, 78, 204, a);
        l.keyboardCaption = deviceRect(95, 184, 255, 212, a);
    }
    return l;
}

QRect CSettingsLayout::firstLine(const QRect& caption) const {
    return QRect(caption.left(), caption.top(), caption.width(), kCaptionFont * scale);
}

QRect CSettingsLayout::secondLine(const QRect& caption) const {
    const int top = caption.top() + kCaptionFont * scale;
    // QRect::bottom() is top + height - 1, hence the + 1: a caption at top 50, 28 high, at scale 1
    // leaves 77 + 1 - 64 = 14 for this line.
    return QRect(caption.left(), top, caption.width(), caption.bottom() + 1 - top);
}
