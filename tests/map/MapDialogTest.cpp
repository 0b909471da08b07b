/*
 * Drives the map dialog with a local server in place of the web map service and compares the paths
 * that server records with the exact query expected. One base fixture holds the server, the
 * settings and the captured log; a second adds a database of filials and a dialog shown without a
 * modal loop; a third gives that database a street map, so that the dialog draws on a canvas
 * instead of loading a picture. Requests and replies move only while events are processed, so a
 * test waits or processes events before it counts them. Two tests near the end start the whole
 * main window and reach the map button through a card.
 */
#include "GuiHarness.h"
#include "MapFixture.h"
#include "MapTestServer.h"
#include "ScriptedMessageBox.h"
#include "app/VMDlg.h"
#include "card/InfoDlg.h"
#include "config/MapService.h"
#include "config/SizeW.h"
#include "controls/GrButton.h"
#include "data/Database.h"
#include "map/GoogleMapDlg.h"
#include "map/HtmlView.h"
#include "map/MapCanvas.h"
#include "map/MapTexts.h"
#include "mapdraw/MapStyle.h"
#include "platform/AppFonts.h"
#include "platform/DeviceScreen.h"
#include "shell/TitleStrip.h"

#include <QApplication>
#include <QDir>
#include <QNetworkProxy>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Serves on both sides of the check: useServer() puts it into the settings and expectedPath() ends
// the query with it, while TearDown() and expectNoKey() look for it where it must not appear.
const QString kKey = QString::fromLatin1(CMapService::kDefaultKey);
// An upper bound, not a delay: the waits return as soon as their condition holds, so the full ten
// seconds pass only when something fails to happen.
constexpr int kWaitMs = 10000;

// Every message the program and Qt write while a test runs.
QStringList g_log;
// Qt takes a plain function pointer as its message handler, so the lines go to a global list and
// not to a fixture member. While it is installed it replaces the previous handler, and messages
// are kept here instead of being printed.
void collect(QtMsgType, const QMessageLogContext&, const QString& text) {
    g_log << text;
}

// The centre fills both places marked %1, so the marker is expected exactly at the centre. For
// "59.930000,30.360000", 14 and "240x194" the result starts
// "/staticmap?center=59.930000,30.360000&zoom=14&size=240x194". The key is joined on after the
// arg() calls, so a percent sign in it could not be taken for a place to fill.
QString expectedPath(const char* centre, int zoom, const char* size) {
    return QStringLiteral("/staticmap?center=%1&zoom=%2&size=%3&maptype=mobile&markers=%1,red&key=")
               .arg(QString::fromLatin1(centre))
               .arg(zoom)
               .arg(QString::fromLatin1(size)) +
           kKey;
}

// The picture size asked for: the viewer's own.
QString sizeOf(const QWidget* w) {
    return QStringLiteral("%1x%2").arg(w->width()).arg(w->height());
}

// A screenshot of the dialog for a person to look at.
void saveArtifact(QWidget* w, const QString& name) {
    // Without the environment variable the pictures go under the system's temporary directory. The
    // results of mkpath() and save() are not looked at, so a screenshot that cannot be written
    // does not fail the test.
    const QDir dir(QDir(qEnvironmentVariable("ZORVIK_BINARY_DIR", QDir::tempPath()))
                       .filePath(QStringLiteral("test-artifacts")));
    QDir().mkpath(dir.path());
    w->grab().save(dir.filePath(name + QStringLiteral(".png")));
}

// What a map test shares: a local service, the key the program must keep
// to itself, and the check that it never reached a log line.
class MapServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps a proxy configured on the machine from standing between the program and the local
        // server.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        ASSERT_TRUE(server.listen());
        g_log.clear();
        // The log is emptied before the handler goes in, so lines of an earlier test are not
        // searched for the key again. The old handler is kept because TearDown() has to put it
        // back.
        m_previousHandler = qInstallMessageHandler(collect);
        // The starting zoom that the expected paths rely on, and the value that must still be
        // there after a cancelled or refused dialog.
        settings.m_googleMapZoom = 14;
    }
    // The handler is restored before the log is searched, so nothing is added to the list while it
    // is read. The viewer's default time-out is static and would outlive the test; without the
    // reset here, the 200 ms of the time-out test would carry over into later ones.
    void TearDown() override {
        qInstallMessageHandler(m_previousHandler);
        for (const QString& line : std::as_const(g_log))
            EXPECT_FALSE(line.contains(kKey)) << "the key was logged";
        settings.m_mapService.setDefaults();
        CHtmlView::setDefaultTimeoutMs(CHtmlView::kDefaultTimeoutMs);
    }
    // The map service of these settings (the fixture's own by default) is
    // the test server.
    void useServer(CSizeW* into = nullptr) {
        // A test that starts the main window passes that window's settings, since the dialog
        // opened from a card does not use the fixture's. Call it before the dialog opens, because
        // the first load starts then.
        CSizeW& target = into ? *into : settings;
        target.m_mapService.m_url = server.base();
        target.m_mapService.m_key = kKey;
    }
    // Counts all requests since the test began, not those since the last call: after a first load,
    // the reload is request 2 and its path is paths()[1]. It returns false on a time-out, so
    // assert it before indexing the list.
    bool waitRequests(int n) {
        return QTest::qWaitFor([&] { return server.paths().size() >= n; }, kWaitMs);
    }
    // Settled means that loading has ended, with a picture or with an error, so the state needs
    // its own check. A viewer that has not yet begun a reload counts as settled too; that is why
    // tests wait for the new request first and for this second.
    static bool waitSettled(CHtmlView* v) {
        return QTest::qWaitFor([v] { return !v->isLoading(); }, kWaitMs);
    }
    static void expectNoKey(CHtmlView* v) { EXPECT_FALSE(v->text().contains(kKey)); }

    CMapTestServer server;
    // The settings the dialog reads its zoom from and keeps it in.
    CSizeW settings;
    QtMessageHandler m_previousHandler = nullptr;
};

