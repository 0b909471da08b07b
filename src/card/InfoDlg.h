#pragma once

#include "card/CardSheet.h"
#include "card/InfoDlgOldWindow.h"
#include "cardmodel/CardData.h"
#include "data/DbStatus.h"
#include "shell/Page.h"
#include "shell/ScrolledSheet.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <functional>

class CGrButton;
class QPlainTextEdit;
class QScrollBar;

// The card page: one filial's card, loaded each time the page is shown,
// drawn as a scrolled sheet, with its dial, rating and note controls. It
// asks "Сохранить изменения?" before any way of leaving it with unsaved
// rating or note changes.
class CInfoDlg : public CPage {
    Q_OBJECT
public:
    // The map dialog's entry: the filial and the card's summary text.
    using MapDialogHook =
        std::function<void(QWidget* parent, int filialId, const QString& summary)>;

    CInfoDlg(IPageHost& host, INavigator& navigator, QObject* parent);

    // Opens the card of filial F from the list page: F and its vip become
    // the card's, go on the card history, and Back returns to the list.
    void openFilial(int filialId, Vip vip);
    // The list page's Back to this card: the top of the card history becomes
    // the card shown next.
    void restoreFromHistory();

    int filialId() const { return m_filialId; }
    Vip vip() const { return m_vip; }
    const QList<CInfoDlgOldWindow>& history() const { return m_history; }
    const CCardData& data() const { return m_data; }
    // What the card says in place of its content when a read failed; empty
    // when it read whole.
    QString failureText() const;
    const CCardSheet& sheet() const { return m_sheet; }
    bool ratingsChanged() const { return m_ratingsChanged; }
    int scrollPosition() const { return m_scroller.position(); }
    // Where the sheet is drawn: scroll offset plus the input panel's shift.
    int sheetOffset() const { return m_offset + m_panelShift; }

    // The map dialog the map button runs between its two captions: the
    // main window puts the map there, tests their own.
    void setMapDialogHook(MapDialogHook hook) { m_mapDialog = std::move(hook); }

    // The save question; false when the user cancelled and stays, or when
    // the save did not reach the disk (the card keeps the edits then).
    bool askSave();
    // "Копировать контакт", "Сохранить vCard", "Открыть в другой карте".
    void share(int command);
    // Whether the note editor holds anything but the note as loaded.
    bool noteEdited() const;

    // The Tab stop that holds the keyboard focus, in visiting order; -1 when
    // none does.
    int focusStop() const;

    // The card to a reader: its name, each section as its caption and
    // content, and the drawn links (site, e-mail, rubrics, brands,
    // keywords) as links that do what a tap does.
    QList<CAccessiblePart> accessibleParts() const override;

    void paint(QPainter& painter) override;
    void mousePress(QMouseEvent* event) override;
    bool keyPress(QKeyEvent* event) override;
    void wheel(QWheelEvent* event) override;
    void resized() override;
    bool onCommand(int id) override;
    void onBack() override;
    void restoreOnReturn(int fromPageId) override;
    bool confirmLeave() override;
    void saveUnasked() override;
    void clearHistory() override;
    void inputPanelChanged(bool up) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void onCreate() override;
    Chrome chrome() const override;
    void onDestroy() override;

private:
    int menuId() const;
    void load();
    void layOut(bool landscape);
    void createControls();
    void placeControls();
    void resetScroll();
    CDbStatus save(bool ratings, bool note, const QString& noteText);
    QString noteToSave() const;
    void openList(const class CListQuery& query, int ratingAvailable);
    void tapAt(const QPoint& sheetPoint);
    void act(const CCardSheet::Hit& hit);

    // One stop of the keyboard's Tab ring: a button or the note editor, or a
    // drawn link of the sheet (widget null).
    struct FocusStop {
        QPointer<QWidget> widget;
        CCardSheet::Hit hit;
        QRect rect; // on the sheet
    };
    QList<FocusStop> focusStops() const;
    int currentStop(const QList<FocusStop>& stops) const;
    void moveFocus(bool forward);
    void showSheetRect(const QRect& sheetRect);
    void activate(const FocusStop& stop);
    // The rubric whose rating a stop stands for, or -1.
    static int ratingEntryOf(const FocusStop& stop);
    void stepRating(int entry, bool up);
    bool ratingKey(const QKeyEvent* key);
    void watchKeys();
    void paintFocus(QPainter& painter) const;
    // The buttons named by what they do; the rating buttons also say the
    // rating, so they are named again when it moves.
    void nameControls();
    // What a section of the sheet says after its caption.
    QString sectionText(CCardSheet::SectionKind kind) const;
    // The reader's part standing for a drawn stop of the Tab ring.
    int accessiblePartOfStop(int stop) const;
    void setFavourite(bool in);
    void showMap();
    CGrButton* makeButton(CGrButton* button, const QString& name, int pictureId);
    // A two-picture strip (normal, pressed) with a third, focused picture.
    static QImage withFocusedFrame(const QImage& strip, int scale);

    int m_filialId = -1;
    Vip m_vip = Vip::Ordinary;
    QList<CInfoDlgOldWindow> m_history;
    CCardData m_data;
    CCardSheet m_sheet;
    bool m_ratingsChanged = false;
    bool m_loaded = false;
    // The note as the editor holds it right after loading: line ends and
    // length may differ from the stored text, which is not an edit.
    QString m_loadedNote;

    CScrolledSheet m_scroller;
    int m_offset = 0;
    int m_panelShift = 0;
    bool m_panelUp = false;
    // The drawn link that holds the focus (the page window has it), as an
    // index of the Tab ring; -1 when none.
    int m_areaFocus = -1;

    QPointer<QPlainTextEdit> m_noteEdit;
    QPointer<CGrButton> m_orgUp;
    QPointer<CGrButton> m_orgDown;
    QPointer<CGrButton> m_map;
    QList<QPointer<CGrButton>> m_dial;
    QList<QPointer<CGrButton>> m_minus;
    QList<QPointer<CGrButton>> m_plus;

    MapDialogHook m_mapDialog;
};
