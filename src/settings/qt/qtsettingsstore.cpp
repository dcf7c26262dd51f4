#include "qtsettingsstore.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <sys/stat.h>

namespace quill {

namespace {

QString Key(std::string_view section, std::string_view name) {
    return QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size())) + '/' +
           QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

QString ApplicationName() {
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QString(kWindowApplicationName) : name;
}

// Settings are a few short paths; a file far larger than that is not ours.
constexpr off_t kLargestSettingsFile = 1 << 20;

// QSettings reads whatever stands at the path when it opens it: a FIFO would
// block it forever and a device or a huge file would be read whole. Only a
// regular file of a sane size, or none yet, is opened at all; anything else
// reads as no settings and is left alone by writes.
bool MayOpen(const QString& file) {
    struct stat status {};
    if (::stat(QFile::encodeName(file).constData(), &status) != 0)
        return errno == ENOENT;
    return S_ISREG(status.st_mode) && status.st_size <= kLargestSettingsFile;
}

} // namespace

QtSettingsStore::QtSettingsStore() : QtSettingsStore(kSettingsOrganization, ApplicationName()) {}

// The per-user file where QSettings' native format keeps it, named here so that
// it is checked before QSettings reads it, and without QSettings' fallback files
// (a system-wide or organisation-wide file), which nothing of ours writes.
QtSettingsStore::QtSettingsStore(QString organization, QString application)
    : m_file(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + '/' +
             organization + '/' + application + ".conf") {}

QtSettingsStore::QtSettingsStore(const std::filesystem::path& file)
    : m_file(QFile::decodeName(file.string().c_str())) {}

std::unique_ptr<QSettings> QtSettingsStore::Open() const {
    if (!MayOpen(m_file))
        return nullptr;
    return std::make_unique<QSettings>(m_file, QSettings::IniFormat);
}

std::string QtSettingsStore::GetProfileString(std::string_view section, std::string_view name,
                                              std::string_view defaultValue) {
    const std::unique_ptr<QSettings> settings = Open();
    if (!settings)
        return std::string(defaultValue);
    const QVariant value = settings->value(Key(section, name));
    // A store that cannot be read, or a value that is not text (an INI line
    // edited by hand into a list), reads as absent.
    if (settings->status() == QSettings::AccessError || !value.isValid() ||
        value.typeId() != QMetaType::QString)
        return std::string(defaultValue);
    return value.toString().toStdString();
}

void QtSettingsStore::WriteProfileString(std::string_view section, std::string_view name,
                                         std::string_view value) {
    const std::unique_ptr<QSettings> settings = Open();
    if (!settings)
        return;
    settings->setValue(Key(section, name),
                       QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
    settings->sync(); // at once; a failure is ignored like every other
}

} // namespace quill
