#include "app/quillmereapp.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    quill::CQuillmereApp app;
    app.InitInstance();
    return 0;
}
