// The server's tables and their upgrades. Each migration brings the schema from one version to
// the next in one transaction; migrate() applies those a database lacks when the server starts,
// and refuses a database made by a newer server. Several servers starting on one PostgreSQL
// database at once take turns (an advisory lock), so each migration runs once.
#pragma once

#include "server/Database.h"

namespace marrowby {

class Schema {
public:
    // The version this program creates and understands.
    static constexpr int VERSION = 2;
    // Creates or upgrades the tables; throws DatabaseError when the database is newer than
    // VERSION or a migration fails (the database stays at the last version that completed).
    static void migrate(Database& db);
};

} // namespace marrowby
