#include "qtsettingsstore.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>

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

} // namespace

QtSettingsStore::QtSettingsStore() : QtSettingsStore(kSettingsOrganization, ApplicationName()) {}

QtSettingsStore::QtSettingsStore(QString organization, QString application)
    : organization_(std::move(organization)), application_(std::move(application)) {}

QtSettingsStore::QtSettingsStore(const std::filesystem::path& file)
    : file_(QFile::decodeName(file.string().c_str())) {}

std::unique_ptr<QSettings> QtSettingsStore::Open() const {
    if (!file_.isEmpty())
        return std::make_unique<QSettings>(file_, QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, organization_,
                                       application_);
}

std::string QtSettingsStore::GetProfileString(std::string_view section, std::string_view name,
                                              std::string_view defaultValue) {
    const std::unique_ptr<QSettings> settings = Open();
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
    settings->setValue(Key(section, name),
                       QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
    settings->sync(); // at once; a failure is ignored like every other
}

std::filesystem::path QtSettingsStore::FileName() const {
    if (!file_.isEmpty())
        return QFile::encodeName(file_).toStdString();
    return QFile::encodeName(Open()->fileName()).toStdString();
}

} // namespace quill
