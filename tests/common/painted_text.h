#pragma once
// The text a widget paints, as its paint code hands it to the painter: the widget is rendered onto a
// device that keeps the texts drawn on it, in order, and nothing else. What a widget shortens or replaces
// before it draws (an ellipsis in the middle of a path) shows here as drawn, whatever platform and fonts
// the test runs with.
#include <QPaintDevice>
#include <QPaintEngine>
#include <QStringList>
#include <QTextItem>
#include <QWidget>

namespace testsupport {

namespace paintedtext {

class Engine : public QPaintEngine {
public:
    Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts.append(item.text()); }
    Type type() const override { return QPaintEngine::User; }
    QStringList texts;
};

// A device of the widget's size and resolution.
class Device : public QPaintDevice {
public:
    explicit Device(const QWidget* widget) : widget_(widget) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    QStringList texts() const { return engine_.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth: return widget_->width();
        case PdmHeight: return widget_->height();
        case PdmWidthMM: return widget_->widthMM();
        case PdmHeightMM: return widget_->heightMM();
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDpiX: return widget_->logicalDpiX();
        case PdmDpiY: return widget_->logicalDpiY();
        case PdmPhysicalDpiX: return widget_->physicalDpiX();
        case PdmPhysicalDpiY: return widget_->physicalDpiY();
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    const QWidget* widget_;
    mutable Engine engine_;
};

}  // namespace paintedtext

// The texts `widget` draws (with its children) when it paints, in the order drawn.
inline QStringList paintedTexts(const QWidget* widget) {
    paintedtext::Device device(widget);
    // Rendering sends the widget paint events; it changes nothing of the widget.
    const_cast<QWidget*>(widget)->render(&device);
    return device.texts();
}

}  // namespace testsupport
