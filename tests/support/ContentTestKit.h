#pragma once
// Helpers for the content tests: running quibbly-content, talking HTTP to a
// local server over a plain socket, temporary folders.
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace testkit {

std::filesystem::path ContentTool();   // the built quibbly-content
std::filesystem::path SourceDir();

struct RunResult {
    int exitCode = -1;
    std::string out, err;
};
// Runs a program to completion with the repository (or `cwd`) as working folder.
RunResult Run(const std::vector<std::string>& argv, const std::filesystem::path& cwd = {});
RunResult RunContentTool(const std::vector<std::string>& args, const std::filesystem::path& cwd = {});

// A background process; the destructor stops it (SIGTERM) and reaps it.
class Child {
public:
    Child(const std::vector<std::string>& argv, bool captureStdout);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    // One line of its standard output ("" at end of file).
    std::string ReadLine();
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int outFd_ = -1;
    std::string buffer_;
};

// Starts "quibbly-content serve --root ROOT --port 0 EXTRA..." and reads its port.
class ContentServer {
public:
    ContentServer(const std::filesystem::path& root, const std::vector<std::string>& extra = {});
    int port() const { return port_; }

private:
    Child child_;
    int port_ = 0;
};

// A --small content tree (seed 1) built once per tool binary and shared by the
// test processes (read only: copy it before changing anything).
std::filesystem::path SharedSmallTree();

struct HttpResponse {
    bool answered = false;   // a status line came back
    int status = 0;
    std::map<std::string, std::string> headers;  // lower-case names
    std::string body;
    bool reset = false;      // the connection was reset
};
// Sends `request` as is to 127.0.0.1:port and reads until the peer closes.
HttpResponse RawHttp(int port, const std::string& request);
HttpResponse HttpGet(int port, const std::string& path, const std::string& method = "GET");
// Polls until something accepts connections on the port (a few seconds at most).
bool WaitForPort(int port);
int FreeLoopbackPort();

class TempDir {
public:
    explicit TempDir(const std::string& tag);
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::string ReadAll(const std::filesystem::path& p);
void WriteAll(const std::filesystem::path& p, const std::string& bytes);

}  // namespace testkit
