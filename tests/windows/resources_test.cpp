// The resources of the built Quillmere.exe, read back as Windows reads them:
// the module loaded as data, each resource found and parsed field by field.
// The resource compiler fills in styles and sizes of its own for some
// statements, so what the .rc says is not proof of what the program holds.
#include "settings/win32/widetext.h"
#include "settings/win32/windowsheaders.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using quill::WideToUtf8;

namespace {

// A program named by an environment variable, or "" when it is unset.
std::wstring ProgramPath(const wchar_t* variable) {
    const wchar_t* path = ::_wgetenv(variable);
    if (!path || !*path)
        return {};
    std::wstring windows = path;
    // A path of the build's own system: Wine's drive Z: is its root.
    if (windows.front() == L'/')
        windows.insert(0, L"Z:");
    for (wchar_t& c : windows)
        if (c == L'/')
            c = L'\\';
    return windows;
}

// The program under test, Quillmere.exe, unless another is named.
class ResourceModule {
public:
    explicit ResourceModule(const std::wstring& path = ProgramPath(L"QUILL_WINDOW"))
        : m_module(::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {
        if (path.empty())
            throw std::runtime_error("QUILL_WINDOW does not name Quillmere.exe");
        if (!m_module)
            throw std::runtime_error(WideToUtf8(path) + " cannot be loaded as a resource module");
    }
    ~ResourceModule() { ::FreeLibrary(m_module); }
    ResourceModule(const ResourceModule&) = delete;
    ResourceModule& operator=(const ResourceModule&) = delete;

    // The bytes of a resource; empty when the module has none of that type and id.
    std::vector<std::uint8_t> Bytes(const wchar_t* type, int id) const {
        HRSRC found = ::FindResourceW(m_module, MAKEINTRESOURCEW(id), type);
        if (!found)
            return {};
        HGLOBAL loaded = ::LoadResource(m_module, found);
        const auto* data =
            loaded ? static_cast<const std::uint8_t*>(::LockResource(loaded)) : nullptr;
        if (!data)
            throw std::runtime_error("a resource was found but could not be loaded");
        return {data, data + ::SizeofResource(m_module, found)};
    }

    // The id of the first icon group, the one the shell shows; 0 for none.
    int FirstIconGroup() const {
        int first = 0;
        ::EnumResourceNamesW(
            m_module, RT_GROUP_ICON,
            [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) -> BOOL {
                *reinterpret_cast<int*>(found) =
                    IS_INTRESOURCE(name) ? static_cast<int>(reinterpret_cast<ULONG_PTR>(name)) : -1;
                return FALSE;
            },
            reinterpret_cast<LONG_PTR>(&first));
        return first;
    }

private:
    HMODULE m_module;
};

// Reads little-endian fields and fails rather than step past the end.
class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& bytes, std::size_t begin = 0,
                    std::size_t end = SIZE_MAX)
        : m_bytes(bytes), m_at(begin), m_end(std::min(end, bytes.size())) {}

    std::uint16_t Word() {
        std::uint16_t value = 0;
        Copy(&value, sizeof value);
        return value;
    }
    std::uint32_t DWord() {
        std::uint32_t value = 0;
        Copy(&value, sizeof value);
        return value;
    }
    std::uint8_t Byte() {
        std::uint8_t value = 0;
        Copy(&value, sizeof value);
        return value;
    }
    std::int16_t Short() { return static_cast<std::int16_t>(Word()); }
    std::wstring String() {
        std::wstring text;
        for (wchar_t c = static_cast<wchar_t>(Word()); c; c = static_cast<wchar_t>(Word()))
            text += c;
        return text;
    }
    std::wstring Characters(std::size_t count) {
        std::wstring text;
        for (std::size_t i = 0; i < count; ++i)
            text += static_cast<wchar_t>(Word());
        return text;
    }
    // A dialog's sz_Or_Ord field: "" for none, "#N" for the ordinal N, else the text.
    std::wstring NameOrOrdinal() {
        const std::uint16_t first = Word();
        if (first == 0)
            return {};
        if (first == 0xFFFF)
            return L"#" + std::to_wstring(Word());
        return static_cast<wchar_t>(first) + String();
    }
    void Skip(std::size_t size) {
        Need(size);
        m_at += size;
    }
    // To a multiple of four from the resource's start, which is so aligned
    // itself; the padding may be left out at the end of a block.
    void AlignTo4() { m_at = std::min(m_end, (m_at + 3) / 4 * 4); }
    std::size_t At() const { return m_at; }
    bool AtEnd() const { return m_at >= m_end; }

private:
    void Need(std::size_t size) const {
        if (size > m_end - m_at)
            throw std::runtime_error("a resource ends inside a field");
    }
    void Copy(void* to, std::size_t size) {
        Need(size);
        std::memcpy(to, m_bytes.data() + m_at, size);
        m_at += size;
    }

