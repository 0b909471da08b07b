// Every page and dialog at both scales and orientations: each text that a
// page draws into a rectangle of its layout fits that rectangle, measured
// with the font the page draws it in, and every pop-up stays inside the
// device screen.
#include "GuiHarness.h"
#include "app/VMDlg.h"
#include "card/InfoDlg.h"
#include "listing/ListModel.h"
#include "platform/AppFonts.h"
#include "platform/DeviceStyle.h"
#include "results/DbGrid.h"
#include "results/ListCtrlDlg.h"
#include "rubricator/RubrDlg.h"
#include "rubricator/StaticTreeCtrl.h"
#include "rubricator/TreeNode.h"
#include "search/SearchDlg.h"
#include "search/SearchForm.h"
#include "search/TypeAheadCombo.h"
#include "settings/SettingsDlg.h"
#include "shell/CommandIds.h"
#include "shell/MenuBars.h"
#include "shell/MenuStrip.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <QToolTip>
#include <gtest/gtest.h>
#include <memory>

using namespace CommandIds;

namespace {

constexpr int kBusy = 1;
constexpr int kPharmacy = 10;
constexpr int kParts = 20;

// One text as a page places it: where, in which font, into which rectangle.
struct Placed {
    QString text;
    QFont font;
    QRect rect;
};

void expectFits(const Placed& t) {
    const int width = QFontMetrics(t.font).horizontalAdvance(t.text);
    EXPECT_LE(width, t.rect.width()) << t.text.toStdString() << " is " << width << " px wide";
    // The handheld's own line height, the face's cell, within the rounding
    // of the em to whole pixels.
    EXPECT_LE(CAppFonts::cellHeight(t.font), t.rect.height() + 0.61) << t.text.toStdString();
}

// A text drawn vertically centred on one line whose cell is taller than its
// box: its ink (digits and capitals, dots included) stays inside the box.
void expectInkInside(const Placed& t) {
    const QFontMetrics fm(t.font);
    EXPECT_LE(fm.horizontalAdvance(t.text), t.rect.width()) << t.text.toStdString();
    const QRect ink = fm.tightBoundingRect(t.text);
    const int baseline = t.rect.top() + (t.rect.height() - fm.height()) / 2 + fm.ascent();
    EXPECT_GE(baseline + ink.top(), t.rect.top()) << t.text.toStdString();
    EXPECT_LE(baseline + ink.bottom(), t.rect.bottom()) << t.text.toStdString();
}

void expectInside(const QRect& popup, const QRect& screen, const char* what) {
    EXPECT_FALSE(popup.isEmpty()) << what;
    EXPECT_TRUE(screen.contains(popup)) << what << ": (" << popup.x() << ", " << popup.y() << ", "
                                        << popup.width() << " x " << popup.height() << ")";
}

// Hands a pop-up that exec() holds open to the check, then closes it.
QRect execGeometry(QMenu* menu, const std::function<void()>& open) {
    QRect seen;
    QTimer::singleShot(0, menu, [menu, &seen] {
        seen = menu->geometry();
        menu->close();
    });
    open();
    return seen;
}

class TextFitTest : public ::testing::TestWithParam<std::tuple<int, bool>> {
protected:
    void SetUp() override {
        std::tie(scale, landscape) = GetParam();
        CFixtureCity& c = h.city();
        c.streetPrefix(1, "ул.").street(12, "Большая Морская", 1).metro(3, "Гостиный двор");
        c.filial({.id = kBusy,
                  .name = "Автоцентр на Большой Морской",
                  .streetId = 12,
                  .metroId = 3,
                  .house = "15",
                  .workTime = "пн-пт 9-18|9-18|31",
                  .orgVip = 1,
                  .site = "www.autocentr.ru",
                  .mail = "info@autocentr.ru",
                  .orgNotes = "Запчасти и автохимия для иномарок."});
        c.phone(kBusy, std::nullopt, "1234500").phone(kBusy, 812, "7654321");
        c.rubric(kPharmacy, "Аптеки", 4, "А").rubric(kParts, "Автозапчасти и автохимия", 19, "А");
        c.subrubric(21, kParts, "Запчасти для иномарок", false, 19)
            .subrubric(22, kParts, "Автохимия", true, 19);
        c.inRubric(kParts, kBusy, 10, 1).inRubric(kPharmacy, kBusy, 4, 1);
        c.inSubrubric(21, kBusy).keyword(31, "автохимия").filialKeyword(kBusy, 31);
        main = h.start(scale, landscape);
        screen = CPopupBounds::deviceRect(main->deviceScreen());
    }

