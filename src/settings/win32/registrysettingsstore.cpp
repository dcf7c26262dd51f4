/*
 * Keeps settings as REG_SZ values below HKEY_CURRENT_USER, one key per section, converting names
 * and values between UTF-8 and UTF-16 on every call. Each operation opens its key through Key,
 * which closes the handle when the operation returns, so no handle stays open between calls. With
 * ReadOnly access, existing keys are only opened and writes are skipped; with ReadWrite, a read
 * creates the section's key too. ExecutableBaseName derives an application name from the running
 * program's file name.
 */
#include "registrysettingsstore.h"

#include "widetext.h"

#include <vector>

#include "windowsheaders.h"

namespace quill {

namespace {

// Owns one registry handle and closes it on destruction; copying is deleted so that no handle is
// closed twice.
class Key {
public:
    Key() = default;
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    ~Key() {
        if (m_handle)
            ::RegCloseKey(m_handle);
    }
    // Gives the handle's slot to the open or create call, once per operation.
    HKEY* Out() { return &m_handle; }
    HKEY Get() const { return m_handle; }

private:
    HKEY m_handle = nullptr;
};

} // namespace

RegistrySettingsStore::RegistrySettingsStore(std::wstring maker, std::wstring application,
                                             Access access)
    : m_maker(std::move(maker)), m_application(std::move(application)), m_access(access) {}

std::wstring RegistrySettingsStore::KeyPath(std::string_view section) const {
    return L"Software\\" + m_maker + L"\\" + m_application + L"\\" + Utf8ToWide(section);
}

std::string RegistrySettingsStore::GetProfileString(std::string_view section, std::string_view name,
                                                    std::string_view defaultValue) {
    Key key;
    const std::wstring path = KeyPath(section);
    // ReadWrite opens the key by creating it, so the first read of a section creates its key.
    const LSTATUS opened =
        m_access == Access::ReadOnly
            ? ::RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, key.Out())
            : ::RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0,
                                KEY_READ | KEY_WRITE, nullptr, key.Out(), nullptr);
    if (opened != ERROR_SUCCESS)
        return std::string(defaultValue);
    const std::wstring valueName = Utf8ToWide(name);
    DWORD type = 0;
    DWORD bytes = 0;
    // This first query asks only for the type and size. A missing value, or one that is not REG_SZ
    // (such as REG_DWORD or REG_EXPAND_SZ), reads as the default.
    if (::RegQueryValueExW(key.Get(), valueName.c_str(), nullptr, &type, nullptr, &bytes) !=
            ERROR_SUCCESS ||
        type != REG_SZ)
        return std::string(defaultValue);
    // The value may grow between the two calls, and need not end in a zero.
    std::vector<wchar_t> text(bytes / sizeof(wchar_t) + 1, L'\0');
    // One wchar_t is held back from the size passed in, so a zero always follows what is written.
    // For example, 10 bytes gives 6 wchar_t and 10 bytes passed. If the value has grown past that,
    // the query fails and the default is returned.
    bytes = static_cast<DWORD>((text.size() - 1) * sizeof(wchar_t));
    if (::RegQueryValueExW(key.Get(), valueName.c_str(), nullptr, &type,
                           reinterpret_cast<BYTE*>(text.data()), &bytes) != ERROR_SUCCESS ||
        type != REG_SZ)
        return std::string(defaultValue);
    // `bytes` now holds the size actually written; an odd trailing byte is dropped by the
    // division.
    std::wstring_view value(text.data(), bytes / sizeof(wchar_t));
    // A terminating zero stored with the value, or any earlier zero, ends the text.
    if (const auto end = value.find(L'\0'); end != std::wstring_view::npos)
        value = value.substr(0, end);
    return WideToUtf8(value);
}

void RegistrySettingsStore::WriteProfileString(std::string_view section, std::string_view name,
                                               std::string_view value) {
    if (m_access == Access::ReadOnly)
        return;
    Key key;
    const std::wstring path = KeyPath(section);
    // KEY_WRITE alone is enough here; missing keys along the path are created.
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                          key.Out(), nullptr) != ERROR_SUCCESS)
        return;
    // The size counts the terminating zero, (n + 1) * 2 bytes, which GetProfileString cuts off
    // again. A failed write is ignored.
    const std::wstring text = Utf8ToWide(value);
    ::RegSetValueExW(key.Get(), Utf8ToWide(name).c_str(), 0, REG_SZ,
                     reinterpret_cast<const BYTE*>(text.c_str()),
                     static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

std::wstring ExecutableBaseName() {
    // Starts with MAX_PATH characters and doubles (260, 520, ...) while the returned length fills
    // the buffer, since a name cut short comes back exactly that long.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    // Either separator counts.
    const std::size_t slash = path.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    // `dot > 0` keeps a name that starts with a dot whole. The search covers only the name, so
    // "Quillmere.exe" gives "Quillmere" and "a.b.exe" gives "a.b".
    if (const std::size_t dot = name.rfind(L'.'); dot != std::wstring::npos && dot > 0)
        name.resize(dot);
    return name;
}

} // namespace quill
