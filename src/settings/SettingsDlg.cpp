#include "settings/SettingsDlg.h"

#include "config/SizeW.h"
#include "controls/GrButton.h"
#include "data/Database.h"
#include "platform/AppFonts.h"
#include "platform/Display.h"
#include "platform/Hints.h"
#include "platform/MessageBox.h"
#include "platform/Pictures.h"
#include "platform/WaitCursor.h"
#include "settings/SettingsIds.h"
#include "settings/UpdateFileChooser.h"
#include "shell/TitleStrip.h"
#include "update/UpdateFile.h"
#include "update/UpdateFlow.h"
#include "update/UpdateRunner.h"
#include "update/UpdateStop.h"
#include "update/UpdateTexts.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QTimer>

namespace {
constexpr const char* kUpdateCaption = "     Обновить базу данных";
constexpr const char* kStopCaption = "     Остановить обновление";
constexpr const char* kUpdateHint = "Обновление базы данных Zorvik";
constexpr int kUpdateFrames = 2; // normal, pressed
constexpr int kButtonFont = 12;  // at scale 1
// While an update runs the interface thread keeps handling events, so the
// dialog repaints, turns with the screen and its stop can be pressed; every
// other input is swallowed, since the rest of the program must not touch the
// files meanwhile. Nor does any other window paint: the list pages read the
// directory as they draw. They are drawn again once the update has returned. Escape stops the
// update from anywhere. The program's own end (a signal) stops the update directly; its notice
// waits until the update has returned.
class CUpdateInputGate : public QObject {
public:
    CUpdateInputGate(QWidget* dialog, QWidget* stop, std::function<void()> onStop)
        : m_dialog(dialog), m_stop(stop), m_onStop(std::move(onStop)) {
        qApp->installEventFilter(this);
    }
    ~CUpdateInputGate() override {
        qApp->removeEventFilter(this);
        for (QSocketNotifier* notifier : m_resting)
            if (notifier)
                notifier->setEnabled(true);
        if (m_paintHeld)
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window != m_dialog && window->isVisible())
                    window->update();
    }
    CUpdateInputGate(const CUpdateInputGate&) = delete;
    CUpdateInputGate& operator=(const CUpdateInputGate&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                m_onStop();
                return true;
            }
            [[fallthrough]];
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
        case QEvent::ContextMenu:
            return watched != m_stop;
        case QEvent::Close:
            return true;
        case QEvent::Paint:
            if (auto* widget = qobject_cast<QWidget*>(watched);
                widget && widget->window() != m_dialog) {
                m_paintHeld = true;
                return true;
            }
            return false;
        case QEvent::SockAct:
            // A notifier told of what waits on its socket keeps telling
            // while it waits: it rests until the update has returned.
            if (auto* notifier = qobject_cast<QSocketNotifier*>(watched)) {
                notifier->setEnabled(false);
                m_resting.append(notifier);
            }
            return true;
        default:
            return false;
        }
    }

private:
    QWidget* m_dialog;
    QWidget* m_stop;
    std::function<void()> m_onStop;
    bool m_paintHeld = false;
    QList<QPointer<QSocketNotifier>> m_resting;
};

} // namespace

