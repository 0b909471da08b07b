#pragma once

#include <QImage>
#include <QList>
#include <QSize>

// Every picture of the program: its resource id, the size of one frame at
// each display scale, the number of frames side by side, and its design.
class CPictureSet {
public:
    enum class Design {
        StartButton,
        UpdateButton,
        BackButton,
        GoButton,
        MinusButton,
        PlusButton,
        UpButton,
        DownButton,
        DialButton,
        MapButton,
        StartPortrait,
        StartLandscape,
        RubricatorPortrait,
        RubricatorLandscape,
        ToggleOff,
        ToggleOn,
        TreeCollapsed,
        TreeExpanded,
        AllCellActive,
        AllCellIdle,
        HoursEven,
        HoursOdd,
        HoursHighlighted,
        VipEven,
        VipOdd,
        VipHighlighted,
        HeaderRating,
        RowEven,
        RowOdd,
        RowHighlighted,
        Metro,
        AppIcon,
    };

    struct Spec {
        int id;
        Design design;
        QSize frame1; // one frame at scale 1
        QSize frame2; // one frame at scale 2
        int frames = 1;
    };

    static const QList<Spec>& all();
    // The whole strip of the picture at scale 1 or 2.
    static QImage render(const Spec& spec, int scale);
    // The program's icon (picture 128) for the desktop: size x size pixels
    // with a transparent background.
    static QImage desktopIcon(int size);
    // The sizes the desktop's icon theme gets.
    static constexpr int kDesktopIconSizes[] = {16, 24, 32, 48, 64, 128, 256};
};
