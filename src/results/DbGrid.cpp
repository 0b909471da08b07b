#include "results/DbGrid.h"

#include "controls/PictureResources.h"
#include "data/Database.h"
#include "listing/DbZapis.h"
#include "listing/Favourites.h"
#include "listing/ListModel.h"
#include "platform/AppFonts.h"
#include "platform/TapAndHold.h"
#include "results/DbGridHeader.h"
#include "results/DbGridMenu.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

namespace {

// The handheld's scroll bar has the width the layout gives it, not the
// desktop style's.
class CGridScrollBar : public QScrollBar {
public:
    CGridScrollBar(int width, QWidget* parent) : QScrollBar(Qt::Vertical, parent), m_width(width) {}
    void setBarWidth(int width) {
        m_width = width;
        updateGeometry();
    }
    QSize sizeHint() const override { return {m_width, QScrollBar::sizeHint().height()}; }

private:
    int m_width;
};

} // namespace

CDbGrid::CDbGrid(CDatabase& db, CListModel& model, const CListLayout& layout, QWidget* parent)
    : QAbstractScrollArea(parent), m_db(db), m_model(model), m_painter(model.rows(), layout) {
    CPictureResources::init();
    CAccessibleParts::install();
    setObjectName(QStringLiteral("listGrid"));
    setAccessibleName(QStringLiteral("Список"));
    setFocusPolicy(Qt::StrongFocus);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* bar = new CGridScrollBar(layout.scrollBarWidth, this);
    bar->setObjectName(QStringLiteral("listGridScroll"));
    setVerticalScrollBar(bar);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    m_header = new CDbGridHeader(m_painter, this);
    auto* hold = new CTapAndHold(viewport());
    connect(hold, &CTapAndHold::held, this, &CDbGrid::openContextMenu);
    applyLayout(layout);
}

CDbGrid::~CDbGrid() {
    delete m_menu;
}

void CDbGrid::applyLayout(const CListLayout& layout) {
    m_painter.setLayout(layout);
    setGeometry(layout.gridRect);
    setLineWidth(layout.frameWidth);
    setFont(CAppFonts::tahoma(layout.gridFontPx));
    setViewportMargins(0, layout.firstRowTop, 0, 0);
    static_cast<CGridScrollBar*>(verticalScrollBar())->setBarWidth(layout.scrollBarWidth);
    updateScrollRange();
    placeHeader();
    viewport()->update();
}

void CDbGrid::setItemCount(int count) {
    m_count = qMax(0, count);
    if (m_selected >= m_count)
        m_selected = -1;
    updateScrollRange();
    viewport()->update();
    CAccessibleParts::notifyChanged(this);
}

void CDbGrid::setColumnWidths(int col0Width, int col1Width, bool ratingShown) {
    m_painter.setColumns(col0Width, col1Width, ratingShown);
    m_header->update();
    viewport()->update();
}

void CDbGrid::updateScrollRange() {
    const int full = listLayout().fullRows();
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, qMax(0, m_count - full));
    bar->setPageStep(full);
    bar->setSingleStep(1);
}

void CDbGrid::placeHeader() {
    const QRect vp = viewport()->geometry();
    m_header->setGeometry(vp.left(), vp.top() - listLayout().firstRowTop, vp.width(),
                          listLayout().firstRowTop);
}

int CDbGrid::topIndex() const {
    return verticalScrollBar()->value();
}

void CDbGrid::setTopIndex(int index) {
    verticalScrollBar()->setValue(index);
}

void CDbGrid::selectRow(int row, bool scrollIntoView) {
    if (row < 0 || row >= m_count)
        return;
    m_selected = row;
    if (scrollIntoView)
        ensureVisible(row);
    viewport()->update();
    CAccessibleParts::notifyFocus(this, row);
}

void CDbGrid::ensureVisible(int row) {
    const int full = listLayout().fullRows();
    if (row < topIndex())
        setTopIndex(row);
    else if (row >= topIndex() + full)
        setTopIndex(row - full + 1);
}

int CDbGrid::rowAt(const QPoint& pos) const {
    if (pos.y() < 0 || pos.x() < 0 || pos.x() >= m_painter.columnsWidth())
        return -1;
    const int row = topIndex() + pos.y() / listLayout().rowPitch;
    return row < m_count ? row : -1;
}

QRect CDbGrid::rowRect(int row) const {
    const int pitch = listLayout().rowPitch;
    return QRect(0, (row - topIndex()) * pitch, m_painter.columnsWidth(), pitch);
}

