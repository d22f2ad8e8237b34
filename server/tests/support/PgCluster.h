// A throwaway PostgreSQL cluster for tests: initdb and pg_ctl in a temporary folder, listening
// only on a unix socket in that folder (no TCP at all), removed again at exit. Run as root, the
// cluster's programs run as an unprivileged user (postgres, else nobody), as PostgreSQL insists.
// Where PostgreSQL is not installed or will not start, shared() says why, and the tests that
// need it skip with that reason.
#pragma once

#include <string>

namespace marrowby::test {

class PgCluster {
public:
    // The process's cluster, started on first use; null when it cannot start (why() says why).
    static PgCluster* shared();
    static const std::string& why();

    // A new, empty database in the cluster; its libpq address ("postgresql:///name?host=...").
    std::string newDatabase();

    ~PgCluster();

private:
    PgCluster() = default;
    bool start(std::string& why);

    std::string bin_, dir_, user_;
    int port_ = 0;
    bool running_ = false;
    int databases_ = 0;
};

} // namespace marrowby::test