// Opens the dialog on a small database whose filials differ in how their coordinates are stored.
// The main screen is its parent, so resizing the screen stands for turning the device.
class MapDialogTest : public MapServiceTest {
protected:
    void SetUp() override {
        MapServiceTest::SetUp();
        screen.setScale(1);
        QString path;
        {
            // The inner block ends the fixture writer before db opens the file; the path is copied
            // out because it is needed after that.
            CFixtureCity city(env.dataDir());
            // Filial n points at coordinate n. Row 1 is a real place, row 2 has two zeros, row 3
            // has NULLs and row 4 has one zero. Filial 5 points at a row that does not exist.
            city.main("insert into coord_sprav values(1, 59.93, 30.36);"
                      "insert into coord_sprav values(2, 0, 0);"
                      "insert into coord_sprav values(3, NULL, NULL);"
                      "insert into coord_sprav values(4, 0, 30.36);");
            for (int id = 1; id <= 5; ++id)
                city.filial({.id = id, .name = QStringLiteral("Ф%1").arg(id), .coordId = id});
            path = city.dbPath();
        }
        ASSERT_TRUE(db.open(path));
        // Shown, so that a turn of the screen reaches the dialog.
        screen.resize(240, 320);
        screen.show();
        useServer();
    }
    void TearDown() override {
        // The dialog goes before the base class searches the log, so messages written while it is
        // destroyed, perhaps with a load still running, are checked for the key as well.
        dlg.reset();
        MapServiceTest::TearDown();
    }
    // Initialises the dialog as its run would and shows it without a modal
    // loop; false when it ended at once.
    bool open(int filialId, const QString& summary = {}) {
        // On a second call the new dialog is built before the old one is destroyed. When
        // initDialog() returns false the dialog is still kept, so that a test can read its
        // result().
        dlg = std::make_unique<CGoogleMapDlg>(db, settings, &screen);
        dlg->setFilial(filialId, summary);
        if (!dlg->initDialog())
            return false;
        dlg->show();
        return true;
    }
    CHtmlView* view() const { return dlg->viewer(); }
    void releaseSliderAt(int zoom) {
        // Press, move and release in the order of a real drag. The web viewer loads on the
        // release, so the sequence leads to one new request however far the slider moved.
        dlg->slider()->setSliderDown(true);
        dlg->slider()->setSliderPosition(zoom);
        dlg->slider()->setSliderDown(false);
    }

    CTestEnv env;
    CDatabase db;
    CDeviceScreen screen{1};
    CScriptedMessageBox boxes;
    // Declared last, so it is destroyed first: the dialog is given the database and the screen,
    // and both have to outlive it.
    std::unique_ptr<CGoogleMapDlg> dlg;
};

TEST_F(MapDialogTest, ShowsLoadingThenThePictureOfTheExactAddress) {
    ASSERT_TRUE(open(1, QStringLiteral("Аптека; Адрес: Садовая ул., 5; Телефон: (8812)1234500")));
    EXPECT_EQ(dlg->titleStrip()->title(), QString::fromUtf8(MapTexts::kCaption));
    // Read before the test waits for anything. The reply is taken in by the event loop, so after a
    // wait the loading state could already be gone.
    EXPECT_EQ(view()->state(), CHtmlView::Loading);
    EXPECT_TRUE(view()->text().contains("Загрузка изображения..."));
    ASSERT_TRUE(waitSettled(view()));
    ASSERT_EQ(server.paths().size(), 1);
    // Asked at the viewer's size below the heading: no scroll bars.
    const QString size = sizeOf(dlg->viewerFrame());
    // Each heading line takes 12 pixels after 5 at the top, and the viewer ends at row 234. With
    // three lines it starts at 5 + 36 = 41 and is 235 - 41 = 194 rows high, so "240x194" is asked
    // for. QRect counts both corner points as inside, hence 235 here and 234 in the geometry
    // below.
    EXPECT_EQ(size, QStringLiteral("240x%1").arg(235 - 5 - 12 * dlg->headingLines().size()));
    EXPECT_EQ(server.paths()[0], expectedPath("59.930000,30.360000", 14, qPrintable(size)));
    EXPECT_EQ(view()->state(), CHtmlView::Picture);
    EXPECT_EQ(view()->picture().size(), QSize(24, 16));
    // The viewer stands below the heading's lines.
    const int lines = dlg->headingLines().size();
    EXPECT_GE(lines, 2);
    EXPECT_EQ(dlg->viewerFrame()->geometry(), QRect(QPoint(0, 5 + 12 * lines), QPoint(239, 234)));
    EXPECT_EQ(dlg->slider()->geometry(), QRect(0, 238, 240, 29));
    EXPECT_EQ(dlg->slider()->orientation(), Qt::Horizontal);
}

