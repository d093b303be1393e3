#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

// The menu icons that the package installs, as tools/make_icons.py drew them.
class IconTest : public QObject {
    Q_OBJECT

private slots:
    void pngSizes_data();
    void pngSizes();
    void scalableIconIsThere();
};

void IconTest::pngSizes_data() {
    QTest::addColumn<int>("size");
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QTest::addRow("%dx%d", size, size) << size;
    }
}

// Each size is the bubble on a transparent ground: clear corners outside it, opaque and sky blue inside.
void IconTest::pngSizes() {
    QFETCH(int, size);
    const QString path = QStringLiteral(KELO_ICON_THEME "/%1x%1/apps/kelomira.png").arg(size);
    QImage icon;
    QVERIFY2(icon.load(path, "PNG"), qPrintable(path));
    QCOMPARE(icon.size(), QSize(size, size));
    QVERIFY(icon.hasAlphaChannel());
    QCOMPARE(qAlpha(icon.pixel(size - 1, size - 1)), 0);
    QCOMPARE(qAlpha(icon.pixel(size - 1, 0)), 0);
    const QRgb middle = icon.pixel(size / 2, size / 2);
    QCOMPARE(qAlpha(middle), 255);
    // Above the book, under the outline: sky blue.
    const QRgb sky = icon.pixel(size / 2, size * 40 / 256);
    QVERIFY2(qBlue(sky) > qRed(sky) + 60, qPrintable(QString::number(sky, 16)));
}

void IconTest::scalableIconIsThere() {
    QFile svg(QStringLiteral(KELO_ICON_THEME "/scalable/apps/kelomira.svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    const QByteArray text = svg.readAll();
    QVERIFY(text.contains("<svg"));
    QVERIFY(text.contains("viewBox=\"0 0 256 256\""));
}

QTEST_MAIN(IconTest)
#include "icon_test.moc"
