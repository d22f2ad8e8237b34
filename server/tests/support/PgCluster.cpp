/*
 * Starts one private PostgreSQL cluster per process and hands out fresh databases in it. The first
 * call of shared() runs start(), which finds the programs, makes a folder, runs initdb and then
 * pg_ctl; later calls return the same result, also when that was a failure. The folder holds the
 * data, the logs and the socket, so newDatabase() needs only its path and the port number to build
 * an address. Cleanup has two routes: the destructor at a normal exit, and a detached shell that
 * waits for this process to vanish.
 */
#include "PgCluster.h"

#include "Processes.h"

#include <libpq-fe.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace marrowby::test {

namespace {

// A function-local static that is first used while shared() builds its cluster, so it is complete
// before the cluster is and is destroyed after it.
std::string& reason() {
    static std::string text;
    return text;
}

std::string findBin() {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/usr/lib/postgresql", ec)) {
        if (fs::exists(e.path() / "bin" / "initdb")) found.push_back(e.path() / "bin");
    }
    // Version folders are compared as numbers: as text "16" would sort before "9", and the last
    // entry is the one taken.
    std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
        return std::stoi(a.parent_path().filename()) < std::stoi(b.parent_path().filename());
    });
    if (!found.empty()) return found.back().string();
    for (const char* d : {"/usr/local/bin", "/usr/bin"}) {
        if (fs::exists(fs::path(d) / "initdb") && fs::exists(fs::path(d) / "pg_ctl")) return d;
    }
    return "";
}

std::string tail(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    // Keeps the end of a log, where the failure usually stands: of 1000 bytes, "..." and the last
    // 600 remain.
    if (text.size() > 600) text = "..." + text.substr(text.size() - 600);
    return text;
}

} // namespace

const std::string& PgCluster::why() {
    return reason();
}

PgCluster* PgCluster::shared() {
    static std::unique_ptr<PgCluster> cluster = [] {
        std::unique_ptr<PgCluster> c(new PgCluster());
        // Dropping the half-started cluster runs its destructor, which removes the folder that
        // start() may have made already. The reason lives outside the object and survives this.
        if (!c->start(reason())) c.reset();
        return c;
    }();
    return cluster.get();
}

bool PgCluster::start(std::string& why) {
    bin_ = findBin();
    if (bin_.empty()) {
        why = "PostgreSQL is not installed (no initdb found; scripts/setup installs it)";
        return false;
    }
    char tmpl[] = "/tmp/marrowby-pg-XXXXXX";
    if (!mkdtemp(tmpl)) {
        why = "cannot make a temporary folder";
        return false;
    }
    dir_ = tmpl;
    std::vector<std::string> prefix;
    if (geteuid() == 0) {
        // PostgreSQL refuses to run as root: its programs run as a user without privileges.
        const passwd* pw = getpwnam("postgres");
        if (!pw) pw = getpwnam("nobody");
        if (!pw) {
            why = "running as root and no unprivileged user (postgres, nobody) to run PostgreSQL";
            return false;
        }
        user_ = pw->pw_name;
        // mkdtemp makes the folder accessible to its owner only, so without this change of owner
        // initdb could not create its data folder there.
        if (chown(dir_.c_str(), pw->pw_uid, pw->pw_gid) != 0) {
            why = "cannot hand the temporary folder to " + user_;
            return false;
        }
        prefix = {"runuser", "-u", user_, "--"};
    }
    // With TCP switched off the number only becomes part of the socket's file name, but server and
    // clients must agree on it.
    port_ = freePort();
    const std::string data = dir_ + "/data";
    // Puts the change of user in front of a command: as root, initdb becomes "runuser -u postgres
    // -- .../initdb"; otherwise prefix is empty and the command stays as it is.
    auto as = [&](std::vector<std::string> args) {
        args.insert(args.begin(), prefix.begin(), prefix.end());
        return args;
    };
    const std::string initLog = dir_ + "/initdb.log";
    // The superuser name and the "trust" method must match the addresses from newDatabase(), which
    // name user marrowby and carry no password.
    if (runProcess(as({bin_ + "/initdb", "-D", data, "-U", "marrowby", "-A", "trust", "-E", "UTF8",
                       "--no-sync", "--no-instructions"}),
                   initLog) != 0) {
        why = "initdb failed: " + tail(initLog);
        return false;
    }
    // pg_ctl passes this string through a shell, which turns the two quotes into an empty value.
    // Turning fsync off gives up surviving a system crash, which a cluster that is deleted anyway
    // does not need.
    const std::string options = "-c listen_addresses='' -k " + dir_ + " -p " +
                                std::to_string(port_) +
                                " -c fsync=off -c full_page_writes=off -c max_connections=300";
    const std::string ctlLog = dir_ + "/pg_ctl.log";
    // With -w, pg_ctl returns once the server accepts connections or 60 seconds have passed, well
    // inside the 120 seconds that runProcess allows.
    if (runProcess(as({bin_ + "/pg_ctl", "-D", data, "-l", dir_ + "/server.log", "-w", "-t", "60",
                       "-o", options, "start"}),
                   ctlLog) != 0) {
        why = "the PostgreSQL server did not start: " + tail(ctlLog) + tail(dir_ + "/server.log");
        return false;
    }
    running_ = true;
    // A test that crashes never gets to the destructor: a watcher outside it stops the cluster
    // and removes its folder once this process is gone.
    std::string stop = bin_ + "/pg_ctl -D " + data + " -m immediate stop";
    if (!user_.empty()) stop = "runuser -u " + user_ + " -- " + stop;
    // kill -0 sends nothing and only tests that the process exists. The semicolons let the removal
    // run even when the stop fails, as it does when the destructor has already cleaned up.
    spawnDetached({"/bin/sh", "-c",
                   "while kill -0 " + std::to_string(getpid()) +
                       " 2>/dev/null; do sleep 1; done; " + stop + "; rm -rf " + dir_});
    return true;
}

PgCluster::~PgCluster() {
    // An immediate stop skips the shutdown checkpoint, as the data is deleted next; -w makes sure
    // the server is gone before its files are.
    if (running_) {
        std::vector<std::string> args = {bin_ + "/pg_ctl", "-D", dir_ + "/data", "-m",
                                         "immediate",      "-w", "stop"};
        if (!user_.empty()) args.insert(args.begin(), {"runuser", "-u", user_, "--"});
        runProcess(args, dir_ + "/stop.log");
    }
    if (!dir_.empty()) {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
}

std::string PgCluster::newDatabase() {
    const std::string name =
        "marrowby_" + std::to_string(getpid()) + "_" + std::to_string(++databases_);
    // A host that begins with a slash is a socket folder to libpq. CREATE DATABASE needs a
    // connection to an existing database, and initdb always makes "postgres".
    const std::string admin =
        "postgresql:///postgres?host=" + dir_ + "&port=" + std::to_string(port_) + "&user=marrowby";
    PGconn* conn = PQconnectdb(admin.c_str());
    if (PQstatus(conn) == CONNECTION_OK) {
        PQclear(PQexec(conn, ("CREATE DATABASE " + name).c_str()));
    }
    // libpq wants PQfinish even for a connection that failed, since the object is allocated either
    // way.
    PQfinish(conn);
    return "postgresql:///" + name + "?host=" + dir_ + "&port=" + std::to_string(port_) +
           "&user=marrowby";
}

} // namespace marrowby::test