// --- painting --------------------------------------------------------------------

void CDbGrid::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), Qt::white);
    // The painter works in the control's client co-ordinates, whose rows
    // start below the header.
    p.translate(0, -listLayout().firstRowTop);
    const int top = topIndex();
    m_painter.paintStripes(p, top, m_count);
    const int pitch = listLayout().rowPitch;
    const bool focused = ownsFocus();
    for (int k = 0; top + k < m_count && k * pitch < viewport()->height(); ++k)
        m_painter.paintRow(p, top + k, k, focused && top + k == m_selected);
    if (m_count == 0 && !m_emptyText.isEmpty()) {
        p.resetTransform();
        p.setFont(CAppFonts::tahoma(listLayout().gridFontPx));
        p.setPen(Qt::black);
        const int margin = listLayout().rowPitch / 4;
        p.drawText(viewport()->rect().adjusted(margin, margin, -margin, -margin),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_emptyText);
    }
    if (m_model.rows().size() != m_count)
        emit rowsChanged();
}

void CDbGrid::setEmptyText(const QString& text) {
    m_emptyText = text;
    viewport()->update();
}

void CDbGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    placeHeader();
}

bool CDbGrid::viewportEvent(QEvent* event) {
    // The scroll bar coming or going resizes the viewport; the header
    // follows its width.
    if (event->type() == QEvent::Resize)
        placeHeader();
    return QAbstractScrollArea::viewportEvent(event);
}

void CDbGrid::scrollContentsBy(int, int) {
    viewport()->update();
}

// --- input -----------------------------------------------------------------------

void CDbGrid::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    m_pressRow = -1;
    if (event->button() != Qt::LeftButton)
        return;
    const int row = rowAt(event->position().toPoint());
    if (row >= 0) {
        m_selected = row;
        m_pressRow = row;
        viewport()->update();
        CAccessibleParts::notifyFocus(this, row);
    }
}

void CDbGrid::mouseReleaseEvent(QMouseEvent* event) {
    const int pressed = m_pressRow;
    m_pressRow = -1;
    if (event->button() == Qt::LeftButton && pressed >= 0 &&
        rowAt(event->position().toPoint()) == pressed)
        emit openRequested();
}

void CDbGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rowAt(event->position().toPoint()) >= 0)
        emit openRequested();
}

bool CDbGrid::event(QEvent* event) {
    // The row's menu keys belong to the row while one is selected, ahead
    // of the window's own menu key.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isMenuKey(key) && m_selected >= 0) {
            key->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void CDbGrid::keyPressEvent(QKeyEvent* event) {
    if (isMenuKey(event)) {
        if (!openContextMenuByKey())
            event->ignore();
        return;
    }
    const int full = listLayout().fullRows();
    int row = m_selected;
    switch (event->key()) {
    case Qt::Key_Up:
        row = row < 0 ? 0 : row - 1;
        break;
    case Qt::Key_Down:
        row = row < 0 ? 0 : row + 1;
        break;
    case Qt::Key_PageUp:
        row = qMax(0, row - full);
        break;
    case Qt::Key_PageDown:
        row = qMin(m_count - 1, row + full);
        break;
    case Qt::Key_Home:
        row = 0;
        break;
    case Qt::Key_End:
        row = m_count - 1;
        break;
    default:
        // Enter and the rest belong to the page.
        event->ignore();
        return;
    }
    selectRow(qBound(0, row, m_count - 1), true);
}

bool CDbGrid::ownsFocus() const {
    // The grid is the focus widget of the main window whether or not the
    // platform has made that window active yet. The platform's activation
    // reaches the program at a time of its own, before or after the first
    // paint of a newly opened list; the highlight must not depend on it.
    const QWidget* top = window();
    return hasFocus() || (top && top->focusWidget() == this);
}

void CDbGrid::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
    // The reader lands on the highlighted row, not on the bare list.
    if (m_selected >= 0)
        CAccessibleParts::notifyFocus(this, m_selected);
}

void CDbGrid::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// --- context menu and favourites ---------------------------------------------------

QMenu* CDbGrid::contextMenu() const {
    return m_menu.data();
}

