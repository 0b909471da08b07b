/*
 * Shows one organisation's card as a page: loads it, places live buttons and a note editor over
 * the drawn sheet, and acts on taps, commands and scrolling. openFilial() records which card is
 * wanted and switches pages; onCreate() then loads it into m_data, and m_sheet wraps, arranges and
 * draws that data. Scrolling and the input panel change offsets that drawing, control placement
 * and tap testing share through sheetOffset(). Rating and note edits stay in memory until
 * askSave() or saveUnasked() writes them, and actions that lead away from the card go through
 * askSave() first.
 */
#include "card/InfoDlg.h"

#include "card/CardIds.h"
#include "card/CardNoteEdit.h"
#include "cardmodel/ContactShare.h"
#include "controls/GrButton.h"
#include "controls/GrButtonPhone.h"
#include "controls/GrButtonSpin.h"
#include "data/Database.h"
#include "data/LocalEdits.h"
#include "listing/Favourites.h"
#include "listing/ListModel.h"
#include "listing/ListQuery.h"
#include "listing/ListState.h"
#include "platform/AppFonts.h"
#include "platform/Display.h"
#include "platform/InputPanel.h"
#include "platform/Launcher.h"
#include "platform/MessageBox.h"
#include "platform/Pictures.h"
#include "platform/SaveDialog.h"
#include "platform/WaitCursor.h"
#include "shell/CommandIds.h"
#include "shell/Navigator.h"
#include "shell/PageHost.h"
#include "text/CardUrls.h"
#include "text/DbTexts.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScrollBar>
#include <QWheelEvent>
#include <cstdio>

using namespace CardIds;

namespace {
const QString kCaption = QStringLiteral("Информация");
const QString kMapCaption = QStringLiteral("Google Карты ™");
// The map drawn from the directory's own street map names no web service.
const QString kOwnMapCaption = QStringLiteral("Карта");
const QString kSaveQuestion = QStringLiteral("Сохранить изменения?");
} // namespace

CInfoDlg::CInfoDlg(IPageHost& host, INavigator& navigator, QObject* parent)
    : CPage(host, navigator, QStringLiteral("cardPage"), parent) {
    // The offset moves against the scroll position: going from 0 to 30 takes m_offset from 0 to
    // -30, which draws the sheet 30 pixels higher. The controls are separate widgets and have to
    // be moved along with it.
    connect(&m_scroller, &CScrolledSheet::scrolled, this, [this](int position, int old) {
        m_offset -= position - old;
        placeControls();
        update();
    });
}

// --- opening -----------------------------------------------------------------

void CInfoDlg::openFilial(int filialId, Vip vip) {
    // The id and vip must be set before the page switch, because load() reads the card to show
    // from these two members. The history entry lets the same page object find this card again
    // after a list opened from it has shown other cards.
    m_filialId = filialId;
    m_vip = vip;
    m_history.append({vip, filialId});
    setReturnPage(navigator().page(PageIds::kList));
    navigator().switchPage(navigator().currentPage(), this);
}

// Reads the newest entry without removing it; onBack() removes it when the card is left for good.
// With an empty history the current id and vip stay as they are.
void CInfoDlg::restoreFromHistory() {
    if (m_history.isEmpty())
        return;
    m_filialId = m_history.last().filialId;
    m_vip = m_history.last().vip;
}

void CInfoDlg::clearHistory() {
    m_history.clear();
}

void CInfoDlg::onCreate() {
    load();
}

CPage::Chrome CInfoDlg::chrome() const {
    return {menuId(), kCaption, true};
}

// Follows the favourite flag in m_data, so that flag has to be up to date before the menu is
// loaded again, as setFavourite() does.
int CInfoDlg::menuId() const {
    return m_data.inFavourites() ? CommandIds::kMenuCardFavourite : CommandIds::kMenuCard;
}

