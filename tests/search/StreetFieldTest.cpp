/*
 * Renders the street field's edit part off screen, finds the leftmost column that is not plain
 * background, and requires it to keep a margin that grows with the scale.
 */
#include "SearchPageSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

// The typed street and its highlighted prefix keep clear of the list's
// left frame at every scale and turn.
TEST(StreetField, TheFirstLetterStandsInsideTheFrame) {
    for (const auto& [scale, landscape] : {std::pair{1, false}, {1, true}, {2, false}, {2, true}}) {
        SCOPED_TRACE(QStringLiteral("s%1 %2").arg(scale).arg(landscape).toStdString());
        CGuiHarness h;
        CVMDlg* main = h.start(scale, landscape);
        openSearch(main);
        auto* combo = field<QComboBox>(main, "searchStreet");
        ASSERT_TRUE(combo);
        QLineEdit* edit = combo->lineEdit();
        ASSERT_TRUE(edit);
        edit->setText(QStringLiteral("Жуковского"));
        // The selection covers the first three letters, so the highlight's own background counts
        // as ink along with the letters.
        edit->setSelection(0, 3);
        QApplication::processEvents();
        const QImage shot = edit->grab().toImage();
        const QColor base = edit->palette().color(QPalette::Base);
        // Stays -1 if the whole picture is background; the assertion after the loops catches that
        // case.
        int first = -1;
        for (int x = 0; x < shot.width() && first < 0; ++x)
            for (int y = 0; y < shot.height(); ++y)
                if (QColor(shot.pixel(x, y)) != base) {
                    first = x;
                    break;
                }
        ASSERT_GE(first, 0);
        // The margin is 2 pixels at scale 1 and 4 at scale 2.
        EXPECT_GE(first, 2 * scale);
    }
}
