/*
 * A combo box that selects entries by typed prefix, draws its own rows and sizes its own
 * drop-down. Key presses go through typedChar() to typeChar(), which feeds the type-ahead and
 * moves the selection, while picks from the list arrive by the activated signal. Both ways tick
 * the tied check flag and report through chosen(). The row delegate and showPopup() share one row
 * height, so the open list can be cut to whole rows.
 */
#include "search/TypeAheadCombo.h"

#include "search/FieldSupport.h"

#include "platform/AppFonts.h"
#include "platform/DeviceStyle.h"
#include "platform/Display.h"

#include <QAbstractItemView>
#include <QCollator>
#include <QFrame>
#include <QKeyEvent>
#include <QLayout>
#include <QListView>
#include <QLocale>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QtMath>
#include <algorithm>

namespace {
// Room above and below an entry's text, and before it, at scale 1.
constexpr int kRowPad = 1;
constexpr int kTextIndent = 3;

// Letters that reach highest and lowest in the directory's names.
const QString kTallLetters = QStringLiteral("ЙЁДдуЩ");

// The rows of an open list: each as tall as its letters with room above and
// below (the font's own metrics understate the Tahoma clone's cell), the
// current one filled and framed around its text.
class CListRowDelegate : public QStyledItemDelegate {
public:
    // The combo becomes the delegate's QObject parent and so deletes it; the cast is there because
    // a parent must be non-const.
    explicit CListRowDelegate(const CTypeAheadCombo* combo)
        : QStyledItemDelegate(const_cast<CTypeAheadCombo*>(combo)), m_combo(combo) {}

    struct Row {
        int height = 0;
        int baseline = 0; // from the row's top
    };
    // Centres the tall letters' ink in the row. ink.top() is negative, being measured from the
    // baseline, so subtracting it moves down. With scale 2, ink top -20 and height 26, and a cell
    // height of 30, the row is 34 high and the baseline is at 2 + 2 + 20 = 24.
    static Row rowFor(const QFont& font, int scale) {
        const QRect ink = QFontMetrics(font).tightBoundingRect(kTallLetters);
        const int text = std::max(ink.height(), qCeil(CAppFonts::cellHeight(font)));
        const int pad = kRowPad * scale;
        return {text + 2 * pad, pad + (text - ink.height()) / 2 - ink.top()};
    }

    // The height must come from rowFor(), as rowHeight() does, or the whole-row count in
    // showPopup() would not match the rows drawn.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        return QSize(opt.fontMetrics.horizontalAdvance(opt.text) +
                         2 * kTextIndent * m_combo->scale(),
                     rowFor(opt.font, m_combo->scale()).height);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const bool current = opt.state & QStyle::State_Selected;
        const QPalette& pal = opt.palette;
        painter->save();
        painter->fillRect(opt.rect,
                          current ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));
        const int indent = kTextIndent * m_combo->scale();
        const int width = opt.rect.width() - 2 * indent;
        painter->setFont(opt.font);
        painter->setPen(current ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
        painter->drawText(QPoint(opt.rect.left() + indent,
                                 opt.rect.top() + rowFor(opt.font, m_combo->scale()).baseline),
                          opt.fontMetrics.elidedText(opt.text, Qt::ElideRight, width));
        if (current) {
            painter->setPen(QPen(pal.color(QPalette::HighlightedText), 1, Qt::DotLine));
            painter->setBrush(Qt::NoBrush);
            // A one-pixel outline is drawn one pixel beyond the rectangle's width and height, so
            // it is shrunk to stay inside the row.
            painter->drawRect(opt.rect.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }

private:
    const CTypeAheadCombo* m_combo;
};
} // namespace

CTypeAheadCombo::CTypeAheadCombo(int id, CTypeAhead::Rules rules, QWidget* parent)
    : QComboBox(parent), m_typeAhead(rules), m_id(id), m_colour(CFieldSupport::kUncheckedText) {
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(6);
    setItemDelegate(new CListRowDelegate(this));
    if (auto* list = qobject_cast<QListView*>(view()))
        list->setUniformItemSizes(true);
    CFieldSupport::applyColour(this, m_colour);
    // activated comes from the user's choice, not from setCurrentIndex(), so filling or restoring
    // the list does not tick the flag here. A pick also ends the prefix being typed.
    connect(this, &QComboBox::activated, this, [this] {
        markChecked();
        m_typeAhead.clear();
        emit chosen();
    });
}

int CTypeAheadCombo::rowHeight() const {
    return CListRowDelegate::rowFor(font(), m_scale).height;
}

// The dropped height includes the closed control: 160 with a control of 40 leaves 120 for the
// list. The list is never lower than the control itself.
int CTypeAheadCombo::listHeight() const {
    return std::max(m_droppedHeight - height(), height());
}