// With m_loaded false, painting, taps, panel notices and saveUnasked() all return early until
// load() has run again.
void CInfoDlg::onDestroy() {
    m_loaded = false;
    m_panelUp = false;
    m_panelShift = 0;
}

// The order matters: the data is read first, the layout is chosen for the window's present
// orientation, wrap() breaks the texts for that layout and arrange() places the resulting lines.
// Controls are created only then, since they need the data's phones and rubrics and the layout's
// picture numbers. resetScroll() comes last because it also puts the controls in their places.
void CInfoDlg::load() {
    CWaitCursor wait;
    m_data.load(host().db(), m_filialId, m_vip);
    m_ratingsChanged = false;
    m_sheet.resetOrgNoteWindow();
    m_offset = 0;
    m_panelShift = 0;
    m_panelUp = false;
    m_loaded = true;
    m_sheet.setLayout(CCardLayout::make(host().scale(), CDisplay::isLandscape(window()->size())));
    m_sheet.setMetroIcon(CPictures::loadMasked(m_sheet.layout().bmpMetro, m_sheet.layout().s));
    m_sheet.wrap(m_data);
    m_sheet.arrange(m_data);
    // A card that did not read offers nothing to press or edit.
    if (m_data.readFailure().ok()) {
        createControls();
        nameControls();
    }
    m_areaFocus = -1;
    watchKeys();
    resetScroll();
}

// Used when the window turns. The data and the existing controls are kept, so typed text and
// changed ratings survive; only lines, places and scroll are worked out anew, and the card returns
// to its top.
void CInfoDlg::layOut(bool landscape) {
    m_sheet.setLayout(CCardLayout::make(host().scale(), landscape));
    m_sheet.wrap(m_data);
    m_sheet.arrange(m_data);
    m_offset = 0;
    resetScroll();
}

// --- controls ----------------------------------------------------------------

QImage CInfoDlg::withFocusedFrame(const QImage& strip, int scale) {
    if (strip.isNull())
        return strip;
    // Normal and pressed as drawn, then the normal picture again with a
    // border in the highlight colour, as wide as the card's focus frame.
    const int frame = strip.width() / 2;
    // The result is half as wide again as the strip. For example, an 80 by 20 strip has frames 40
    // wide and gives a 120 by 20 image, with the focused frame starting at x = 80.
    QImage out(frame * 3, strip.height(), strip.format());
    QPainter p(&out);
    p.drawImage(0, 0, strip);
    p.drawImage(2 * frame, 0, strip, 0, 0, frame, strip.height());
    const int width = 2 * scale;
    // The border is inset by one scale unit on each side. With frames 40 by 20 and scale 2, inner
    // is 36 by 16 at (82, 2).
    const QRect inner(2 * frame + scale, scale, frame - 2 * scale, strip.height() - 2 * scale);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QApplication::palette().color(QPalette::Active, QPalette::Highlight), width));
    p.setBrush(Qt::NoBrush);
    // A pen draws centred on its path, so the path is pulled in by half the pen width to keep the
    // whole stroke within inner. At scale 2 the pen is 4 wide and the path moves in by 2 on every
    // side.
    p.drawRoundedRect(QRectF(inner).adjusted(width / 2.0, width / 2.0, -width / 2.0, -width / 2.0),
                      4 * scale, 4 * scale);
    return out;
}

// The pictures used here hold two frames side by side, normal and pressed. The button passed in is
// returned, so callers can create, set up and store it in one expression.
CGrButton* CInfoDlg::makeButton(CGrButton* button, const QString& name, int pictureId) {
    button->setObjectName(name);
    button->setPictureStrip(pictureId, 2, m_sheet.layout().s);
    button->setOptions(CGrButton::Option::SizeToFrame, CGrButton::Option::SizeToFrame);
    button->show();
    return button;
}

