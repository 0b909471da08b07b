#pragma once

#include "core/UpdateFlow.h"
#include "settings/SettingsLayout.h"

#include "shell/DeviceDialog.h"

#include <QImage>
#include <QPointer>
#include <functional>

class CDatabase;
class CGrButton;
class CSizeW;
struct CListState;
class QProgressBar;

// The settings dialog: two picture check boxes (ratings in the list, type-
// ahead completion) and the button that installs a database update, with the
// phase label and progress bar that show while the update runs. It covers the
// device screen and turns with it.
class CSettingsDlg : public CDeviceDialog {
    Q_OBJECT
public:
    static constexpr int kStructurePauseMs = 5;
    static constexpr int kReplayPauseMs = 50;
    static constexpr int kStructurePollMs = 50;
    static constexpr int kReplayPollMs = 10;

    // settings and listState: where the two options are kept (UseAutoSub and
    // ShowRateAlways). deviceScreen: the main window's screen, which the
    // dialog covers. endProgram: how a finished update closes the program (posted, so it
    // runs once the dialog has gone; dropped if the screen is gone first).
    CSettingsDlg(CDatabase& db, CSizeW& settings, CListState& listState, QWidget* deviceScreen,
                 bool landscape, std::function<void()> endProgram);
    ~CSettingsDlg() override;

    const CSettingsLayout& layout() const { return m_layout; }
    QRect clientRect() const;
    QString phaseLabel() const { return m_phaseLabel; }
    CGrButton* updateButton() const { return m_update; }
    // The keyboard's stops for the two options; the boxes draw themselves
    // with the dialog, these only hold the focus.
    QWidget* rateOption() const { return m_rateOption; }
    QWidget* autoSubOption() const { return m_autoSubOption; }
    QProgressBar* progressBar() const { return m_progress; }

    // The update flow for a chosen file: confirmation, the three phases,
    // the delete question, the closing message and the program's end.
    void installUpdate(const QString& path);
    // How long one step of the update may run; 0 keeps the runner's own.
    void setStepTimeLimit(std::chrono::milliseconds limit) { m_stepTimeLimit = limit; }

signals:
    // A phase has shown its label and progress bar with this range.
    void phaseShown(const QString& label, int total);
    // The user flipped ShowRateAlways (the new value is in the list state).
    void showRateAlwaysChanged();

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
    QWidget* addOption(const char* name);
    void drawFocus(QPainter& p);
    // Runs the update's phases on a worker thread while this thread shows
    // each phase's label and progress bar, then hides them again.
    CUpdateFlow::Result runInstall(CUpdateFlow& flow, bool again);
    // Runs work on a worker thread; this thread calls onPoll and repaints
    // every pollMs() until it ends.
    void waitForWorker(const std::function<void()>& work, const std::function<int()>& pollMs,
                       const std::function<void()>& onPoll);
    // The user's stop of the running update (its button, or Escape).
    void requestStop();

    CDatabase& m_db;
    CSizeW& m_settings;
    CListState& m_listState;
    std::function<void()> m_endProgram;
    bool m_landscape;
    CSettingsLayout m_layout;
    QString m_phaseLabel;
    CGrButton* m_update = nullptr;
    QWidget* m_rateOption = nullptr;
    QWidget* m_autoSubOption = nullptr;
    QProgressBar* m_progress = nullptr;
    QImage m_buffer;
    std::chrono::milliseconds m_stepTimeLimit{0};
    bool m_running = false;
};
