#pragma once

#include "card/CardLayout.h"
#include "data/Vip.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QRect>
#include <QStringList>

class CCardData;
class QPainter;

// The card drawn as one tall sheet: the name in its box, the framed sections
// with their caption cells, the rubric block, brands, keywords and the note
// header. Positions are kept in sheet co-ordinates (the top of the name box
// is 0); the page draws the sheet moved by its scroll offset, places its
// controls at the rectangles given here and tests taps against them.
class CCardSheet {
public:
    struct Fonts {
        QFont title;       // name lines, section headers
        QFont org;         // organisation name
        QFont link;        // web site and e-mail
        QFont text;        // address, metro, telephones, organisation note, hours
        QFont entry;       // brands, keywords, sub-rubrics
        QFont rubric;      // rubric names
        QFont rating;      // rating digits
        QFont ratingScale; // the rating's range after its digits ("из 10")
        QFont caption;     // section captions
    };

    enum HitKind { HitNone, HitSite, HitMail, HitRubric, HitSubrubric, HitBrand, HitKeyword };
    struct Hit {
        HitKind kind = HitNone;
        int index = -1;    // rubric, brand or keyword
        int subIndex = -1; // sub-rubric within its rubric
    };

    // Where an entry's name stands on the sheet: its lines with their drawn
    // widths, and the rectangle taps are tested against.
    struct EntryPlace {
        QStringList lines;
        QList<int> widths;
        QRect tap;
    };
    // A rubric's name, the cell of its rating and its sub-rubrics.
    struct RubricPlace {
        EntryPlace name;
        QRect rateRect;
        QList<EntryPlace> subrubrics;
    };

    static constexpr int kOrgNoteShown = 3;

    CCardSheet();

    void setLayout(const CCardLayout& layout);
    const CCardLayout& layout() const { return m_layout; }
    const Fonts& fonts() const { return m_fonts; }
    // What follows a rating's digits: the top of its range.
    static QString ratingScaleText();
    void setMetroIcon(const QImage& icon) { m_metroIcon = icon; }

    // Breaks every text of the card into lines for the current widths.
    void wrap(CCardData& data);
    // Works out every block's place, the controls' rectangles and the tap
    // areas (kept in data).
    void arrange(CCardData& data);
    // Draws the sheet moved down by dy (0 or negative when scrolled).
    void paint(QPainter& painter, const CCardData& data, int dy) const;

    Hit hitTest(const CCardData& data, const QPoint& sheetPoint) const;

    // The organisation-note window: which three of its lines are shown.
    int orgNoteWindow() const { return m_orgNoteWindow; }
    bool orgNoteScrolls() const { return m_orgNoteLines.size() > kOrgNoteShown; }
    bool orgNoteUp();
    bool orgNoteDown();
    void resetOrgNoteWindow() { m_orgNoteWindow = 0; }

    const QStringList& nameLines() const { return m_nameLines; }
    const QStringList& orgNoteLines() const { return m_orgNoteLines; }
    const QStringList& addressLines() const { return m_addressLines; }
    // The card's rubrics, brands and keywords as placed, in the card's order.
    const QList<RubricPlace>& rubricPlaces() const { return m_rubricPlaces; }
    const QList<EntryPlace>& brandPlaces() const { return m_brandPlaces; }
    const QList<EntryPlace>& keywordPlaces() const { return m_keywordPlaces; }

    // Where the controls go, in sheet co-ordinates; empty when absent.
    QRect orgUpRect() const { return m_orgUp; }
    QRect orgDownRect() const { return m_orgDown; }
    QRect mapRect() const { return m_map; }
    const QList<QRect>& dialRects() const { return m_dial; }
    const QList<QRect>& minusRects() const { return m_minus; }
    const QList<QRect>& plusRects() const { return m_plus; }
    QRect noteRect() const { return m_note; }
    QRect siteArea() const { return m_siteArea; }
    // Where the metro icon is drawn; empty without a metro line.
    QRect metroIconRect() const;
    // Every framed section's caption cell with its caption (lines joined).
    enum SectionKind {
        SecOrg,
        SecAddress,
        SecPhone,
        SecSite,
        SecMail,
        SecRubric,
        SecBrand,
        SecKeyword
    };
    struct CaptionCell {
        QRect cell;
        QString caption;
        SectionKind kind = SecOrg;
        QRect box; // the whole section, caption cell and content
    };
    QList<CaptionCell> captionCells() const;
    QRect mailArea() const { return m_mailArea; }
    // The bottom of the note editor: the scroll range.
    int bottom() const { return m_note.bottom() + 1; }

private:
    struct Section {
        QRect box; // full width, caption cell and content
        QStringList caption;
        bool textFontCaption = false;
    };

    int px(int v) const { return v * m_layout.s; }
    // How far the metro lines stand in from the text's left edge.
    int metroIndent() const;
    void paintSection(QPainter& p, const Section& sec, int dy) const;
    void paintHeaderBox(QPainter& p, const QRect& box, const QStringList& lines, int firstLine,
                        int lineHeight, int dy) const;
    // The blocks of paint(), each in the painter state the one before left.
    void paintOrg(QPainter& p, int dy) const;
    void paintAddress(QPainter& p, int dy) const;
    void paintRubrics(QPainter& p, const CCardData& data, int dy) const;

    CCardLayout m_layout;
    Fonts m_fonts;
    QImage m_metroIcon;
    Vip m_vip = Vip::Ordinary;

    QStringList m_nameLines;
    QStringList m_orgNoteLines;
    QStringList m_addressLines;
    QStringList m_metroLines;
    QStringList m_hoursLines;
    QList<RubricPlace> m_rubricPlaces;
    QList<EntryPlace> m_brandPlaces;
    QList<EntryPlace> m_keywordPlaces;
    int m_orgNoteWindow = 0;

    QRect m_title;
    Section m_orgSec;
    QString m_orgNameShown;
    Section m_addressSec;
    Section m_phoneSec;
    Section m_siteSec;
    QString m_siteShown;
    Section m_mailSec;
    QString m_mailShown;
    QRect m_rubricHeader;
    Section m_rubricSec;
    Section m_brandSec;
    Section m_keywordSec;
    QRect m_noteHeader;

    QRect m_orgUp;
    QRect m_orgDown;
    QRect m_map;
    QList<QRect> m_dial;
    QList<QRect> m_minus;
    QList<QRect> m_plus;
    QRect m_note;
    QRect m_siteArea;
    QRect m_mailArea;
};