// Run by load() after the sheet is arranged, and only for a card that was read. Buttons are made
// here without positions; placeControls() gives them their rectangles and hides those that have
// none.
void CInfoDlg::createControls() {
    QWidget* w = window();
    const CCardLayout& l = m_sheet.layout();

    m_scroller.createBar(w, QStringLiteral("cardScroll"))->show();

    if (VipRules::isAboveOrdinary(m_vip)) {
        m_orgUp = makeButton(new CGrButton(QString(), {}, w, ID_ORG_NOTE_UP),
                             QStringLiteral("cardOrgNoteUp"), l.bmpOrgUp);
        m_orgDown = makeButton(new CGrButton(QString(), {}, w, ID_ORG_NOTE_DOWN),
                               QStringLiteral("cardOrgNoteDown"), l.bmpOrgDown);
    }
    if (m_data.showsMapButton()) {
        m_map = makeButton(new CGrButton(QString(), {}, w, ID_MAP), QStringLiteral("cardMap"),
                           l.bmpMap);
        // The map button fills its caption cell to the sheet's left edge, with
        // no room around it for the focus frame: it shows the focus itself.
        m_map->setPictureStrip(withFocusedFrame(CPictures::load(l.bmpMap, l.s), l.s), 3);
    }
    // List order ties the pieces together: entry i here is phone i of the card, carries the id
    // ID_DIAL_BASE + i and is placed at dialRects()[i].
    m_dial.clear();
    for (int i = 0; i < m_data.m_phones.size(); ++i)
        m_dial << makeButton(new CGrButtonPhone(QString(), {}, w, ID_DIAL_BASE + i),
                             QStringLiteral("cardDial%1").arg(i), l.bmpDial);

    m_minus.clear();
    m_plus.clear();
    // The rating hooks reach the card's data by rubric index. Both check the range, so an index
    // outside the card's rubrics reads as 0 and writes nothing.
    const auto get = [this](int k) {
        return k >= 0 && k < m_data.m_rubrics.size() ? m_data.m_rubrics[k].rating : 0;
    };
    const auto set = [this](int k, int rating) {
        if (k < 0 || k >= m_data.m_rubrics.size())
            return;
        m_data.m_rubrics[k].rating = rating;
        // The flag is raised by the write itself, not by comparing with the loaded rating, so a
        // rating moved up and back down again still counts as changed for askSave().
        m_ratingsChanged = true;
        update();
    };
    for (int i = 0; i < m_data.m_rubrics.size(); ++i) {
        auto* minus = new CGrButtonSpin(QString(), {}, w, CGrButtonSpin::minusId(i));
        auto* plus = new CGrButtonSpin(QString(), {}, w, CGrButtonSpin::plusId(i));
        minus->setRatingHooks(get, set);
        plus->setRatingHooks(get, set);
        m_minus << makeButton(minus, QStringLiteral("cardRatingMinus%1").arg(i), l.bmpMinus);
        m_plus << makeButton(plus, QStringLiteral("cardRatingPlus%1").arg(i), l.bmpPlus);
    }

    auto* note = new CCardNoteEdit(w);
    note->setObjectName(QStringLiteral("cardNote"));
    note->setPlainText(m_data.m_note);
    // Read back from the editor instead of taken from m_note, because a text editor may normalise
    // what it is given, line ends for example. Comparing with the original string could then
    // report an edit nobody made.
    m_loadedNote = note->toPlainText();
    // The input panel follows the note's focus: up when the editor gains it, down when it loses
    // it. A host without a panel returns null and nothing happens.
    connect(note, &CCardNoteEdit::focusChanged, this, [this](bool in) {
        if (CInputPanel* panel = host().inputPanel())
            in ? panel->raisePanel() : panel->lowerPanel();
    });
    note->show();
    m_noteEdit = note;
}