TEST_F(MapDialogTest, LongHeadingShowsEveryLineAboveTheViewer) {
    const QString summary = QStringLiteral(
        "Центральная аптека доктора Столетова на Садовой; Адрес: ст. м. Гостиный двор, "
        "Садовая ул., 5, корпус 2, офис 14; Телефон: (8812)1234500, (8812)7654321, "
        "(8812)1112233; Режим работы: пн-пт 9-21, сб-вс 10-18, без перерыва на обед");
    ASSERT_TRUE(open(1, summary));
    const int lines = dlg->headingLines().size();
    EXPECT_GE(lines, 5);
    // Five lines give 5 + 60 = 65, the first row below the text. QRect::bottom() is the last row
    // inside the rectangle, so one is added before it is compared with that row.
    const int below = 5 + 12 * lines;
    EXPECT_GE(dlg->heading()->geometry().bottom() + 1, below);
    EXPECT_EQ(dlg->viewerFrame()->geometry().top(), below);
    EXPECT_TRUE(dlg->viewerFrame()->widgetResizable());
}

TEST_F(MapDialogTest, ReleasedSliderReloadsAndOkKeepsTheZoom) {
    ASSERT_TRUE(open(1));
    ASSERT_TRUE(waitSettled(view()));
    dlg->slider()->setSliderDown(true);
    dlg->slider()->setSliderPosition(15);
    QApplication::processEvents();
    // Dragging loads nothing.
    EXPECT_EQ(server.paths().size(), 1);
    dlg->slider()->setSliderDown(false);
    ASSERT_TRUE(waitRequests(2));
    EXPECT_EQ(server.paths()[1],
              expectedPath("59.930000,30.360000", 15, qPrintable(sizeOf(dlg->viewerFrame()))));
    ASSERT_TRUE(waitSettled(view()));
    EXPECT_EQ(view()->state(), CHtmlView::Picture);
    dlg->accept();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    // The zoom was 14 when the dialog opened and the slider was left at 15, so this value shows
    // that accepting writes the slider's position back.
    EXPECT_EQ(settings.m_googleMapZoom, 15);
}

TEST_F(MapDialogTest, CancelKeepsTheZoom) {
    ASSERT_TRUE(open(1));
    ASSERT_TRUE(waitSettled(view()));
    releaseSliderAt(16);
    ASSERT_TRUE(waitRequests(2));
    // Proves that the slider really moved and loaded at 16. Without this the unchanged 14 at the
    // end could also mean that nothing had happened before the cancel.
    EXPECT_TRUE(server.paths()[1].contains("&zoom=16&"));
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_EQ(settings.m_googleMapZoom, 14);
}

// Two zeros, NULLs and a missing row are all treated as no place. The dialog then ends inside
// initDialog() with Accepted, after one message box. The boxes add up over the loop, so last()
// belongs to the current filial and the total is 3.
TEST_F(MapDialogTest, NoCoordinatesNoMapAndNoRequest) {
    for (int filial : {2, 3, 5}) {
        SCOPED_TRACE(filial);
        EXPECT_FALSE(open(filial));
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
        ASSERT_FALSE(boxes.asked().isEmpty());
        EXPECT_EQ(boxes.asked().last().text, QString::fromUtf8(MapTexts::kNoCoordinates));
        EXPECT_EQ(boxes.asked().last().icon, IMessageBox::Exclamation);
    }
    EXPECT_EQ(boxes.asked().size(), 3);
    // Gives a request that was started by mistake the chance to reach the server before the list
    // is found empty.
    QApplication::processEvents();
    EXPECT_TRUE(server.paths().isEmpty());
    EXPECT_EQ(settings.m_googleMapZoom, 14);
}

// A place that does not read is no missing place: the dialog says why, in
// the words of a list that failed, and asks for nothing.
TEST_F(MapDialogTest, AFailedPlaceReadSaysWhyAndAsksForNothing) {
    ASSERT_TRUE(db.run("alter table coord_sprav rename column coord_x to gone;").ok());
    EXPECT_FALSE(open(1));
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    ASSERT_EQ(boxes.asked().size(), 1);
    // The message carries the column as the query writes it, with the table alias "b". Changing
    // that alias in the query changes this text.
    EXPECT_EQ(boxes.asked().last().text, "Поиск не выполнен: в базе данных нет столбца b.coord_x.");
    EXPECT_EQ(boxes.asked().last().icon, IMessageBox::Exclamation);
    QApplication::processEvents();
    EXPECT_TRUE(server.paths().isEmpty());
}

// A place is refused when both coordinates are zero, not when one is: filial 4 has 0 and 30.36.
// Coordinates are written with six decimals, so the zero is sent as "0.000000".
TEST_F(MapDialogTest, OneZeroCoordinateStillOpens) {
    ASSERT_TRUE(open(4));
    ASSERT_TRUE(waitRequests(1));
    EXPECT_EQ(server.paths()[0],
              expectedPath("0.000000,30.360000", 14, qPrintable(sizeOf(dlg->viewerFrame()))));
    EXPECT_TRUE(boxes.asked().isEmpty());
}

