#pragma once

#include "search/SearchDlgOldWindow.h"
#include "search/SearchForm.h"
#include "search/SearchLayout.h"
#include "shell/Navigator.h"
#include "shell/Page.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <array>

class QScrollBar;

// The search page: eleven criteria, each with a check picture, a label and an
// input. Only checked criteria take part in a search. The form scrolls in
// whole pages, moves up over the on-screen keyboard, keeps its input between
// visits and runs, and remembers each search that reached the list page so
// that Back from the list shows the form as it was.
class CSearchDlg : public CPage {
    Q_OBJECT
public:
    CSearchDlg(IPageHost& host, INavigator& navigator, QObject* parent);
    ~CSearchDlg() override;

    const std::array<int, SearchIds::kCriterionCount>& checks() const { return m_checks; }
    const CSearchLayout& layout() const { return m_layout; }
    const QList<CSearchDlgOldWindow>& history() const { return m_history; }
    CSearchForm& form() { return m_form; }
    // The first visible form row, from 1; the form is moved up by one less.
    int scrollPosition() const { return m_offset + 1; }
    int panelShift() const { return m_panelShift; }
    // A check rectangle where it is drawn now (scrolled and shifted).
    QRect checkRect(int criterion) const;
    // "Открыто сейчас" below the form's fields: its check where it is drawn
    // now, and whether it is checked.
    QRect openCheckRect() const;
    bool openNow() const { return m_openNow; }
    void toggleOpenNow();

    // The top search history entry becomes the form again (the list page's
    // Back, when it returns here).
    void restoreFromHistory();
    // "Найти"; opening: SwallowEnter when an Enter still held down runs it.
    void find(ListOpening opening = ListOpening::Plain);
    // "Очистить поля".
    void clearFields();

    // The criteria's check pictures, to a reader check boxes named by
    // their labels.
    QList<CAccessiblePart> accessibleParts() const override;

    void paint(QPainter& painter) override;
    void mousePress(QMouseEvent* event) override;
    void resized() override;
    bool onCommand(int id) override;
    void onBack() override;
    void restoreOnReturn(int fromPageId) override;
    void saveOnExit() override;
    void clearHistory() override;
    void inputPanelChanged(bool up) override;
    bool keyPress(QKeyEvent* event) override;
    // The criterion whose field takes the focus when the form opens: the
    // field last used in this run, the name at first.
    int lastField() const { return m_lastField; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void onCreate() override;
    Chrome chrome() const override;
    QWidget* initialFocus() const override;
    void onDestroy() override;

private:
    // Says once that a selection list of the form could not be read (it
    // stays empty), rather than leave it looking like a city without any.
    void tellListFailure();
    void initialise();
    void relayout(bool landscape);
    void placeControls();
    void setUpScrollBar();
    void onScrollAction(int action);
    void scrollDown();
    void scrollUp();
    int focusedCriterion() const;
    // The height of the form above the keyboard.
    int visibleHeight() const;
    void keepFocusVisible();
    // Scrolls by whole pages until the criterion's field is in view.
    void pageTo(int criterion);
    // The keys the fields share: Enter searches, Tab and Shift+Tab go down
    // and up the form.
    bool fieldKey(const QKeyEvent* key);
    void focusField(int criterion, Qt::FocusReason reason);
    void onFieldFocus(int criterion, Qt::FocusReason reason);
    // The on-screen keyboard's layout for the field's text.
    void chooseKeyboardLayout(int criterion);
    int criterionOf(const QObject* object) const;
    void watchFocus();
    void toggleCheck(int criterion);
    void refreshSubLists();
    void rememberForm();
    void drawForm(QPainter& painter);

    std::array<int, SearchIds::kCriterionCount> m_checks{};
    CSearchForm m_form;
    CSearchLayout m_layout;
    bool m_firstTime = true;
    bool m_landscape = false;
    bool m_panelShown = false;
    // The field that takes the focus came by the keyboard: show it once the
    // input panel is up.
    bool m_revealFocus = false;
    int m_lastField = SearchIds::kName;
    // How far the form is moved up, in pixels: the scroll position less one.
    int m_offset = 0;
    int m_page = 0;
    int m_panelShift = 0;
    int m_rememberedSubrubric = -1;
    int m_rememberedBrand = -1;
    QString m_rememberedKeywords;
    QList<CSearchDlgOldWindow> m_history;
    QPointer<QScrollBar> m_scrollBar;
    QImage m_checked;
    QImage m_unchecked;
    bool m_openNow = false;
};
