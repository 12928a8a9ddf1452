// A text viewer for the tests, started as the teacher's editor is (the report's file last on its command line): a
// window of one colour, named "Visor" and the file's name, that ends at the first key it gets, as a viewer the
// teacher closes from the keyboard.
//   visor_color <#rrggbb> <file>
#include <QApplication>
#include <QColor>
#include <QFileInfo>
#include <QKeyEvent>
#include <QWidget>

namespace {

class Visor : public QWidget {
protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // A modifier alone is no key the teacher types.
        if (!e->text().isEmpty())
            QApplication::quit();
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 3 || !QColor(args[1]).isValid())
        return 2;
    Visor w;
    QPalette p = w.palette();
    p.setColor(QPalette::Window, QColor(args[1]));
    w.setPalette(p);
    w.setAutoFillBackground(true);
    w.setWindowTitle(QStringLiteral("Visor ") + QFileInfo(args[2]).fileName());
    w.resize(600, 400);
    w.show();
    return QApplication::exec();
}