TEST_F(MapDialogTest, LandscapeAsksForTheLandscapePictureWithAVerticalSlider) {
    ASSERT_TRUE(open(1, QStringLiteral("Аптека")));
    ASSERT_TRUE(waitSettled(view()));
    screen.resize(320, 240);
    QApplication::processEvents();
    ASSERT_TRUE(waitRequests(2));
    // The vertical slider takes 40 of the 320 columns and leaves 280. The one heading line ends at
    // 5 + 12 = 17, and rows 17 to 184 make 168. The turn alone causes this second request, since a
    // picture of the portrait size no longer fits.
    EXPECT_EQ(server.paths()[1], expectedPath("59.930000,30.360000", 14, "280x168"));
    EXPECT_EQ(dlg->slider()->orientation(), Qt::Vertical);
    EXPECT_EQ(dlg->slider()->tickPosition(), QSlider::TicksLeft);
    EXPECT_EQ(dlg->slider()->geometry(), QRect(280, 30, 40, 158));
    EXPECT_EQ(dlg->heading()->geometry(), QRect(0, 0, 320, 185));
    EXPECT_EQ(dlg->viewerFrame()->geometry(), QRect(QPoint(0, 17), QPoint(279, 184)));
    ASSERT_TRUE(waitSettled(view()));
    EXPECT_EQ(view()->state(), CHtmlView::Picture);
}

TEST_F(MapDialogTest, ServerErrorShowsInsideTheViewerAndTheSliderTriesAgain) {
    server.setMode(CMapTestServer::ServerError);
    ASSERT_TRUE(open(1));
    ASSERT_TRUE(waitRequests(1));
    ASSERT_TRUE(waitSettled(view()));
    EXPECT_EQ(view()->state(), CHtmlView::Failed);
    EXPECT_TRUE(view()->text().contains(QString::fromUtf8(MapTexts::kServerError).arg(500)))
        << view()->text().toStdString();
    expectNoKey(view());
    EXPECT_TRUE(dlg->isVisible());

    // The mode has to change before the slider is released, because the release sends the request
    // that is to succeed. The dialog is the same one that showed the error, so this also shows
    // that a failed load does not stop later ones.
    server.setMode(CMapTestServer::Picture);
    releaseSliderAt(13);
    ASSERT_TRUE(waitRequests(2));
    ASSERT_TRUE(waitSettled(view()));
    EXPECT_EQ(view()->state(), CHtmlView::Picture);
}

TEST_F(MapDialogTest, TimeOutShowsInsideTheViewer) {
    server.setMode(CMapTestServer::Silent);
    // Must be set before the dialog opens and starts its load. At 200 ms against the ten seconds
    // of waitSettled(), it is the viewer's own time-out that ends the wait.
    CHtmlView::setDefaultTimeoutMs(200);
    ASSERT_TRUE(open(1));
    ASSERT_TRUE(waitRequests(1));
    ASSERT_TRUE(waitSettled(view()));
    EXPECT_EQ(view()->state(), CHtmlView::Failed);
    EXPECT_TRUE(view()->text().contains(QString::fromUtf8(MapTexts::kTimedOut)));
    expectNoKey(view());
}

TEST_F(MapDialogTest, WithoutAServiceTheViewerSaysSo) {
    const struct {
        const char* url;
        const char* text;
    } cases[] = {{"", MapTexts::kNotConfigured}, {"ftp://127.0.0.1", MapTexts::kBadAddress}};
    for (const auto& c : cases) {
        settings.m_mapService.m_url = QString::fromLatin1(c.url);
        ASSERT_TRUE(open(1));
        // No wait is needed: an empty address or one that is not http is refused before anything
        // is sent, so the viewer has already failed when open() returns.
        EXPECT_EQ(view()->state(), CHtmlView::Failed);
        EXPECT_TRUE(view()->text().contains(QString::fromUtf8(c.text))) << c.url;
        // Centred, in the heading's font.
        EXPECT_EQ(view()->alignment(), Qt::AlignCenter);
        EXPECT_EQ(view()->font(), CAppFonts::tahoma(12));
    }
    QApplication::processEvents();
    EXPECT_TRUE(server.paths().isEmpty());
}

TEST_F(MapDialogTest, LandscapeHeadingStaysInsideItsWidthAndClearOfTheSlider) {
    const QString summary = QStringLiteral(
        "Центральная аптека доктора Столетова на Садовой; Адрес: ст. м. Гостиный двор, "
        "Садовая ул., 5, корпус 2, офис 14; Телефон: (8812)1234500, (8812)7654321");
    ASSERT_TRUE(open(1, summary));
    // The same dialog is turned to landscape and then back to portrait, so the heading has to be
    // wrapped again for each width and may not keep the lines of the other one.
    for (QSize screenSize : {QSize(320, 240), QSize(240, 320)}) {
        screen.resize(screenSize);
        QApplication::processEvents();
        const QFontMetrics metrics(CAppFonts::tahoma(12));
        // The right edge of the text: the left margin plus the width at which lines are broken. In
        // landscape it may not pass the slider's left edge. In portrait the slider lies below the
        // map, so the heading's own width is the limit.
        const int right = dlg->layout().margin + dlg->headingWrapWidth();
        EXPECT_LE(right, dlg->heading()->width());
        if (dlg->layout().verticalSlider) {
            EXPECT_LE(right, dlg->slider()->x());
        }
        for (const QString& line : dlg->headingLines())
            EXPECT_LE(metrics.horizontalAdvance(line), dlg->headingWrapWidth())
                << line.toStdString();
    }
}

