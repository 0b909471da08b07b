/*
 * Runs the whole program inside a test: the fixture writes its databases into a temporary folder,
 * start() closes them and points the program at that folder, and grab() takes pictures of its
 * device screen. grab() and saveArtifact() need a running main window, so they belong between
 * start() and stop().
 */
#include "GuiHarness.h"

#include "app/VMDlg.h"
#include "platform/Display.h"

#include <QApplication>
#include <QDir>

CGuiHarness::CGuiHarness() : m_city(std::make_unique<CFixtureCity>(m_env.dataDir())) {}

CGuiHarness::~CGuiHarness() {
    stop();
}

CVMDlg* CGuiHarness::start(int scale, bool landscape) {
    m_city.reset();
    m_app = std::make_unique<CVMApp>();
    CStartOptions options;
    options.dataDir = m_env.dataDir();
    options.scale = scale;
    options.landscape = landscape;
    m_app->startUp(options);
    main()->show();
    QApplication::processEvents();
    return main();
}

CVMDlg* CGuiHarness::main() const {
    return m_app ? m_app->mainWindow() : nullptr;
}

void CGuiHarness::stop() {
    // Lets the destructor follow a test's own stop(): by then m_app is empty and there is nothing
    // left to end.
    if (!m_app)
        return;
    if (main())
        main()->endDialog();
    m_app->shutDown();
    m_app.reset();
    QApplication::processEvents();
}

QImage CGuiHarness::grab() const {
    QApplication::processEvents();
    return main()->deviceScreen()->grab().toImage();
}

void CGuiHarness::saveArtifact(const QString& name) const {
    const QString dir = QDir(qEnvironmentVariable("ZORVIK_BINARY_DIR", QDir::tempPath()))
                            .filePath(QStringLiteral("test-artifacts"));
    QDir().mkpath(dir);
    grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}
