/*
 * Builds a page of five picture buttons and a one-line search box over a background, with a
 * highlight that the keyboard moves. One table feeds both the button widgets and the navigator
 * entries. Enter goes through onCommand(), which moves the highlight and then opens a page or a
 * list, while typed text goes through openBox(). The widgets are made in onCreate() and let go in
 * onDestroy(); the navigator's entries and its current index outlive them, so the page comes back
 * with the same button highlighted.
 */
#include "start/StartDlg.h"

#include "controls/GrButton.h"
#include "controls/PictureResources.h"
#include "listing/ListQuery.h"
#include "listing/ListState.h"
#include "platform/AppFonts.h"
#include "platform/PictureIds.h"
#include "platform/Pictures.h"
#include "shell/CommandIds.h"
#include "shell/Navigator.h"
#include "shell/PageHost.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

using namespace CommandIds;

namespace {

constexpr int kPortraitBackground = CPictureIds::kStartPortrait;
constexpr int kLandscapeBackground = CPictureIds::kStartLandscape;
constexpr int kButtonPictureScale1 = CPictureIds::kStartButton1;
constexpr int kButtonPictureScale2 = CPictureIds::kStartButton2;
constexpr int kButtonFrames = 3;
constexpr int kCaptionPx = 11; // at scale 1

struct ButtonText {
    int id;
    const char* objectName;
    const char* caption;
    const char* hint;
};

// The order of the rows is the order on screen and also the order of Up and Down. Object names are
// read as Latin-1 and must stay ASCII, while captions and hints are read as UTF-8.
const ButtonText kButtons[CStartDlg::kButtonCount] = {
    {ID_START_RUBRICATOR, "startRubricator", "Рубрикатор", "Переход к окну \"Рубрикатор\""},
    {ID_START_CITYINFO, "startCityInfo", "Общегородская информация",
     "Переход к окну \"Общегородская информация\""},
    {ID_START_SEARCH, "startSearch", "Поиск", "Переход к окну \"Поиск\""},
    {ID_START_FAVOURITES, "startFavourites", "Избранное",
     "Переход к списку организаций,\nдобавленных в \"Избранное\""},
    {ID_START_HISTORY, "startHistory", "Последние просмотренные",
     "Переход к списку последних\nпросмотренных организаций"},
};

} // namespace

CStartDlg::Layout CStartDlg::Layout::make(int scale, bool landscape) {
    const int s = scale >= 2 ? 2 : 1;
    Layout l;
    l.scale = s;
    l.landscape = landscape;
    for (int i = 0; i < kButtonCount; ++i) {
        // A QRect made from two points includes both corners, hence the - 1. For the first button
        // at scale 1, landscape gives (50, 7) to (239, 31) and portrait (25, 30) to (214, 54),
        // both 190 by 25.
        l.buttons[i] = landscape ? QRect(QPoint(50 * s, (30 * i + 7) * s),
                                         QPoint(240 * s - 1, (30 * i + 32) * s - 1))
                                 : QRect(QPoint(25 * s, (40 * i + 30) * s),
                                         QPoint(215 * s - 1, (40 * i + 55) * s - 1));
    }
    l.backgroundId = landscape ? kLandscapeBackground : kPortraitBackground;
    // The source part is the same for both scales and orientations. Upright it is drawn at half
    // size at scale 1 and pixel for pixel at scale 2; turned, it is squeezed into 320 by 200
    // scaled pixels, which changes its proportions.
    l.backgroundPart = QRect(0, 0, 480, 536);
    l.backgroundArea = landscape ? QRect(0, 0, 320 * s, 200 * s) : QRect(0, 0, 240 * s, 268 * s);
    // The landscape rectangles are as wide as the portrait ones, so both
    // orientations use the picture of the scale.
    l.buttonPictureId = s == 2 ? kButtonPictureScale2 : kButtonPictureScale1;
    // In the free band above the first button upright, and below the last
    // one turned: no button moves.
    l.box =
        landscape ? QRect(50 * s, 160 * s, 190 * s, 20 * s) : QRect(25 * s, 5 * s, 190 * s, 20 * s);
    return l;
}

CStartDlg::CStartDlg(IPageHost& host, INavigator& navigator, QObject* parent)
    : CPage(host, navigator, QStringLiteral("startPage"), parent) {
    CPictureResources::init();
}

CStartDlg::~CStartDlg() = default;

CGrButton* CStartDlg::button(int index) const {
    // Null also comes back for a valid index whose widget has been deleted, because the list holds
    // guarded pointers.
    return index >= 0 && index < m_buttons.size() ? m_buttons[index].data() : nullptr;
}

int CStartDlg::highlightedId() const {
    // 0 means there is no entry, as before the first onCreate().
    return m_navCurrent >= 0 && m_navCurrent < m_nav.size() ? m_nav[m_navCurrent].id : 0;
}

