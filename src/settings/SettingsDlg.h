#pragma once

#include "settings/SettingsLayout.h"
#include "update/UpdateFlow.h"

#include "shell/DeviceDialog.h"

#include <QImage>
#include <QPointer>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CDatabase;
class CGrButton;
class CSizeW;
class QProgressBar;

// The settings dialog: picture check boxes (ratings in the list, type-ahead
// completion) and the button that installs a database update, with the phase
// label and progress bar that show while the update runs, and below them the
// box that brings the on-screen keyboard up for every field's focus. It
// covers the device screen and turns with it.
class CSettingsDlg : public CDeviceDialog {
    Q_OBJECT
public:
    // settings: where the options are kept (ShowRateAlways, UseAutoSub and
    // KeyboardOnFocus). deviceScreen: the main window's screen, which the
    // dialog covers and takes its scale and orientation from. endProgram:
    // how a finished update closes the program (posted, so it runs once the
    // dialog has gone; dropped if the screen is gone first).
    CSettingsDlg(CDatabase& db, CSizeW& settings, QWidget* deviceScreen,
                 std::function<void()> endProgram);
    ~CSettingsDlg() override;

    const CSettingsLayout& layout() const { return m_layout; }
    QRect clientRect() const;
    QString phaseLabel() const { return m_phaseLabel; }
    CGrButton* updateButton() const { return m_update; }
    // The keyboard's stops for the two options; the boxes draw themselves
    // with the dialog, these only hold the focus.
    QWidget* rateOption() const { return m_rateOption; }
    QWidget* autoSubOption() const { return m_autoSubOption; }
    QWidget* keyboardOption() const { return m_keyboardOption; }
    QProgressBar* progressBar() const { return m_progress; }

    // The update flow for a chosen file: confirmation, the three phases,
    // the delete question, the closing message and the program's end. It
    // returns once the worker has started; updateEnded() tells its end.
    void installUpdate(const QString& path);
    // From the confirmation to the last message of an update.
    bool updating() const { return m_running; }
    // How long one step of the update may run; 0 keeps the runner's own.
    void setStepTimeLimit(std::chrono::milliseconds limit) { m_stepTimeLimit = limit; }

signals:
    // A phase has shown its label and progress bar with this range.
    void phaseShown(const QString& label, int total);
    // The user flipped ShowRateAlways (the new value is in the settings).
    void showRateAlwaysChanged();
    // An update started by installUpdate() has ended and told its outcome.
    void updateEnded();

public slots:
    // Not while the worker runs: the dialog stays until the update returns.
    void done(int result) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyLayout(bool landscape);
    void drawContent(QPainter& p);
    void drawCaption(QPainter& p, const QRect& caption, const char* line1, const char* line2);
    void chooseAndInstall();
    void toggleShowRate();
    void toggleAutoSub();
    void toggleKeyboard();
    QWidget* addOption(const char* name);
    void drawFocus(QPainter& p);
    // Runs work on the worker thread; next runs on this thread, from the
    // event loop, once the worker has ended.
    void startWorker(std::function<void()> work, void (CSettingsDlg::*next)());
    void joinWorker();
    // After the file was opened and checked: asks about a file installed
    // before and starts the phases.
    void prepared();
    // After the phases: hides their label and bar.
    void installed();
    // The button is the update's again; updateEnded() is emitted.
    void endRunning();
    // Tells the outcome and ends the update (and the dialog, when done).
    void conclude(const CUpdateFlow::Result& result);
    // The worker's reports, in the order it made them: it queues them under
    // a lock and wakes this thread, which takes them all here. Nothing the
    // worker made is handed over inside Qt's event, so every checker of
    // threads sees the lock order them.
    struct Report {
        enum class Kind { Phase, Step, Finished } kind;
        int value = 0;
        int total = 0;
    };
    void post(const Report& report);
    Q_INVOKABLE void takeReports();
    // Shown from the worker's reports.
    void showPhase(CUpdateFlow::Phase phase, int total);
    void showProgress(int done);
    // The user's stop of the running update (its button, or Escape).
    void requestStop();

    CDatabase& m_db;
    CSizeW& m_settings;
    std::function<void()> m_endProgram;
    bool m_landscape;
    CSettingsLayout m_layout;
    QString m_phaseLabel;
    CGrButton* m_update = nullptr;
    QWidget* m_rateOption = nullptr;
    QWidget* m_autoSubOption = nullptr;
    QWidget* m_keyboardOption = nullptr;
    QProgressBar* m_progress = nullptr;
    QImage m_buffer;
    std::chrono::milliseconds m_stepTimeLimit{0};
    bool m_running = false;
    // The running update. While the worker runs only it touches the
    // connection, the flow and m_result; this thread reads m_result after
    // joining it.
    // The user's stop of the running update; the worker reads it.
    CUpdateStop m_stop;
    std::unique_ptr<CUpdateFlow> m_flow;
    std::unique_ptr<QObject> m_gate;
    std::thread m_worker;
    QString m_path;
    CUpdateFlow::Result m_result;
    // A progress report is on its way to this thread: steps do not pile up
    // events faster than the screen shows them.
    std::atomic<bool> m_progressPosted{false};
    int m_phaseTotal = 0; // the worker's own
    std::mutex m_reportsLock;
    std::vector<Report> m_reports;
    void (CSettingsDlg::*m_next)() = nullptr; // set before the worker starts
};