    const std::vector<std::uint8_t>& m_bytes;
    std::size_t m_at;
    std::size_t m_end;
};

struct DialogItem {
    std::uint32_t helpId;
    std::uint32_t exStyle;
    std::uint32_t style;
    int x, y, width, height;
    std::int32_t id;
    std::wstring windowClass; // the predefined classes' ordinals by their names
    std::wstring title;
    std::uint16_t creationDataSize;

    friend bool operator==(const DialogItem&, const DialogItem&) = default;
};

struct DialogTemplate {
    std::uint16_t version, signature;
    std::uint32_t helpId;
    std::uint32_t exStyle;
    std::uint32_t style;
    int x, y, width, height;
    std::wstring menu, windowClass, caption;
    int pointSize, weight, italic, charset;
    std::wstring typeface;
    std::vector<DialogItem> items;
};

std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

void PrintTo(const DialogItem& item, std::ostream* out) {
    *out << "id " << item.id << " " << WideToUtf8(item.windowClass) << " \""
         << WideToUtf8(item.title) << "\" style " << Hex(item.style) << " exstyle "
         << Hex(item.exStyle) << " help " << item.helpId << " at " << item.x << "," << item.y
         << " size " << item.width << "x" << item.height << " creation data "
         << item.creationDataSize;
}

std::wstring PredefinedClass(const std::wstring& name) {
    static const std::map<std::wstring, std::wstring> kOrdinals{
        {L"#128", L"Button"},  {L"#129", L"Edit"},      {L"#130", L"Static"},
        {L"#131", L"ListBox"}, {L"#132", L"ScrollBar"}, {L"#133", L"ComboBox"}};
    const auto found = kOrdinals.find(name);
    return found == kOrdinals.end() ? name : found->second;
}

DialogTemplate ParseDialog(const std::vector<std::uint8_t>& bytes) {
    Reader read(bytes);
    DialogTemplate dialog{};
    dialog.version = read.Word();
    dialog.signature = read.Word();
    if (dialog.version != 1 || dialog.signature != 0xFFFF)
        return dialog; // not an extended template: the test says so
    dialog.helpId = read.DWord();
    dialog.exStyle = read.DWord();
    dialog.style = read.DWord();
    const std::uint16_t items = read.Word();
    dialog.x = read.Short();
    dialog.y = read.Short();
    dialog.width = read.Short();
    dialog.height = read.Short();
    dialog.menu = read.NameOrOrdinal();
    dialog.windowClass = read.NameOrOrdinal();
    dialog.caption = read.String();
    if (dialog.style & (DS_SETFONT | DS_SHELLFONT)) {
        dialog.pointSize = read.Word();
        dialog.weight = read.Word();
        dialog.italic = read.Byte();
        dialog.charset = read.Byte();
        dialog.typeface = read.String();
    }
    for (std::uint16_t i = 0; i < items; ++i) {
        read.AlignTo4();
        DialogItem item{};
        item.helpId = read.DWord();
        item.exStyle = read.DWord();
        item.style = read.DWord();
        item.x = read.Short();
        item.y = read.Short();
        item.width = read.Short();
        item.height = read.Short();
        item.id = static_cast<std::int32_t>(read.DWord());
        item.windowClass = PredefinedClass(read.NameOrOrdinal());
        item.title = read.NameOrOrdinal();
        item.creationDataSize = read.Word();
        read.Skip(item.creationDataSize);
        dialog.items.push_back(item);
    }
    return dialog;
}

// What every template of the program shares: the extended form, the dialog
// font, no menu, the standard dialog class.
void ExpectExtendedWithShellFont(const DialogTemplate& dialog) {
    EXPECT_EQ(dialog.version, 1);
    EXPECT_EQ(dialog.signature, 0xFFFF);
    EXPECT_EQ(dialog.helpId, 0u);
    EXPECT_EQ(dialog.x, 0);
    EXPECT_EQ(dialog.y, 0);
    EXPECT_EQ(dialog.menu, L"");
    EXPECT_EQ(dialog.windowClass, L"");
    EXPECT_EQ(dialog.pointSize, 8);
    EXPECT_EQ(dialog.weight, 0);
    EXPECT_EQ(dialog.italic, 0);
    EXPECT_EQ(dialog.charset, DEFAULT_CHARSET);
    EXPECT_EQ(dialog.typeface, L"MS Shell Dlg");
}

