/*
 * Checks how the command-line tool behaves on argument lists decoded from arbitrary bytes, run
 * inside a throwaway folder of fixture files. CliSandbox owns that folder, and Reset lays the
 * fixtures out anew. CheckCliArguments turns the bytes into arguments with SandboxedArguments,
 * resets the folder, moves the process into it with WorkingFolder, runs RunCli and then tests its
 * exit status, its stderr and the files that remain. Each broken property surfaces as a Broken
 * exception that becomes the returned text, and an empty return means every check held.
 */
#include "clicheck.h"

#include "broken.h"
#include "cli/cliapp.h"
#include "logbookwriter.h"
#include "seeds.h"

#include <exception>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace quill::hostile {

namespace {

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
}

// Runs in the sandbox for the length of one check, then returns to where it was.
class WorkingFolder {
public:
    // The working directory is process-wide, so relative paths in the arguments resolve inside the
    // sandbox only while this object lives; the destructor restores the previous one even when a
    // check throws, ignoring any error.
    explicit WorkingFolder(const std::filesystem::path& folder)
        : m_previous(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~WorkingFolder() {
        std::error_code ignored;
        std::filesystem::current_path(m_previous, ignored);
    }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path m_previous;
};

// Matches the option alone or with an attached value, so both "--output" and "--output=x" count,
// but "-ox" does not.
bool Contains(const std::vector<std::string>& args, std::string_view option) {
    for (const std::string& arg : args)
        if (arg == option || arg.starts_with(std::string(option) + "="))
            return true;
    return false;
}

const char* const kFixtures[] = {"logbook.bin", "damaged.bin", "empty.bin",  "others.bin",
                                 "file",        "old.csv",     "folder.bin", "out",
                                 "taken.csv",   "pipe.bin"};

// What a run may leave in the sandbox: the fixtures, and the files that its
// arguments name, directly or as the folder of the export of all lists.
// Anything else (a temporary file, say) is left over.
std::set<std::string> MayExistAfter(const std::vector<std::string>& args,
                                    const std::filesystem::path& sandbox) {
    std::set<std::string> names;
    const auto add = [&](const std::filesystem::path& path) {
        // Normalized so that "./out" and "out" compare equal with the entries found later.
        names.insert((sandbox / path).lexically_normal().string());
    };
    for (const char* fixture : kFixtures)
        add(fixture);
    for (const std::string& arg : args) {
        // Both the whole argument and the part after its first '=' count as paths: "--output=out"
        // allows "out" and, below, "out/logbook.csv" and the other three export names.
        std::vector<std::string> paths = {arg};
        if (const auto equals = arg.find('='); equals != std::string::npos)
            paths.push_back(arg.substr(equals + 1));
        for (const std::string& path : paths) {
            add(path);
            for (const char* exported : {"logbook.csv", "stats.csv", "planes.csv", "airports.csv"})
                add(std::filesystem::path(path) / exported);
        }
    }
    return names;
}

} // namespace

CliSandbox::CliSandbox() {
    std::random_device seed;
    m_path = std::filesystem::temp_directory_path() /
             ("quill-cli-sandbox-" + std::to_string(::getpid()) + "-" + std::to_string(seed()));
    std::filesystem::create_directories(m_path);
    Reset();
}

CliSandbox::~CliSandbox() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void CliSandbox::Reset() const {
    // Clears everything first so that files left by the previous run cannot carry over into the
    // next check.
    for (const auto& entry : std::filesystem::directory_iterator(m_path))
        std::filesystem::remove_all(entry.path());
    const std::string small = SmallLogbook();
    WriteBytes(m_path / "logbook.bin", small);
    // A logbook cut short by its last seven bytes.
    WriteBytes(m_path / "damaged.bin", small.substr(0, small.size() - 7));
    WriteBytes(m_path / "empty.bin", "");
    // The length is passed explicitly because the bytes contain NULs that would end a C string.
    WriteBytes(m_path / "others.bin", std::string("\1\x08\0\0abcd", 8));
    WriteBytes(m_path / "file", "not a folder");
    WriteBytes(m_path / "old.csv", "older\r\n");
    std::filesystem::create_directory(m_path / "folder.bin");
    std::filesystem::create_directory(m_path / "out");
    std::filesystem::create_directory(m_path / "taken.csv");
    ::mkfifo((m_path / "pipe.bin").c_str(), 0600);
}

