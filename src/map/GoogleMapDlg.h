#pragma once

#include "controls/GrButton.h"
#include "map/GoogleSlider.h"
#include "map/MapCanvas.h"
#include "map/MapCoords.h"
#include "map/MapLayout.h"
#include "map/STHtmlDialog.h"
#include "mapdraw/MapRenderer.h"

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <memory>

class CDatabase;
class CSizeW;

// The map of a filial: the card's summary text as a heading, the static map
// picture centred on the filial with a red marker, and a zoom slider from 7
// to 17 whose release loads the picture again. A directory with its own
// street map gets the map drawn on the device instead, redrawn as the
// slider moves, and no request leaves it; the web service is the fallback
// for directories without one. OK keeps the zoom for the next maps; Cancel
// (Escape) does not. A filial without coordinates gets a message and no
// dialog.
//
// Keys: "+", "-", PageUp and PageDown zoom (as the slider does), the arrows
// move the ground and Home, or the marker button in the map's corner, brings
// the marker back to the centre.
class CGoogleMapDlg : public CSTHtmlDialog {
    Q_OBJECT
public:
    // settings: where the zoom comes from and where OK keeps it.
    CGoogleMapDlg(CDatabase& db, CSizeW& settings, QWidget* deviceScreen);
    ~CGoogleMapDlg() override;

    // The card's map command: the dialog for one filial, run modally.
    static int runFor(CDatabase& db, CSizeW& settings, QWidget* deviceScreen, int filialId,
                      const QString& summary);

    void setFilial(int filialId, const QString& summary);
    // False (with the OK result) when the filial has no coordinates.
    bool initDialog() override;
    void createViewer() override;
    int run();

    int filialId() const { return m_filialId; }
    const CMapLayout& layout() const { return m_layout; }
    const QStringList& headingLines() const { return m_lines; }
    CGoogleSlider* slider() const { return m_slider; }
    // The button that brings the marker back; null on the web path, whose
    // picture is always centred on the marker.
    CGrButton* centreButton() const { return m_centre; }
    // One zoom step in (+1) or out (-1), within the slider's range.
    void zoomBy(int step);
    void recentre();
    // The marker button's picture: the card's map button cut down to its
    // pin, two frames (normal, pressed) of 31 x 31 pixels per scale.
    static QImage centreButtonStrip(int scale);
    QWidget* heading() const { return m_heading; }
    // The viewer of the directory's own map; null on the web path.
    CMapCanvas* canvas() const { return m_canvas; }
    // The width the heading is wrapped to: inside the heading and clear of
    // a vertical slider.
    int headingWrapWidth() const;

public slots:
    void accept() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeHeadingAndViewer();
    void applyTurn(bool landscape);
    void showMap();
    void paintHeading();
    void makeKeys();
    void makeCentreButton();

    CDatabase& m_db;
    CSizeW& m_settings;
    int m_filialId = 0;
    QString m_summary;
    QStringList m_lines;
    CMapCoords m_coords;
    QFont m_font;
    CMapLayout m_layout;
    bool m_landscape = false;
    bool m_ready = false;
    QPointer<CGoogleSlider> m_slider;
    QPointer<QWidget> m_heading;
    std::unique_ptr<CMapRenderer> m_renderer;
    QPointer<CMapCanvas> m_canvas;
    QPointer<CGrButton> m_centre;
};
