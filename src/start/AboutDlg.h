#pragma once

#include "shell/DeviceDialog.h"

class CDatabase;

// The about box: the program's name and version, the version of the
// installed directory, its city and the date of its data (when the directory
// names them: older ones do not) and, for a directory built from
// OpenStreetMap by zorvik-import, the credit its licence asks for; drawn on a
// dialog that covers the device screen and is closed by its OK button (or
// Escape).
class CAboutDlg : public CDeviceDialog {
    Q_OBJECT
public:
    // Where the two lines go, for one scale and orientation.
    struct Layout {
        int lineHeight = 15;
        int left = 0;
        int right = 240;
        int programTop = 90;
        int versionTop = 125;
        int cityTop = 150;
        int dateTop = 165;
        int sourceTop = 190;

        static Layout make(int scale, bool landscape);
    };

    // deviceScreen: the main window's screen, which the dialog covers and
    // follows when it turns.
    CAboutDlg(CDatabase& db, QWidget* deviceScreen);
    ~CAboutDlg() override;

    static QString programLine();
    int databaseVersion() const { return m_version; }
    QString versionLine() const;
    // "© OpenStreetMap contributors" for an imported directory, empty for a
    // generated one, and what went wrong when the directory could not say.
    QString sourceLine() const { return m_sourceLine; }
    static QString osmCredit();
    // The directory's city, and "Данные на 18.12.2026"; empty when it names
    // none, and the city line says what went wrong when it could not be read.
    QString cityLine() const { return m_cityLine; }
    QString dateLine() const { return m_dateLine; }
    // The drawing area below the title strip.
    QRect clientRect() const;
    bool isLandscapeLayout() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int m_version = 1;
    QString m_sourceLine;
    QString m_cityLine;
    QString m_dateLine;

    void readCityAndDate(CDatabase& db);
};
