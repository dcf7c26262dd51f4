/*
 * Lists Steam library folders. VdfTokens splits the KeyValues text of libraryfolders.vdf into
 * strings and braces. ParseSteamLibraryFolders reads that stream, keeping only the nesting depth
 * and no tree, so each pair is judged by its key's name and its depth alone. SteamLibraries walks
 * the given Steam roots, parses the vdf files under each one, and keeps each folder once, compared
 * by its resolved path. A file that cannot be read gives empty text and so no folders.
 */
#include "steamlibraries.h"

#include "pathlookup.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace quill {

namespace fs = std::filesystem;

namespace {

// The token stream of Valve's KeyValues text: quoted or bare strings and braces.
class VdfTokens {
public:
    // Only a view is held, so the text must outlive the tokenizer.
    explicit VdfTokens(std::string_view text) : m_text(text) {}

    // End marks the end of the text; a default-constructed Token is End.
    enum class Kind { String, Open, Close, End };
    struct Token {
        Kind kind = Kind::End;
        std::string text;
    };

    // Each call takes one token. A string is either quoted, or a run of characters up to a blank,
    // quote or brace, so `key"value"` gives two strings.
    Token Next() {
        SkipBlanksAndComments();
        // Once the text is used up, every further call returns End.
        if (m_at >= m_text.size())
            return {};
        const char c = m_text[m_at];
        if (c == '{' || c == '}') {
            ++m_at;
            return {c == '{' ? Kind::Open : Kind::Close, {}};
        }
        if (c == '"')
            return {Kind::String, Quoted()};
        // The character at m_at is none of blank, brace or quote, so a bare word takes at least
        // one character and the loop always advances.
        std::string bare;
        while (m_at < m_text.size() && !IsBlank(m_text[m_at]) && m_text[m_at] != '"' &&
               m_text[m_at] != '{' && m_text[m_at] != '}')
            bare += m_text[m_at++];
        return {Kind::String, bare};
    }

private:
    static bool IsBlank(char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
    }

    void SkipBlanksAndComments() {
        while (m_at < m_text.size()) {
            if (IsBlank(m_text[m_at])) {
                ++m_at;
            } else if (m_text.substr(m_at, 2) == "//") {
                const auto end = m_text.find('\n', m_at);
                m_at = end == std::string_view::npos ? m_text.size() : end;
            } else {
                return;
            }
        }
    }

    std::string Quoted() {
        std::string value;
        ++m_at; // opening quote
        // `\n` and `\t` become control characters, and any other escaped character stands for
        // itself, so "C:\\Games" reads as C:\Games and `\"` as a quote.
        while (m_at < m_text.size() && m_text[m_at] != '"') {
            char c = m_text[m_at++];
            if (c == '\\' && m_at < m_text.size()) {
                const char escaped = m_text[m_at++];
                c = escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
            }
            value += c;
        }
        // After an unterminated string, m_at is one past the size; every later check uses < or >=,
        // so Next then returns End.
        ++m_at; // closing quote, or past the end of an unterminated string
        return value;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

bool AllDigits(std::string_view text) {
    // An empty key is not a number, so a pair like "" "x" is not taken as an old-format entry.
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string ReadSmallFile(const fs::path& path) {
    // A file that cannot be opened reads as empty text, which parses to no folders.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// weakly_canonical resolves symbolic links along the part of the path that exists. On error,
// lexical normalization still folds "a/./b" and "a/x/../b". The identity is used only for
// comparing.
fs::path Identity(const fs::path& folder) {
    std::error_code error;
    fs::path canonical = fs::weakly_canonical(folder, error);
    return error ? folder.lexically_normal() : canonical;
}

} // namespace

std::vector<fs::path> ParseSteamLibraryFolders(std::string_view vdf) {
    std::vector<fs::path> folders;
    VdfTokens tokens(vdf);
    // The number of open blocks; 0 is the top level.
    int depth = 0;
    for (;;) {
        VdfTokens::Token key = tokens.Next();
        if (key.kind == VdfTokens::Kind::End)
            return folders;
        if (key.kind == VdfTokens::Kind::Close) {
            // A closing brace with no block open ends parsing with the folders read so far.
            if (--depth < 0)
                return folders;
            continue;
        }
        if (key.kind != VdfTokens::Kind::String)
            return folders; // a block without a key
        const VdfTokens::Token value = tokens.Next();
        // A key followed by `{` opens a block; the key's name is not kept.
        if (value.kind == VdfTokens::Kind::Open) {
            ++depth;
            continue;
        }
        if (value.kind != VdfTokens::Kind::String)
            return folders;
        // Current format: "libraryfolders" { "0" { "path" "..." ... } }.
        // Old format: "LibraryFolders" { "1" "..." } beside other settings.
        const bool pathEntry = EqualsIgnoringAsciiCase(key.text, "path") && depth >= 1;
        // Example: in `"libraryfolders" { "0" { "path" "/mnt/games" } }`, "path" sits at depth 2
        // and gives /mnt/games. Its "0" at depth 1 opens a block, so it is handled above and never
        // reaches this test. In `"LibraryFolders" { "1" "D:\\Steam" }`, "1" is all digits at depth
        // 1.
        const bool oldEntry = depth == 1 && AllDigits(key.text);
        // Entries with an empty value are dropped.
        if ((pathEntry || oldEntry) && !value.text.empty())
            folders.emplace_back(value.text);
    }
}

std::vector<fs::path> SteamLibraries(const std::vector<fs::path>& steamRoots) {
    // `libraries` keeps folders as spelled; `seen` holds their identities, in the same order.
    std::vector<fs::path> libraries;
    std::vector<fs::path> seen;
    const auto add = [&](const fs::path& folder) {
        const fs::path identity = Identity(folder);
        // The first spelling of a folder wins. A later path that resolves to the same place, such
        // as a root that is a link to another root, is dropped.
        if (std::find(seen.begin(), seen.end(), identity) != seen.end())
            return;
        seen.push_back(identity);
        libraries.push_back(folder);
    };
    for (const fs::path& root : steamRoots) {
        std::error_code error;
        // A root that does not exist adds nothing, neither itself nor its vdf files.
        if (root.empty() || !fs::is_directory(root, error))
            continue;
        // The root comes before the folders its files list; an entry naming the root again is
        // dropped by `add`.
        add(root);
        // Steam keeps the list in steamapps/, newer clients a copy in config/.
        for (const char* folder : {"steamapps", "config"}) {
            // Found without regard to case, so SteamApps/LibraryFolders.vdf is read too.
            const auto vdf = FindFileIgnoringCase(root, {folder, "libraryfolders.vdf"});
            if (!vdf)
                continue;
            // Both files are read; a folder listed in both appears once.
            for (const fs::path& library : ParseSteamLibraryFolders(ReadSmallFile(*vdf)))
                add(library);
        }
    }
    return libraries;
}

} // namespace quill
