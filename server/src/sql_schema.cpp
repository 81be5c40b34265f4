#include "sql_schema.hpp"

#include <algorithm>
#include <iterator>
#include <vector>

namespace velmora::server {
namespace {

// What a column holds. The kind decides its type in each dialect:
//                 SQLite     PostgreSQL
//   Text          TEXT       TEXT
//   OrderedText   TEXT       TEXT COLLATE "C"  (ordered byte by byte; SQLite's own order already is)
//   Integer       INTEGER    BIGINT            (times in seconds, counts: 64 bits on both)
//   Flag          INTEGER    INTEGER           (0 or 1)
enum class Kind { Text, OrderedText, Integer, Flag };

struct Column {
    const char* name;
    Kind kind;
    const char* rest;  // the constraints after the type: "PRIMARY KEY", "NOT NULL", ...
};

struct Table {
    const char* name;
    std::vector<Column> columns;
};

struct AddedColumn {
    const char* table;
    Column column;
};

struct Index {
    const char* name;
    const char* table;
    const char* columns;
    const char* where;  // a partial index's condition; empty for a whole one
};

// One step of the schema: what it adds, in this order. A counter is a number that only grows (the
// order in which scores are reached): a row of meta on SQLite, whose one writer draws from it, and a
// sequence on PostgreSQL, from which several processes draw side by side without waiting on a row.
struct Step {
    std::vector<Table> tables;
    std::vector<AddedColumn> added;
    std::vector<Index> indexes;
    std::vector<const char*> counters;
    std::vector<const char*> rows;  // statements the same in both dialects
    const char* postgresOnly;       // PostgreSQL's functions: a ranking input is one call there
};

// 2: on PostgreSQL a ranking input is one call of a database function (one round trip instead of a
// dozen statements); SQLite runs the same steps in the server's own code.
const char* POSTGRES_RANKING_FUNCTIONS = R"SQL(
-- The rank block holding a key, locked until the end of the transaction. After the lock the block is
-- looked up again: a change that held the lock before may have split or removed it.
CREATE OR REPLACE FUNCTION velmora_locked_block(p_key TEXT, OUT b_lower TEXT, OUT b_n BIGINT, OUT b_upper TEXT)
LANGUAGE plpgsql AS $fn$
DECLARE
  v_locked TEXT;
BEGIN
  LOOP
    SELECT b.lower_key, b.n, (SELECT MIN(x.lower_key) FROM rank_block x WHERE x.lower_key > b.lower_key)
      INTO b_lower, b_n, b_upper
      FROM rank_block b WHERE b.lower_key <= p_key ORDER BY b.lower_key DESC LIMIT 1;
    IF v_locked IS NOT NULL AND v_locked = b_lower THEN
      RETURN;
    END IF;
    PERFORM pg_advisory_xact_lock(7305001, hashtext(b_lower));
    v_locked := b_lower;
  END LOOP;
END
$fn$;

-- A ranking input: checks the secret's digest (access 0 not a member, 1 granted, 2 denied), stores
-- a granted member's new score (p_score: the money zero-padded to 40 digits) and answers the place
-- with the neighbours. The same steps as the server's own code for SQLite.
CREATE OR REPLACE FUNCTION velmora_rank_input(p_user TEXT, p_hash TEXT, p_score TEXT,
    OUT access INTEGER, OUT my_rank BIGINT, OUT my_name TEXT, OUT my_key TEXT,
    OUT up_name TEXT, OUT up_key TEXT, OUT down_name TEXT, OUT down_key TEXT)
LANGUAGE plpgsql AS $fn$
DECLARE
  v_hash TEXT;
  v_old TEXT;
  o_lower TEXT; o_n BIGINT; o_upper TEXT;
  n_lower TEXT; n_n BIGINT; n_upper TEXT;
  v_middle TEXT;
BEGIN
  access := 0;
  my_name := '';
  my_key := p_score || '00000000000000000000';
  IF p_user <> '' THEN
    SELECT m.secret_hash, m.user_name, r.rank_key INTO v_hash, my_name, v_old
      FROM members m LEFT JOIN ranking r ON r.user_id = m.user_id WHERE m.user_id = p_user;
    IF NOT FOUND THEN
      my_name := '';
    ELSIF p_hash = '' OR v_hash <> p_hash THEN
      access := 2;
      RETURN;
    ELSE
      access := 1;
    END IF;
  END IF;
  IF access = 1 AND v_old IS NOT NULL AND left(v_old, 40) = p_score THEN
    my_key := v_old;
  ELSIF access = 1 THEN
    -- The ranking's commit does not wait for the disk: every lobby start reports the money again.
    PERFORM set_config('synchronous_commit', 'off', true);
    -- One player's changes run one after another, so the key read next is the current one.
    PERFORM 1 FROM members WHERE user_id = p_user FOR UPDATE;
    SELECT rank_key INTO v_old FROM ranking WHERE user_id = p_user;
    IF v_old IS NOT NULL AND left(v_old, 40) = p_score THEN
      my_key := v_old;
    ELSE
      my_key := p_score || lpad((99999999999999999999::numeric - nextval('reach_seq'))::text, 20, '0');
      -- The blocks of the old and the new key are locked in key order, the lower one first.
      IF v_old IS NOT NULL AND v_old COLLATE "C" < my_key COLLATE "C" THEN
        SELECT * INTO o_lower, o_n, o_upper FROM velmora_locked_block(v_old);
      END IF;
      SELECT * INTO n_lower, n_n, n_upper FROM velmora_locked_block(my_key);
      IF v_old IS NOT NULL AND v_old COLLATE "C" > my_key COLLATE "C" THEN
        SELECT * INTO o_lower, o_n, o_upper FROM velmora_locked_block(v_old);
      END IF;
      IF v_old IS NOT NULL THEN
        UPDATE ranking SET rank_key = my_key, user_name = my_name WHERE user_id = p_user;
      ELSE
        INSERT INTO ranking (user_id, user_name, rank_key) VALUES (p_user, my_name, my_key);
      END IF;
      -- Moving inside one block changes no count.
      IF v_old IS NULL OR o_lower <> n_lower THEN
        IF v_old IS NOT NULL THEN
          IF o_n <= 1 AND o_lower <> '' THEN
            DELETE FROM rank_block WHERE lower_key = o_lower;
          ELSE
            UPDATE rank_block SET n = n - 1 WHERE lower_key = o_lower;
          END IF;
        END IF;
        UPDATE rank_block SET n = n + 1 WHERE lower_key = n_lower;
        -- A block grown past 1024 players is split at its middle key.
        IF n_n + 1 > 1024 THEN
          SELECT rank_key INTO v_middle FROM ranking
            WHERE rank_key >= n_lower AND rank_key < COALESCE(n_upper, ':') ORDER BY rank_key LIMIT 1 OFFSET 512;
          IF FOUND THEN
            INSERT INTO rank_block (lower_key, n) VALUES (v_middle, n_n + 1 - 512);
            UPDATE rank_block SET n = 512 WHERE lower_key = n_lower;
          END IF;
        END IF;
      END IF;
    END IF;
  END IF;
  -- The rank: the counts of the blocks above plus the keys above inside the own block, read in one
  -- statement so that both come from one snapshot.
  SELECT (SELECT COALESCE(SUM(x.n), 0) FROM rank_block x WHERE x.lower_key > b.lower_key)
       + (SELECT COUNT(*) FROM ranking r WHERE r.rank_key > my_key AND r.rank_key < COALESCE(
            (SELECT MIN(y.lower_key) FROM rank_block y WHERE y.lower_key > b.lower_key), ':')) + 1
    INTO my_rank
    FROM (SELECT lower_key FROM rank_block WHERE lower_key <= my_key ORDER BY lower_key DESC LIMIT 1) b;
  SELECT r.user_name, r.rank_key INTO up_name, up_key
    FROM ranking r WHERE r.rank_key > my_key ORDER BY r.rank_key LIMIT 1;
  SELECT r.user_name, r.rank_key INTO down_name, down_key
    FROM ranking r WHERE r.rank_key < my_key ORDER BY r.rank_key DESC LIMIT 1;
END
$fn$;
)SQL";

// Step i brings a database to version i + 1. A released step is never edited: a change of the
// schema is a new step at the end.
const Step SCHEMA_STEPS[] = {
    // 1: the first schema.
    {{{"members",
       {{"user_id", Kind::Text, "PRIMARY KEY"},
        {"user_name", Kind::Text, "NOT NULL"},
        {"phone_model", Kind::Text, "NOT NULL"},
        {"game_version", Kind::Text, "NOT NULL"},
        {"store", Kind::Text, "NOT NULL"},
        {"secret_hash", Kind::Text, "NOT NULL"},
        {"first_seen", Kind::Integer, "NOT NULL"},
        {"last_seen", Kind::Integer, "NOT NULL"}}},
      {"ranking",
       {{"user_id", Kind::Text, "PRIMARY KEY"},
        {"user_name", Kind::Text, "NOT NULL"},
        {"rank_key", Kind::OrderedText, "NOT NULL UNIQUE"},
        {"is_computer", Kind::Flag, "NOT NULL DEFAULT 0"}}},
      {"rank_block", {{"lower_key", Kind::OrderedText, "PRIMARY KEY"}, {"n", Kind::Integer, "NOT NULL"}}},
      {"referrals",
       {{"newcomer_id", Kind::Text, "PRIMARY KEY"},
        {"inviter_id", Kind::Text, "NOT NULL"},
        {"inviter_money", Kind::Text, "NOT NULL"},
        {"created", Kind::Integer, "NOT NULL"},
        {"collected", Kind::Flag, "NOT NULL DEFAULT 0"}}},
      {"backups",
       {{"user_id", Kind::Text, "PRIMARY KEY"},
        {"data", Kind::Text, "NOT NULL"},
        {"saved_at", Kind::Integer, "NOT NULL"}}},
      {"meta", {{"key", Kind::Text, "PRIMARY KEY"}, {"value", Kind::Integer, "NOT NULL"}}}},
     {},
     {{"referrals_waiting", "referrals", "inviter_id", "collected = 0"}},
     {"reach_seq"},
     {"INSERT INTO rank_block (lower_key, n) VALUES ('', 0) ON CONFLICT DO NOTHING"},
     ""},
    // 2: a restore keeps the copy it took.
    {{{"restored_backups",
       {{"user_id", Kind::Text, "PRIMARY KEY"},
        {"data", Kind::Text, "NOT NULL"},
        {"saved_at", Kind::Integer, "NOT NULL"},
        {"restored_at", Kind::Integer, "NOT NULL"}}}},
     {},
     {},
     {},
     {},
     POSTGRES_RANKING_FUNCTIONS},
    // 3: a taken copy remembers the digest of the token its restore carried (empty: none), so the
    // same restore sent again gets the same copy.
    {{}, {{"restored_backups", {"token_hash", Kind::Text, "NOT NULL DEFAULT ''"}}}, {}, {}, {}, ""},
};

std::string typeOf(Kind kind, SqlDialect d) {
    bool pg = d == SqlDialect::Postgres;
    switch (kind) {
        case Kind::Text: return "TEXT";
        case Kind::OrderedText: return pg ? "TEXT COLLATE \"C\"" : "TEXT";
        case Kind::Integer: return pg ? "BIGINT" : "INTEGER";
        case Kind::Flag: return "INTEGER";
    }
    return "TEXT";
}

std::string columnText(const Column& c, SqlDialect d) {
    return std::string(c.name) + " " + typeOf(c.kind, d) + " " + c.rest;
}

void addStep(std::string& out, const Step& step, SqlDialect d) {
    for (const Table& t : step.tables) {
        out += "CREATE TABLE IF NOT EXISTS " + std::string(t.name) + " (";
        for (std::size_t i = 0; i < t.columns.size(); ++i) {
            out += (i ? ", " : "") + columnText(t.columns[i], d);
        }
        out += ");\n";
    }
    for (const AddedColumn& a : step.added) {
        out += "ALTER TABLE " + std::string(a.table) + " ADD COLUMN " + columnText(a.column, d) + ";\n";
    }
    for (const Index& x : step.indexes) {
        out += "CREATE INDEX IF NOT EXISTS " + std::string(x.name) + " ON " + x.table + " (" + x.columns + ")";
        if (*x.where) out += std::string(" WHERE ") + x.where;
        out += ";\n";
    }
    for (const char* counter : step.counters) {
        if (d == SqlDialect::Postgres) {
            out += "CREATE SEQUENCE IF NOT EXISTS " + std::string(counter) + ";\n";
        } else {
            out += "INSERT INTO meta (key, value) VALUES ('" + std::string(counter) + "', 0) ON CONFLICT DO NOTHING;\n";
        }
    }
    for (const char* row : step.rows) out += std::string(row) + ";\n";
    if (d == SqlDialect::Postgres) out += step.postgresOnly;
}

}  // namespace

std::int64_t schemaVersion() { return static_cast<std::int64_t>(std::size(SCHEMA_STEPS)); }

std::string schemaStatements(SqlDialect dialect, std::int64_t from) {
    std::string out;
    for (std::int64_t version = std::max<std::int64_t>(from, 0) + 1; version <= schemaVersion(); ++version) {
        addStep(out, SCHEMA_STEPS[version - 1], dialect);
    }
    return out;
}

}  // namespace velmora::server