// Control by control, in template order, so a failure names the control.
void ExpectControls(const std::vector<DialogItem>& seen, const std::vector<DialogItem>& expected) {
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], expected[i]) << "control " << i + 1;
}

// The lists show the window's own tables (owner data) on top of their
// specified styles.
constexpr std::uint32_t kOwnerData = LVS_OWNERDATA;

TEST(WindowsResources, TheMainWindowsTemplateIsAsSpecified) {
    const ResourceModule module;
    const DialogTemplate dialog = ParseDialog(module.Bytes(RT_DIALOG, 102));
    ExpectExtendedWithShellFont(dialog);
    EXPECT_EQ(Hex(dialog.style), Hex(0x90CF0048));
    EXPECT_EQ(Hex(dialog.exStyle), Hex(0x00040000));
    EXPECT_EQ(dialog.width, 738);
    EXPECT_EQ(dialog.height, 405);
    EXPECT_EQ(dialog.caption, L"Quillmere 1.00D \u00A9 2026 Kelvane");
    const std::vector<DialogItem> expected{
        {0, 0, 0x50818801 | kOwnerData, 7, 7, 575, 391, 1000, L"SysListView32", L"", 0},
        {0, 0, 0x50810801 | kOwnerData, 591, 104, 140, 113, 1002, L"SysListView32", L"", 0},
        {0, 0, 0x50810801 | kOwnerData, 591, 238, 140, 67, 1004, L"SysListView32", L"", 0},
        {0, 0, 0x50818801 | kOwnerData, 591, 7, 140, 79, 1005, L"SysListView32", L"", 0},
    };
    ExpectControls(dialog.items, expected);
}

TEST(WindowsResources, TheAboutBoxsTemplateIsAsSpecified) {
    const ResourceModule module;
    const DialogTemplate dialog = ParseDialog(module.Bytes(RT_DIALOG, 100));
    ExpectExtendedWithShellFont(dialog);
    EXPECT_EQ(Hex(dialog.style), Hex(0x80C800C8));
    EXPECT_EQ(Hex(dialog.exStyle), Hex(0));
    EXPECT_EQ(dialog.width, 235);
    EXPECT_EQ(dialog.height, 62);
    EXPECT_EQ(dialog.caption, L"About Quillmere");
    const std::vector<DialogItem> expected{
        {0, 0, 0x50000003, 11, 17, 21, 20, -1, L"Static", L"#128", 0},
        {0, 0, 0x50020080, 40, 10, 119, 8, -1, L"Static", L"Quillmere Version 1.00D", 0},
        {0, 0, 0x50020000, 40, 25, 119, 8, -1, L"Static", L"Copyright \u00A9 2026 Kelvane", 0},
        {0, 0, 0x50030001, 178, 7, 50, 16, IDOK, L"Button", L"OK", 0},
        {0, 0, 0x50020000, 40, 41, 119, 8, -1, L"Static", L"Contact: help@kelvane.example", 0},
    };
    ExpectControls(dialog.items, expected);
}

struct IconImage {
    int width, height, bitsPerPixel;
    friend bool operator==(const IconImage&, const IconImage&) = default;
    friend void PrintTo(const IconImage& image, std::ostream* out) {
        *out << image.width << "x" << image.height << " at " << image.bitsPerPixel << " bits";
    }
};

// The image itself, not the group's word for it: a bitmap header (its height
// counts the mask too) or a PNG's header.
IconImage ReadIconImage(const std::vector<std::uint8_t>& bytes) {
    static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() >= 26 && std::equal(std::begin(kPng), std::end(kPng), bytes.begin())) {
        const auto big = [&](std::size_t at) {
            return bytes[at] << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3];
        };
        const int depth = bytes[24], colour = bytes[25];
        return {big(16), big(20), colour == 6 ? depth * 4 : -colour};
    }
    Reader read(bytes);
    read.DWord(); // the header's size
    const int width = static_cast<std::int32_t>(read.DWord());
    const int height = static_cast<std::int32_t>(read.DWord());
    read.Word(); // planes
    return {width, height / 2, read.Word()};
}

