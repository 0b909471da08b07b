#include "app/VMDlg.h"

#include "card/InfoDlg.h"
#include "cityinfo/CityInfoDlg.h"
#include "config/SizeW.h"
#include "controls/PictureResources.h"
#include "listing/ListModel.h"
#include "map/GoogleMapDlg.h"
#include "onebox/OneBoxDlg.h"
#include "platform/DeviceScreen.h"
#include "platform/Display.h"
#include "platform/InputPanel.h"
#include "platform/Pictures.h"
#include "platform/ProgramFolder.h"
#include "platform/WaitCursor.h"
#include "results/ListCtrlDlg.h"
#include "rubricator/RubrDlg.h"
#include "search/SearchDlg.h"
#include "settings/SettingsDlg.h"
#include "shell/CommandIds.h"
#include "shell/MenuBars.h"
#include "shell/MenuStrip.h"
#include "shell/TitleStrip.h"
#include "start/AboutDlg.h"
#include "start/HelpDlg.h"
#include "start/StartDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QPixmap>
#include <QShortcut>
#include <QTimer>

using namespace CommandIds;

namespace {

// Escape in an open drop-down list closes the list and nothing more. The
// list closes itself while the key is still being offered as a shortcut, so
// without this the Back shortcut would then leave the page as well.
class CPopupEscape : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup || key->key() != Qt::Key_Escape)
            return false;
        popup->close();
        key->accept();
        return true;
    }
};

// Picture 128 at both scales: the window system picks the small or the large
// one by the size it shows.
QIcon mainIcon() {
    CPictureResources::init();
    QIcon icon;
    for (int scale : {1, 2}) {
        const QImage picture = CPictures::load(IDR_MAINFRAME, scale);
        if (!picture.isNull())
            icon.addPixmap(QPixmap::fromImage(picture));
    }
    return icon;
}
} // namespace

CVMDlg::CVMDlg(CDatabase& db, CSizeW& settings, CListModel& listModel, int scale, bool landscape,
               QWidget* parent)
    : QWidget(parent), m_db(db), m_settings(settings), m_listModel(listModel),
      m_landscape(landscape) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Zorvik"));
    setWindowIcon(mainIcon());

    m_device = new CDeviceScreen(scale, this);
    m_device->setLandscape(m_landscape);
    m_titleStrip = new CTitleStrip(m_device);
    m_pageArea = new QWidget(m_device);
    m_pageArea->setObjectName(QStringLiteral("pageArea"));
    m_menuStrip = new CMenuStrip(m_device);
    connect(m_titleStrip, &CTitleStrip::okClicked, this, &CVMDlg::back);
    connect(m_menuStrip, &CMenuStrip::command, this, &CVMDlg::onCommand);
    m_inputPanel = new CInputPanel(m_device);
    followKeyboardSetting();
    connect(m_menuStrip, &CMenuStrip::keyboardToggled, m_inputPanel, &CInputPanel::toggle);
    connect(m_inputPanel, &CInputPanel::upChanged, this, [this](bool up) {
        m_menuStrip->setKeyboardUp(up);
        if (m_current)
            m_current->inputPanelChanged(up);
    });

    m_start = new CStartDlg(*this, *this, this);
    m_rubricator = new CRubrDlg(*this, *this, this);
    m_search = new CSearchDlg(*this, *this, this);
    m_list = new CListCtrlDlg(*this, *this, this);
    m_card = new CInfoDlg(*this, *this, this);
    m_cityInfo = new CCityInfoDlg(*this, *this, this);
    m_oneBox = new COneBoxDlg(*this, *this, this);
    m_start->setOneBoxOpener(
        [this](CPage* returnPage, const QString& text) { m_oneBox->open(returnPage, text); });
    // The box from a list too, with the text it last had.
    auto* findKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    connect(findKey, &QShortcut::activated, this, [this] {
        if (!m_ended && (m_current == m_list || m_current == m_rubricator))
            m_oneBox->open(m_current, m_oneBox->text());
    });
    // The card's map covers the device screen like every dialog.
    m_card->setMapDialogHook([this](QWidget*, int filialId, const QString& summary) {
        CGoogleMapDlg::runFor(m_db, m_settings, m_device, filialId, summary);
    });

    // Desktop keys for the handheld's hardware: back and the menu.
    for (const QKeySequence& seq :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_Left)}) {
        auto* sc = new QShortcut(seq, this);
        connect(sc, &QShortcut::activated, this, &CVMDlg::backKey);
    }
    qApp->installEventFilter(new CPopupEscape(this));
    m_menuStrip->bindKeys(this);
    // Help from every page; the help page itself is a dialog over the
    // screen, so F1 there does not open a second one.
    auto* helpKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(helpKey, &QShortcut::activated, this, [this] {
        if (!m_ended)
            runHelpDialog();
    });

    resize(metrics().screenSize());
    layoutDevice();

    showOkButton(false);
    m_current = m_start;
    m_start->createWindow(m_pageArea);
}