// Has to run after every change of the offset or the arrangement, since the widgets do not move
// with the painted sheet. An empty rectangle hides its button.
void CInfoDlg::placeControls() {
    const int dy = sheetOffset();
    const auto place = [dy](CGrButton* b, const QRect& r) {
        // Not every card has the organisation-note and map buttons, so a null pointer is expected
        // here.
        if (!b)
            return;
        b->setVisible(!r.isEmpty());
        if (!r.isEmpty())
            b->setGeometry(r.translated(0, dy));
    };
    // The arrows appear only when the organisation note has more lines than its window shows: with
    // three lines or fewer they get an empty rectangle and are hidden.
    place(m_orgUp, m_sheet.orgNoteScrolls() ? m_sheet.orgUpRect() : QRect());
    place(m_orgDown, m_sheet.orgNoteScrolls() ? m_sheet.orgDownRect() : QRect());
    place(m_map, m_sheet.mapRect());
    for (int i = 0; i < m_dial.size(); ++i)
        place(m_dial[i], m_sheet.dialRects().value(i));
    for (int i = 0; i < m_minus.size(); ++i) {
        place(m_minus[i], m_sheet.minusRects().value(i));
        place(m_plus[i], m_sheet.plusRects().value(i));
    }
    if (m_noteEdit)
        m_noteEdit->setGeometry(m_sheet.noteRect().translated(0, dy));
}

// --- scrolling ---------------------------------------------------------------

void CInfoDlg::resetScroll() {
    const CCardLayout& l = m_sheet.layout();
    // With the panel up, the visible page shrinks by panelShift and the position starts at
    // panelShift. For a page of 268 and a shift of 80, that gives a page of 188 at position 80;
    // with the panel down it is 268 at 0.
    m_scroller.reset(m_sheet.bottom(), l.scrollPage - (m_panelUp ? l.panelShift : 0),
                     m_panelUp ? l.panelShift : 0);
    QRect r = l.scrollBar;
    if (m_panelUp)
        r.setHeight(l.panelScrollHeight);
    m_scroller.showOnBar(r);
    placeControls();
    update();
}

void CInfoDlg::wheel(QWheelEvent* event) {
    m_scroller.wheel(event);
}

void CInfoDlg::inputPanelChanged(bool up) {
    // A repeated notice must be ignored, because the page length is changed relative to its
    // present value: taking panelShift off twice would leave the page too short.
    if (up == m_panelUp || !m_loaded)
        return;
    const CCardLayout& l = m_sheet.layout();
    m_panelUp = up;
    const CCardScroll& now = m_scroller.scroll();
    if (up) {
        // The push over the keyboard is kept in m_panelShift, apart from m_offset, while the
        // scroll position includes it. With a shift of 80 at position 100, m_offset stays -100,
        // m_panelShift becomes -80 and the position becomes 180.
        m_panelShift = -l.panelShift;
        m_scroller.reset(now.maximum(), now.page() - l.panelShift, now.position() + l.panelShift);
    } else {
        m_panelShift = 0;
        // Lowering the panel returns the card to its top instead of to the earlier position, so
        // the offset and the scroll position are both set to 0.
        m_offset = 0;
        m_scroller.reset(now.maximum(), now.page() + l.panelShift, 0);
    }
    QRect r = l.scrollBar;
    if (up)
        r.setHeight(l.panelScrollHeight);
    // The sheet pushed up over the keyboard may stand past its last position.
    m_scroller.showOnBar(r, true);
    placeControls();
    update();
}

// --- drawing -----------------------------------------------------------------

void CInfoDlg::resized() {
    // The two orientations are known to differ here, so negating the layout's flag gives the
    // window's present one.
    if (m_loaded && CDisplay::isLandscape(window()->size()) != m_sheet.layout().landscape)
        layOut(!m_sheet.layout().landscape);
    update();
}

QString CInfoDlg::failureText() const {
    // In the words of a list that failed to read.
    const CDbStatus& failure = m_data.readFailure();
    return failure.ok() ? QString() : CReadTexts::searchFailed(failure);
}