// The directory's own street map: drawn on the device, no request made.
class OwnMapDialogTest : public MapDialogTest {
protected:
    void SetUp() override {
        MapDialogTest::SetUp();
        // The database is closed while the street map is written to the file and opened again
        // afterwards. Having a street map there is what makes the dialog create a canvas and no
        // viewer.
        db.close();
        MapFixture::write(env.file(QStringLiteral("test.db")));
        ASSERT_TRUE(db.open(env.file(QStringLiteral("test.db"))));
    }
    CMapCanvas* canvas() const { return dlg->canvas(); }
    // Takes the middle pixel of the drawn picture, for a 240 by 194 canvas the one at (120, 97).
    // This needs the picture to have the canvas's size, which the tests check separately. Finding
    // the marker's colour there means that the filial is in the centre.
    QRgb centre() const {
        return canvas()->picture().pixel(canvas()->width() / 2, canvas()->height() / 2);
    }
};

TEST_F(OwnMapDialogTest, DrawsTheMapAtTheViewersSizeWithoutTheNetwork) {
    ASSERT_TRUE(open(1, QStringLiteral("Аптека; Адрес: Садовая ул., 5")));
    EXPECT_EQ(dlg->titleStrip()->title(), QString::fromUtf8(MapTexts::kOwnMapCaption));
    ASSERT_NE(canvas(), nullptr);
    EXPECT_EQ(dlg->viewer(), nullptr);
    const int lines = dlg->headingLines().size();
    EXPECT_EQ(canvas()->geometry(), QRect(QPoint(0, 5 + 12 * lines), QPoint(239, 234)));
    EXPECT_EQ(canvas()->picture().size(), canvas()->size());
    EXPECT_EQ(QColor(centre()), CMapStyle::kMarker);
    EXPECT_EQ(canvas()->view().zoom, 14);

    // The slider redraws while it is dragged.
    dlg->slider()->setSliderDown(true);
    dlg->slider()->setSliderPosition(16);
    EXPECT_EQ(canvas()->view().zoom, 16);
    EXPECT_TRUE(canvas()->drawn().streets.size() >= 1);
    dlg->slider()->setSliderDown(false);

    // Keys and a drag move the ground; the marker stays at the filial.
    const MapModel::Point start = canvas()->view().centre;
    QTest::keyClick(canvas(), Qt::Key_Right);
    // The right arrow moves the view to a larger x, so the marker leaves the middle. The left
    // arrow has to undo exactly that step, which the next comparison with the start relies on.
    EXPECT_GT(canvas()->view().centre.x, start.x);
    EXPECT_NE(QColor(centre()), CMapStyle::kMarker);
    QTest::keyClick(canvas(), Qt::Key_Left);
    EXPECT_DOUBLE_EQ(canvas()->view().centre.x, start.x);
    QTest::mousePress(canvas(), Qt::LeftButton, {}, QPoint(100, 100));
    // In a move event the button field is NoButton and the held button is given in the buttons
    // field. The pointer goes 40 pixels down and the ground follows it, so the centre now lies on
    // ground that was higher up and its y becomes smaller.
    QMouseEvent move(QEvent::MouseMove, QPointF(100, 140), QPointF(100, 140), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas(), &move);
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, QPoint(100, 140));
    EXPECT_LT(canvas()->view().centre.y, start.y);

    // At scale 1 portrait and then landscape the map fills the viewer.
    screen.resize(320, 240);
    QApplication::processEvents();
    EXPECT_EQ(canvas()->geometry().right(), 279);
    EXPECT_EQ(canvas()->picture().size(), canvas()->size());
    saveArtifact(dlg.get(), QStringLiteral("map-dialog-own-map"));

    dlg->accept();
    EXPECT_EQ(settings.m_googleMapZoom, 16);
    // The settings name a working server throughout, so an empty list here means that drawing,
    // zooming, dragging and turning asked for nothing, and not that there was nobody to ask.
    QApplication::processEvents();
    EXPECT_TRUE(server.paths().isEmpty());
}