// --- creation and layout ---------------------------------------------------------

void CStartDlg::onCreate() {
    // The buttons come first because makeButtons() computes m_layout, from which makeBox() takes
    // its rectangle and font size.
    makeButtons();
    makeBox();
}

void CStartDlg::makeBox() {
    m_box = new QLineEdit(window());
    m_box->setObjectName(QStringLiteral("startOneBox"));
    m_box->setGeometry(m_layout.box);
    m_box->setFont(CAppFonts::tahoma(12 * m_layout.scale));
    m_box->setPlaceholderText(QStringLiteral("Найти в справочнике"));
    m_box->setAccessibleName(m_box->placeholderText());
    // The buttons keep the keyboard; a tap or the first letter typed opens
    // the box's own page.
    m_box->setFocusPolicy(Qt::ClickFocus);
    // textEdited reports the user's edits and not clear(), so emptying the box does not call this
    // again. The text is handed on to openBox() instead of staying here.
    connect(m_box, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_box)
            m_box->clear();
        openBox(text);
    });
    m_box->installEventFilter(this);
    m_box->show();
}

bool CStartDlg::eventFilter(QObject* watched, QEvent* event) {
    // The type first: the box's own destruction passes here too, when it is
    // no longer a line edit to compare with.
    if (event->type() == QEvent::MouseButtonRelease && watched == m_box) {
        // A tap opens the page with no text, and the release is swallowed so that the line edit
        // does not handle it as well.
        openBox(QString());
        return true;
    }
    return CPage::eventFilter(watched, event);
}

void CStartDlg::openBox(const QString& text) {
    // An installed opener receives the text and takes over completely; the navigator is asked for
    // the page by its id alone.
    if (m_oneBoxOpener)
        m_oneBoxOpener(this, text);
    else
        navigator().showPage(PageIds::kOneBox, this);
}

CPage::Chrome CStartDlg::chrome() const {
    return {kMenuStart, QStringLiteral("Zorvik"), false};
}

void CStartDlg::onDestroy() {
    // The buttons go with the window; the navigator stays.
    m_buttons.clear();
    // The window is the box's parent and deletes it, so only the pointer is dropped here.
    m_box = nullptr;
}

void CStartDlg::makeButtons() {
    const int s = host().scale();
    m_landscape = host().isLandscape();
    m_layout = Layout::make(s, m_landscape);
    // Pointers from an earlier showing must go before new ones are added, as the index in this
    // list is also the index into m_layout.buttons.
    m_buttons.clear();
    for (int i = 0; i < kButtonCount; ++i) {
        const ButtonText& t = kButtons[i];
        auto* b = new CGrButton(QString(), m_layout.buttons[i], window(), t.id);
        b->setObjectName(QString::fromLatin1(t.objectName));
        b->setFont(CAppFonts::tahoma(kCaptionPx * s, true));
        b->setPictureStrip(m_layout.buttonPictureId, kButtonFrames, s);
        b->setOptions(CGrButton::Option::SizeToFrame, CGrButton::Option::SizeToFrame);
        b->setText(QString::fromUtf8(t.caption));
        b->setToolTip(QString::fromUtf8(t.hint));
        connect(b, &CGrButton::focusGained, this, &CStartDlg::buttonFocused);
        m_buttons.append(b);
    }
    // The entries are filled at the first showing alone. Later ones keep m_nav and m_navCurrent,
    // and the fresh button for that entry gets its highlight below.
    if (m_nav.isEmpty())
        fillNavigator();
    setFocusLookOn(m_navCurrent, true);
}

void CStartDlg::applyLayout(bool landscape) {
    m_landscape = landscape;
    m_layout = Layout::make(host().scale(), landscape);
    // A turn moves the existing widgets instead of making new ones, so their focus and highlight
    // stay as they are.
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (CGrButton* b = m_buttons[i])
            b->setGeometry(m_layout.buttons[i]);
    }
    if (m_box)
        m_box->setGeometry(m_layout.box);
}

void CStartDlg::paint(QPainter& painter) {
    // A turn of the device is noticed here, at the next paint.
    const bool landscape = host().isLandscape();
    if (landscape != m_landscape)
        applyLayout(landscape);
    // The picture is loaded when the wanted id changes, not at every paint. The id is remembered
    // even if the load gives a null image, so a missing picture is not tried again each time.
    if (m_backgroundId != m_layout.backgroundId) {
        m_background = CPictures::load(m_layout.backgroundId, m_layout.scale);
        m_backgroundId = m_layout.backgroundId;
    }
    if (!m_background.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(m_layout.backgroundArea, m_background, m_layout.backgroundPart);
    }
}

// --- keyboard navigator ----------------------------------------------------------