CDbGridMenu::Choice CDbGrid::sortChoice() const {
    const CListState& state = m_model.state();
    CDbGridMenu::Choice choice;
    choice.gridMode = state.m_gridMode;
    choice.sortBits = state.m_sortBits;
    choice.ratingShown = m_painter.ratingShown();
    if (!choice.ratingShown)
        choice.ratingWhyNot = state.m_ratingAvailable == 1 ? QStringLiteral("скрыт в настройках")
                                                           : QStringLiteral("только в рубриках");
    // A directory without stations has nothing to order by; one whose
    // stations cannot be counted keeps the order offered, and the list
    // read along it says what failed.
    if (m_db.readInt("select count(*) from metro_sprav;").valueOr(1) == 0)
        choice.metroWhyNot = QStringLiteral("нет станций");
    return choice;
}

void CDbGrid::openContextMenu(const QPoint& pos) {
    if (m_count == 0)
        return;
    const int row = rowAt(pos);
    if (row < 0)
        return;
    const CDbZapis* z = m_model.rows().at(row);
    if (!z)
        return;
    m_currentFilialId = z->filialId();
    m_currentVip = z->vip();
    selectRow(row);

    CListState& state = m_model.state();
    CDbGridMenu::Choice choice = sortChoice();
    // Unknown when the read fails: the menu then offers the add, which
    // leaves a filial already there as it is and reports its own write.
    choice.isFavourite = state.m_gridMode != GridMode::Favourites &&
                         CFavourites::isFavourite(m_db, m_currentFilialId).valueOr(false);
    state.m_currentFilialId = m_currentFilialId;

    delete m_menu;
    m_menu = CDbGridMenu::build(choice, this);
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_menu, &QMenu::triggered, this,
            [this](QAction* action) { emit command(action->data().toInt()); });
    m_menu->popup(insideScreen(viewport()->mapToGlobal(pos), m_menu->sizeHint()));
}

// The menu stays on the device screen: moved left where it would run past
// its right edge, and opened upwards where it would run past its bottom.
QPoint CDbGrid::insideScreen(QPoint at, const QSize& size) const {
    const QRect screen(window()->mapToGlobal(QPoint(0, 0)), window()->size());
    at.setX(qMax(screen.left(), qMin(at.x(), screen.right() + 1 - size.width())));
    if (at.y() + size.height() > screen.bottom() + 1)
        at.setY(qMax(screen.top(), at.y() - size.height()));
    return at;
}

bool CDbGrid::openContextMenuByKey() {
    if (m_selected < 0 || m_selected >= m_count)
        return false;
    ensureVisible(m_selected);
    const QRect row = rowRect(m_selected);
    openContextMenu(QPoint(row.left(), row.bottom()));
    if (!m_menu)
        return false;
    // From the keyboard the menu starts on its first item, so the arrows
    // show where they are and Enter at once does something.
    if (QAction* first = m_menu->actions().value(0))
        m_menu->setActiveAction(first);
    return true;
}

bool CDbGrid::isMenuKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_Menu ||
           (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
}

QString CDbGrid::nameHeaderText() const {
    return m_painter.nameHeader(m_painter.columnWidth(m_painter.ratingShown() ? 1 : 0));
}

void CDbGrid::setOrderTitle(const QString& title) {
    m_painter.setOrderTitle(title);
    m_header->update();
}

CDbStatus CDbGrid::addCurrentToFavourites() {
    if (m_currentFilialId < 0)
        return {};
    return CFavourites::addFromGrid(m_db, m_currentFilialId, VipRules::number(m_currentVip));
}

CDbStatus CDbGrid::removeCurrentFromFavourites() {
    if (m_currentFilialId < 0)
        return {};
    return CFavourites::remove(m_db, m_currentFilialId);
}

CAccessiblePart CDbGrid::accessiblePart(int row) const {
    CAccessiblePart part;
    part.role = QAccessible::ListItem;
    part.rect = rowRect(row).translated(viewport()->geometry().topLeft());
    part.state.selectable = true;
    part.state.focusable = true;
    part.state.selected = row == m_selected;
    part.state.focused = row == m_selected && ownsFocus();
    const CRowTextSet* texts = m_model.rows().texts(row);
    if (texts)
        // An address without a station starts with the station's blank.
        part.name = texts->m_name + QStringLiteral(", ") + texts->m_address.trimmed();
    else
        // A row whose page cannot be read says so, as the list does.
        part.name = m_model.rows().pageFailure().message;
    auto* self = const_cast<CDbGrid*>(this);
    part.press = [self, row] {
        self->selectRow(row, true);
        emit self->openRequested();
    };
    return part;
}