struct GroupImage {
    IconImage listed; // as the group describes it
    IconImage image;  // as the image itself says
    std::vector<std::uint8_t> bytes;
};

std::vector<GroupImage> IconGroupImages(const ResourceModule& module, int group) {
    const std::vector<std::uint8_t> bytes = module.Bytes(RT_GROUP_ICON, group);
    Reader read(bytes);
    if (read.Word() != 0 || read.Word() != 1) // reserved, then 1 for icons
        throw std::runtime_error("icon group " + std::to_string(group) + " is not an icon's");
    const std::uint16_t count = read.Word();
    std::vector<GroupImage> images;
    for (std::uint16_t i = 0; i < count; ++i) {
        const int width = read.Byte(), height = read.Byte();
        read.Byte(); // colours
        read.Byte(); // reserved
        read.Word(); // planes
        const int bits = read.Word();
        const std::uint32_t size = read.DWord();
        const int id = read.Word();
        GroupImage image{{width == 0 ? 256 : width, height == 0 ? 256 : height, bits},
                         {},
                         module.Bytes(RT_ICON, id)};
        if (image.bytes.size() != size)
            throw std::runtime_error("icon image " + std::to_string(id) + " has another size");
        image.image = ReadIconImage(image.bytes);
        images.push_back(std::move(image));
    }
    if (!read.AtEnd())
        throw std::runtime_error("icon group " + std::to_string(group) + " is longer");
    return images;
}

TEST(WindowsResources, TheIconHasTwoImagesOf48And32PixelsAt32Bits) {
    const ResourceModule module;
    std::vector<IconImage> listed, images;
    for (const GroupImage& image : IconGroupImages(module, 128)) {
        listed.push_back(image.listed);
        images.push_back(image.image);
    }
    const std::vector<IconImage> expected{{48, 48, 32}, {32, 32, 32}};
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(images, expected);
}

// The installer and its uninstaller show the program's icon: the first icon
// group of each holds the program's images. They are made by the packaging
// step, whose test names them.
TEST(WindowsResources, TheInstallerAndUninstallerShowTheProgramsIcon) {
    const auto imageBytes = [](const ResourceModule& module, int group) {
        std::vector<std::string> bytes;
        for (const GroupImage& image : IconGroupImages(module, group))
            bytes.emplace_back(image.bytes.begin(), image.bytes.end());
        std::sort(bytes.begin(), bytes.end());
        return bytes;
    };
    const auto programs = imageBytes(ResourceModule(), 128);
    bool checked = false;
    for (const wchar_t* variable : {L"QUILL_SETUP", L"QUILL_UNINSTALLER"}) {
        const std::wstring path = ProgramPath(variable);
        if (path.empty())
            continue;
        SCOPED_TRACE(WideToUtf8(path));
        const ResourceModule installer(path);
        const int group = installer.FirstIconGroup();
        ASSERT_GT(group, 0) << "no icon group named by a number";
        const auto images = imageBytes(installer, group);
        ASSERT_EQ(images.size(), programs.size()) << "another number of images";
        for (std::size_t i = 0; i < images.size(); ++i)
            EXPECT_TRUE(images[i] == programs[i]) << "image " << i + 1 << " (" << images[i].size()
                                                  << " bytes) is not one of the program's icon";
        checked = true;
    }
    if (!checked)
        GTEST_SKIP() << "QUILL_SETUP and QUILL_UNINSTALLER are unset: no packages were made";
}

// A string of the string table, or nothing: the table keeps strings in blocks
// of sixteen, each a length and its characters.
std::optional<std::wstring> TableString(const ResourceModule& module, int id) {
    const std::vector<std::uint8_t> block = module.Bytes(RT_STRING, id / 16 + 1);
    if (block.empty())
        return std::nullopt;
    Reader read(block);
    for (int i = 0; i < id % 16; ++i)
        read.Skip(read.Word() * sizeof(wchar_t));
    const std::uint16_t length = read.Word();
    if (length == 0)
        return std::nullopt;
    return read.Characters(length);
}

TEST(WindowsResources, TheAboutItemsStringIsThereAndNoApplicationTitle) {
    const ResourceModule module;
    EXPECT_EQ(TableString(module, 101), L"&About Quillmere...");
    // The settings key is the executable's name only while this is absent.
    EXPECT_EQ(TableString(module, 57344), std::nullopt);
}