std::vector<std::string> SandboxedArguments(std::span<const unsigned char> bytes) {
    std::vector<std::string> args;
    std::string current;
    const auto finish = [&] {
        std::string safe;
        for (const char c : current) {
            if (c == '\0')
                continue;
            // Drops a slash at the start or right after '=', so "--output=//tmp/x" becomes
            // "--output=tmp/x" and no argument names an absolute path.
            if (c == '/' && (safe.empty() || safe.back() == '='))
                continue;
            safe += c;
        }
        // Each ".." becomes "._", rescanning from the start: "..." turns into "._." and "a/../b"
        // into "a/._/b".
        for (std::size_t at = safe.find(".."); at != std::string::npos; at = safe.find(".."))
            safe[at + 1] = '_';
        args.push_back(std::move(safe));
        current.clear();
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n')
            finish();
        else
            current += static_cast<char>(bytes[i]);
    }
    // A final line without a newline still counts, but a trailing newline adds no empty argument;
    // blank lines in between do become empty arguments.
    if (!current.empty())
        finish();
    return args;
}

std::string CheckCliArguments(std::span<const unsigned char> bytes, const CliSandbox& sandbox) {
    const std::vector<std::string> args = SandboxedArguments(bytes);
    try {
        sandbox.Reset();
        const WorkingFolder inside(sandbox.Path());
        std::ostringstream out, err;
        int status = -1;
        try {
            // An exception from RunCli is turned into Broken, so it is reported as a broken
            // invariant rather than as a sandbox failure.
            status = RunCli(args, out, err);
        } catch (const std::exception& error) {
            throw Broken{std::string("RunCli threw: ") + error.what()};
        }
        const std::string errors = err.str();
        Require(status == 0 || status == 1 || status == 2, "exit status " + std::to_string(status));
        if (status == 2)
            Require(errors.find("usage: quillmere-cli") != std::string::npos,
                    "a usage error without the usage");
        if (status == 1)
            Require(errors.starts_with("quillmere-cli: "), "a failure not explained on stderr");
        // Runs with help, version, output or report options are exempt; any other success must
        // print to stdout or stderr.
        if (status == 0 && !Contains(args, "--help") && !Contains(args, "-h") &&
            !Contains(args, "--version") && !Contains(args, "--output") && !Contains(args, "-o") &&
            !Contains(args, "--report"))
            Require(!out.str().empty() || !errors.empty(), "a success that showed nothing");

        const std::set<std::string> mayExist = MayExistAfter(args, sandbox.Path());
        for (const auto& entry : std::filesystem::recursive_directory_iterator(sandbox.Path()))
            Require(mayExist.contains(entry.path().lexically_normal().string()),
                    "a file no argument named was left: " + entry.path().string());
        // An error from a status query makes that test false, so a missing fixture also fails the
        // check.
        std::error_code status_error;
        Require(std::filesystem::is_fifo(sandbox.Path() / "pipe.bin", status_error) &&
                    std::filesystem::is_directory(sandbox.Path() / "folder.bin", status_error) &&
                    std::filesystem::is_directory(sandbox.Path() / "taken.csv", status_error),
                "a file that is not a regular file was replaced");
    } catch (const Broken& broken) {
        return broken.what;
    } catch (const std::exception& error) {
        return std::string("the sandbox failed: ") + error.what();
    }
    return {};
}

} // namespace quill::hostile