// The list opens below the control and flips above only when it would pass the screen's bottom and
// fits above. With a screen of 640, a control at 560 of height 40 and a list of 120, it covers 440
// to 559. An empty screen rectangle means no limits.
QRect CTypeAheadCombo::popupRect(const QRect& screen) const {
    const QRect control(mapToGlobal(QPoint(0, 0)), size());
    const int listHeight = this->listHeight();
    QRect list(control.left(), control.bottom() + 1, control.width(), listHeight);
    if (!screen.isEmpty() && list.bottom() > screen.bottom() &&
        control.top() - listHeight >= screen.top())
        list.moveBottom(control.top() - 1);
    return screen.isEmpty() ? list : CPopupBounds::fitted(list, screen);
}

// The base class must open the list first, as its own placement is then overridden. Without a
// dropped height that placement stands.
void CTypeAheadCombo::showPopup() {
    QComboBox::showPopup();
    if (m_droppedHeight <= 0)
        return;
    QWidget* container = view()->window();
    // If the view had no window of its own, the geometry set below would resize the page's window.
    if (!container || container == window())
        return;
    const QRect rect = popupRect(CPopupBounds::deviceRect(this));
    // The list shows whole rows, as the handheld's lists keep an integral
    // height: what the dropped height leaves below the last whole row stays
    // blank inside the list's frame instead of showing half a row.
    const auto* frame = qobject_cast<const QFrame*>(container);
    const int chrome = 2 * ((frame ? frame->frameWidth() : 0) + view()->frameWidth());
    // A height of 120 with chrome 2 and rows of 34 gives 3 rows and 16 blank. A list lower than
    // one row still counts one, and the blank is held at zero.
    const int rows = std::max(1, (rect.height() - chrome) / rowHeight());
    const int blank = std::max(0, rect.height() - chrome - rows * rowHeight());
    if (QLayout* layout = container->layout())
        layout->setContentsMargins(0, 0, 0, blank);
    // The blank strip is the container's own background, so it takes the list's base colour to
    // look like part of it.
    QPalette pal = container->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    container->setPalette(pal);
    container->setAutoFillBackground(true);
    container->setGeometry(rect);
    // The list's height has just changed, so the current row may have moved out of sight.
    view()->scrollTo(view()->currentIndex());
}

void CTypeAheadCombo::setColour(const QColor& colour) {
    m_colour = colour;
    CFieldSupport::applyColour(this, colour);
}

void CTypeAheadCombo::updateColour() {
    setColour(CFieldSupport::textColour(m_checkFlag));
}

void CTypeAheadCombo::markChecked() {
    if (!m_checkFlag.isTied())
        return;
    // Read before check() sets the flag, so that checkedNow() runs only when the flag goes from
    // clear to set.
    const bool was = m_checkFlag.isChecked();
    m_checkFlag.check();
    if (!was)
        checkedNow();
    setColour(CFieldSupport::kCheckedText);
    CFieldSupport::repaintPage(this);
}

// Sorts its own copy in Russian order without regard to case; equal names keep the order they came
// in. Signals stay blocked to the end, so a refill is not announced as a change of selection.
void CTypeAheadCombo::setEntries(QList<Entry> entries) {
    if (m_sorted) {
        QCollator collator{QLocale(QLocale::Russian, QLocale::Russia)};
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
            return collator.compare(a.text, b.text) < 0;
        });
    }
    const QSignalBlocker block(this);
    clear();
    for (const Entry& e : entries)
        addItem(e.text, e.id);
    // Adding the first item to an empty combo selects it, so the selection has to be removed
    // again. The prefix goes too, as it was typed against the old entries.
    setCurrentIndex(-1);
    m_typeAhead.clear();
}

int CTypeAheadCombo::selectedId() const {
    const int i = currentIndex();
    return i >= 0 ? itemData(i).toInt() : -1;
}

QStringList CTypeAheadCombo::entryTexts() const {
    QStringList texts;
    texts.reserve(count());
    for (int i = 0; i < count(); ++i)
        texts << itemText(i);
    return texts;
}

// The flag is ticked even when the character matches nothing. chosen() is emitted by hand because
// setCurrentIndex() does not raise activated, whose handler would also clear the prefix after each
// letter. A further letter that keeps the same entry emits nothing.
void CTypeAheadCombo::typeChar(QChar c) {
    markChecked();
    const int found = m_typeAhead.type(c, entryTexts());
    if (found >= 0 && found != currentIndex()) {
        setCurrentIndex(found);
        emit chosen();
    }
    afterTyping();
}

// A null character means the key is left to QComboBox, as with arrows and Enter. Backspace is
// recognised by its key, since its text is not printable; a space is printable and so is typed.
QChar CTypeAheadCombo::typedChar(const QKeyEvent* event) {
    if (event->key() == Qt::Key_Backspace)
        return CTypeAhead::kBackspace;
    const QString text = event->text();
    if (text.size() != 1 || !text[0].isPrint())
        return QChar();
    return text[0];
}

void CTypeAheadCombo::mousePressEvent(QMouseEvent* event) {
    // Runs before the base class, whose handling of the press can open the list.
    tapped();
    QComboBox::mousePressEvent(event);
}

void CTypeAheadCombo::keyPressEvent(QKeyEvent* event) {
    const QChar c = typedChar(event);
    if (c.isNull()) {
        QComboBox::keyPressEvent(event);
        return;
    }
    typeChar(c);
    event->accept();
}
