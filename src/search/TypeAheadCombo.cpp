#include "search/TypeAheadCombo.h"

#include "search/FieldSupport.h"

#include "platform/DeviceStyle.h"

#include <QAbstractItemView>
#include <QCollator>
#include <QKeyEvent>
#include <QLocale>
#include <algorithm>

CTypeAheadCombo::CTypeAheadCombo(int id, CTypeAhead::Rules rules, QWidget* parent)
    : QComboBox(parent), m_typeAhead(rules), m_id(id), m_colour(CFieldSupport::kUncheckedText) {
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(6);
    CFieldSupport::applyColour(this, m_colour);
    connect(this, &QComboBox::activated, this, [this] {
        m_typeAhead.clear();
        emit chosen();
    });
}

QRect CTypeAheadCombo::popupRect(const QRect& screen) const {
    const QRect control(mapToGlobal(QPoint(0, 0)), size());
    const int listHeight = std::max(m_droppedHeight - height(), height());
    QRect list(control.left(), control.bottom() + 1, control.width(), listHeight);
    if (!screen.isEmpty() && list.bottom() > screen.bottom() &&
        control.top() - listHeight >= screen.top())
        list.moveBottom(control.top() - 1);
    return screen.isEmpty() ? list : CPopupBounds::fitted(list, screen);
}

void CTypeAheadCombo::showPopup() {
    QComboBox::showPopup();
    if (m_droppedHeight <= 0)
        return;
    if (QWidget* container = view()->window(); container && container != window()) {
        container->setGeometry(popupRect(CPopupBounds::deviceRect()));
        view()->scrollTo(view()->currentIndex());
    }
}

void CTypeAheadCombo::setColour(const QColor& colour) {
    m_colour = colour;
    CFieldSupport::applyColour(this, colour);
}

void CTypeAheadCombo::updateColour() {
    setColour(CFieldSupport::textColour(m_checkFlag));
}

void CTypeAheadCombo::markChecked() {
    if (!m_checkFlag)
        return;
    *m_checkFlag = 1;
    setColour(CFieldSupport::kCheckedText);
    CFieldSupport::repaintPage(this);
}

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

void CTypeAheadCombo::typeChar(QChar c) {
    const int found = m_typeAhead.type(c, entryTexts());
    if (found >= 0 && found != currentIndex()) {
        setCurrentIndex(found);
        emit chosen();
    }
    afterTyping();
}

QChar CTypeAheadCombo::typedChar(const QKeyEvent* event) {
    if (event->key() == Qt::Key_Backspace)
        return CTypeAhead::kBackspace;
    const QString text = event->text();
    if (text.size() != 1 || !text[0].isPrint())
        return QChar();
    return text[0];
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
