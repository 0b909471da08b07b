#pragma once

#include "cityinfo/CIZapis.h"
#include "cityinfo/CityInfoSheet.h"
#include "data/CityDialling.h"
#include "shell/Page.h"
#include "shell/ScrolledSheet.h"

#include <QList>
#include <QPointer>

class CGrButtonPhone;
class QScrollBar;

// The city information page: the city-wide services with their telephones
// as one scrolled sheet of framed entries, each telephone with a dial
// button. The entries are read again each time the page is shown and each
// time the device turns; the scroll offset stays from one show to the next.
class CCityInfoDlg : public CPage {
    Q_OBJECT
public:
    CCityInfoDlg(IPageHost& host, INavigator& navigator, QObject* parent);

    const QList<CCIZapis>& entries() const { return m_entries; }
    // What the page says in place of the entries: that the directory lists
    // no service, or that the list could not be read; empty while it lists.
    const QString& notice() const { return m_notice; }
    const CCityInfoSheet& sheet() const { return m_sheet; }
    int scrollOffset() const { return m_scroller.position(); }
    // The dial button of telephone `phone` of entry `entry`, or nullptr.
    CGrButtonPhone* dialButton(int entry, int phone) const;

    // Calls telephone `phone` of entry `entry`: a service number as
    // written, the city's own numbers with the city's code.
    void dial(int entry, int phone);

    // The dial button that holds the keyboard focus, or nullptr.
    CGrButtonPhone* focusedDial() const;

    void paint(QPainter& painter) override;
    void wheel(QWheelEvent* event) override;
    // Up, Down, PageUp, PageDown, Home and End scroll the sheet.
    bool keyPress(QKeyEvent* event) override;
    void resized() override;
    bool onCommand(int id) override;

protected:
    void onCreate() override;
    Chrome chrome() const override;
    void onDestroy() override;
    // Tab and Shift+Tab go round the dial buttons; Enter and Space on one dial.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUp();
    void load();
    void applyTurn(bool landscape);
    void placeButtons();
    void setUpScroll();
    void moveFocus(bool forward);
    void reveal(const CGrButtonPhone* button);

    QList<CCIZapis> m_entries;
    QString m_notice;
    CCityDialling m_dialling;
    QList<QList<QPointer<CGrButtonPhone>>> m_dial;
    CCityInfoSheet m_sheet;
    CScrolledSheet m_scroller;
    bool m_landscape = false;
    bool m_set = false;
};
