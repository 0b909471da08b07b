#pragma once

#include "GuiHarness.h"
#include "SearchPageCity.h"
#include "app/VMDlg.h"
#include "search/SearchDlg.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

// Opens the search page from the start page, with the window active so that
// focus changes arrive as they do for a user.
inline CSearchDlg* openSearch(CVMDlg* main) {
    main->activateWindow();
    (void)QTest::qWaitForWindowActive(main);
    CSearchDlg* page = main->searchPage();
    page->setReturnPage(main->currentPage());
    main->switchPage(main->currentPage(), page);
    QApplication::processEvents();
    return page;
}

template <typename T> T* field(CVMDlg* main, const char* name) {
    return main->findChild<T*>(QString::fromLatin1(name));
}

// Types text as the on-screen keyboard does: one key event per character,
// carrying the character itself.
inline void typeText(QWidget* target, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

inline void tapCheck(CSearchDlg* page, int criterion) {
    QTest::mouseClick(page->window(), Qt::LeftButton, {}, page->checkRect(criterion).center());
}
