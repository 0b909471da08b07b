#pragma once

#include <QSlider>

// The map's zoom slider: the platform slider, drawn without a focus
// rectangle.
class CGoogleSlider : public QSlider {
    Q_OBJECT
public:
    explicit CGoogleSlider(Qt::Orientation orientation, QWidget* parent = nullptr);
    ~CGoogleSlider() override;

    // Horizontal with the ticks on top, or vertical with the ticks on the left.
    void setVertical(bool vertical);

protected:
    void paintEvent(QPaintEvent* event) override;
};