CVMDlg::~CVMDlg() = default;

CDeviceMetrics CVMDlg::metrics() const {
    return m_device->metrics();
}

QWidget* CVMDlg::deviceScreen() const {
    return m_device;
}

void CVMDlg::layoutDevice() {
    m_device->setLandscape(m_landscape);
    const CDeviceMetrics device = metrics();
    const int s = device.scale;
    const QSize screen = device.screenSize();
    const int strip = device.stripHeight();
    m_device->setGeometry(0, 0, screen.width(), screen.height());
    m_titleStrip->setGeometry(0, 0, screen.width(), strip);
    m_pageArea->setGeometry(0, strip, screen.width(), screen.height() - 2 * strip);
    m_menuStrip->setGeometry(0, screen.height() - strip, screen.width(), strip);
    const int panel = CInputPanel::kHeight * s;
    m_inputPanel->setGeometry(0, screen.height() - strip - panel, screen.width(), panel);
    if (m_current && m_current->window())
        m_current->window()->setGeometry(0, 0, m_pageArea->width(), m_pageArea->height());
}

void CVMDlg::setLandscape(bool landscape) {
    if (landscape == m_landscape)
        return;
    m_landscape = landscape;
    layoutDevice();
    const QSize screen = metrics().screenSize();
    if (size() != screen)
        resize(screen);
}

void CVMDlg::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Turning the window turns the device; the screen itself keeps the
    // handheld's exact size so every page lays out as on the device.
    const bool landscape = CDisplay::isLandscape(size());
    if (landscape != m_landscape) {
        m_landscape = landscape;
        layoutDevice();
        QTimer::singleShot(0, this, [this] {
            const QSize screen = metrics().screenSize();
            if (size() != screen && !isMaximized() && !isFullScreen())
                resize(screen);
        });
    }
}

void CVMDlg::switchPage(CPage* from, CPage* to) {
    if (!to || from == to)
        return;
    m_inputPanel->lowerPanel();
    to->createWindow(m_pageArea);
    if (from)
        from->destroyWindow();
    m_current = to;
}

CPage* CVMDlg::page(int pageId) const {
    switch (pageId) {
    case PageIds::kStart:
        return m_start;
    case PageIds::kRubricator:
        return m_rubricator;
    case PageIds::kSearch:
        return m_search;
    case PageIds::kList:
        return m_list;
    case PageIds::kCard:
        return m_card;
    case PageIds::kCityInfo:
        return m_cityInfo;
    case PageIds::kOneBox:
        return m_oneBox;
    default:
        return nullptr;
    }
}

void CVMDlg::showPage(int pageId, CPage* returnPage) {
    CPage* target = page(pageId);
    if (!target)
        return;
    target->setReturnPage(returnPage);
    switchPage(m_current, target);
}

void CVMDlg::showList(const CListQuery& query, int ratingAvailable, GridMode gridMode,
                      CPage* returnPage, ListOpening opening) {
    m_list->showList(query, ratingAvailable, gridMode, returnPage, opening);
}

void CVMDlg::openCard(int filialId, Vip vip) {
    m_card->openFilial(filialId, vip);
}

void CVMDlg::setTitle(const QString& title) {
    m_titleStrip->setTitle(title);
}
QString CVMDlg::title() const {
    return m_titleStrip->title();
}
void CVMDlg::showOkButton(bool show) {
    m_titleStrip->setOkVisible(show);
}
bool CVMDlg::okButtonShown() const {
    return m_titleStrip->okVisible();
}