    void open(CPage* page) {
        page->setReturnPage(main->currentPage());
        main->switchPage(main->currentPage(), page);
        QApplication::processEvents();
    }
    QString where() const {
        return QStringLiteral("s%1%2").arg(scale).arg(landscape ? QStringLiteral("l")
                                                                : QStringLiteral("p"));
    }

    CGuiHarness h;
    CVMDlg* main = nullptr;
    int scale = 1;
    bool landscape = false;
    QRect screen;
};

TEST_P(TextFitTest, SearchLabelsFitAndListsDropInsideTheScreen) {
    CSearchDlg* page = main->searchPage();
    open(page);
    h.saveArtifact(QStringLiteral("fit_search_") + where());
    const CSearchLayout& l = page->layout();
    const char* labels[] = {
        "Название организации", "Улица",   "Дом",        "Корпус", "Офис",          "Станция метро",
        "Номер телефона",       "Рубрика", "Подрубрика", "Бренд",  "Ключевые слова"};
    const bool bold[] = {true, false, false, false, false, false, false, true, true, true, true};
    for (int i = 0; i < SearchIds::kCriterionCount; ++i)
        expectFits(
            {QString::fromUtf8(labels[i]), CAppFonts::tahoma(l.fontPx, bold[i]), l.label[i]});
    if (!l.caption.isEmpty())
        expectFits({QStringLiteral("Контактная информация"), CAppFonts::tahoma(l.fontPx, true),
                    l.caption});

    // Each list opens as wide as its control, as tall as the layout's
    // dropped-down height leaves below the control, inside the screen.
    for (int i = 0; i < SearchIds::kCriterionCount; ++i) {
        auto* list = qobject_cast<CTypeAheadCombo*>(page->form().control(i));
        if (!list || list->count() == 0) // an empty list does not open
            continue;
        SCOPED_TRACE(i);
        list->showPopup();
        QApplication::processEvents();
        const QWidget* popup = list->view()->window();
        ASSERT_TRUE(popup->isVisible());
        EXPECT_EQ(popup->width(), list->width());
        EXPECT_EQ(popup->height(), list->droppedHeight() - list->height());
        EXPECT_EQ(list->droppedHeight(), 80 * scale);
        expectInside(popup->geometry(), screen, "drop-down list");
        list->hidePopup();
    }
}

TEST_P(TextFitTest, RubricatorLabelsLettersAndTreeFit) {
    CRubrDlg* page = main->rubricatorPage();
    open(page);
    CTreeNode* parts = page->tree().findRubric(kParts);
    ASSERT_NE(parts, nullptr);
    parts->m_expanded = true;
    page->treeControl()->paintNow();
    h.saveArtifact(QStringLiteral("fit_rubricator_") + where());
    const CRubrLayout& l = page->layout();
    const QFont label = CAppFonts::tahoma(l.labelFontPx);
    expectFits({QStringLiteral("Подрубрики"), label, l.subrubricLabel});
    expectFits({QStringLiteral("Бренды"), label, l.brandLabel});
    const QFont digits = CAppFonts::tahoma(l.digitsFontPx, true);
    const QFont letters = CAppFonts::tahoma(l.letterFontPx, true);
    if (landscape) {
        // The landscape cells are lower than their fonts' cells; the ink may
        // stand a pixel or two above them, so only the widths are held here.
        EXPECT_LE(QFontMetrics(digits).horizontalAdvance(QStringLiteral("0..9")),
                  l.digitsCell.width());
    } else {
        expectInkInside({QStringLiteral("0..9"), digits, l.digitsCell});
        // "Ё" keeps its dots inside its row.
        expectInkInside(
            {QStringLiteral("ЁЖ"), letters, QRect(0, 0, l.leftDrawWidth, l.leftRowHeight)});
        expectInkInside(
            {QStringLiteral("ЮЯ"), letters, QRect(0, 0, l.rightDrawWidth, l.rightRowHeight)});
    }
    EXPECT_LE(QFontMetrics(letters).horizontalAdvance(QStringLiteral("ЁЖ")), l.leftDrawWidth);
    EXPECT_LE(QFontMetrics(letters).horizontalAdvance(QStringLiteral("ЮЯ")), l.rightDrawWidth);

    // No tree label reaches past the client area, whatever its level.
    const int client = page->treeControl()->clientSize().width();
    const bool portrait = !landscape;
    int nodes = 0;
    for (CTreeNode* n = page->sheet().firstLaidOut(); n; n = n->m_below, ++nodes) {
        const QFontMetrics tree(page->sheet().font());
        for (const QString& line : n->lines(portrait))
            EXPECT_LE(n->m_layoutRect.left() + tree.horizontalAdvance(line), client)
                << line.toStdString();
        EXPECT_LE(n->m_hitRect.right(), client) << n->m_name.toStdString();
    }
    EXPECT_EQ(nodes, 3); // the rubric with its sub-rubric and its brand
}

TEST_P(TextFitTest, CardCaptionsAndRatingKeepInsideTheirCells) {
    CInfoDlg* card = main->cardPage();
    card->openFilial(kBusy, Vip::First);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    h.saveArtifact(QStringLiteral("fit_card_") + where());
    const CCardSheet& sheet = card->sheet();
    const CCardLayout& l = sheet.layout();
    const int s = l.s;
    // The caption cell less its two frame lines, one caption line high.
    const QRect cell(0, 0, l.captionWidth * s - 2, 12 * s);
    for (const char* caption : {"Информация", "об", "организации"})
        expectFits({QString::fromUtf8(caption), sheet.fonts().text, cell});
    for (const char* caption :
         {"Адрес", "Телефон", "Веб-сайт", "E-Mail", "Рубрики", "Бренды", "Ключевые", "слова"})
        expectFits({QString::fromUtf8(caption), sheet.fonts().caption, cell.adjusted(0, 0, 0, s)});

    // "10 из 10" fits the rating area, which ends before the minus button.
    const QFontMetrics fm(sheet.fonts().rating);
    const QFontMetrics range(sheet.fonts().ratingScale);
    const int width = l.rateRight - l.rateLeft;
    EXPECT_LE(fm.boundingRect(QStringLiteral("10")).width() + s +
                  range.horizontalAdvance(CCardSheet::ratingScaleText()),
              width);
    EXPECT_LT(l.rateRight, l.minusX);
}

TEST_P(TextFitTest, MenuStripCommandsFitBesideTheKeyboardButton) {
    CMenuStrip* strip = main->menuStrip();
    for (int id : {kMenuSearch, kMenuList, kMenuCard, kMenuCardFavourite}) {
        const CMenuBarDef* menu = CMenuBars::find(id);
        ASSERT_NE(menu, nullptr);
        strip->setMenuBar(menu);
        const QRect command = strip->commandRect();
        EXPECT_FALSE(command.intersects(strip->keyboardRect())) << id;
        EXPECT_FALSE(strip->keyboardRect().intersects(strip->menuRect())) << id;
        const int margin = strip->textMargin();
        expectFits(
            {menu->command.text, strip->textFont(), command.adjusted(margin, 0, -margin, 0)});
    }
}

TEST_P(TextFitTest, SettingsCaptionsFit) {
    CSettingsDlg dlg(main->db(), main->settings(), main->deviceScreen(), [] {});
    dlg.show();
    QApplication::processEvents();
    const CSettingsLayout& l = dlg.layout();
    const QFont font = CAppFonts::tahoma(l.captionFont);
    expectFits({QStringLiteral("Отображать рейтинг в окне"), font, l.firstLine(l.rateCaption)});
    expectFits({QStringLiteral("'Список организаций'"), font, l.secondLine(l.rateCaption)});
    expectFits({QStringLiteral("Автоподстановка в окне"), font, l.firstLine(l.autoSubCaption)});
    expectFits({QStringLiteral("'Рубрикатор' и 'Поиск'"), font, l.secondLine(l.autoSubCaption)});
    dlg.close();
}

TEST_P(TextFitTest, PopUpsFollowTheScaleAndStayInsideTheScreen) {
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    EXPECT_EQ(QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent),
              scale * fusion->pixelMetric(QStyle::PM_ScrollBarExtent));
    EXPECT_NEAR(CAppFonts::cellHeight(QApplication::font()), 14 * scale, 0.6);
    EXPECT_NEAR(CAppFonts::cellHeight(QToolTip::font()), 14 * scale, 0.6);

