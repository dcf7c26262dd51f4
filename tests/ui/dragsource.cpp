// quill-drag-source FILE: a small window that, pressed with the mouse, drags
// FILE as another desktop program would (a file manager's file://
// URL, through the display's own drag and drop protocol), so a test can drop
// it on the real window of either platform with the pointer. Prints the
// action the drop target last offered to accept. The target asks for the
// file's name only once it has the drop, after the drag has ended here: the
// program serves it for ten more seconds, or until it is ended.
#include <QApplication>
#include <QDrag>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

class DragSource : public QWidget {
public:
    explicit DragSource(QString file) : m_file(std::move(file)) {
        setWindowTitle(QStringLiteral("quill-drag-source"));
        setFixedSize(120, 80);
        setAutoFillBackground(true);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton)
            return;
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(QFileInfo(m_file).absoluteFilePath())});
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
        std::printf("%s\n", action == Qt::CopyAction   ? "copy"
                            : action == Qt::LinkAction ? "link"
                                                       : "ignored");
        std::fflush(stdout);
        QTimer::singleShot(10000, [] { QApplication::quit(); });
    }

private:
    QString m_file;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fputs("usage: quill-drag-source FILE\n", stderr);
        return 2;
    }
    DragSource source(QString::fromLocal8Bit(argv[1]));
    source.move(0, 0);
    source.show();
    return QApplication::exec();
}
