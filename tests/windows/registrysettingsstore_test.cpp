/*
 * Tests RegistrySettingsStore against the real HKEY_CURRENT_USER hive. Each test uses
 * ThrowawayApplication, which picks a random application name below the Software key of the vendor
 * named in the code and deletes that key's whole tree when it is destroyed. The tests check that
 * strings round-trip as UTF-16 REG_SZ values, that values which are not strings read as absent,
 * that a read-only store neither creates nor writes, and that separate application names keep
 * separate values.
 */
#include "settings/win32/registrysettingsstore.h"
#include "settings/win32/widetext.h"
#include "settings/win32/windowsheaders.h"

#include <gtest/gtest.h>

#include <random>

using namespace quill;

namespace {

// An application key of its own below Software\Kelvane, removed afterwards.
class ThrowawayApplication {
public:
    // A random number in the name gives each instance its own key, so two instances in one test do
    // not share values.
    ThrowawayApplication() : m_name(L"QuillmereTest" + std::to_wstring(std::random_device{}())) {}
    // Deletes the application key with every section below it.
    ~ThrowawayApplication() {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software\\Kelvane\\" + m_name).c_str());
    }
    // Not copyable, so only one destructor deletes the key.
    ThrowawayApplication(const ThrowawayApplication&) = delete;
    ThrowawayApplication& operator=(const ThrowawayApplication&) = delete;

    const std::wstring& Name() const { return m_name; }
    // True only if the MAIN section key can be opened for reading; the key is closed again at
    // once.
    bool SectionExists() const {
        HKEY key = nullptr;
        const std::wstring path = L"Software\\Kelvane\\" + m_name + L"\\MAIN";
        if (::RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        ::RegCloseKey(key);
        return true;
    }

private:
    std::wstring m_name;
};

} // namespace

TEST(RegistrySettingsStore, StringsRoundTripThroughTheWindowsKey) {
    ThrowawayApplication application;
    RegistrySettingsStore store(L"Kelvane", application.Name());
    EXPECT_EQ(store.KeyPath("MAIN"), L"Software\\Kelvane\\" + application.Name() + L"\\MAIN");
    // An absent value gives the default passed in.
    EXPECT_EQ(store.GetProfileString("MAIN", "LOGBOOK", "none"), "none");
    // Reading the section the first time creates its keys, as the window's store does.
    EXPECT_TRUE(application.SectionExists());

    // Non-ASCII UTF-8 and an empty string, each written and then read back unchanged.
    const struct {
        const char* name;
        std::string value;
    } values[] = {
        {"LOGBOOK", "C:\\Users\\J\xc3\xa9r\xc3\xb4me\\Documents\\Flight Simulator X "
                    "Files\\logbook.bin"},
        {"EXPORTPATH", "D:\\\xe6\x97\xa5\xe6\x9c\xac"}, // "日本"
        {"CSVPLANES", ""},
    };
    for (const auto& value : values) {
        store.WriteProfileString("MAIN", value.name, value.value);
        EXPECT_EQ(store.GetProfileString("MAIN", value.name, "x"), value.value) << value.name;
    }

    // Written as REG_SZ, UTF-16 with its terminating zero, so other programs read it.
    wchar_t text[256] = {};
    // bytes goes in as the buffer size and comes back as the number of bytes the value holds.
    DWORD type = 0, bytes = sizeof text;
    // RRF_RT_ANY accepts any type, so the type check that follows sees what was actually stored.
    ASSERT_EQ(::RegGetValueW(HKEY_CURRENT_USER, store.KeyPath("MAIN").c_str(), L"EXPORTPATH",
                             RRF_RT_ANY, &type, text, &bytes),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(std::wstring(text), L"D:\\\u65e5\u672c");
    EXPECT_EQ(bytes, 6 * sizeof(wchar_t)); // five characters and the zero
}

TEST(RegistrySettingsStore, ValuesThatAreNotStringsReadAsAbsent) {
    ThrowawayApplication application;
    RegistrySettingsStore store(L"Kelvane", application.Name());
    const std::wstring key = store.KeyPath("MAIN");
    const DWORD number = 7;
    ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), L"LOGBOOK", REG_DWORD, &number,
                                sizeof number),
              ERROR_SUCCESS);
    // A REG_DWORD under a string's name reads as absent, so the default is returned.
    EXPECT_EQ(store.GetProfileString("MAIN", "LOGBOOK", "default"), "default");
    // A string stored without its terminating zero by another program.
    const wchar_t unterminated[] = {L'a', L'b'};
    ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), L"EXPORTPATH", REG_SZ, unterminated,
                                sizeof unterminated),
              ERROR_SUCCESS);
    // The two stored characters are read without needing a terminating zero.
    EXPECT_EQ(store.GetProfileString("MAIN", "EXPORTPATH"), "ab");
}

TEST(RegistrySettingsStore, TheReadOnlyStoreNeverCreatesOrWrites) {
    ThrowawayApplication application;
    RegistrySettingsStore reader(L"Kelvane", application.Name(),
                                 RegistrySettingsStore::Access::ReadOnly);
    EXPECT_EQ(reader.GetProfileString("MAIN", "LOGBOOK", "none"), "none");
    reader.WriteProfileString("MAIN", "LOGBOOK", "C:\\logbook.bin");
    EXPECT_FALSE(application.SectionExists());

    RegistrySettingsStore window(L"Kelvane", application.Name());
    window.WriteProfileString("MAIN", "LOGBOOK", "C:\\logbook.bin");
    // It still reads a value written by a writable store for the same application.
    EXPECT_EQ(reader.GetProfileString("MAIN", "LOGBOOK"), "C:\\logbook.bin");
    reader.WriteProfileString("MAIN", "LOGBOOK", "C:\\other.bin");
    EXPECT_EQ(window.GetProfileString("MAIN", "LOGBOOK"), "C:\\logbook.bin");
}

TEST(RegistrySettingsStore, EachApplicationNameKeepsItsOwnValues) {
    ThrowawayApplication first, second;
    RegistrySettingsStore a(L"Kelvane", first.Name()), b(L"Kelvane", second.Name());
    a.WriteProfileString("MAIN", "EXPORTPATH", "C:\\a");
    // The second application does not see the first one's value and reads it as empty.
    EXPECT_EQ(b.GetProfileString("MAIN", "EXPORTPATH"), "");
    EXPECT_EQ(a.GetProfileString("MAIN", "EXPORTPATH"), "C:\\a");
}

TEST(ExecutableBaseName, IsTheFileNameWithoutFolderOrExtension) {
    // The base name of the running test executable.
    EXPECT_EQ(ExecutableBaseName(), L"windows_tests");
}
