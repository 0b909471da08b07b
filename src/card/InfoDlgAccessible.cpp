// The card to assistive technology: the sheet's texts and drawn links as
// parts of the page window, and the buttons named by what they do.
#include "card/InfoDlg.h"
#include "controls/AccessibleParts.h"
#include "controls/GrButton.h"
#include "controls/GrButtonSpin.h"

#include <QPlainTextEdit>

namespace {

// Turns the loaded card into what a screen reader needs, in two ways. Real buttons and the note
// editor get accessible names set on the widgets themselves, while content that is only painted
// becomes a list of parts with window rectangles, built afresh on each request from the card data,
// the sheet layout and the Tab ring. The order of that list is a contract: moving the focus to a
// drawn link announces it by its index, so the code that builds the list and the code that
// computes the index must change together.
void nameWidget(QWidget* w, const QString& name) {
    // Naming a widget tells the reader it changed; only a change is one.
    if (w && w->accessibleName() != name)
        w->setAccessibleName(name);
}

QString entryNames(const QList<CCardEntry>& entries) {
    QStringList names;
    for (const CCardEntry& e : entries)
        names << e.name;
    return names.join(QStringLiteral(", "));
}

// The number fills %1 first, then the two-string arg fills %2 and %3 in one pass, so a percent
// sign in the scale text is not substituted again. Rating 3 going up reads "Оценка 3", the scale
// text, then ", больше".
QString ratingName(int rating, bool up) {
    return QStringLiteral("Оценка %1%2, %3")
        .arg(rating)
        .arg(CCardSheet::ratingScaleText(),
             up ? QStringLiteral("больше") : QStringLiteral("меньше"));
}

} // namespace

void CInfoDlg::nameControls() {
    nameWidget(m_orgUp, QStringLiteral("Примечание выше"));
    nameWidget(m_orgDown, QStringLiteral("Примечание ниже"));
    nameWidget(m_map, QStringLiteral("Карта"));
    for (int i = 0; i < m_dial.size(); ++i)
        nameWidget(m_dial[i], QStringLiteral("Позвонить ") + m_data.m_phones.value(i));
    // Minus and plus are paired by rubric index; value() yields a default rubric if the data has
    // fewer entries than there are buttons.
    for (int i = 0; i < m_minus.size() && i < m_plus.size(); ++i) {
        const int rating = m_data.m_rubrics.value(i).rating;
        nameWidget(m_minus[i], ratingName(rating, false));
        nameWidget(m_plus[i], ratingName(rating, true));
    }
    nameWidget(m_noteEdit, QStringLiteral("Заметка"));
}

QString CInfoDlg::sectionText(CCardSheet::SectionKind kind) const {
    QStringList rubrics;
    switch (kind) {
    case CCardSheet::SecOrg:
        // Trimming removes the joining space when the name or the note is empty.
        return QStringList{m_data.m_orgName, m_data.m_orgNote}.join(QLatin1Char(' ')).trimmed();
    case CCardSheet::SecAddress:
        rubrics << m_data.m_address << m_data.m_metroLine << m_data.m_hours;
        // Empty pieces go before the join, so an address and hours without a metro line give one
        // comma, not two.
        rubrics.removeAll(QString());
        return rubrics.join(QStringLiteral(", "));
    case CCardSheet::SecPhone:
        return m_data.m_phones.join(QStringLiteral(", "));
    case CCardSheet::SecSite:
        return m_data.m_site;
    case CCardSheet::SecMail:
        return m_data.m_mail;
    case CCardSheet::SecRubric:
        for (const CRubrika& r : m_data.m_rubrics)
            rubrics << r.name;
        return rubrics.join(QStringLiteral(", "));
    case CCardSheet::SecBrand:
        return entryNames(m_data.m_brands);
    case CCardSheet::SecKeyword:
        return entryNames(m_data.m_keywords);
    }
    return {};
}

// The name, then each section as one text, then the drawn stops of the Tab
// ring in their order.
QList<CAccessiblePart> CInfoDlg::accessibleParts() const {
    QList<CAccessiblePart> parts;
    if (!m_loaded || !window())
        return parts;
    // Sheet rectangles become window ones by this vertical shift alone.
    const int dy = sheetOffset();
    if (const QString failure = failureText(); !failure.isEmpty()) {
        parts.append({QAccessible::StaticText, failure, {}, window()->rect(), {}, {}});
        return parts;
    }
    parts.append({QAccessible::Heading,
                  m_data.m_displayName,
                  {},
                  QRect(0, dy, window()->width(), m_sheet.layout().s * 20),
                  {},
                  {}});
    // A section without text still gets a part, since the index of a link counts every caption
    // cell.
    for (const CCardSheet::CaptionCell& cell : m_sheet.captionCells()) {
        const QString text = sectionText(cell.kind);
        parts.append({QAccessible::StaticText,
                      text.isEmpty() ? cell.caption : cell.caption + QStringLiteral(": ") + text,
                      {},
                      cell.box.translated(0, dy),
                      {},
                      {}});
    }
    const QList<FocusStop> stops = focusStops();
    // Asks the top-level window for its focus widget, which it remembers even while inactive.
    const bool windowFocus = window()->window()->focusWidget() == window();
    for (int i = 0; i < stops.size(); ++i) {
        // Widgets speak for themselves, yet i still counts them because m_areaFocus is an index
        // into the whole ring.
        if (stops[i].widget)
            continue;
        const CCardSheet::Hit hit = stops[i].hit;
        CAccessiblePart part{QAccessible::Link, {}, {}, stops[i].rect.translated(0, dy), {}, {}};
        part.state.focusable = true;
        part.state.focused = windowFocus && i == m_areaFocus;
        switch (hit.kind) {
        case CCardSheet::HitSite:
            part.name = QStringLiteral("Открыть сайт");
            part.description = m_data.m_site;
            break;
        case CCardSheet::HitMail:
            part.name = QStringLiteral("Написать письмо");
            part.description = m_data.m_mail;
            break;
        case CCardSheet::HitRubric:
            part.name = m_data.m_rubrics.value(hit.index).name;
            break;
        case CCardSheet::HitSubrubric:
            part.name = m_data.m_rubrics.value(hit.index).subrubrics.value(hit.subIndex).name;
            break;
        case CCardSheet::HitBrand:
            part.name = m_data.m_brands.value(hit.index).name;
            break;
        case CCardSheet::HitKeyword:
            part.name = m_data.m_keywords.value(hit.index).name;
            break;
        case CCardSheet::HitNone:
            break;
        }
        auto* self = const_cast<CInfoDlg*>(this);
        // The hit is captured by value because the stops list dies on return; self is a raw
        // pointer, so the part must not be pressed after the card is destroyed.
        part.press = [self, hit] { self->act(hit); };
        parts.append(part);
    }
    return parts;
}

// Skips the heading and captions, then counts the drawn links before the stop. With 5 captions and
// a ring of button, link, link, stop 2 gives 1 + 5 + 1 = 7. The result is meaningful only for a
// drawn stop.
int CInfoDlg::accessiblePartOfStop(int stop) const {
    const QList<FocusStop> stops = focusStops();
    int part = 1 + static_cast<int>(m_sheet.captionCells().size());
    for (int i = 0; i < stop && i < stops.size(); ++i)
        if (!stops[i].widget)
            ++part;
    return part;
}