CSettingsDlg::CSettingsDlg(CDatabase& db, CSizeW& settings, QWidget* deviceScreen,
                           std::function<void()> endProgram)
    : CDeviceDialog(deviceScreen), m_db(db), m_settings(settings),
      m_endProgram(std::move(endProgram)), m_landscape(deviceMetrics().landscape),
      m_layout(CSettingsLayout::make(scale(), m_landscape)) {
    setObjectName(QStringLiteral("settingsDialog"));
    setWindowTitle(QStringLiteral("Настройки"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    titleStrip()->setObjectName(QStringLiteral("settingsTitleStrip"));
    titleStrip()->setTitle(windowTitle());

    const int s = m_layout.scale;
    m_update = new CGrButton(QString::fromUtf8(kUpdateCaption), m_layout.updateButton, this,
                             SettingsIds::IDC_UPDATE_DB);
    m_update->setObjectName(QStringLiteral("updateButton"));
    m_update->setFont(CAppFonts::tahoma(kButtonFont * s));
    m_update->setPictureStrip(m_layout.updatePicture, kUpdateFrames, s);
    m_update->setOptions(CGrButton::Option::SizeToFrame, CGrButton::Option::SizeToFrame);
    CHints::add(m_update, QString::fromUtf8(kUpdateHint));
    connect(m_update, &CGrButton::command, this, [this](int) { chooseAndInstall(); });

    // Ranges are ints: an update of more than 65,535 statements still
    // shows its true progress.
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("updateProgress"));
    m_progress->setTextVisible(false);
    m_progress->hide();

    // Every control is a stop of the keyboard, in the order they stand.
    m_rateOption = addOption("rateOption");
    m_autoSubOption = addOption("autoSubOption");
    m_keyboardOption = addOption("keyboardOption");
    m_update->installEventFilter(this);
    setTabOrder(m_rateOption, m_autoSubOption);
    setTabOrder(m_autoSubOption, m_update);
    setTabOrder(m_update, m_keyboardOption);

    followScreen();
    applyLayout(m_landscape);
    // The first stop is an option, so that a Space typed at once changes a
    // setting rather than starting an update.
    m_rateOption->setFocus(Qt::OtherFocusReason);
}

QWidget* CSettingsDlg::addOption(const char* name) {
    auto* option = new QWidget(this);
    option->setObjectName(QString::fromLatin1(name));
    option->setFocusPolicy(Qt::TabFocus);
    // Taps belong to the box alone, which the dialog tests itself.
    option->setAttribute(Qt::WA_TransparentForMouseEvents);
    option->installEventFilter(this);
    return option;
}

CSettingsDlg::~CSettingsDlg() {
    // A dialog destroyed under a running update (its window gone) stops it
    // and waits: the worker uses the flow and this dialog to its end.
    if (m_worker.joinable()) {
        m_stop.cancel();
        joinWorker();
    }
}

QRect CSettingsDlg::clientRect() const {
    const int strip = deviceMetrics().stripHeight();
    return QRect(0, strip, width(), qMax(0, height() - strip));
}

void CSettingsDlg::resizeEvent(QResizeEvent* event) {
    CDeviceDialog::resizeEvent(event);
    // The page's rule: a turn is noticed at the next paint, but the
    // controls must already stand where that paint expects them.
    const QRect c = clientRect();
    const bool landscape = c.width() > c.height();
    if (landscape != m_landscape)
        applyLayout(landscape);
}

void CSettingsDlg::applyLayout(bool landscape) {
    m_landscape = landscape;
    m_layout = CSettingsLayout::make(scale(), landscape);
    const QPoint origin = clientRect().topLeft();
    m_update->setGeometry(m_layout.updateButton.translated(origin));
    m_rateOption->setGeometry(m_layout.rateBox.united(m_layout.rateCaption).translated(origin));
    m_autoSubOption->setGeometry(
        m_layout.autoSubBox.united(m_layout.autoSubCaption).translated(origin));
    m_keyboardOption->setGeometry(
        m_layout.keyboardBox.united(m_layout.keyboardCaption).translated(origin));
    m_progress->setGeometry(m_layout.progress.translated(origin));
}

void CSettingsDlg::paintEvent(QPaintEvent*) {
    const QRect client = clientRect();
    if (m_buffer.size() != client.size())
        m_buffer = QImage(client.size(), QImage::Format_RGB32);
    m_buffer.fill(Qt::white);
    {
        QPainter p(&m_buffer);
        drawContent(p);
    }
    QPainter screen(this);
    screen.drawImage(client.topLeft(), m_buffer);
}

void CSettingsDlg::drawContent(QPainter& p) {
    const QRect c = clientRect();
    const bool landscape = c.width() > c.height();
    if (landscape != m_landscape)
        applyLayout(landscape);

    const auto drawBox = [&](const QRect& r, bool on) {
        const QImage pic = CPictures::load(
            on ? SettingsIds::kPictureBoxOn : SettingsIds::kPictureBoxOff, m_layout.scale);
        if (pic.isNull()) {
            // Without its picture the box is still a box the user can find.
            p.setPen(Qt::black);
            p.setBrush(Qt::NoBrush);
            p.drawRect(r.adjusted(0, 0, -1, -1));
            if (on)
                p.fillRect(r.adjusted(3, 3, -3, -3), Qt::black);
            return;
        }
        p.drawImage(r, pic, CSettingsLayout::kBoxSource);
    };
    drawBox(m_layout.rateBox, m_settings.m_showRateAlways != 0);
    drawBox(m_layout.autoSubBox, m_settings.m_useAutoSub != 0);
    drawBox(m_layout.keyboardBox, m_settings.m_keyboardOnFocus != 0);

    p.setFont(CAppFonts::tahoma(m_layout.captionFont));
    p.setPen(Qt::black);
    drawCaption(p, m_layout.rateCaption, "Отображать рейтинг в окне", "'Список организаций'");
    drawCaption(p, m_layout.autoSubCaption, "Автоподстановка в окне", "'Рубрикатор' и 'Поиск'");
    drawCaption(p, m_layout.keyboardCaption, "Экранная клавиатура", "при переходе в поле");
    p.drawText(m_layout.phaseLabel, Qt::AlignLeft | Qt::AlignTop, m_phaseLabel);
    drawFocus(p);
}

void CSettingsDlg::drawFocus(QPainter& p) {
    QRect around;
    if (m_rateOption->hasFocus())
        around = m_layout.rateBox.united(m_layout.rateCaption);
    else if (m_autoSubOption->hasFocus())
        around = m_layout.autoSubBox.united(m_layout.autoSubCaption);
    else if (m_update->hasFocus())
        around = m_layout.updateButton;
    else if (m_keyboardOption->hasFocus())
        around = m_layout.keyboardBox.united(m_layout.keyboardCaption);
    if (around.isNull())
        return;
    const int s = m_layout.scale;
    p.save();
    p.setPen(QPen(Qt::black, s, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(around.adjusted(-2 * s, -2 * s, 2 * s - 1, 2 * s - 1));
    p.restore();
}

bool CSettingsDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_rateOption || watched == m_autoSubOption || watched == m_update ||
        watched == m_keyboardOption) {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            update();
        // The picture button hands Enter and the arrows to its parent and
        // gives up the focus; here they act on it, as Space does.
        if (watched == m_update && event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                chooseAndInstall();
                return true;
            }
            if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
                keyPressEvent(key);
                return true;
            }
        }
    }
    return CDeviceDialog::eventFilter(watched, event);
}

