#pragma once
// The server's tables, written once: their columns and kinds, indexes, the rows every database
// starts with and the steps that brought the schema to its current version. Both engines' schema
// statements are made from that one description; the few places where SQLite and PostgreSQL differ
// are spelled out in sql_schema.cpp, beside the description.
#include <cstdint>
#include <string>

namespace velmora::server {

enum class SqlDialect { Sqlite, Postgres };

// The version of the schema this server makes, kept in meta as 'schema_version': the number of
// steps. Version 1 recorded no version; a database without the meta table is empty (version 0).
std::int64_t schemaVersion();

// The statements that bring a database of schema version `from` (0: an empty database) to
// schemaVersion(), to be run in one transaction. A new database runs every step, so a new database
// and an upgraded one are the same.
std::string schemaStatements(SqlDialect dialect, std::int64_t from);

}  // namespace velmora::server