// The map by keys, one step after another, wherever the focus stands: the
// zoom keys keep the marker where it is on the screen (or bring it back to
// the centre when it was off it), the arrows move the ground, Home and the
// marker button bring the marker to the centre, and none of them closes the
// dialog.
TEST_F(OwnMapDialogTest, KeysZoomPanAndBringTheMarkerBack) {
    ASSERT_TRUE(open(1, QStringLiteral("Аптека; Адрес: Садовая ул., д. 5")));
    ASSERT_NE(dlg->centreButton(), nullptr);
    QWidget* centreButton = dlg->centreButton();
    canvas()->setFocus();
    QApplication::processEvents();
    // Worked out once for the portrait canvas; it holds for all the steps because none of them
    // resizes the screen.
    const QPointF middle(canvas()->width() / 2.0, canvas()->height() / 2.0);
    // Same is measured against the marker's place just before the key, Centred against the middle
    // of the canvas. Moved asks for a shift of more than 10 pixels, across and down together, and
    // so does not fix the size of a step.
    enum Marker { Same, Centred, Moved };
    // The steps build on each other and cannot be reordered. Zoom runs 14, 15, 16 and back to 14
    // while the marker stays where Right and Down had put it. After Home, three Lefts push it off
    // the screen, and for that reason the following Minus to 13 centres it instead of keeping its
    // place.
    const struct {
        const char* focus; // object name of the widget that holds the focus
        int key;
        int zoom;
        Marker marker;
    } steps[] = {
        {"mapCanvas", Qt::Key_Right, 14, Moved},    {"mapCanvas", Qt::Key_Down, 14, Moved},
        {"mapCanvas", Qt::Key_Plus, 15, Same},      {"mapCanvas", Qt::Key_PageUp, 16, Same},
        {"mapSlider", Qt::Key_Minus, 15, Same},     {"mapSlider", Qt::Key_PageDown, 14, Same},
        {"mapSlider", Qt::Key_Home, 14, Centred}, // not the slider's own Home
        {"mapCanvas", Qt::Key_Left, 14, Moved},     {"mapCanvas", Qt::Key_Left, 14, Moved},
        {"mapCanvas", Qt::Key_Left, 14, Moved}, // now off the screen
        {"mapCanvas", Qt::Key_Minus, 13, Centred},  {"mapCentre", Qt::Key_Up, 13, Moved},
        {"mapCentre", Qt::Key_Return, 13, Centred}, // the button, not OK
        {"mapCanvas", Qt::Key_Up, 13, Moved},       {"mapCentre", Qt::Key_Space, 13, Centred},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << step.focus << " key " << step.key);
        // Found by object name, so renaming one of these widgets stops the test at the assertion
        // below.
        auto* target = dlg->findChild<QWidget*>(QString::fromLatin1(step.focus));
        ASSERT_NE(target, nullptr);
        target->setFocus();
        const QPointF before = canvas()->markerPoint();
        QTest::keyClick(target, static_cast<Qt::Key>(step.key));
        const QPointF after = canvas()->markerPoint();
        EXPECT_EQ(canvas()->view().zoom, step.zoom);
        EXPECT_EQ(dlg->slider()->value(), step.zoom);
        // Return on a dialog may press its default button, and this would show it: the key must
        // work the marker button and leave the dialog open.
        EXPECT_TRUE(dlg->isVisible());
        switch (step.marker) {
        case Same:
            EXPECT_NEAR(after.x(), before.x(), 0.5);
            EXPECT_NEAR(after.y(), before.y(), 0.5);
            EXPECT_TRUE(canvas()->markerShown());
            break;
        case Centred:
            EXPECT_NEAR(after.x(), middle.x(), 0.5);
            EXPECT_NEAR(after.y(), middle.y(), 0.5);
            EXPECT_EQ(QColor(centre()), CMapStyle::kMarker);
            break;
        case Moved:
            EXPECT_GT(std::abs(after.x() - before.x()) + std::abs(after.y() - before.y()), 10);
            break;
        }
    }
    // The zoom stops at the slider's ends.
    dlg->slider()->setValue(17);
    QTest::keyClick(canvas(), Qt::Key_Plus);
    EXPECT_EQ(canvas()->view().zoom, 17);
    dlg->slider()->setValue(7);
    QTest::keyClick(canvas(), Qt::Key_PageDown);
    EXPECT_EQ(canvas()->view().zoom, 7);

    // The button is a Tab stop after the map, and a tap on it centres too.
    canvas()->setFocus();
    QTest::keyClick(canvas(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), centreButton);
    // The key goes straight to the canvas although the focus is now on the button. It moves the
    // marker away, so that the click has something to bring back.
    QTest::keyClick(canvas(), Qt::Key_Right);
    QTest::mouseClick(centreButton, Qt::LeftButton);
    EXPECT_NEAR(canvas()->markerPoint().x(), middle.x(), 0.5);
    // It stands inside the map's top right corner, at both orientations.
    EXPECT_TRUE(canvas()->geometry().contains(centreButton->geometry()));
    // From here on the stored middle no longer holds, because the turn gives the canvas another
    // size; the checks that follow compare geometry only.
    screen.resize(320, 240);
    QApplication::processEvents();
    EXPECT_TRUE(canvas()->geometry().contains(centreButton->geometry()));
    EXPECT_GT(centreButton->geometry().left(), canvas()->geometry().center().x());
    saveArtifact(dlg.get(), QStringLiteral("map-keys-landscape"));
    screen.resize(240, 320);
}