void CSettingsDlg::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_rateOption->hasFocus()) {
            toggleShowRate();
            return;
        }
        if (m_autoSubOption->hasFocus()) {
            toggleAutoSub();
            return;
        }
        if (m_keyboardOption->hasFocus()) {
            toggleKeyboard();
            return;
        }
        // Enter never closes the dialog by a default button it has not got.
        if (event->key() != Qt::Key_Space)
            return;
        break;
    case Qt::Key_Up:
        focusPreviousChild();
        return;
    case Qt::Key_Down:
        focusNextChild();
        return;
    default:
        break;
    }
    CDeviceDialog::keyPressEvent(event);
}

void CSettingsDlg::drawCaption(QPainter& p, const QRect& caption, const char* line1,
                               const char* line2) {
    p.drawText(m_layout.firstLine(caption), Qt::AlignLeft | Qt::AlignTop, QString::fromUtf8(line1));
    p.drawText(m_layout.secondLine(caption), Qt::AlignLeft | Qt::AlignTop,
               QString::fromUtf8(line2));
}

void CSettingsDlg::mousePressEvent(QMouseEvent* event) {
    // Only the boxes are active; their captions are not.
    const QPoint pos = event->position().toPoint() - clientRect().topLeft();
    if (m_layout.rateBox.contains(pos))
        toggleShowRate();
    else if (m_layout.autoSubBox.contains(pos))
        toggleAutoSub();
    else if (m_layout.keyboardBox.contains(pos))
        toggleKeyboard();
}