// One node of a version block: its key, its value as bytes or text, its children.
struct VersionNode {
    std::wstring key;
    std::vector<std::uint8_t> binary;
    std::wstring text;
    std::vector<VersionNode> children;
};

VersionNode ParseVersionNode(const std::vector<std::uint8_t>& bytes, std::size_t begin) {
    Reader read(bytes, begin);
    const std::uint16_t length = read.Word();
    const std::uint16_t valueLength = read.Word();
    const std::uint16_t type = read.Word();
    if (length < 6 || length > bytes.size() - begin)
        throw std::runtime_error("a version node's length is out of its block");
    Reader node(bytes, read.At(), begin + length);
    VersionNode parsed{node.String(), {}, {}, {}};
    node.AlignTo4();
    if (type == 1) { // text, its length in characters with the closing zero
        parsed.text = node.Characters(valueLength);
        while (!parsed.text.empty() && parsed.text.back() == L'\0')
            parsed.text.pop_back();
    } else {
        for (std::uint16_t i = 0; i < valueLength; ++i)
            parsed.binary.push_back(node.Byte());
    }
    node.AlignTo4();
    while (!node.AtEnd()) {
        parsed.children.push_back(ParseVersionNode(bytes, node.At()));
        Reader child(bytes, node.At());
        node.Skip(child.Word());
        node.AlignTo4();
    }
    return parsed;
}

const VersionNode& Child(const VersionNode& node, const std::wstring& key) {
    for (const VersionNode& child : node.children)
        if (child.key == key)
            return child;
    throw std::runtime_error("the version block has no " + WideToUtf8(key));
}

TEST(WindowsResources, TheVersionBlockIsAsSpecified) {
    const ResourceModule module;
    const VersionNode root = ParseVersionNode(module.Bytes(RT_VERSION, 1), 0);
    EXPECT_EQ(root.key, L"VS_VERSION_INFO");
    ASSERT_EQ(root.binary.size(), sizeof(VS_FIXEDFILEINFO));
    VS_FIXEDFILEINFO fixed{};
    std::memcpy(&fixed, root.binary.data(), sizeof fixed);
    const std::vector<std::uint32_t> seen{
        fixed.dwSignature,        fixed.dwFileVersionMS,    fixed.dwFileVersionLS,
        fixed.dwProductVersionMS, fixed.dwProductVersionLS, fixed.dwFileFlagsMask,
        fixed.dwFileFlags,        fixed.dwFileOS,           fixed.dwFileType,
        fixed.dwFileSubtype,      fixed.dwFileDateMS,       fixed.dwFileDateLS};
    // 1.0.0.1 for both versions, mask 0x3F and no flag, VOS__WINDOWS32,
    // VFT_APP, no subtype, no date.
    const std::vector<std::uint32_t> expected{0xFEEF04BD, 0x00010000, 0x00000001, 0x00010000,
                                              0x00000001, 0x3F,       0,          VOS__WINDOWS32,
                                              VFT_APP,    0,          0,          0};
    EXPECT_EQ(seen, expected);

    const VersionNode& files = Child(root, L"StringFileInfo");
    ASSERT_EQ(files.children.size(), 1u);
    EXPECT_EQ(files.children[0].key, L"040904e4");
    std::map<std::wstring, std::wstring> strings;
    for (const VersionNode& entry : files.children[0].children)
        strings[entry.key] = entry.text;
    const std::map<std::wstring, std::wstring> expectedStrings{
        {L"CompanyName", L"Kelvane"},
        {L"FileDescription", L"Quillmere pilot logbook viewer"},
        {L"FileVersion", L"1.0.0.1"},
        {L"InternalName", L"Quillmere.exe"},
        {L"LegalCopyright", L"Copyright (C) 2026 Kelvane"},
        {L"OriginalFilename", L"Quillmere.exe"},
        {L"ProductName", L"Quillmere"},
        {L"ProductVersion", L"1.0.0.1"},
    };
    EXPECT_EQ(strings, expectedStrings);

    const VersionNode& translation = Child(Child(root, L"VarFileInfo"), L"Translation");
    // Language 0x0409 and code page 0x04E4, two words.
    EXPECT_EQ(translation.binary, (std::vector<std::uint8_t>{0x09, 0x04, 0xE4, 0x04}));
}

} // namespace