void CInfoDlg::paint(QPainter& painter) {
    if (!m_loaded)
        return;
    // A turn noticed at the paint lays the card out again first.
    if (CDisplay::isLandscape(window()->size()) != m_sheet.layout().landscape)
        layOut(!m_sheet.layout().landscape);
    // A failed read replaces the whole sheet with its message. load() created no controls for such
    // a card, so nothing stands over the text.
    if (const QString failure = failureText(); !failure.isEmpty()) {
        const int s = m_sheet.layout().s;
        const int margin = m_sheet.layout().margin * s;
        painter.setFont(CAppFonts::tahoma(12 * s));
        painter.setPen(Qt::black);
        painter.drawText(window()->rect().adjusted(margin, margin, -margin, -margin),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, failure);
        return;
    }
    m_sheet.paint(painter, m_data, sheetOffset());
    nameControls();
    paintFocus(painter);
}

// --- taps and commands ---------------------------------------------------------

void CInfoDlg::mousePress(QMouseEvent* event) {
    if (!m_loaded)
        return;
    if (m_areaFocus >= 0) {
        m_areaFocus = -1;
        update();
    }
    // From window to sheet co-ordinates: with the sheet drawn at -120, a tap at y = 50 falls on y
    // = 170 of the sheet.
    tapAt(event->position().toPoint() - QPoint(0, sheetOffset()));
}

void CInfoDlg::tapAt(const QPoint& pt) {
    act(m_sheet.hitTest(m_data, pt));
}

// The indexes are used unchecked, so a hit must come from the same m_data that is loaded now.
void CInfoDlg::act(const CCardSheet::Hit& hit) {
    switch (hit.kind) {
    case CCardSheet::HitSite:
        CLauncher::open(CCardUrls::site(m_data.m_site));
        break;
    case CCardSheet::HitMail:
        CLauncher::open(CCardUrls::mail(m_data.m_mail));
        break;
    case CCardSheet::HitRubric:
        openList(CListQuery::rubric(m_data.m_rubrics[hit.index].id), 1);
        break;
    case CCardSheet::HitSubrubric:
        openList(CListQuery::subrubric(m_data.m_rubrics[hit.index].subrubrics[hit.subIndex].id), 1);
        break;
    case CCardSheet::HitBrand:
        // A brand is looked up through the sub-rubric query, with the brand's own id.
        openList(CListQuery::subrubric(m_data.m_brands[hit.index].id), 1);
        break;
    case CCardSheet::HitKeyword:
        openList(CListQuery::keyword(m_data.m_keywords[hit.index].id), 0);
        break;
    case CCardSheet::HitNone:
        break;
    }
}

void CInfoDlg::openList(const CListQuery& query, int ratingAvailable) {
    // A Cancel, or a save that failed, keeps the user on the card with the edits still in place.
    if (!askSave())
        return;
    navigator().showList(query, ratingAvailable, GridMode::List, this);
}

// Returns true for every id that belongs to the card, even if nothing came of it, and false for
// the rest. The two id ranges are tested before the single commands.
bool CInfoDlg::onCommand(int id) {
    if (id >= ID_DIAL_BASE && id <= ID_DIAL_LAST) {
        // Only a telephone the card has is ever dialled.
        const int i = id - ID_DIAL_BASE;
        // On a card with two phones, ID_DIAL_BASE + 1 dials the second, while ID_DIAL_BASE + 2
        // does nothing but still counts as handled.
        if (i < m_data.m_phones.size())
            CLauncher::dial(window(), CCardUrls::telephone(m_data.m_phones[i]));
        return true;
    }
    if (id >= ID_RATING_MINUS_BASE && id <= ID_RATING_LAST)
        return true; // the button itself moves the rating after its click
    switch (id) {
    case ID_ORG_NOTE_UP:
        if (m_sheet.orgNoteUp())
            update();
        return true;
    case ID_ORG_NOTE_DOWN:
        if (m_sheet.orgNoteDown())
            update();
        return true;
    case ID_MAP:
        showMap();
        return true;
    case CommandIds::ID_ADD_FAVOURITE:
        setFavourite(true);
        return true;
    case CommandIds::ID_REMOVE_FAVOURITE:
        setFavourite(false);
        return true;
    case CommandIds::ID_COPY_CONTACT:
    case CommandIds::ID_SAVE_VCARD:
    case CommandIds::ID_OPEN_OTHER_MAP:
        share(id);
        return true;
    default:
        return false;
    }
}