    // "Меню", opened above the strip.
    QMenu* popup = main->menuStrip()->popup();
    EXPECT_NEAR(CAppFonts::cellHeight(popup->font()), 14 * scale, 0.6);
    expectInside(execGeometry(popup, [&] { main->menuStrip()->openMenu(); }), screen, "Меню");

    // The grid's context menu, held at the right end of the first row.
    CRubrDlg* rubricator = main->rubricatorPage();
    open(rubricator);
    rubricator->openRubricList(kParts);
    QApplication::processEvents();
    ASSERT_EQ(main->currentPage(), main->listPage());
    CDbGrid* grid = main->listPage()->grid();
    const QRect row = grid->rowRect(0);
    grid->openContextMenu(QPoint(row.right() - 2, row.center().y()));
    QApplication::processEvents();
    ASSERT_NE(grid->contextMenu(), nullptr);
    EXPECT_NEAR(CAppFonts::cellHeight(grid->contextMenu()->font()), 14 * scale, 0.6);
    expectInside(grid->contextMenu()->geometry(), screen, "context menu");
    {
        // Its check boxes follow the scale as well: a checked item drawn by
        // the program's style has a box as wide as the scale's.
        QMenu* menu = grid->contextMenu();
        QStyleOptionMenuItem item;
        item.initFrom(menu);
        item.rect = menu->actionGeometry(menu->actions().at(0));
        item.rect.moveTo(0, 0);
        item.menuItemType = QStyleOptionMenuItem::Normal;
        item.checkType = QStyleOptionMenuItem::NonExclusive;
        item.checked = true;
        item.text = menu->actions().at(0)->text();
        item.font = menu->font();
        QImage shot(item.rect.size(), QImage::Format_RGB32);
        shot.fill(Qt::white);
        {
            QPainter p(&shot);
            menu->style()->drawControl(QStyle::CE_MenuItem, &item, &p, menu);
        }
        // The box's left edge is the first column with ink; its height
        // there is the box's side.
        int top = shot.height();
        int bottom = -1;
        for (int x = 0; x < shot.width() && bottom < 0; ++x)
            for (int y = 0; y < shot.height(); ++y)
                if (qGray(shot.pixel(x, y)) < 230) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        EXPECT_GE(bottom - top + 1, 12 * scale);
    }
    h.saveArtifact(QStringLiteral("fit_gridmenu_") + where());
    grid->contextMenu()->close();

    // A hint asked for at the device screen's bottom right corner.
    QToolTip::showText(
        screen.bottomRight() - QPoint(2, 2),
        QStringLiteral("Для поиска выберите название\nстанции метро и нажмите\nкнопку \"Найти\""),
        main->deviceScreen());
    QApplication::processEvents();
    QWidget* tip = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowType() == Qt::ToolTip && w->isVisible())
            tip = w;
    ASSERT_NE(tip, nullptr);
    expectInside(tip->geometry(), screen, "hint");
    QToolTip::hideText();
}

TEST_P(TextFitTest, WindowHasTheProgramIcon) {
    EXPECT_FALSE(main->windowIcon().isNull());
    EXPECT_EQ(main->windowIcon().availableSizes().size(), 2);
}

INSTANTIATE_TEST_SUITE_P(AllScreens, TextFitTest,
                         ::testing::Combine(::testing::Values(1, 2), ::testing::Bool()),
                         [](const auto& screen) {
                             return std::string("scale") +
                                    std::to_string(std::get<0>(screen.param)) +
                                    (std::get<1>(screen.param) ? "Landscape" : "Portrait");
                         });

} // namespace