// The web picture is always centred on the marker: the zoom keys load it
// again at the next zoom, and there is no marker button.
TEST_F(MapDialogTest, ZoomKeysReloadTheWebPicture) {
    ASSERT_TRUE(open(1));
    ASSERT_TRUE(waitSettled(view()));
    EXPECT_EQ(dlg->centreButton(), nullptr);
    QTest::keyClick(dlg.get(), Qt::Key_Plus);
    ASSERT_TRUE(waitRequests(2));
    EXPECT_TRUE(server.paths()[1].contains("&zoom=15&"));
    ASSERT_TRUE(waitSettled(view()));
    // The previous load is over before the next key is sent, so each key accounts for one request:
    // 15 for the second and 14 again for the third.
    QTest::keyClick(dlg.get(), Qt::Key_PageDown);
    ASSERT_TRUE(waitRequests(3));
    EXPECT_TRUE(server.paths()[2].contains("&zoom=14&"));
    ASSERT_TRUE(waitSettled(view()));
    QTest::keyClick(dlg.get(), Qt::Key_Home);
    EXPECT_TRUE(dlg->isVisible());
}

TEST_F(OwnMapDialogTest, AtScaleTwoTheSameGroundInTwiceTheDetail) {
    screen.setScale(2);
    // Twice the 240 by 320 of scale 1, set before the dialog is opened so that it is laid out at
    // this scale from the start.
    screen.resize(480, 640);
    ASSERT_TRUE(open(1, QStringLiteral("Аптека")));
    EXPECT_EQ(canvas()->view().scale, 2);
    EXPECT_EQ(canvas()->picture().size(), canvas()->size());
    EXPECT_EQ(QColor(centre()), CMapStyle::kMarker);
    screen.setScale(1);
}

// Screenshots of both viewers at both scales and orientations, for a
// person to look at; each fills its viewer and keeps its heading inside.
TEST_F(OwnMapDialogTest, BothViewersAtBothScalesAndOrientations) {
    const QString summary =
        QStringLiteral("Аптека на Садовой; Адрес: Садовая ул., 5; Телефон: (8812)1234500, "
                       "(8812)7654321; Режим работы: пн-пт 9-21");
    for (int scale : {1, 2})
        for (bool landscape : {false, true}) {
            // Names the pass in failure messages and in the screenshot files, for example "s2l"
            // for scale 2 in landscape.
            const QString tag = QStringLiteral("s%1%2").arg(scale).arg(landscape ? 'l' : 'p');
            SCOPED_TRACE(tag.toStdString());
            screen.setScale(scale);
            screen.resize(landscape ? QSize(320 * scale, 240 * scale)
                                    : QSize(240 * scale, 320 * scale));
            ASSERT_TRUE(open(1, summary));
            dlg->slider()->setValue(16);
            QApplication::processEvents();
            EXPECT_EQ(canvas()->picture().size(), canvas()->size());
            // The canvas's geometry is relative to its parent, not to the dialog. It is moved down
            // by 26 pixels at scale 1 and 52 at scale 2 before it is compared with the dialog's
            // own rectangle.
            EXPECT_TRUE(dlg->rect().contains(canvas()->geometry().translated(0, 26 * scale)));
            EXPECT_LE(dlg->layout().margin + dlg->headingWrapWidth(), canvas()->width());
            saveArtifact(dlg.get(), QStringLiteral("map-own-") + tag);

            // The web path of a directory without a map: an error, centred.
            server.setMode(CMapTestServer::ServerError);
            // The dialog uses db, so it has to go before the database is closed and opened on
            // another file. That file gets the same filial without a street map, which makes the
            // next open() take the web path.
            MapDialogTest::dlg.reset();
            db.close();
            CTestEnv plain;
            {
                CFixtureCity city(plain.dataDir());
                city.main("insert into coord_sprav values(1, 59.93, 30.36);");
                city.filial({.id = 1, .name = QStringLiteral("Ф1"), .coordId = 1});
            }
            ASSERT_TRUE(db.open(plain.file(QStringLiteral("test.db"))));
            ASSERT_TRUE(open(1, summary));
            ASSERT_TRUE(waitSettled(view()));
            EXPECT_EQ(view()->state(), CHtmlView::Failed);
            EXPECT_EQ(dlg->viewerFrame()->horizontalScrollBar()->isVisible(), false);
            saveArtifact(dlg.get(), QStringLiteral("map-web-error-") + tag);
            // Undoes the web half in order: first the dialog, then the database, which must let go
            // of the file before the temporary environment ends with this pass. The server's mode
            // and the first database are then put back, since the next pass begins with the own
            // map again.
            dlg.reset();
            db.close();
            server.setMode(CMapTestServer::Picture);
            ASSERT_TRUE(db.open(env.file(QStringLiteral("test.db"))));
        }
    screen.setScale(1);
}