void CSettingsDlg::toggleShowRate() {
    m_settings.m_showRateAlways = m_settings.m_showRateAlways ? 0 : 1;
    emit showRateAlwaysChanged();
    update();
}

void CSettingsDlg::toggleAutoSub() {
    m_settings.m_useAutoSub = m_settings.m_useAutoSub ? 0 : 1;
    update();
}

void CSettingsDlg::toggleKeyboard() {
    m_settings.m_keyboardOnFocus = m_settings.m_keyboardOnFocus ? 0 : 1;
    update();
}

void CSettingsDlg::chooseAndInstall() {
    // While an update runs the same button stops it.
    if (m_running) {
        requestStop();
        return;
    }
    const QString path = CUpdateFileChooser::current().choose(this);
    if (path.isEmpty())
        return;
    repaint();
    installUpdate(path);
}

void CSettingsDlg::requestStop() {
    if (!m_running || m_stop.cancelled())
        return;
    m_stop.cancel();
    m_update->setEnabled(false);
    repaint();
}

void CSettingsDlg::startWorker(std::function<void()> work, void (CSettingsDlg::*next)()) {
    // A standard thread, which every checker of threads can follow; its end
    // comes back as a queued call, so this thread stays in its own event
    // loop meanwhile. The call is dropped if the dialog is gone, and the
    // dialog joins the worker before it goes.
    m_next = next;
    m_worker = std::thread([this, work = std::move(work)] {
        work();
        post({Report::Kind::Finished});
    });
}

void CSettingsDlg::post(const Report& report) {
    {
        const std::lock_guard<std::mutex> lock(m_reportsLock);
        m_reports.push_back(report);
    }
    QMetaObject::invokeMethod(this, "takeReports", Qt::QueuedConnection);
}

void CSettingsDlg::takeReports() {
    std::vector<Report> reports;
    {
        const std::lock_guard<std::mutex> lock(m_reportsLock);
        reports.swap(m_reports);
    }
    for (const Report& r : reports) {
        switch (r.kind) {
        case Report::Kind::Phase:
            showPhase(static_cast<CUpdateFlow::Phase>(r.value), r.total);
            break;
        case Report::Kind::Step:
            showProgress(r.value);
            break;
        case Report::Kind::Finished:
            joinWorker();
            (this->*m_next)();
            break;
        }
    }
}

void CSettingsDlg::joinWorker() {
    if (m_worker.joinable())
        m_worker.join();
}

void CSettingsDlg::done(int result) {
    if (m_worker.joinable())
        return;
    CDeviceDialog::done(result);
}

void CSettingsDlg::showPhase(CUpdateFlow::Phase phase, int total) {
    m_phaseLabel = CUpdateRunner::label(phase);
    m_progress->setRange(0, total);
    m_progress->setValue(0);
    m_progress->show();
    emit phaseShown(m_phaseLabel, total);
    update();
}

void CSettingsDlg::showProgress(int done) {
    m_progressPosted.store(false, std::memory_order_release);
    if (m_progress->isVisible())
        m_progress->setValue(qMin(done, m_progress->maximum()));
}

void CSettingsDlg::installUpdate(const QString& path) {
    if (m_running)
        return;
    if (CMessageBox::show(this, CUpdateTexts::kConfirm, IMessageBox::Question,
                          IMessageBox::YesNo) != IMessageBox::Yes)
        return;

    // The update button becomes its stop while the update runs.
    m_stop.clearCancel();
    m_running = true;
    m_update->setText(QString::fromUtf8(kStopCaption));
    m_gate = std::make_unique<CUpdateInputGate>(this, m_update, [this] { requestStop(); });
    m_path = path;
    m_result = {};
    m_progressPosted.store(false, std::memory_order_relaxed);
    m_flow = std::make_unique<CUpdateFlow>(m_db, m_stop);
    if (m_stepTimeLimit.count() > 0)
        m_flow->setStepTimeLimit(m_stepTimeLimit);
    // The worker reports each phase and its steps as queued calls, in the
    // order it made them, so a step is never shown on the next phase's bar.
    // Steps are not reported faster than this thread shows them, but a
    // phase's last step always is.
    m_flow->setPhaseHook([this](CUpdateFlow::Phase phase, int total) {
        m_phaseTotal = total;
        post({Report::Kind::Phase, static_cast<int>(phase), total});
    });
    m_flow->setStepHook([this](int done) {
        if (!m_progressPosted.exchange(true, std::memory_order_acq_rel) || done >= m_phaseTotal)
            post({Report::Kind::Step, done});
    });
    // Even opening the file and reading its first line may take long (a
    // slow disk, a huge first line): the worker does it.
    startWorker([this] { m_result = m_flow->prepare(m_path); }, &CSettingsDlg::prepared);
}

