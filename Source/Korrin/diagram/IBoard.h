// The drawing surface of a chart window or of the object map, in board
// pixels (x to the right, y downward), with exactly the verbs the renderers
// use: clearing, lines, box outlines and filled boxes, circles, ellipses and
// arcs by centre, radius, angles and aspect, text at a top-left point, text
// metrics, a tool tip and the mouse pointer; and the drawing state these
// follow (pen width and style, raster mode, fore and fill colour, text face).
//
// Colours are 32-bit values with red in the lowest byte (RGBColor). The
// resting state is pen width 1, solid pen, copy mode, black fore colour,
// 8-point text, not bold; a routine that changes it sets it back. A pen wider
// than 1 always draws solid.
//
// QtBoard paints into an image; RecordingBoard (tests) records every call.
#pragma once

#include <QString>
#include <QtGlobal>

#include <cmath>
#include <numbers>

namespace korrin {

// An arc's angles (radians, counter-clockwise, an end at or before the
// start going once more round) in the sixteenths of a degree that QPainter
// draws arcs in.
struct ArcSixteenths {
    int start = 0;
    int span = 0;

    static ArcSixteenths Of(double startAngle, double endAngle)
    {
        double span = endAngle - startAngle;
        if (span <= 0)
            span += 2 * std::numbers::pi;
        constexpr double toSixteenths = 180.0 / std::numbers::pi * 16.0;
        return {static_cast<int>(std::lround(startAngle * toSixteenths)),
                static_cast<int>(std::lround(span * toSixteenths))};
    }
};

namespace PenStyle {
inline constexpr int Solid = 0;
inline constexpr int Dashed = 1;
inline constexpr int Dotted = 2;
} // namespace PenStyle

namespace RasterMode {
inline constexpr int Copy = 13;
// Every pixel becomes NOT(pen XOR pixel): drawing a figure twice this way
// restores the pixels beneath it.
inline constexpr int NotXor = 10;
} // namespace RasterMode

namespace PointerShape {
inline constexpr int Default = 0;
inline constexpr int Cross = 2;
inline constexpr int SizeAll = 5;     // four-headed arrow
inline constexpr int SizeNWSE = 8;    // diagonal, north-west to south-east
inline constexpr int ArrowQuestion = 14;
} // namespace PointerShape

class IBoard {
public:
    // Passed as a colour: draw in the board's fore colour.
    static constexpr quint32 kForeColor = 0xFFFFFFFFu;

    virtual ~IBoard() = default;

    // Fills the whole board with its background colour.
    virtual void Clear() = 0;
    virtual quint32 BackColor() const = 0;
    virtual void SetBackColor(quint32 color) = 0;

    // Figures, each in `color` (kForeColor: the fore colour) with the current
    // pen and raster mode.
    virtual void Line(double x1, double y1, double x2, double y2, quint32 color = kForeColor) = 0;
    // The rectangle between the two corners: its outline, or, when `filled`,
    // outline and inside in the colour.
    virtual void Box(double x1, double y1, double x2, double y2, quint32 color = kForeColor,
                     bool filled = false) = 0;
    // A circle or ellipse by centre and radius; `aspect` is height / width:
    // up to 1 the half-width is the radius, above 1 the half-height. Filled
    // with the fill colour when the fill style is solid.
    virtual void Circle(double x, double y, double radius, quint32 color = kForeColor, double aspect = 1.0) = 0;
    // An arc of the circle, counter-clockwise from `startAngle` to
    // `endAngle` (radians, 0 at three o'clock, as seen on the board).
    virtual void Arc(double x, double y, double radius, quint32 color, double startAngle, double endAngle) = 0;
    // Text with its top-left corner at (x, y) in the fore colour and the
    // current face.
    virtual void PrintText(double x, double y, const QString& text) = 0;

    virtual double TextWidth(const QString& text) const = 0;
    virtual double TextHeight(const QString& text) const = 0;

    // Drawing state.
    virtual int PenWidth() const = 0;
    virtual void SetPenWidth(int width) = 0;
    virtual int PenStyle() const = 0;
    virtual void SetPenStyle(int style) = 0;
    virtual int RasterMode() const = 0;
    virtual void SetRasterMode(int mode) = 0;
    virtual quint32 ForeColor() const = 0;
    virtual void SetForeColor(quint32 color) = 0;
    virtual quint32 FillColor() const = 0;
    virtual void SetFillColor(quint32 color) = 0;
    // True: circles are filled with the fill colour.
    virtual bool FillSolid() const = 0;
    virtual void SetFillSolid(bool solid) = 0;
    virtual bool FontBold() const = 0;
    virtual void SetFontBold(bool bold) = 0;
    virtual double FontSize() const = 0;
    virtual void SetFontSize(double points) = 0;
    virtual bool FontUnderline() const = 0;
    virtual void SetFontUnderline(bool underline) = 0;

    virtual QString ToolTipText() const = 0;
    virtual void SetToolTipText(const QString& text) = 0;
    virtual int MousePointer() const = 0;
    virtual void SetMousePointer(int shape) = 0;
};

// The board's drawing state held once for the boards that implement the
// figures (QtBoard, the tests' recording board).
class BoardBase : public IBoard {
public:
    quint32 BackColor() const override { return m_back; }
    void SetBackColor(quint32 color) override { m_back = color; }
    int PenWidth() const override { return m_penWidth; }
    void SetPenWidth(int width) override { m_penWidth = width < 1 ? 1 : width; }
    int PenStyle() const override { return m_penStyle; }
    void SetPenStyle(int style) override { m_penStyle = style; }
    int RasterMode() const override { return m_rasterMode; }
    void SetRasterMode(int mode) override { m_rasterMode = mode; }
    quint32 ForeColor() const override { return m_fore; }
    void SetForeColor(quint32 color) override { m_fore = color; }
    quint32 FillColor() const override { return m_fill; }
    void SetFillColor(quint32 color) override { m_fill = color; }
    bool FillSolid() const override { return m_fillSolid; }
    void SetFillSolid(bool solid) override { m_fillSolid = solid; }
    bool FontBold() const override { return m_bold; }
    void SetFontBold(bool bold) override { m_bold = bold; }
    double FontSize() const override { return m_fontSize; }
    void SetFontSize(double points) override { m_fontSize = points; }
    bool FontUnderline() const override { return m_underline; }
    void SetFontUnderline(bool underline) override { m_underline = underline; }
    QString ToolTipText() const override { return m_toolTip; }
    void SetToolTipText(const QString& text) override { m_toolTip = text; }
    int MousePointer() const override { return m_pointer; }
    void SetMousePointer(int shape) override { m_pointer = shape; }

    // The pen style that actually draws: solid for a pen wider than 1.
    int EffectivePenStyle() const { return m_penWidth > 1 ? PenStyle::Solid : m_penStyle; }
    quint32 Resolve(quint32 color) const { return color == kForeColor ? m_fore : color; }

private:
    quint32 m_back = 0xFFFFFF;
    int m_penWidth = 1;
    int m_penStyle = PenStyle::Solid;
    int m_rasterMode = RasterMode::Copy;
    quint32 m_fore = 0;
    quint32 m_fill = 0;
    bool m_fillSolid = false;
    bool m_bold = false;
    double m_fontSize = 8.0;
    bool m_underline = false;
    QString m_toolTip;
    int m_pointer = PointerShape::Default;
};

} // namespace korrin
