#pragma once

#include "dialogs.h"

#include <QDialog>
#include <QImage>

class QLabel;

namespace kelo::app {

// The about window: a borderless splash showing "new.bmp" with the program's name and a notice under it.
// Fuchsia pixels of the picture are cut out of the window, so the picture gives the window its outline.
class AboutWindow : public QDialog {
    Q_OBJECT
public:
    // Reads "new.bmp" once, from the current folder or else where the program keeps its own files; a missing
    // or broken picture is reported through `dialogs` and leaves the window at its designed size.
    explicit AboutWindow(Dialogs& dialogs, QWidget* parent = nullptr);

    // Empty when the picture could not be loaded.
    const QImage& splashBitmap() const { return m_splashBitmap; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void createLabels();
    void placeSplash(Dialogs& dialogs);
    bool loadSplashBitmap(Dialogs& dialogs);
    void paintWindow(QPainter& painter);
    void closeOnClick();
    void closeOnKey(int key);
    void updateMask();
    int blockLeft() const;

    QImage m_splashBitmap;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    bool m_leftPressed = false;
};

} // namespace kelo::app