void CStartDlg::fillNavigator() {
    m_nav.clear();
    for (int i = 0; i < kButtonCount && i < kNavCapacity; ++i) {
        NavEntry e;
        e.id = kButtons[i].id;
        // The first entry has no upper neighbour and the last no lower one, so the highlight stops
        // at the ends and does not wrap round.
        e.up = i > 0 ? kButtons[i - 1].id : 0;
        e.down = i + 1 < kButtonCount ? kButtons[i + 1].id : 0;
        e.kind = kNavSendsCommand;
        m_nav.append(e);
    }
    m_navCurrent = 0;
    m_navPrevious = -1;
}

int CStartDlg::navIndexOf(int id) const {
    for (int i = 0; i < m_nav.size(); ++i) {
        if (m_nav[i].id == id)
            return i;
    }
    // moveHighlight() ignores -1, so callers may pass the result on unchecked.
    return -1;
}

void CStartDlg::setFocusLookOn(int index, bool on) {
    if (index < 0 || index >= m_nav.size())
        return;
    const int id = m_nav[index].id;
    // The button is found by its id, not by its position, and one that has been deleted is passed
    // over.
    for (const QPointer<CGrButton>& b : std::as_const(m_buttons)) {
        if (b && b->id() == id)
            b->setFocusLook(on);
    }
}

void CStartDlg::moveHighlight(int index) {
    if (index < 0 || index >= m_nav.size())
        return;
    // For the current entry the switch is skipped, but its look is still set below; m_navPrevious
    // then keeps its older value.
    if (index != m_navCurrent) {
        m_navPrevious = m_navCurrent;
        m_navCurrent = index;
        setFocusLookOn(m_navPrevious, false);
    }
    setFocusLookOn(m_navCurrent, true);
}

bool CStartDlg::keyPress(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (m_navCurrent < 0 || m_navCurrent >= m_nav.size())
            return true;
        const NavEntry& e = m_nav[m_navCurrent];
        const int neighbour = event->key() == Qt::Key_Up ? e.up : e.down;
        // Neighbours are stored as ids and turned into an index here: Down on the second entry
        // finds the third's id and gives index 2.
        const int index = neighbour ? navIndexOf(neighbour) : -1;
        if (index >= 0)
            moveHighlight(index);
        // The key counts as handled even at the ends of the column, where nothing moves.
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (m_navCurrent >= 0 && m_navCurrent < m_nav.size() &&
            m_nav[m_navCurrent].kind == kNavSendsCommand)
            onCommand(m_nav[m_navCurrent].id);
        return true;
    default:
        // A letter or digit typed on the page starts a search with it.
        if (!event->text().isEmpty() && event->text().front().isLetterOrNumber()) {
            // The typed character goes along, so that an opener can begin the search with it.
            openBox(event->text());
            return true;
        }
        return false;
    }
}

// A tap or Tab gives a button the keyboard focus. That button becomes the
// navigator's current entry, so Enter (which the page answers for the
// navigator) and Space (which the focused button answers) open the same
// page; the highlight leaves any other button and everything is drawn again.
void CStartDlg::buttonFocused(int id) {
    // An id the navigator does not know gives -1 and leaves the highlight where it is; the repaint
    // below happens all the same.
    const int index = navIndexOf(id);
    if (index >= 0 && index != m_navCurrent) {
        setFocusLookOn(m_navCurrent, false);
        m_navPrevious = m_navCurrent;
        m_navCurrent = index;
    }
    for (const QPointer<CGrButton>& b : std::as_const(m_buttons)) {
        if (b)
            b->update();
    }
    update();
}

// --- commands --------------------------------------------------------------------

bool CStartDlg::onCommand(int id) {
    switch (id) {
    case ID_START_RUBRICATOR:
    case ID_START_CITYINFO:
    case ID_START_SEARCH:
        openPage(id);
        return true;
    case ID_START_FAVOURITES:
    case ID_START_HISTORY:
        openList(id);
        return true;
    default:
        // Tells the caller that the command is not one of this page's buttons.
        return false;
    }
}

void CStartDlg::openPage(int id) {
    // The highlight moves before the page is left, so on return it marks the button that was used.
    moveHighlight(navIndexOf(id));
    // The search page is the fallback for other ids, which holds because onCommand() passes just
    // three ids to this method. A new page button needs a branch here as well as a case there.
    const int target = id == ID_START_RUBRICATOR ? PageIds::kRubricator
                       : id == ID_START_CITYINFO ? PageIds::kCityInfo
                                                 : PageIds::kSearch;
    navigator().showPage(target, this);
}

void CStartDlg::openList(int id) {
    moveHighlight(navIndexOf(id));
    const GridMode mode = id == ID_START_FAVOURITES ? GridMode::Favourites : GridMode::History;
    if (m_listOpener) {
        m_listOpener(this, mode);
        // Without this return the list would be opened a second time through the navigator.
        return;
    }
    navigator().showList(id == ID_START_FAVOURITES ? CListQuery::favourites()
                                                   : CListQuery::history(),
                         0, mode, this);
}
