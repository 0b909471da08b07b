#pragma once

#include "listing/OneBoxQuery.h"
#include "shell/Page.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QString>
#include <memory>

class QListWidgetItem;

// The results page of the one search box: the rows of every kind for the
// text as it is typed. Each keystroke asks for one search on the next turn
// of the event loop; a newer keystroke before it replaces the text asked
// for, so at most one search waits. The page keeps its text between
// showings: Back from a card or a list finds it as it was left.
class COneBoxDlg : public CPage {
    Q_OBJECT
public:
    // The rows a page shows.
    static constexpr int kRows = 50;

    COneBoxDlg(IPageHost& host, INavigator& navigator, QObject* parent);
    ~COneBoxDlg() override;

    // Shows the page over returnPage with the text in the box.
    void open(CPage* returnPage, const QString& text);
    QString text() const { return m_text; }
    QLineEdit* box() const { return m_box; }
    QListWidget* rowList() const { return m_rows; }
    // How many searches ran (every one of them for the newest text).
    int searchesRun() const { return m_searches; }

    bool keyPress(QKeyEvent* event) override;

protected:
    void onCreate() override;
    Chrome chrome() const override;
    QWidget* initialFocus() const override;
    void onDestroy() override;

private:
    void edited(const QString& text);
    void search();
    void showRecent();
    void showResult(const COneBoxResult& result);
    void activate(QListWidgetItem* item);
    void act(int role, const QString& text);
    void openRow(const COneBoxRow& row);
    void remember();

    QPointer<QLineEdit> m_box;
    QPointer<QListWidget> m_rows;
    QString m_text;
    bool m_searchAsked = false;
    bool m_activationAsked = false;
    int m_searches = 0;
    COneBoxResult m_result;
    std::unique_ptr<COneBoxQuery> m_query;
};
