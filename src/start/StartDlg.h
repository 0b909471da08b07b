#pragma once

#include "listing/ListState.h"
#include "shell/Page.h"

#include <QImage>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QRect>
#include <array>
#include <functional>

class CGrButton;

// The start page: five entry buttons over a full-page picture, used with the
// pen or with Up, Down and Enter. The page object keeps its keyboard
// navigator between showings, so the button last used stays highlighted.
class CStartDlg : public CPage {
    Q_OBJECT
public:
    static constexpr int kButtonCount = 5;

    // Where everything goes for one scale and orientation.
    struct Layout {
        int scale = 1;
        bool landscape = false;
        std::array<QRect, kButtonCount> buttons;
        int backgroundId = 0;
        QRect backgroundPart;
        QRect backgroundArea;
        int buttonPictureId = 0;
        // The search box: above the buttons upright, below them turned.
        QRect box;

        static Layout make(int scale, bool landscape);
    };

    // One entry of the keyboard navigator: a control, its neighbours (0 for
    // none) and how it answers Enter.
    struct NavEntry {
        int id = 0;
        int left = 0;
        int right = 0;
        int up = 0;
        int down = 0;
        int kind = 0;
    };
    static constexpr int kNavSendsCommand = 1;
    static constexpr int kNavCapacity = 10;

    // Opens the favourites (grid mode 0) or history (grid mode -1) list with
    // the start page as its return page. Without an opener of its own the
    // page hands the list statement to the navigator's Show list.
    using ListOpener = std::function<void(CPage* returnPage, GridMode gridMode)>;

    CStartDlg(IPageHost& host, INavigator& navigator, QObject* parent);
    ~CStartDlg() override;

    void setListOpener(ListOpener opener) { m_listOpener = std::move(opener); }
    // Opens the search box's page with the text typed so far.
    using OneBoxOpener = std::function<void(CPage* returnPage, const QString& text)>;
    void setOneBoxOpener(OneBoxOpener opener) { m_oneBoxOpener = std::move(opener); }
    QLineEdit* box() const { return m_box; }

    // 1 while the landscape layout is applied; the settings dialog opens in
    // the orientation of this flag.
    bool isLandscapeLayout() const { return m_landscape; }
    const Layout& layout() const { return m_layout; }
    CGrButton* button(int index) const;
    // The id of the button the navigator highlights.
    int highlightedId() const;

    void paint(QPainter& painter) override;
    bool keyPress(QKeyEvent* event) override;
    bool onCommand(int id) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void onCreate() override;
    Chrome chrome() const override;
    void onDestroy() override;

private:
    void makeButtons();
    void applyLayout(bool landscape);
    void fillNavigator();
    int navIndexOf(int id) const;
    void setFocusLookOn(int index, bool on);
    void moveHighlight(int index);
    void buttonFocused(int id);
    void openPage(int id);
    void openList(int id);
    void makeBox();
    void openBox(const QString& text);

    Layout m_layout;
    bool m_landscape = false;
    QList<QPointer<CGrButton>> m_buttons;
    QImage m_background;
    int m_backgroundId = 0;

    QList<NavEntry> m_nav;
    int m_navCurrent = 0;
    int m_navPrevious = -1;

    ListOpener m_listOpener;
    OneBoxOpener m_oneBoxOpener;
    QPointer<QLineEdit> m_box;
};
