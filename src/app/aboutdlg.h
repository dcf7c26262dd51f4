#pragma once

#include <QDialog>

namespace quill {

// "About Quillmere": the icon, the product's name, the copyright and contact
// lines, and OK at the top right.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

class CQuillmereDlg;

// Makes the window's About command open the About box modally over it.
void ConnectAboutBox(CQuillmereDlg& window);

} // namespace quill
