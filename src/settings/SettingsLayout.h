#pragma once

#include <QRect>

// Where the settings dialog puts its parts, for one scale and orientation;
// rectangles are in the dialog's drawing area below its title strip.
struct CSettingsLayout {
    static constexpr int kCaptionFont = 14; // at scale 1, normal weight
    static constexpr QRect kBoxSource{0, 0, 26, 24};

    int scale = 1;
    bool landscape = false;
    int captionFont = kCaptionFont;
    QRect rateBox;
    QRect rateCaption;
    QRect autoSubBox;
    QRect autoSubCaption;
    // KeyboardOnFocus, below the update's progress bar: the rows above keep
    // their places.
    QRect keyboardBox;
    QRect keyboardCaption;
    QRect updateButton;
    int updatePicture = 0;
    QRect phaseLabel;
    QRect progress;

    static CSettingsLayout make(int scale, bool landscape);
    // The caption's first line; the second is the rest of the rectangle.
    QRect firstLine(const QRect& caption) const;
    QRect secondLine(const QRect& caption) const;
};