void CSettingsDlg::prepared() {
    if (m_stop.cancelled() && !CUpdateStop::programEnding()) {
        // Stopped while the file was opened: nothing has run.
        CUpdateFlow::Result stopped;
        stopped.outcome = CUpdateFlow::Outcome::Stopped;
        stopped.message = CUpdateTexts::stopped(CUpdateTexts::kPhaseStructure, 0, true);
        conclude(stopped);
        return;
    }
    bool again = false;
    if (m_result.outcome == CUpdateFlow::Outcome::AlreadyInstalled &&
        !CUpdateStop::programEnding()) {
        m_gate.reset();
        if (CMessageBox::show(this, CUpdateTexts::kAgainQuestion, IMessageBox::Question,
                              IMessageBox::YesNo) != IMessageBox::Yes) {
            // Nothing is told: the dialog stays on the unchanged directory.
            m_flow.reset();
            endRunning();
            return;
        }
        m_gate = std::make_unique<CUpdateInputGate>(this, m_update, [this] { requestStop(); });
        again = true;
        m_result = {};
    }
    if (m_result.outcome != CUpdateFlow::Outcome::Installed) {
        conclude(m_result);
        return;
    }
    startWorker([this, again] { m_result = m_flow->install(again); }, &CSettingsDlg::installed);
}

void CSettingsDlg::installed() {
    m_phaseLabel.clear();
    m_progress->hide();
    repaint();
    conclude(m_result);
}

void CSettingsDlg::endRunning() {
    m_running = false;
    m_update->setText(QString::fromUtf8(kUpdateCaption));
    m_update->setEnabled(true);
    update();
    emit updateEnded();
}

void CSettingsDlg::conclude(const CUpdateFlow::Result& result) {
    m_gate.reset();
    m_flow.reset();
    const auto restore = qScopeGuard([this] { endRunning(); });
    if (CUpdateStop::programEnding()) {
        // The program was asked to end: its own path ends it once this
        // flow has returned; nothing more is asked or told.
        reject();
        return;
    }
    switch (result.outcome) {
    case CUpdateFlow::Outcome::Installed:
        break;
    case CUpdateFlow::Outcome::InstalledWithFailures:
        CMessageBox::show(this, result.message, IMessageBox::Exclamation);
        break;
    case CUpdateFlow::Outcome::Damaged:
    case CUpdateFlow::Outcome::Stopped:
        CMessageBox::show(this, result.message, IMessageBox::Exclamation);
        return;
    case CUpdateFlow::Outcome::CannotOpen:
    case CUpdateFlow::Outcome::Unusable:
    case CUpdateFlow::Outcome::AlreadyInstalled:
    case CUpdateFlow::Outcome::NotWritten:
        // The dialog stays open on the unchanged directory; the update file
        // is kept for another try, so its deletion is not offered.
        CMessageBox::show(this, result.message, IMessageBox::Error);
        return;
    }

    if (CMessageBox::show(this, CUpdateTexts::kDeleteQuestion, IMessageBox::Question,
                          IMessageBox::YesNo) == IMessageBox::Yes) {
        CWaitCursor wait;
        QFile::remove(m_path);
    }
    CMessageBox::show(this, CUpdateTexts::kDone, IMessageBox::NoIcon);
    accept();
    // Posted with the screen as context: dropped if the main window is gone.
    if (m_endProgram && deviceScreen())
        QTimer::singleShot(0, deviceScreen(), m_endProgram);
}