void CVMDlg::loadMenuBar(int menuId) {
    m_menuId = menuId;
    m_menuStrip->setMenuBar(CMenuBars::find(menuId));
}

int CVMDlg::menuBarId() const {
    return m_menuStrip->menuBar() ? m_menuId : 0;
}

void CVMDlg::onCommand(int id) {
    if (m_ended)
        return;
    if (m_current && m_current->onCommand(id))
        return;
    switch (id) {
    case ID_OPEN_SEARCH:
        if (m_current == m_rubricator || m_current == m_list) {
            m_search->setReturnPage(m_current);
            switchPage(m_current, m_search);
        }
        break;
    case ID_EXIT:
        exitProgram();
        break;
    case ID_HOME:
        goHome();
        break;
    case ID_ABOUT:
        runAboutDialog();
        break;
    case ID_SETTINGS:
        runSettingsDialog();
        break;
    case ID_OK:
        back();
        break;
    case ID_CANCEL:
        endDialog();
        break;
    case ID_HELP_SEARCH:
    case ID_HELP_LIST:
    case ID_HELP_CARD:
    case ID_HELP_START:
        runHelpDialog();
        break;
    default:
        // Commands meant for another page do nothing here.
        break;
    }
}

void CVMDlg::goHome() {
    CPage* from = m_current;
    if (from && !from->confirmLeave())
        return;
    if (from)
        from->leaveForStart();
    switchPage(from, m_start);
    m_list->clearHistory();
    m_card->clearHistory();
    m_search->clearHistory();
}

void CVMDlg::back() {
    if (m_ended)
        return;
    if (!m_current || m_current == m_start) {
        exitProgram();
        return;
    }
    m_current->onBack();
}

void CVMDlg::backKey() {
    // A key pressed once too often must not end the program: on the start
    // page only the menu's "Выход" (or the window's close) does.
    if (m_ended || !m_current || m_current == m_start)
        return;
    back();
}

void CVMDlg::exitProgram() {
    if (m_ended)
        return;
    if (m_current && !m_current->confirmLeave())
        return;
    if (m_current)
        m_current->saveOnExit();
    endDialog();
}

void CVMDlg::minimiseAndEnd() {
    if (m_ended)
        return;
    m_search->saveOnExit();
    endDialog();
}

void CVMDlg::endOnSignal() {
    if (m_ended)
        return;
    if (m_current)
        m_current->saveUnasked();
    minimiseAndEnd();
}

void CVMDlg::endDialog() {
    if (m_ended)
        return;
    m_ended = true;
    hide();
    emit finished();
}

void CVMDlg::closeEvent(QCloseEvent* e) {
    if (!m_ended && m_current && !m_current->confirmLeave()) {
        e->ignore();
        return;
    }
    minimiseAndEnd();
    e->accept();
}

void CVMDlg::changeEvent(QEvent* e) {
    // Iconifying on a desktop only hides the window; the program goes on.
    QWidget::changeEvent(e);
}

void CVMDlg::runAboutDialog() {
    CAboutDlg about(m_db, m_device);
    about.exec();
}

void CVMDlg::runHelpDialog() {
    CHelpDlg help(m_device, CProgramFolder::path());
    help.exec();
}

void CVMDlg::followKeyboardSetting() {
    m_inputPanel->setOpensOnFocus(m_settings.m_keyboardOnFocus != 0 ||
                                  CInputPanel::lacksHardwareKeyboard());
}

void CVMDlg::runSettingsDialog() {
    // A finished update ends the program the usual way, once the dialog is gone.
    CSettingsDlg dlg(m_db, m_settings, m_device, [this] { endDialog(); });
    // Only a list on the screen follows the flag at once; another list
    // reads it when it is shown.
    if (m_current == m_list)
        connect(&dlg, &CSettingsDlg::showRateAlwaysChanged, m_list, [this] {
            CWaitCursor wait;
            m_list->onShowRateAlwaysChanged();
        });
    dlg.exec();
    followKeyboardSetting();
}
