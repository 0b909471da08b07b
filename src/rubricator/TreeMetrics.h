#pragma once

// The rubric tree's sizes at a display scale (1 or 2): indents, margins,
// wrap widths and the pieces of the drawn boxes.
struct CTreeMetrics {
    int scale = 1;
    int indent = 15;
    int topMargin = 4; // also the right margin of a label
    int topLevelOffset = 20;
    int wrapPortrait = 102;
    int wrapLandscape = 180;
    int textBoxPortrait = 150;
    int textBoxLandscape = 180;
    int boxMargin = 5;
    int hitExtra = 10;
    int corner = 10;
    int boxSize = 9;
    int boxGap = 7;
    int connectorOffset = 12;
    int stubLength = 6;
    int barWidth = 13; // as the handheld's scroll bars
    // The tree font: 8 points at the device's logical DPI of 96 per scale, an em
    // height (a point size is not a cell height).
    int fontPixels = 11;

    // Where a node's label starts: level 0 for a rubric, 1 for its children.
    int labelLeft(int level) const { return indent + topLevelOffset + level * indent; }
    // The label width a node really has in a tree of that width with its
    // scroll bar shown: its box (the label and the box margin) ends inside
    // the client area. The wrap width of the line set is the upper limit.
    int wrapWidth(int level, int treeWidth, bool landscape) const {
        const int room = treeWidth - barWidth - labelLeft(level) - boxMargin;
        const int limit = landscape ? wrapLandscape : wrapPortrait;
        return room < limit ? (room > 0 ? room : 1) : limit;
    }

    static CTreeMetrics make(int scale) {
        const int a = scale >= 2 ? 2 : 1;
        CTreeMetrics m;
        m.scale = a;
        m.indent = 15 * a;
        m.topMargin = 4 * a;
        m.topLevelOffset = a == 2 ? 35 : 20;
        m.wrapPortrait = a == 2 ? 210 : 102;
        m.wrapLandscape = a == 2 ? 360 : 180;
        m.textBoxPortrait = 150 * a;
        m.textBoxLandscape = 180 * a;
        m.boxMargin = 5 * a;
        m.hitExtra = 10 * a;
        m.corner = 10 * a;
        m.boxSize = 9 * a;
        m.boxGap = 7 * a;
        m.connectorOffset = 12 * a;
        m.stubLength = 6 * a;
        m.barWidth = 13 * a;
        // Points to pixels as the handheld rounds them: 8 * dpi / 72.
        const int dpi = 96 * a;
        m.fontPixels = (8 * dpi + 36) / 72;
        return m;
    }
};
