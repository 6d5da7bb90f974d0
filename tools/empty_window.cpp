// empty_window: an empty window of the main window's size on a 1024 x 768
// screen (1004 x 455), started the way the program starts it. The yardstick
// of tools/measure_start.sh.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(1004, 455);
    window.show();
    return QApplication::exec();
}
