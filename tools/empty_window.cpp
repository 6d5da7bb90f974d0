// empty_window: an empty window of the main window's size on a 1024 x 768
// screen (1004 x 455), started the way the program starts it. The yardstick
// of tools/measure_start.sh.
//
//   empty_window               nothing in it
//   empty_window --with-text   one label in the default font: what any
//                              window that shows text pays for its fonts
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>
#include <memory>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(1004, 455);
    std::unique_ptr<QLabel> label;
    if (argc > 1 && std::strcmp(argv[1], "--with-text") == 0) {
        label = std::make_unique<QLabel>("Calories", &window);
        label->move(10, 10);
    }
    window.show();
    return QApplication::exec();
}