// The map button: every filial on the map when the directory has one,
// the vip 1 filials when it has none.
TEST_F(MapServiceTest, MapButtonRuleFollowsTheStreetMap) {
    for (bool withMap : {false, true}) {
        SCOPED_TRACE(withMap);
        CGuiHarness h;
        // Coordinate 7 lies at the place the street map is made for, coordinate 8 far away from
        // it. Filial 3 has vip 1 but stands at 8: it has a button without a map and loses it with
        // one. Filial 1 is the reverse, at 7 without vip.
        h.city().main(QStringLiteral("insert into coord_sprav values(7, %1, %2);"
                                     "insert into coord_sprav values(8, 10.5, 20.5);")
                          .arg(MapFixture::kLat)
                          .arg(MapFixture::kLon));
        h.city().streetPrefix(1, "ул.").street(2, "Садовая", 1);
        h.city().filial({.id = 1, .name = "Аптека", .streetId = 2, .house = "5", .coordId = 7});
        h.city().filial(
            {.id = 2, .name = "Кафе", .streetId = 2, .house = "7", .orgVip = 1, .coordId = 7});
        h.city().filial(
            {.id = 3, .name = "Киоск", .streetId = 2, .house = "9", .orgVip = 1, .coordId = 8});
        h.city().filial({.id = 4, .name = "Ларёк", .streetId = 2, .house = "11"});
        // Placed, but without an address: the button follows the place.
        h.city().filial({.id = 5, .name = "Павильон", .coordId = 7});
        h.city().filial({.id = 6, .name = "Навес", .orgVip = 1, .coordId = 8});
        if (withMap)
            MapFixture::write(h.city().dbPath());
        // The harness is new for each half of the test, and the street map is already in the
        // database when the program starts.
        CVMDlg* main = h.start();
        const struct {
            int filial;
            int vip;
            bool without;
            bool with;
        } cases[] = {{1, 0, false, true},  {2, 1, true, true},  {3, 1, true, false},
                     {4, 0, false, false}, {5, 0, false, true}, {6, 1, true, false}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.filial);
            // Each card from the start page, so that each is loaded anew.
            main->switchPage(main->currentPage(), main->page(PageIds::kStart));
            main->cardPage()->openFilial(c.filial, VipRules::fromNumber(c.vip));
            QApplication::processEvents();
            // More than one button may carry this name, so the answer is whether one of them is
            // visible and not what the first one found says.
            bool shown = false;
            for (auto* button : main->findChildren<CGrButton*>(QStringLiteral("cardMap")))
                shown = shown || button->isVisible();
            EXPECT_EQ(shown, withMap ? c.with : c.without);
            if (shown) {
                EXPECT_TRUE(main->cardPage()->sheet().mapRect().isValid());
            }
            // Filials 5 and 6 have no street and so an empty address, yet each has a button in one
            // half of the test. This keeps the table honest: their button cannot have come from an
            // address.
            EXPECT_TRUE(main->cardPage()->data().m_address.isEmpty() == (c.filial >= 5));
        }
    }
}

// The whole road: a vip 1 card's map button, the dialog over the card, its
// caption, and the card's own caption back afterwards.
TEST_F(MapServiceTest, CardOpensTheMapAndRestoresItsCaption) {
    CGuiHarness h;
    h.city().main("insert into coord_sprav values(7, 59.93, 30.36);");
    // The map button stands in the address block.
    h.city().streetPrefix(1, "ул.").street(2, "Садовая", 1);
    h.city().filial({.id = 1, .name = "Аптека", .streetId = 2, .house = "5", .coordId = 7});
    CVMDlg* main = h.start();
    // The dialog opened from the card reads the main window's settings, and they must name the
    // test server before the button is clicked.
    useServer(&main->settings());
    main->cardPage()->openFilial(1, Vip::First);
    QApplication::processEvents();
    auto* mapButton = main->findChild<CGrButton*>(QStringLiteral("cardMap"));
    ASSERT_NE(mapButton, nullptr);
    ASSERT_TRUE(mapButton->isVisible());

    QString captionDuring;
    bool sawPicture = false;
    // The click below does not return while the modal dialog is open, so the test has to act from
    // inside the dialog's event loop. The timer fires there and looks every 10 ms for the dialog
    // to appear.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dlg = qobject_cast<CGoogleMapDlg*>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        // Stopped before the first wait, because waiting processes events and the timer would
        // otherwise enter this function again while it is still running.
        poll.stop();
        captionDuring = main->title();
        sawPicture = QTest::qWaitFor([dlg] { return dlg->viewer()->state() == CHtmlView::Picture; },
                                     kWaitMs);
        dlg->slider()->setValue(12); // a key or a click on the groove: loads at once
        (void)QTest::qWaitFor([&] { return server.paths().size() >= 2; }, kWaitMs);
        (void)waitSettled(dlg->viewer());
        saveArtifact(dlg, QStringLiteral("map-dialog"));
        // Reached even when one of the waits above ran out: their results are dropped or stored
        // and judged after the click. An early return here would leave the modal loop running and
        // the test hanging.
        dlg->accept();
    });
    poll.start();
    QTest::mouseClick(mapButton, Qt::LeftButton);
    poll.stop();
    EXPECT_EQ(captionDuring, QString::fromUtf8(MapTexts::kCaption));
    EXPECT_TRUE(sawPicture);
    EXPECT_EQ(main->title(), "Информация");
    // One request for the opening and one for zoom 12. The count is asserted, not just expected,
    // because the next line indexes the second path.
    ASSERT_EQ(server.paths().size(), 2);
    EXPECT_TRUE(server.paths()[1].contains("&zoom=12&"));
    EXPECT_EQ(main->settings().m_googleMapZoom, 12);
}

} // namespace