// The database is written first, and the flag, menu and list follow only on success. The flag must
// change before loadMenuBar(), because menuId() chooses the menu from it.
void CInfoDlg::setFavourite(bool in) {
    CDatabase& db = host().db();
    const CDbStatus written = in ? CFavourites::addFromCard(db, m_filialId, VipRules::number(m_vip))
                                 : CFavourites::remove(db, m_filialId);
    if (!written.ok()) {
        // The menu keeps offering what is still true of the stored list.
        CMessageBox::show(window(),
                          in ? CWriteTexts::favouriteNotAdded(written)
                             : CWriteTexts::favouriteNotRemoved(written),
                          IMessageBox::Exclamation);
        return;
    }
    m_data.setInFavourites(in);
    host().loadMenuBar(menuId());
    host().listModel().announceFavouritesChanged();
}

void CInfoDlg::showMap() {
    if (!askSave())
        return;
    // The window title changes only for the time of the map dialog and is put back when the call
    // returns. If no dialog function is set, the card simply stays.
    host().setTitle(m_data.hasMap() ? kOwnMapCaption : kMapCaption);
    if (m_mapDialog)
        m_mapDialog(window(), m_filialId, m_data.m_summary);
    host().setTitle(kCaption);
}

// --- leaving -------------------------------------------------------------------

bool CInfoDlg::noteEdited() const {
    return m_noteEdit && m_noteEdit->toPlainText() != m_loadedNote;
}

QString CInfoDlg::noteToSave() const {
    // The text is cut only on its way to storage; noteEdited() compares the full text in the
    // editor.
    return m_noteEdit ? CLocalEdits::cutNote(m_noteEdit->toPlainText()) : QString();
}

// Returns true when the caller may go on: nothing was edited, the edits were saved, or the user
// chose No. Cancel and a failed save return false, and callers must then stay on the card.
bool CInfoDlg::askSave() {
    const bool noteChanged = noteEdited();
    if (!noteChanged && !m_ratingsChanged)
        return true;
    switch (CMessageBox::show(window(), kSaveQuestion, IMessageBox::Question,
                              IMessageBox::YesNoCancel)) {
    case IMessageBox::Cancel:
        return false;
    case IMessageBox::Yes: {
        const CDbStatus saved = save(m_ratingsChanged, noteChanged, noteToSave());
        if (saved.ok())
            return true;
        // Nothing was stored; the edits stay on the card for another try.
        CMessageBox::show(window(), CWriteTexts::notSaved(saved), IMessageBox::Exclamation);
        return false;
    }
    default:
        return true;
    }
}

// Gathers the wanted parts in one CLocalEdits and commits them together, so ratings and note share
// a single result. Only the parts asked for are handed over.
CDbStatus CInfoDlg::save(bool ratings, bool note, const QString& noteText) {
    CLocalEdits edits(host().db());
    if (ratings) {
        QList<CLocalEdits::Rating> rated;
        // Every rubric goes in with its current rating and the ids of its sub-rubrics, not just
        // the ones that were changed; m_ratingsChanged does not tell which they are.
        for (const CRubrika& r : m_data.m_rubrics) {
            CLocalEdits::Rating x{r.id, r.rating, {}};
            for (const CCardEntry& sub : r.subrubrics)
                x.subrubricIds << sub.id;
            rated << x;
        }
        QList<int> brands;
        for (const CCardEntry& b : m_data.m_brands)
            brands << b.id;
        edits.saveRatings(m_filialId, rated, brands);
    }
    if (note)
        edits.saveNote(m_filialId, noteText);
    return edits.commit();
}

