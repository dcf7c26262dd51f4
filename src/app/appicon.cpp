#include "appicon.h"

// Resources linked from a static library are registered only when asked for.
static void RegisterResources() {
    Q_INIT_RESOURCE(quillmere);
}

namespace quill {

QIcon QuillmereIcon() {
    static const bool registered = (RegisterResources(), true);
    (void)registered;
    QIcon icon;
    icon.addFile(QStringLiteral(":/quillmere/quillmere-48.png"), QSize(48, 48));
    icon.addFile(QStringLiteral(":/quillmere/quillmere-32.png"), QSize(32, 32));
    return icon;
}

} // namespace quill
