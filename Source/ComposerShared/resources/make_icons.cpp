// Draws the toolbar icons of PanelComposer and RoutineComposer and writes
// them as PNG files into the folder it runs in; the PNGs are what the tools
// load (from the Qt resource composericons.qrc). Not part of the build: run
// it by hand after changing an icon, from this folder:
//
//   g++ -std=c++20 -fPIC make_icons.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make_icons
//   (cd icons && QT_QPA_PLATFORM=offscreen /tmp/make_icons)
//
// Each icon is drawn on a 16-unit grid at 16 and 32 pixels, in the ink of
// Korrin's own icons. "Load Predefined Types..." has a picture of its own:
// 16 x 16 pixels of 24 bits, a black-outlined olive disk that a blue bar
// enters from the top, on a light grey (192, 192, 192) ground.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

const QColor kInk(0x1f, 0x3a, 0x6e);

using Drawing = std::function<void(QPainter&)>;

void save(const char* name, const Drawing& draw)
{
    for (int size : {16, 32}) {
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 16.0, size / 16.0);
        draw(p);
        p.end();
        image.save(QString::fromLatin1(name) + (size == 16 ? QString() : QStringLiteral("-32")) + ".png");
    }
}

void generateCode(QPainter& p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(0xff, 0xfb, 0xe6));
    QPainterPath page;
    page.moveTo(2.5, 1.5);
    page.lineTo(10.5, 1.5);
    page.lineTo(13.5, 4.5);
    page.lineTo(13.5, 14.5);
    page.lineTo(2.5, 14.5);
    page.closeSubpath();
    p.drawPath(page);
    p.setPen(QPen(QColor(0x13, 0x61, 0x5f), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(6.5, 6.5), QPointF(4.5, 9), QPointF(6.5, 11.5)}));
    p.drawPolyline(QPolygonF({QPointF(9.5, 6.5), QPointF(11.5, 9), QPointF(9.5, 11.5)}));
}

void types(QPainter& p)
{
    const QColor brown(0x8a, 0x4b, 0x00);
    p.setPen(QPen(brown, 1));
    p.setBrush(QColor(0xff, 0xf0, 0xe0));
    p.drawPolygon(QPolygonF({QPointF(8, 1.5), QPointF(14, 4.5), QPointF(14, 11.5), QPointF(8, 14.5), QPointF(2, 11.5),
                             QPointF(2, 4.5)}));
    p.setPen(QPen(brown, 1.4));
    p.drawLine(QPointF(5, 6), QPointF(11, 6));
    p.drawLine(QPointF(8, 6), QPointF(8, 12));
}

void loadXml(QPainter& p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(0xf7, 0xd9, 0x8b));
    QPainterPath folder;
    folder.moveTo(1.5, 4.5);
    folder.lineTo(5.5, 4.5);
    folder.lineTo(7, 6);
    folder.lineTo(14.5, 6);
    folder.lineTo(14.5, 13.5);
    folder.lineTo(1.5, 13.5);
    folder.closeSubpath();
    p.drawPath(folder);
    p.setPen(QPen(QColor(0x2e, 0x6b, 0x1f), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(8, 0.8), QPointF(8, 9.5));
    p.drawPolyline(QPolygonF({QPointF(5.5, 7), QPointF(8, 9.5), QPointF(10.5, 7)}));
}

void saveXml(QPainter& p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(0xdf, 0xe9, 0xf7));
    QPainterPath disk;
    disk.moveTo(1.5, 1.5);
    disk.lineTo(12.5, 1.5);
    disk.lineTo(14.5, 3.5);
    disk.lineTo(14.5, 14.5);
    disk.lineTo(1.5, 14.5);
    disk.closeSubpath();
    p.drawPath(disk);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 1.5, 7, 4));
    p.setBrush(kInk);
    p.drawRect(QRectF(4, 9, 8, 5.5));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 2.5, 1.5, 2));
}

void properties(QPainter& p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(kInk);
    p.drawRect(QRectF(1.5, 1.5, 13, 2.5));
    p.setPen(QPen(kInk, 1));
    for (double y : {6.5, 9.5, 12.5}) {
        p.drawLine(QPointF(3.5, y), QPointF(6.5, y));
        p.setBrush(QColor(0xdf, 0xe9, 0xf7));
        p.drawRect(QRectF(8, y - 1, 5, 2));
    }
}

void libraries(QPainter& p)
{
    const QColor teal(0x13, 0x61, 0x5f);
    p.setPen(QPen(teal, 1));
    p.setBrush(QColor(0xe6, 0xf4, 0xf4));
    p.drawRect(QRectF(1.5, 2.5, 3.5, 11.5));
    p.drawRect(QRectF(5.5, 2.5, 3.5, 11.5));
    p.save();
    p.translate(11.5, 14);
    p.rotate(-15);
    p.drawRect(QRectF(0, -11.5, 3.5, 11.5));
    p.restore();
    p.drawLine(QPointF(1.5, 5), QPointF(5, 5));
    p.drawLine(QPointF(5.5, 5), QPointF(9, 5));
}

// The picture of "Load Predefined Types...".
void savePredefinedTypes()
{
    QImage image(16, 16, QImage::Format_RGB888);
    image.fill(QColor(192, 192, 192));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(128, 128, 0));
    p.drawEllipse(QRectF(2.5, 5.5, 11, 9));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 255));
    p.drawRect(QRectF(7, 0, 2, 9));
    p.end();
    image.save(QStringLiteral("load-predefined-types.png"));
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    save("generate-code", generateCode);
    save("types", types);
    save("load-xml", loadXml);
    save("save-xml", saveXml);
    save("properties", properties);
    save("load-function-libraries", libraries);
    savePredefinedTypes();
    return 0;
}