// Does the work of a Yes in askSave() without the question. A card that is not loaded or has no
// edits is left alone.
void CInfoDlg::saveUnasked() {
    if (!m_loaded || (!noteEdited() && !m_ratingsChanged))
        return;
    const CDbStatus saved = save(m_ratingsChanged, noteEdited(), noteToSave());
    // Nobody is there to read a message box while the program is ended.
    if (!saved.ok())
        std::fprintf(stderr, "zorvik: %s\n", CWriteTexts::notSaved(saved).toUtf8().constData());
}

bool CInfoDlg::confirmLeave() {
    return askSave();
}

void CInfoDlg::onBack() {
    if (!askSave())
        return;
    // A card without a return page falls back to the list page.
    CPage* target = returnPage() ? returnPage() : navigator().page(PageIds::kList);
    {
        // The inner block ends the wait cursor's life before the pages are switched.
        CWaitCursor wait;
        // Going back to a list shows the list the card was opened from, not
        // one opened from this card (a keyword or rubric list).
        target->restoreOnReturn(PageIds::kCard);
        // This card's entry goes now, so the last one left is the card opened before it, which
        // restoreOnReturn() will pick up if the user goes back that far.
        if (!m_history.isEmpty())
            m_history.removeLast();
    }
    navigator().switchPage(this, target);
}

// Only the id and vip are set again here; the card itself is read by load() when the page is
// created.
void CInfoDlg::restoreOnReturn(int) {
    restoreFromHistory();
}

// The card's Меню: its contact to the clipboard, to a vCard file, or its
// place to another map program.
void CInfoDlg::share(int command) {
    // A card that failed to read, or has no valid id, has nothing to share, so the command is
    // dropped without a message.
    if (!m_data.readFailure().ok() || m_data.filialId() < 0)
        return;
    // Copying needs no map place, so it is finished before the database is asked for one.
    if (command == CommandIds::ID_COPY_CONTACT) {
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(CContactShare::text(m_data));
        return;
    }
    // There are two separate outcomes to check: the read may fail, or it may succeed and find no
    // place. The first stops both remaining commands; the second stops only the map, as the vCard
    // is written without a place.
    const CDbValue<std::optional<CContactShare::Place>> place =
        CContactShare::place(host().db(), m_data.filialId());
    if (!place.ok()) {
        CMessageBox::show(window(),
                          QStringLiteral("Место на карте не прочитано: ") +
                              CReadTexts::cause(place.status()),
                          IMessageBox::Exclamation);
        return;
    }
    if (command == CommandIds::ID_OPEN_OTHER_MAP) {
        if (!place.value()) {
            CMessageBox::show(window(), QStringLiteral("У этой организации нет места на карте"),
                              IMessageBox::Exclamation);
            return;
        }
        CLauncher::open(QUrl(CContactShare::geoUri(*place.value(), m_data.m_displayName)));
        return;
    }
    QString suggested = m_data.m_displayName.simplified();
    // Characters that file names may not contain on common systems become underscores: a name like
    // A/B "C" is suggested as A_B _C_.vcf.
    suggested.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral("_"));
    const QString path = CSaveDialog::current().saveFileName(
        window(), QStringLiteral("Сохранить vCard"), suggested + QStringLiteral(".vcf"),
        QStringLiteral("vCard (*.vcf)"));
    // An empty path means no file was chosen, so leaving quietly is right.
    if (path.isEmpty())
        return;
    QSaveFile file(path);
    const QByteArray card = CContactShare::vcard(m_data, place.value());
    // QSaveFile replaces the target only in commit(), so if opening, writing or committing fails,
    // an existing file of that name keeps its contents. A short write counts as a failure too.
    if (!file.open(QIODevice::WriteOnly) || file.write(card) != card.size() || !file.commit())
        CMessageBox::show(window(), QStringLiteral("Файл не сохранён: %1").arg(file.errorString()),
                          IMessageBox::Exclamation);
}
