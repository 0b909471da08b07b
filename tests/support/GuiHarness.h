#pragma once

#include "FixtureCity.h"
#include "ScriptedMessageBox.h"
#include "TestEnv.h"
#include "app/VMApp.h"

#include <QImage>
#include <memory>

class CVMDlg;

// The real program started on a fixture city in a private folder, offscreen.
// Tests fill the city before calling start().
class CGuiHarness {
public:
    CGuiHarness();
    ~CGuiHarness();

    CTestEnv& env() { return m_env; }
    CFixtureCity& city() { return *m_city; }
    CScriptedMessageBox& boxes() { return m_boxes; }

    // Starts the program at the scale and orientation given; the fixture's
    // files are closed first so the program sees all rows.
    CVMDlg* start(int scale = 1, bool landscape = false);
    CVMDlg* main() const;
    CVMApp& app() { return *m_app; }
    // Ends the main window and runs the shutdown path.
    void stop();

    // The device screen as the user sees it.
    QImage grab() const;
    // Saves a screenshot for a person to look at (build/test-artifacts).
    void saveArtifact(const QString& name) const;

private:
    CTestEnv m_env;
    std::unique_ptr<CFixtureCity> m_city;
    CScriptedMessageBox m_boxes;
    std::unique_ptr<CVMApp> m_app;
};
